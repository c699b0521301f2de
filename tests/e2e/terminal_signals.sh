#!/usr/bin/env bash
# Signals from outside while the probe holds the terminal: each way out gives the shell its
# modes, its screen and a terminal without mouse reporting back; a stop does too, and the
# continue takes the terminal again; a resize shows what fits and repaints when it grows.
source "$(dirname "$0")/harness.bash"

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
wait_for_text '^\[1\]\+ .*&$' || fail "bg did not continue it"
# Continued in the background, it has stopped again by itself.
wait_until grep -q '^State:.*stopped' "/proc/$PROBE_PID/status" || fail "runs on in the background"
[ "$(pane_flag alternate_on)$(pane_flag mouse_any_flag)" = 00 ] || fail "took the terminal in the background"
type_line "fg"
wait_for_text 'TERMINAL PROBE' || fail "no repaint after the continue"
[ "$(pane_flag alternate_on)$(pane_flag mouse_any_flag)$(pane_flag wrap_flag)" = 110 ] ||
    fail "the continue did not set the terminal up again"
keys F1
wait_for_file_line "$WORK/probe.log" '^KEY 3B00$' || fail "no keys after the continue"

# Smaller than the screen: what fits. Larger again: all of it, in the middle (10 columns and
# 2 rows of border).
resize_to 60 20
glyph_row_at_10() { pane_text | sed -n 10p | grep -q '^αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■'; }
wait_until glyph_row_at_10 || fail "small: glyph row"
pane_text | head -1 | grep -q 'TERMINAL PROBE' || fail "small: no title"
[ "$(pane_text | wc -l)" = 20 ] || fail "small: not 20 rows"
resize_to 100 30
grown_row_25() { row 27 | grep -q '^           F10 end  F9 child'; }
wait_until grown_row_25 || fail "grown: no full repaint in the middle"
keys F10
expect_terminal_given_back "end after a resize"

# The terminal itself goes away: the probe ends instead of spinning on it.
start_probe
tm kill-server
wait_until process_gone "$PROBE_PID" || fail "the probe outlived its terminal"

# A key, a stop from outside and a continue 50 ms later, again and again: the stop gives the
# terminal back and the continue takes it again; no key is lost and the session goes on. Once
# with the probe as the pane's own process, where the kernel discards the stop of a process
# group no shell controls, and once under a parent that keeps it in the foreground of its own
# group, where it really stops.
rounds=${ROUNDS:-60}
foreground="exec perl -MPOSIX -e 'my \$pid = fork; if (!\$pid) { setpgid(0, 0); \$SIG{TTOU} = q(IGNORE); tcsetpgrp(0, getpgrp); exec @ARGV } waitpid(\$pid, 0)'"
for how in own foreground; do
    rm -f "$WORK/probe.log"
    if [ "$how" = own ]; then
        start_program_pane 100 30 "$PROBE $WORK/probe.log"
    else
        start_program_pane 100 30 "$foreground $PROBE $WORK/probe.log"
    fi
    wait_for_text 'TERMINAL PROBE' || fail "$how: probe screen did not appear"
    PROBE_PID=$(sed -n 's/^PID //p' "$WORK/probe.log")
    for round in $(seq "$rounds"); do
        keys a
        kill -TSTP "$PROBE_PID"
        sleep 0.05
        kill -CONT "$PROBE_PID"
        process_gone "$PROBE_PID" && break
    done
    process_gone "$PROBE_PID" && fail "$how: ended within $round rounds"
    keys_arrived() { [ "$(grep -c '^KEY 1E61$' "$WORK/probe.log")" = "$rounds" ]; }
    wait_until keys_arrived || fail "$how: $(grep -c '^KEY 1E61$' "$WORK/probe.log") of $rounds keys"
    wait_until flags_are 11 alternate_on mouse_any_flag ||
        fail "$how: the terminal was not taken again"
    keys F1
    wait_for_file_line "$WORK/probe.log" '^KEY 3B00$' || fail "$how: no keys after the race"
    keys F10
    wait_until process_gone "$PROBE_PID" || fail "$how: F10 did not end it"
done
finish
