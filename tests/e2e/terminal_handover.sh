#!/usr/bin/env bash
# Handing the terminal to a child and taking it back. On the alternate screen the child gets
# it cleared, in cooked mode, without mouse reporting and with the cursor shown; afterwards a
# notice goes over its output and a mode set repaints in full. On the normal screen (the
# editor's way) the child writes among the user's own lines, and the take-back repaints.
source "$(dirname "$0")/harness.bash"

start_pane 80 25
type_line "echo USER-LINE"
start_probe

keys F9
wait_for_text '^CHILD-OUTPUT' || fail "child output not shown"
wait_for_text '^isig icanon echo' || fail "child did not get cooked mode"
[ "$(pane_flag alternate_on)" = 1 ] || fail "child not on the alternate screen"
[ "$(pane_flag mouse_any_flag)" = 0 ] || fail "mouse reporting on for the child"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor hidden for the child"
pane_text | grep -q 'TERMINAL PROBE' && fail "the probe's screen was not cleared for the child"

wait_for_text '^Weiter mit beliebiger Taste' || fail "no notice after the child"
pane_text | grep -q '^CHILD-OUTPUT' || fail "the notice did not leave the child's output"
[ "$(pane_flag mouse_any_flag)$(pane_flag cursor_flag)" = 10 ] || fail "not taken back"
keys x
wait_for_text 'TERMINAL PROBE' || fail "no repaint after the mode set"
pane_text | grep -q 'CHILD-OUTPUT' && fail "child output left after the mode set"
[ "$(pane_text | sed -n 25p)" = ' F10 end  F9 child  F8 child on the normal screen' ] ||
    fail "row 25 not repainted"

keys F8
wait_for_text '^EDITOR-OUTPUT' || fail "editor-like child output not shown"
[ "$(pane_flag alternate_on)" = 0 ] || fail "editor-like child not on the normal screen"
pane_text | grep -q 'USER-LINE' || fail "the user's screen is not the editor's"
wait_for_text 'TERMINAL PROBE' || fail "no repaint after the normal screen"
[ "$(pane_flag alternate_on)$(pane_flag mouse_any_flag)" = 11 ] || fail "not taken back"
keys F1
wait_for_file_line "$WORK/probe.log" '^KEY 3B00$' || fail "no keys after taking back"
keys F10
expect_terminal_given_back "end after the children"
finish
