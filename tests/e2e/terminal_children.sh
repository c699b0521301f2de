#!/usr/bin/env bash
# Torlane around a child program: the child's output still stands under "Weiter" (Torlane stays on
# the alternate screen and changes only the modes), the modes a child leaves on are undone before
# Torlane reads keys again, Ctrl-L repaints, and the VGA palette is set while Torlane shows its
# screen and given back around the child, at the end and on SIGTERM; TORLANE_PALETTE=terminal
# keeps the user's palette.
source "$(dirname "$0")/harness.bash"
make_torlane_tree
cat >"$WORK/tree/modes.exe" <<'SCRIPT'
#!/bin/sh
printf '\033[?1h\033=\033[?2004h\033[?1000h\033[?25l'
echo CHILD-SAID-THIS
exit 3
SCRIPT
chmod +x "$WORK/tree/modes.exe"

# The palette's sequences as Torlane sent them, in order: "set" for sixteen OSC 4 of one colour
# each, 0 to 15, "reset" for sixteen OSC 104 of one colour each; anything else as it came.
palette_log() {
    grep -aoE $'\e\\]104[^\a]*\a|\e\\]4;[^\a]*\a' "$WORK/bytes" | perl -ne '
        chomp;
        if (/^\e\]4;(\d+);rgb:[0-9a-f]{2}\/[0-9a-f]{2}\/[0-9a-f]{2}\a$/) { $kind = "set"; $n = $1 }
        elsif (/^\e\]104;(\d+)\a$/) { $kind = "reset"; $n = $1 }
        else { s/\e/ESC/g; s/\a/BEL/g; print "[$_] "; $next = 0; next }
        if ($n != $next) { print "[$kind $n] "; $next = 0; next }
        $next = $n + 1;
        if ($next == 16) { print "$kind "; $next = 0 }'
}
# The cursor shapes sent.
cursor_shapes() { grep -aoE $'\e\\[[0-9]* q' "$WORK/bytes" | cat -v | tr '\n' ' '; }

start_pane 80 25
tm pipe-pane -t main -o "cat >> $WORK/bytes"
type_line "$WORK/torlane.sh; echo rc=\$?"
open_file m 'MODES    EXE' || fail "no menu for the program"
[ "$(palette_log)" = "set " ] || fail "palette at start: $(palette_log)"
keys d
wait_for_text 'Weiter mit beliebiger Taste' || fail "no Weiter after the failing child"
pane_text | grep -q '^CHILD-SAID-THIS' || fail "the child's output is gone under Weiter"
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen under Weiter"
[ "$(pane_flag keypad_cursor_flag)$(pane_flag keypad_flag)" = 00 ] ||
    fail "application cursor keys or keypad mode left on"
[ "$(pane_flag mouse_standard_flag)$(pane_flag mouse_any_flag)" = 01 ] ||
    fail "the child's mouse mode left on, or ours not set"
grep -qaF $'\e[?2004l' "$WORK/bytes" || fail "bracketed paste not turned off"
[ "$(palette_log)" = "set reset set " ] || fail "palette around the child: $(palette_log)"

# Something writes over the screen; Ctrl-L repaints all of it and is no key of its own.
keys x
wait_for_text 'Eingabetaste für Laufwerk' || fail "no title screen after Weiter"
printf 'SCRIBBLE' >"$(pane_flag pane_tty)"
wait_for_text SCRIBBLE || fail "could not write over the screen"
keys C-l
wait_until text_gone SCRIBBLE || fail "Ctrl-L did not repaint"
text_shown '♀' && fail "Ctrl-L reached the line editor"
keys Escape
wait_for_text '^rc=0$' || fail "Esc did not end Torlane"
expect_terminal_given_back "the end after a child"
[ "$(palette_log)" = "set reset set set reset " ] || fail "palette at the end: $(palette_log)"
# tmux cannot be asked for the cursor's style, and its Se is the outer terminal's idea of a
# default: the shape is never changed there.
[ "$(cursor_shapes)" = "" ] || fail "cursor shapes sent inside tmux: $(cursor_shapes)"

# SIGTERM gives the palette back too.
: >"$WORK/bytes"
type_line "clear; $WORK/torlane.sh; echo rc=\$?"
wait_for_text 'Eingabetaste für Laufwerk' || fail "second start"
kill -TERM "$(torlane_pid)"
wait_for_text '^rc=143$' || fail "SIGTERM did not end Torlane"
[ "$(palette_log)" = "set reset " ] || fail "palette on SIGTERM: $(palette_log)"

# The user's own palette kept.
: >"$WORK/bytes"
type_line "clear; TORLANE_PALETTE=terminal $WORK/torlane.sh; echo rc=\$?"
wait_for_text 'Eingabetaste für Laufwerk' || fail "third start"
keys Escape
wait_for_text '^rc=0$' || fail "Esc did not end Torlane"
[ "$(palette_log)" = "" ] || fail "TORLANE_PALETTE=terminal sent $(palette_log)"
tm pipe-pane -t main
finish
