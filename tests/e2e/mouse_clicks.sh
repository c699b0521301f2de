#!/usr/bin/env bash
# The real binary in tmux, worked with the mouse: xterm's SGR mouse reports written into the
# pane as the terminal would send them. A click on a line that is not lit moves the bar there, a
# second click enters it; a double click enters a directory and stays there; a click on an
# action of the action menu lights it, a second runs it; a double click on it runs it once.
source "$(dirname "$0")/harness.bash"

# The list of TREE: 1 "..", 2 ALPHA, 3 BETA, 4 NOTE.TXT; of BETA: 1 "..", 2 INNER, 3 B.TXT. List
# line k stands on screen row 10 + k.
mkdir -p "$WORK/tree/ALPHA" "$WORK/tree/BETA/INNER"
printf 'b\n' > "$WORK/tree/BETA/B.TXT"
printf 'n\n' > "$WORK/tree/NOTE.TXT"
make_editor

# The lit text of list lines 1-9.
lit_line() { for r in $(seq 11 19); do lit "$r"; done; }
path_ends() { [[ "$(row 8)" == *"$1 "* ]]; }
lit_is() { [[ "$(lit "$1")" == "$2" ]]; }
lit_has() { [[ "$(lit_line)" == *"$1"* ]]; }
# A press and a release of the left button on a cell (column, row).
click() { printf '\e[<0;%d;%dM\e[<0;%d;%dm' "$1" "$2" "$1" "$2"; }
send() { type_text "$1"; }

start_torlane_pane "$WORK/tree" "EDITOR='$WORK/editor.sh'"

wait_until fixed_shown "Eingabetaste für Laufwerk" || fail "no title screen"
keys Enter
wait_until lit_has ".." || fail "the list did not come with its first line lit"

# One click lights ALPHA and enters nothing, the next enters it.
send "$(click 35 12)"
wait_until lit_has ALPHA || fail "a click on ALPHA did not light it"
path_ends '\TREE' || fail "a click on a line that was not lit entered it"
send "$(click 35 12)"
wait_until path_ends '\TREE\ALPHA' || fail "a click on the lit line did not enter it"

# Back with Enter on "..", which is lit; then BETA lit and double-clicked: the first press of the
# double click enters it, the second must not act in BETA (it would light B.TXT on line 3).
keys Enter
wait_until path_ends '\TREE' || fail "Enter on .. did not go back"
send "$(click 40 13)"
wait_until lit_has BETA || fail "a click on BETA did not light it"
send "$(click 40 13)$(click 40 13)"
wait_until path_ends '\TREE\BETA' || fail "the double click did not enter BETA"
# Keys come after the mouse reports sent before them: once Down has moved the bar, the second
# press has been read.
keys Down
wait_until lit_has INNER || fail "the double click's second press acted in BETA"
path_ends '\TREE\BETA' || fail "the double click left BETA"

# The action menu of B.TXT: its bars on row 14 are 15-31 "Datei ausführen", 35-45 "Abbrechen".
keys Down
wait_until lit_has TXT || fail "Down did not light B.TXT"
keys Enter
wait_until fixed_shown "Datei ausführen" || fail "no action menu"
[[ "$(lit 14)" == "Datei ausführen" ]] || fail "the action menu does not start on its first action"
send "$(click 40 14)"
wait_until lit_is 14 Abbrechen || fail "a click on Abbrechen did not light it"
fixed_shown "Datei ausführen" || fail "the first click on Abbrechen ran it"
send "$(click 40 14)"
wait_until fixed_gone "Datei ausführen" || fail "the second click on Abbrechen did not run it"
wait_until fixed_shown 'BETA\B.TXT' || fail "the prompt does not offer the file again"
[ ! -e "$WORK/editor-args" ] || fail "Abbrechen opened the editor"

# A double click on the lit "Abbrechen": its first press ends the menu, the second comes to the
# path prompt and must not accept it (the list would open). A key typed after it lands in the
# prompt's field once the second press has been read.
keys Enter
wait_until lit_has TXT || fail "the prompt did not list B.TXT again"
keys Enter
wait_until fixed_shown "Datei ausführen" || fail "no action menu the second time"
keys Right
wait_until lit_is 14 Abbrechen || fail "Right did not light Abbrechen"
send "$(click 40 14)$(click 40 14)"
wait_until fixed_gone "Datei ausführen" || fail "the double click did not run Abbrechen"
type_text "X"
wait_until fixed_shown 'B.TXTX' || fail "the double click's second press accepted the prompt"

keys Escape
wait_until fixed_shown "EXIT=0" || fail "Esc at the prompt did not end with 0"
finish
