#!/usr/bin/env bash
# Torlane on a terminal larger than 80 x 25: the PC screen in its middle (left column
# (columns - 80) / 2 + 1, top row (rows - 25) / 2 + 1), the cells around it black as a monitor's
# border, and the mouse mapped back: a click on a list line highlights that line, one on the
# border does nothing. A resize between sizes repaints at once where the new size puts it. tmux
# erases in the current background, so the border is cleared in black; under a TERM whose
# terminal does not, it is written in black blanks. The colours are read from an independent
# terminal engine fed with the repaint after each resize (tmux's capture leaves out blanks at
# the end of a row, and the background erasing gave them).
source "$(dirname "$0")/harness.bash"
need_terminal_engine
make_torlane_tree

# n cells of a letter.
cells() { printf "%${2}s" '' | tr ' ' "$1"; }
# The screen row shows PC row 1 (the title) after `left` blanks.
title_at() {
    local text
    text=$(row "$1")
    [[ ${text:0:$2} =~ ^\ *$ && ${text:$2:80} == *'-=-   R o v u d a v   -=-'* ]]
}
# In the engine's screen every cell around the PC screen is black, and the PC screen's first and
# last columns are not: border_black <left> <top> <PC rows shown>.
border_black() {
    local left=$1 top=$2 shown=$3 width height n bg
    width=$(pane_flag pane_width)
    height=$(pane_flag pane_height)
    for ((n = 1; n <= height; n++)); do
        bg=$(vt_backgrounds "$n")
        if ((n <= top || n > top + shown)); then
            [[ $bg == "$(cells 0 "$width")" ]] || fail "${width} x $height: row $n not black: $bg"
        elif [[ ${bg:0:$left} != "$(cells 0 "$left")" || ${bg:$((left + 80))} != "$(cells 0 $((width - left - 80)))" ||
            ${bg:$left:1} == 0 || ${bg:$((left + 79)):1} == 0 ]]; then
            fail "${width} x $height: row $n not the PC's between black borders: $bg"
        fi
    done
}
# Resizes with the recording started afresh: what follows is the full repaint at the new size.
resize_recorded() {
    record_pane
    resize_to "$1" "$2"
}
row_has() { row "$1" | grep -qF -- "$2"; }
click() { keys -l "$(printf '\e[<0;%d;%dM\e[<0;%d;%dm' "$1" "$2" "$1" "$2")"; }

start_program_pane 120 35 "read -r _; $WORK/torlane.sh; echo EXIT=\$?; read -r _"
record_pane
keys Enter
await 'Eingabetaste für Laufwerk'
wait_until title_at 6 20 || fail "120 x 35: the title not on row 6 after 20 blanks"
vt_await
border_black 20 5 25
row_has 30 ' <ESC> : Abbrechen' || fail "120 x 35: PC row 25 not on row 30"

# The list: line k on screen row 15 + k, from column 21.
keys Enter
await 'Bitte Laufwerk, Verzeichnis und Datei'
highlighted '..  ' || fail "the list does not start on its first line"
click 60 17
wait_until highlighted 'FAILS    EXE' || fail "120 x 35: a click on line 2 did not highlight it"
# A click on the border chooses nothing: the next key still moves in the list.
click 10 17
click 110 17
keys Down
wait_until highlighted 'SLEEPER  EXE' || fail "120 x 35: Down after clicks on the border"
text_shown 'Datei ausführen' && fail "120 x 35: a click on the border chose a line"
click 60 16
wait_until highlighted '..  ' || fail "120 x 35: a click on line 1 did not highlight it"

# Larger, and down to 23 rows, and wider than 80 on 24 rows: each repainted where it belongs.
resize_recorded 200 60
wait_until title_at 18 60 || fail "200 x 60: the title not on row 18 after 60 blanks"
vt_await
border_black 60 17 25
click 100 30
wait_until highlighted 'SLEEPER  EXE' || fail "200 x 60: a click on line 3 did not highlight it"
resize_recorded 80 23
wait_until title_at 1 0 || fail "80 x 23: the title not on row 1"
row_has 12 'SLEEPER  EXE' || fail "80 x 23: the list's line 3 not on row 12"
row_has 23 '<ESC> : Zurück' || fail "80 x 23: PC row 25 not on row 23"
resize_recorded 120 24
wait_until title_at 1 20 || fail "120 x 24: the title not on row 1 after 20 blanks"
vt_await
border_black 20 0 24
row_has 24 '<ESC> : Zurück' || fail "120 x 24: PC row 25 not on row 24"
row 24 | grep -q '^ \{20\} <ESC> : Zurück' || fail "120 x 24: the help line not from column 21"
click 60 12
wait_until highlighted 'FAILS    EXE' || fail "120 x 24: a click on line 2 did not highlight it"
resize_recorded 200 60
wait_until title_at 18 60 || fail "200 x 60 again: the title not on row 18"
vt_await
border_black 60 17 25
keys Escape
await 'Eingabetaste für Laufwerk'
keys Escape
wait_for_text '^EXIT=0$' || fail "Esc at the prompt did not end with exit code 0"

# Where the terminal keeps its default background when it erases (GNU screen's TERM), the
# border is written in black.
start_program_pane 120 35 "read -r _; $WORK/torlane.sh" screen-256color
record_pane
keys Enter
await 'Eingabetaste für Laufwerk'
wait_until title_at 6 20 || fail "screen: the title not on row 6 after 20 blanks"
vt_await
border_black 20 5 25
finish
