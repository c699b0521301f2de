# Torlane on a terminal of 24 rows, as most open: the PC screen without its row 23, which only
# ever shows the desktop's shade. The title, the boxes and the list stand where they stand on 25
# rows, the two help lines on the last two rows, and the mouse crosses the row left out as the
# PC's pointer does. A resize to 25 rows and back switches at once.
source "$(dirname "$0")/harness.bash"
make_torlane_tree

row_has() { row "$1" | grep -qF -- "$2"; }
shade_row() { row "$1" | grep -qx '░*'; }

start_program_pane 80 24 "$WORK/torlane.sh"
wait_for_text 'Eingabetaste für Laufwerk' || fail "no first screen"
wait_until row_has 13 '  *' || fail "the prompt's box not on rows 12-14"
[ "$(pane_text | wc -l)" = 24 ] || fail "the pane is not 24 rows"
row_has 1 '-=-   R o v u d a v   -=-' || fail "title not on row 1"
row 2 | grep -qx '═*' || fail "double line not on row 2"
row_has 3 'Für Verzeichniswechsel' || fail "subtitle not on row 3"
shade_row 4 || fail "desktop not from row 4"
shade_row 22 || fail "desktop not to row 22"
row_has 23 ' Eingabetaste für Laufwerk-, Verzeichnis- u. Dateiwahl' || fail "PC row 24 not on row 23"
row_has 23 '│  Copyright  2025-26' || fail "row 23 not PC row 24 in full"
row_has 24 ' <ESC> : Abbrechen' || fail "PC row 25 not on row 24"
row_has 24 'FreeWare V 1.5a' || fail "row 24 not PC row 25 in full"

# The list, its help lines below the desktop.
keys Enter
wait_for_text 'Bitte Laufwerk, Verzeichnis und Datei' || fail "no list"
wait_until row_has 23 '<F1>  : Verzeichnis wechseln und beenden' || fail "help line not on row 23"
row_has 24 '<ESC> : Zurück' || fail "second help line not on row 24"
row_has 12 'FAILS    EXE' || fail "list line not on row 12"
highlighted '..  ' || fail "the list does not start on its first line"
# A mouse moved from row 22 to row 23 crosses PC row 23 as well: two rows, a push downwards.
keys -l $'\e[<35;40;22M'
keys -l $'\e[<35;40;23M'
wait_until highlighted 'FAILS    EXE' || fail "the push across the row left out did not move down"
# Presses on a line: the first highlights it, the second chooses it.
keys -l $'\e[<0;40;13M\e[<0;40;13m'
wait_until highlighted 'SLEEPER  EXE' || fail "the press did not highlight its line"
text_shown 'Datei ausführen' && fail "one press chose the line"
keys -l $'\e[<0;40;13M\e[<0;40;13m'
wait_for_text 'Datei ausführen' || fail "the second press did not choose the line"
keys Escape
wait_for_text 'Eingabetaste für Laufwerk' || fail "no prompt after Esc"

# 25 rows: everything on its own row, row 23 the desktop's shade again. And back.
resize_to 80 25
wait_until row_has 25 ' <ESC> : Abbrechen' || fail "25 rows: PC row 25 not on row 25"
shade_row 23 || fail "25 rows: row 23 not the desktop"
row_has 24 ' Eingabetaste für Laufwerk' || fail "25 rows: PC row 24 not on row 24"
resize_to 80 24
wait_until row_has 24 ' <ESC> : Abbrechen' || fail "24 rows again: PC row 25 not on row 24"
row_has 23 ' Eingabetaste für Laufwerk' || fail "24 rows again: PC row 24 not on row 23"
shade_row 22 || fail "24 rows again: desktop not on row 22"
finish
