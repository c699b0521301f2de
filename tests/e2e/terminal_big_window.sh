# Torlane on a terminal larger than 80 x 25: the PC screen in its middle (left column
# (columns - 80) / 2 + 1, top row (rows - 25) / 2 + 1), the cells around it black as a monitor's
# border, and the mouse mapped back: a click on a list line highlights that line, one on the
# border does nothing. A resize between sizes repaints at once where the new size puts it. tmux
# erases in the current background, so the border is cleared in black (which capture-pane does
# not show); under a TERM whose terminal does not, the border is written in black blanks.
source "$(dirname "$0")/harness.bash"
make_torlane_tree

# One letter a cell of screen row n: k where the background is black (SGR 40), . elsewhere. The
# capture sets colours only where they change, also across lines, so it is read from the top.
backgrounds() {
    tm capture-pane -p -e -N -t main | perl -CS -ne '
        BEGIN { $bg = "" }
        chomp;
        my $out = "";
        while (/\G(?:\e\[([0-9;]*)m|(.))/gs) {
            if (defined $1) {
                for my $p (split /;/, $1 eq "" ? "0" : $1) {
                    $bg = $p if $p == 0 || $p == 49 || ($p >= 40 && $p <= 47) || ($p >= 100 && $p <= 107);
                }
            } else {
                $out .= $bg eq "40" ? "k" : ".";
            }
        }
        print $out if $. == '"$1"';'
}
# n cells of a letter.
cells() { printf "%${2}s" '' | tr ' ' "$1"; }
# The screen row shows PC row 1 (the title) after `left` blanks.
title_at() {
    local text
    text=$(row "$1")
    [[ ${text:0:$2} =~ ^\ *$ && ${text:$2:80} == *'-=-   R o v u d a v   -=-'* ]]
}
black_row() { [[ $(backgrounds "$1") == "$(cells k "$2")" ]]; }
# Full repaints cleared in black, so far.
black_clears() { grep -aoF $'\e[0;40m\e[H\e[2J' "$WORK/bytes" | wc -l; }
clears_are() { (($(black_clears) == $1)); }
row_has() { row "$1" | grep -qF -- "$2"; }
click() { keys -l "$(printf '\e[<0;%d;%dM\e[<0;%d;%dm' "$1" "$2" "$1" "$2")"; }

start_program_pane 120 35 "until [ -e $WORK/go ]; do sleep 0.05; done; $WORK/torlane.sh; echo EXIT=\$?; read -r _"
tm pipe-pane -t main -o "cat >> $WORK/bytes"
touch "$WORK/go"
await 'Eingabetaste für Laufwerk'
wait_until title_at 6 20 || fail "120 x 35: the title not on row 6 after 20 blanks"
clears_are 1 || fail "120 x 35: not cleared in black"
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
resize_to 200 60
wait_until title_at 18 60 || fail "200 x 60: the title not on row 18 after 60 blanks"
clears_are 2 || fail "200 x 60: not cleared in black"
click 100 30
wait_until highlighted 'SLEEPER  EXE' || fail "200 x 60: a click on line 3 did not highlight it"
resize_to 80 23
wait_until title_at 1 0 || fail "80 x 23: the title not on row 1"
row_has 12 'SLEEPER  EXE' || fail "80 x 23: the list's line 3 not on row 12"
row_has 23 '<ESC> : Zurück' || fail "80 x 23: PC row 25 not on row 23"
resize_to 120 24
wait_until title_at 1 20 || fail "120 x 24: the title not on row 1 after 20 black cells"
row_has 24 '<ESC> : Zurück' || fail "120 x 24: PC row 25 not on row 24"
row 24 | grep -q '^ \{20\} <ESC> : Zurück' || fail "120 x 24: the help line not from column 21"
click 60 12
wait_until highlighted 'FAILS    EXE' || fail "120 x 24: a click on line 2 did not highlight it"
resize_to 200 60
wait_until title_at 18 60 || fail "200 x 60 again: the title not on row 18"
keys Escape
await 'Eingabetaste für Laufwerk'
keys Escape
wait_for_text '^EXIT=0$' || fail "Esc at the prompt did not end with exit code 0"
tm pipe-pane -t main
# 80 x 23 was cleared in the terminal's own colours, as it has no border; 120 x 24 in black.
clears_are 4 || fail "not cleared in black at each size with a border: $(black_clears)"

# Where the terminal keeps its default background when it erases (GNU screen's TERM), the
# border is written in black.
start_program_pane 120 35 "$WORK/torlane.sh" screen-256color
await 'Eingabetaste für Laufwerk'
wait_until title_at 6 20 || fail "screen: the title not on row 6 after 20 blanks"
for r in 1 5 31 35; do
    black_row "$r" 120 || fail "screen: row $r not black: $(backgrounds "$r")"
done
[[ $(backgrounds 6) == "$(cells k 20)"* && $(backgrounds 6) == *"$(cells k 20)" ]] ||
    fail "screen: the border beside row 6 not black: $(backgrounds 6)"
finish
