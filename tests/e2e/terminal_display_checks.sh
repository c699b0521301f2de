#!/usr/bin/env bash
# The display checks of the real binary: no colour without a controlling terminal, without TERM,
# with a dumb or colourless terminal; no EGA/VGA on a terminal smaller than 80 x 23, with a line
# in English on standard error that says what to do, and after "no colour" one that says what is
# missing, each broken at the terminal's own width. Each message stands on the normal screen
# with exit code 255, and the usage text too stays on it: the terminal is never switched to full
# screen for them.
source "$(dirname "$0")/harness.bash"

# No controlling terminal at all.
out=$(setsid -w "$TORLANE" </dev/null 2>&1) && rc=0 || rc=$?
[ "$rc" = 255 ] || fail "no terminal: exit code $rc"
[ "$out" = "Kein Color!"$'\n'"torlane: there is no terminal (/dev/tty cannot be opened): run Torlane in one." ] ||
    fail "no terminal: said '$out'"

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
# The line on standard error, joined, is the one given.
said() {
    [ "$(join_messages <"$WORK/stderr")" = "torlane: $2" ] ||
        fail "$1: standard error said '$(cat "$WORK/stderr")'"
}
set_term=": set TERM to the terminal's type (xterm-256color, say)."
check "TERM unset" "env -u TERM $TORLANE" 'Kein Color!'
said "TERM unset" "TERM is not set$set_term"
check "dumb" "TERM=dumb $TORLANE" 'Kein Color!'
said "dumb" "the terminal type dumb has no colours, and Torlane needs at least 8$set_term"
check "no colours" "TERM=vt100 $TORLANE /X" 'Kein Color!'
said "no colours" "the terminal type vt100 has no colours, and Torlane needs at least 8$set_term"
check "unknown terminal" "TERM=no-such-terminal $TORLANE" 'Kein Color!'
said "unknown terminal" "the terminal type no-such-terminal is unknown to terminfo$set_term"

type_line "clear; $TORLANE /X; echo rc=\$?"
wait_for_text '^rc=0$' || fail "usage: exit code"
pane_text | grep -qx 'TORLANE \[/DN\]' || fail "usage: first line"
pane_text | grep -qx '/DN       Übergabe des gewählten Dateinamens nach Beenden mit <F1>' ||
    fail "usage: second line"

advice() {
    local size=$1
    said "$size" "the terminal is $size, and 80 x 23 is needed: enlarge the window (inside tmux or screen, the pane)."
    [ -z "$(lines_too_long "${size%% *}" <"$WORK/stderr")" ] || fail "$size: a line reaches the last column"
}
resize_to 79 30
check "79 columns" "$TORLANE" 'Kein EGA/VGA!'
advice "79 x 30"
# kitty's window at its default size, with standard error on the terminal: its lines, joined
# where the terminal wrapped them, stay short of the last column.
resize_to 71 20
type_line "clear; $TORLANE; echo rc-71=\$?"
wait_for_text "^rc-71=255" || fail "71 columns: did not end with 255"
joined_text | grep -q '^torlane: the terminal is 71 x 20' || fail "71 columns: no advice"
[ -z "$(joined_text | lines_too_long 71)" ] || fail "71 columns: a line reaches the last column"
resize_to 80 22
check "22 rows" "$TORLANE" 'Kein EGA/VGA!'
advice "80 x 22"
# Colour is checked first, and then nothing is said about the size.
check "both" "TERM=dumb $TORLANE" 'Kein Color!'
said "both" "the terminal type dumb has no colours, and Torlane needs at least 8$set_term"

tm pipe-pane -t main
for sequence in '\[?1049h' '\[?1003h' '\[?25l' '\[?7l'; do
    grep -q "$sequence" "$WORK/bytes" && fail "the terminal was set up: $sequence"
done
[ "$(pane_flag alternate_on)" = 0 ] || fail "left on the alternate screen"
finish
