#!/usr/bin/env bash
# The probe in tmux: its screen shows with glyphs and colours on the alternate screen, keys sent
# to the pane arrive as PC key words, mouse reports move the driver's pointer, and a normal end
# gives the terminal back.
source "$(dirname "$0")/harness.bash"

start_pane 80 25
type_line "echo BEFORE-THE-PROBE"
record_pane
start_probe

# The screen: every glyph row.
pane_text | grep -qF ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' || fail "glyphs 00h-1Fh"
pane_text | grep -qF '`abcdefghijklmnopqrstuvwxyz{|}~⌂' || fail "glyphs 60h-7Fh"
pane_text | grep -qF 'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ' || fail "glyphs 80h-9Fh"
pane_text | grep -qF '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' || fail "glyphs C0h-DFh"
pane_text | grep -qF 'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■' || fail "glyphs E0h-FFh"
# Through the terminal engine, cell by cell: the sixteen PC colours as backgrounds, two cells each,
# and as the colours of the letters A-P below them, in the terminal's order (PC blue, 1, is its 4).
# The title and help rows are blue to their ends.
if have_terminal_engine; then
    vt_await
    expect_backgrounds "the probe" <<'ROWS'
1 80:4
12 2:0 2:4 2:2 2:6 2:1 2:5 2:3 2:7 2:8 2:c 2:a 2:e 2:9 2:d 2:b 2:f 48:0
25 80:4
ROWS
    letters=$(vt_foregrounds 13 | cut -c1-32 | sed 's/\(.\)./\1/g')
    [[ $letters == 042615378cae9dbf ]] || fail "the letters' colours are $letters"
else
    echo "skipped: the colours (no terminal engine built)"
fi
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
[ "$(pane_flag mouse_any_flag)$(pane_flag mouse_sgr_flag)" = 11 ] || fail "mouse reporting off"
[ "$(pane_flag wrap_flag)" = 0 ] || fail "autowrap on"
[ "$(pane_flag cursor_flag)" = 0 ] || fail "cursor shown"

# Keys, one at a time, each once the one before has arrived; Esc last, so that nothing
# follows it within its timeout.
expected=()
keys_logged() { [ "$(grep -c '^KEY' "$WORK/probe.log")" = "$1" ]; }
send() {
    keys "$1"
    expected+=("KEY $2")
    wait_until keys_logged "${#expected[@]}" || fail "key $1 did not arrive"
}
send F1 3B00
send F2 3C00
send F5 3F00
send F12 8600
send Home 4700
send End 4F00
send Up 4800
send Down 5000
send Left 4B00
send Right 4D00
send PPage 4900
send NPage 5100
send IC 5200
send DC 5300
send Enter 1C0D
send BSpace 0E08
send Tab 0F09
send BTab 0F00
send a 1E61
send Z 2C5A
send ä 0084
send Ä 008E
send ß 00E1
send C-c 2E03
# Ctrl-Z suspends a job of bash's; it is a key where nothing could continue Torlane
# (terminal_suspend.sh).
send S-F1 5400
send C-Left 7300
send Escape 011B
wait_for_file_line "$WORK/probe.log" '^KEY 011B$' || fail "Esc did not arrive"
got=$(grep '^KEY' "$WORK/probe.log" || true)
want=$(printf '%s\n' "${expected[@]}")
[ "$got" = "$want" ] || fail "keys: got $(tr '\n' ' ' <<<"$got"), want $(tr '\n' ' ' <<<"$want")"
wait_for_text 'Keys:.* 011B' || fail "the keys line does not show the keys"

# Mouse reports as the terminal sends them: a left press, a move of two cells right and one
# down, a wheel notch down.
keys -l $'\e[<0;10;5M'
wait_for_file_line "$WORK/probe.log" '^MOUSE 320 96 1 1$' || fail "left press"
keys -l $'\e[<32;12;6M'
wait_for_file_line "$WORK/probe.log" '^MOUSE 336 104 1 1$' || fail "motion"
keys -l $'\e[<0;12;6m'
wait_for_file_line "$WORK/probe.log" '^MOUSE 336 104 0 1$' || fail "release"
keys -l $'\e[<65;12;6M'
wait_for_file_line "$WORK/probe.log" '^MOUSE 336 120 0 1$' || fail "wheel"

# A normal end: the user's screen and modes are back.
keys F10
expect_terminal_given_back "normal end"
pane_text | grep -q 'BEFORE-THE-PROBE' || fail "the normal screen is not back"
finish
