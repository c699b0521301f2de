#!/usr/bin/env bash
# No key ends Torlane: Ctrl-C and Ctrl-\ pressed again and again around a child that starts and
# ends at once, while the terminal is cooked for it, leave Torlane running. The child itself
# still gets the keys' signals: Ctrl-C ends a child that runs on. ROUNDS repeats the storm.
source "$(dirname "$0")/harness.bash"
make_torlane_tree
cp /bin/true "$WORK/tree/quick"
rounds=${ROUNDS:-100}

# The pane's shell survives the keys that reach it and notes how Torlane ended.
start_program_pane 80 25 "trap : INT QUIT; $WORK/torlane.sh; echo \$? >$WORK/exit; exec sleep 300" \
    xterm-256color
await "Eingabetaste für Laufwerk"
pid=$(torlane_pid)

# Ctrl-C and Ctrl-\ from six senders at once, one of which chooses "Datei ausführen" among
# them, so that some arrive in each moment around the child.
storm() {
    local sender n
    for sender in 1 2 3 4 5 6; do
        (
            for n in $(seq 10); do
                ((sender == 1 && n == 2)) && keys d
                tm send-keys -t main C-c 'C-\' 2>/dev/null || true
            done
        ) &
    done
    wait
}

title_or_weiter() { fixed_shown "Eingabetaste für Laufwerk" || fixed_shown "Weiter"; }

for round in $(seq "$rounds"); do
    retype_prompt "quick"
    keys Enter
    await "QUICK"
    keys Enter
    await "Datei ausführen"
    storm
    wait_until title_or_weiter || process_gone "$pid" || abort "round $round: neither the title screen nor Weiter"
    process_gone "$pid" && break
    # A key the child got ended it as an interrupt: Weiter, then the title screen.
    fixed_shown "Weiter" && keys Space
done
if process_gone "$pid"; then
    wait_for_file "$WORK/exit"
    abort "Torlane ended in round $round of $rounds with $(cat "$WORK/exit")"
fi

# The child's own Ctrl-C ends it, and Torlane shows that it ended early.
retype_prompt "sleeper.exe"
keys Enter
await "SLEEPER"
keys Enter
await "Datei ausführen"
keys d
await CHILD-RUNNING
child=$(cat "$WORK/child.pid")
keys C-c
wait_until process_gone "$child" || fail "Ctrl-C did not end the child"
await "Weiter mit beliebiger Taste"
process_gone "$pid" && fail "Torlane ended with its child"
keys Space
await "Eingabetaste für Laufwerk"
keys Escape
wait_for_file "$WORK/exit" || fail "Esc did not end Torlane"
[ "$(cat "$WORK/exit")" = 0 ] || fail "Torlane ended with $(cat "$WORK/exit")"
finish
