# Signals from outside while the probe holds the terminal: each way out gives the shell its
# modes, its screen and a terminal without mouse reporting back; a stop does too, and the
# continue takes the terminal again; a resize shows what fits and repaints when it grows.
source "$(dirname "$0")/terminal_lib.bash"

start_pane 100 30
for sig in TERM HUP INT QUIT SEGV; do
    type_line "clear; echo BEFORE-$sig"
    start_probe
    [ "$(pane_flag mouse_any_flag)" = 1 ] || fail "$sig: mouse reporting was not on"
    kill -"$sig" "$PROBE_PID"
    expect_terminal_given_back "SIG$sig"
    pane_text | grep -q "^BEFORE-$sig\$" || fail "SIG$sig: the normal screen is not back"
done

# A stop from outside; continued in the background it stops again and leaves the terminal to
# the shell; the shell's fg brings it back.
type_line "clear"
start_probe
kill -TSTP "$PROBE_PID"
wait_for_text 'Stopped' || fail "SIGTSTP did not stop the probe"
expect_terminal_given_back "SIGTSTP"
type_line "bg"
sleep 0.5
grep -q '^State:.*stopped' "/proc/$PROBE_PID/status" || fail "runs on in the background"
[ "$(pane_flag alternate_on)$(pane_flag mouse_any_flag)" = 00 ] || fail "took the terminal in the background"
type_line "fg"
wait_for_text 'TERMINAL PROBE' || fail "no repaint after the continue"
[ "$(pane_flag alternate_on)$(pane_flag mouse_any_flag)$(pane_flag wrap_flag)" = 110 ] ||
    fail "the continue did not set the terminal up again"
tm send-keys -t main F1
wait_for_file_line "$WORK/probe.log" '^KEY 3B00$' || fail "no keys after the continue"

# Smaller than the screen: what fits. Larger again: all of it.
tm resize-window -t main -x 60 -y 20
sleep 0.5
pane_text | head -1 | grep -q 'TERMINAL PROBE' || fail "small: no title"
pane_text | sed -n 10p | grep -q '^αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■' || fail "small: glyph row"
[ "$(pane_text | wc -l)" = 20 ] || fail "small: not 20 rows"
tm resize-window -t main -x 100 -y 30
sleep 0.5
wait_for_text '^ F10 end  F9 child' || fail "grown: no full repaint"
tm send-keys -t main F10
expect_terminal_given_back "end after a resize"

# The terminal itself goes away: the probe ends instead of spinning on it.
start_probe
tm kill-server
for _ in $(seq 50); do kill -0 "$PROBE_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PROBE_PID" 2>/dev/null && fail "the probe outlived its terminal"
finish
