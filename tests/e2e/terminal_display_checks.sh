# The display checks of the real binary: no colour without a controlling terminal, without TERM,
# with a dumb or colourless terminal; no EGA/VGA on a terminal smaller than 80 x 25. Each
# message stands on the normal screen with exit code 255, and the usage text too stays on it:
# the terminal is never switched to full screen for them.
source "$(dirname "$0")/terminal_lib.bash"

# No controlling terminal at all.
out=$(setsid -w "$TORLANE" </dev/null 2>&1) && rc=0 || rc=$?
[ "$rc" = 255 ] || fail "no terminal: exit code $rc"
[ "$out" = "Kein Color!" ] || fail "no terminal: said '$out'"

start_pane 100 30
tm pipe-pane -t main -o "cat >> $WORK/bytes"
check() {
    local what=$1 command=$2 message=$3
    type_line "clear; $command; echo rc=\$?"
    wait_for_text '^rc=' || fail "$what: did not end"
    pane_text | grep -qx -- "$message" || fail "$what: no '$message'"
    pane_text | grep -qx 'rc=255' || fail "$what: exit code not 255"
}
check "TERM unset" "env -u TERM $TORLANE" 'Kein Color!'
check "dumb" "TERM=dumb $TORLANE" 'Kein Color!'
check "no colours" "TERM=vt100 $TORLANE /X" 'Kein Color!'
check "unknown terminal" "TERM=no-such-terminal $TORLANE" 'Kein Color!'

type_line "clear; $TORLANE /X; echo rc=\$?"
wait_for_text '^rc=0$' || fail "usage: exit code"
pane_text | grep -qx 'TORLANE \[/DN\]' || fail "usage: first line"
pane_text | grep -qx '/DN       Übergabe des gewählten Dateinamens nach Beenden mit <F1>' ||
    fail "usage: second line"

tm resize-window -t main -x 79 -y 30
check "79 columns" "$TORLANE" 'Kein EGA/VGA!'
tm resize-window -t main -x 80 -y 24
check "24 rows" "$TORLANE" 'Kein EGA/VGA!'
# Colour is checked first.
check "both" "TERM=dumb $TORLANE" 'Kein Color!'

tm pipe-pane -t main
for sequence in '\[?1049h' '\[?1003h' '\[?25l' '\[?7l'; do
    grep -q "$sequence" "$WORK/bytes" && fail "the terminal was set up: $sequence"
done
[ "$(pane_flag alternate_on)" = 0 ] || fail "left on the alternate screen"
finish
