# The display checks of the real binary: no colour without a controlling terminal, without TERM,
# with a dumb or colourless terminal; no EGA/VGA on a terminal smaller than 80 x 23, with a line
# in English on standard error that says what to do. Each message stands on the normal screen
# with exit code 255, and the usage text too stays on it: the terminal is never switched to full
# screen for them.
source "$(dirname "$0")/harness.bash"

# No controlling terminal at all.
out=$(setsid -w "$TORLANE" </dev/null 2>&1) && rc=0 || rc=$?
[ "$rc" = 255 ] || fail "no terminal: exit code $rc"
[ "$out" = "Kein Color!" ] || fail "no terminal: said '$out'"

start_pane 100 30
tm pipe-pane -t main -o "cat >> $WORK/bytes"
checks=0
check() {
    local what=$1 command=$2 message=$3
    checks=$((checks + 1))
    type_line "clear; $command 2>$WORK/stderr; echo rc-$checks=\$?"
    wait_for_text "^rc-$checks=" || fail "$what: did not end"
    pane_text | grep -qx -- "$message" || fail "$what: no '$message'"
    pane_text | grep -qx "rc-$checks=255" || fail "$what: exit code not 255"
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

advice() {
    local size=$1
    [ "$(join_messages <"$WORK/stderr")" = "torlane: the terminal is $size, and 80 x 23 is needed: enlarge the window (inside tmux or screen, the pane)." ] ||
        fail "$size: standard error said '$(cat "$WORK/stderr")'"
    [ -z "$(lines_too_long <"$WORK/stderr")" ] || fail "$size: a line reaches column 80"
}
resize_to 79 30
check "79 columns" "$TORLANE" 'Kein EGA/VGA!'
advice "79 x 30"
resize_to 80 22
check "22 rows" "$TORLANE" 'Kein EGA/VGA!'
advice "80 x 22"
# Colour is checked first, and then nothing is said about the size.
check "both" "TERM=dumb $TORLANE" 'Kein Color!'
[ -s "$WORK/stderr" ] && fail "no colour: standard error said '$(cat "$WORK/stderr")'"

tm pipe-pane -t main
for sequence in '\[?1049h' '\[?1003h' '\[?25l' '\[?7l'; do
    grep -q "$sequence" "$WORK/bytes" && fail "the terminal was set up: $sequence"
done
[ "$(pane_flag alternate_on)" = 0 ] || fail "left on the alternate screen"
finish
