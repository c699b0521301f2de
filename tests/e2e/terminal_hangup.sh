# A hang-up ends Torlane at once in every state, with nothing left behind: the terminal closed
# under it (tmux kill-server) while it is the pane's own process and while a shell started it.
# HANGUP=hup-session sends SIGHUP to the terminal's session instead; ROUNDS repeats each case.
source "$(dirname "$0")/harness.bash"
make_torlane_tree
rounds=${ROUNDS:-1}
hangup=${HANGUP:-kill-server}

# From the first screen into a state.
enter_state() {
    wait_for_text 'Eingabetaste für Laufwerk' || return 1
    case $1 in
        prompt) ;;
        list)
            keys Enter
            wait_for_text 'Bitte Laufwerk, Verzeichnis und Datei'
            ;;
        message)
            keys BSpace
            keys -l 'nosuchdir/*'
            keys Enter
            wait_for_text 'Verzeichnis nicht gefunden'
            ;;
        menu) open_file f 'FAILS    EXE' ;;
        editor)
            open_file f 'FAILS    EXE' || return 1
            keys p
            wait_until [ "$(pane_flag cursor_flag)" = 1 ]
            ;;
        child)
            open_file s 'SLEEPER  EXE' || return 1
            keys d
            wait_for_text CHILD-RUNNING
            ;;
        weiter)
            open_file f 'FAILS    EXE' || return 1
            keys d
            wait_for_text 'Weiter'
            ;;
    esac
}

hang_up() {
    case $hangup in
        kill-server) tm kill-server ;;
        hup-session) kill -HUP -- "-$(ps -o sid= -p "$(pane_flag pane_pid)" | tr -d ' ')" ;;
    esac
}

for round in $(seq "$rounds"); do
    for way in own shell; do
        for state in prompt list menu message editor child weiter; do
            what="$way/$state/$round"
            rm -f "$WORK/torlane.pid" "$WORK/child.pid"
            if [ "$way" = own ]; then
                start_program_pane 80 25 "$WORK/torlane.sh"
            else
                start_pane 80 25
                type_line "$WORK/torlane.sh"
            fi
            wait_until [ -s "$WORK/torlane.pid" ] || { fail "$what: did not start"; continue; }
            enter_state "$state" || fail "$what: did not reach the state"
            pid=$(torlane_pid)
            child=$(cat "$WORK/child.pid" 2>/dev/null || true)
            hang_up
            wait_until process_gone "$pid" || fail "$what: Torlane is left, $(process_state "$pid")"
            if [ -n "$child" ]; then
                wait_until process_gone "$child" || fail "$what: its child is left"
            fi
        done
    done
done
finish
