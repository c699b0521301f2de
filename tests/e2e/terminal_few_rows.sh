#!/usr/bin/env bash
# Torlane on terminals of 23 and 24 rows, as tmux's pane with its status line and most terminals
# open: the PC screen without its rows 4 and 23 (23 rows) or its row 23 (24 rows), which only ever
# show the desktop's shade. The title, the boxes and the list stand where they stand on 25 rows,
# less the rows left out above them, the two help lines on the last two rows, and the mouse
# crosses a row left out as the PC's pointer does. A resize between 23, 24 and 25 rows switches
# at once.
source "$(dirname "$0")/harness.bash"
make_torlane_tree

row_has() { row "$1" | grep -qF -- "$2"; }
shade_row() { row "$1" | grep -qxE '(░)*'; }
# The path prompt's field, in its box from column 14 on the desktop.
field_row() { row "$1" | grep -q '^░\{13\}  [^ ░]'; }

start_program_pane 80 23 "$WORK/torlane.sh; echo EXIT=\$?; read -r _"
wait_for_text 'Eingabetaste für Laufwerk' || fail "no first screen"
wait_until field_row 12 || fail "23 rows: the prompt's box not on rows 11-13"
[ "$(pane_text | wc -l)" = 23 ] || fail "the pane is not 23 rows"
row_has 1 '-=-   R o v u d a v   -=-' || fail "23 rows: title not on row 1"
row 2 | grep -qxE '(═)*' || fail "23 rows: double line not on row 2"
row_has 3 'Für Verzeichniswechsel' || fail "23 rows: subtitle not on row 3"
shade_row 4 || fail "23 rows: desktop not from row 4"
shade_row 21 || fail "23 rows: desktop not to row 21"
row_has 22 ' Eingabetaste für Laufwerk-, Verzeichnis- u. Dateiwahl' ||
    fail "23 rows: PC row 24 not on row 22"
row_has 23 'FreeWare V 1.5a' || fail "23 rows: PC row 25 not on row 23"

# The list, its lines one row higher than on 25 rows, the help lines below the desktop.
keys Enter
wait_for_text 'Bitte Laufwerk, Verzeichnis und Datei' || fail "23 rows: no list"
wait_until row_has 22 '<F1>  : Verzeichnis wechseln und beenden' || fail "23 rows: help line"
row_has 11 'FAILS    EXE' || fail "23 rows: list line not on row 11"
highlighted '..  ' || fail "23 rows: the list does not start on its first line"
# A mouse moved from row 3 to row 4 crosses PC row 4 as well: two rows, a push downwards.
keys -l $'\e[<35;40;3M'
keys -l $'\e[<35;40;4M'
wait_until highlighted 'FAILS    EXE' || fail "23 rows: the push across row 4 did not move down"
# Presses on a line: the first highlights the line under the pointer, the second chooses it.
keys -l $'\e[<0;40;12M\e[<0;40;12m'
wait_until highlighted 'SLEEPER  EXE' || fail "23 rows: the press did not highlight its line"
text_shown 'Datei ausführen' && fail "23 rows: one press chose the line"
keys -l $'\e[<0;40;12M\e[<0;40;12m'
wait_for_text 'Datei ausführen' || fail "23 rows: the second press did not choose the line"
keys Escape
wait_for_text 'Eingabetaste für Laufwerk' || fail "23 rows: no prompt after Esc"

# 24 rows: only PC row 23 left out.
resize_to 80 24
wait_until row_has 24 ' <ESC> : Abbrechen' || fail "24 rows: PC row 25 not on row 24"
row_has 23 '│  Copyright  2025-26' || fail "24 rows: row 23 not PC row 24 in full"
field_row 13 || fail "24 rows: the prompt's box not on rows 12-14"
shade_row 4 || fail "24 rows: desktop not from row 4"
shade_row 22 || fail "24 rows: desktop not to row 22"
retype_prompt '*'
keys Enter
wait_for_text 'Bitte Laufwerk, Verzeichnis und Datei' || fail "24 rows: no list"
wait_until row_has 23 '<F1>  : Verzeichnis wechseln und beenden' || fail "24 rows: help line"
row_has 12 'FAILS    EXE' || fail "24 rows: list line not on row 12"
keys -l $'\e[<35;40;22M'
keys -l $'\e[<35;40;23M'
wait_until highlighted 'FAILS    EXE' || fail "24 rows: the push across row 23 did not move down"
keys -l $'\e[<0;40;13M\e[<0;40;13m'
wait_until highlighted 'SLEEPER  EXE' || fail "24 rows: the press did not highlight its line"
keys Escape
wait_for_text 'Eingabetaste für Laufwerk' || fail "24 rows: no prompt after Esc"

# 25 rows: everything on its own row, row 23 the desktop's shade again. Then 23 again.
resize_to 80 25
wait_until row_has 25 ' <ESC> : Abbrechen' || fail "25 rows: PC row 25 not on row 25"
shade_row 23 || fail "25 rows: row 23 not the desktop"
row_has 24 ' Eingabetaste für Laufwerk' || fail "25 rows: PC row 24 not on row 24"
field_row 13 || fail "25 rows: the prompt's box not on rows 12-14"
resize_to 80 23
wait_until row_has 23 ' <ESC> : Abbrechen' || fail "23 rows again: PC row 25 not on row 23"
row_has 22 ' Eingabetaste für Laufwerk' || fail "23 rows again: PC row 24 not on row 22"
field_row 12 || fail "23 rows again: the prompt's box not on rows 11-13"
shade_row 21 || fail "23 rows again: desktop not on row 21"
keys Escape
wait_for_text '^EXIT=0$' || fail "Esc at the prompt did not end with exit code 0"
finish
