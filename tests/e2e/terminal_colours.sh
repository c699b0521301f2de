#!/usr/bin/env bash
# Every cell's background on Torlane's screens, as an independent terminal engine shows them from
# what Torlane wrote: tmux's capture leaves out the blanks at the end of a row, so a wrong colour
# there (the title's and the help lines' rows end in erased blanks) passes every check on it. The
# screens: the path prompt, the list, and the prompt again after a program that left a red
# background set. Digits are the terminal's colours: the PC's light blue is c, blue 4, light
# grey 7, cyan 6, green 2, light green a, white f, black 0.
source "$(dirname "$0")/harness.bash"
need_terminal_engine
mkdir -p "$WORK/tree"
printf '#!/bin/sh\nprintf "\\033[41mRED\\033[K\\n"\n' >"$WORK/tree/red.exe"
chmod +x "$WORK/tree/red.exe"

# The bands, the desktop, and the prompt's box with its field and its shadow.
PROMPT_ROWS='1-3 80:c
4-11 80:4
12 13:4 54:7 13:4
13 13:4 1:7 52:6 1:7 2:0 11:4
14 13:4 54:7 2:0 11:4
15 14:4 55:0 11:4
16-23 80:4
24-25 80:c'

start_torlane_pane "$WORK/tree"
await 'Eingabetaste für Laufwerk'
vt_await
expect_backgrounds "the path prompt" <<<"$PROMPT_ROWS"

keys Enter
await 'Bitte Laufwerk, Verzeichnis und Datei'
vt_await
# The box with the path line and the list window, its first line on the bar.
expect_backgrounds "the list" <<'ROWS'
1-3 80:c
4 80:4
5 13:4 54:7 13:4
6-7 13:4 54:7 2:0 11:4
8 13:4 1:7 52:2 1:7 2:0 11:4
9 13:4 54:7 2:0 11:4
10 13:4 13:7 28:a 13:7 2:0 11:4
11 13:4 13:7 1:a 26:f 1:a 13:7 2:0 11:4
12-20 13:4 13:7 28:a 13:7 2:0 11:4
21 13:4 54:7 2:0 11:4
22 14:4 55:0 11:4
23 80:4
24-25 80:c
ROWS

keys r
wait_until highlighted 'RED      EXE' || abort "r did not move to RED.EXE"
keys Enter
await 'Datei ausführen'
keys d
await 'RED.EXE'
await 'Eingabetaste für Laufwerk'
vt_await
expect_backgrounds "the path prompt after the program" <<<"$PROMPT_ROWS"
finish
