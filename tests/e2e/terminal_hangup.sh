#!/usr/bin/env bash
# A hang-up ends Torlane at once in every state, with nothing left behind: the terminal closed
# under it (tmux kill-server) while it is the pane's own process and while a shell started it.
# A terminal that outlives the hang-up gets its modes back.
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
            wait_until flags_are 1 cursor_flag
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

# The terminal's modes as stty reads them from outside: icanon, echo and isig, each on or off.
pane_modes() {
    stty -F "$(pane_flag pane_tty)" -a | tr ' ;' '\n\n' | grep -E '^-?(icanon|echo|isig)$' | tr '\n' ' '
}

# A hang-up of Torlane alone, or a SIGTERM, while the editor has the terminal in its own modes:
# the editor dies of the signal passed on without putting them back, the terminal lives on, and
# it gets the modes back that Torlane found at start (a new terminal's, cooked).
printf 'text\n' >"$WORK/tree/notes.txt"
cat >"$WORK/raw-editor.sh" <<SCRIPT
#!/bin/sh
echo \$\$ >$WORK/child.pid
stty raw -echo
echo EDITOR-RAW
exec sleep 300
SCRIPT
chmod +x "$WORK/raw-editor.sh"
for signal in HUP:129 TERM:143; do
    rm -f "$WORK/torlane.pid" "$WORK/child.pid"
    start_program_pane 80 25 "EDITOR=$WORK/raw-editor.sh $WORK/torlane.sh; echo EXIT=\$?; exec sleep 300"
    wait_until [ -s "$WORK/torlane.pid" ] || abort "editor: did not start"
    open_file n 'NOTES    TXT' || abort "editor: no menu for the text file"
    keys d
    await EDITOR-RAW
    [ "$(pane_modes)" = "-isig -icanon -echo " ] || fail "editor: its modes are not set: $(pane_modes)"
    kill "-${signal%:*}" "$(torlane_pid)"
    await "EXIT=${signal#*:}"
    wait_until process_gone "$(cat "$WORK/child.pid")" || fail "editor, SIG${signal%:*}: the editor is left"
    [ "$(pane_modes)" = "isig icanon echo " ] || fail "editor, SIG${signal%:*}: the modes left are $(pane_modes)"
done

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
