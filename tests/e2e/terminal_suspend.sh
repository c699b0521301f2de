#!/usr/bin/env bash
# Ctrl-Z. From an interactive bash, Torlane's job stops, the shell gets its terminal back, and
# fg brings Torlane back repainted; started by a script, the script stops with it. As a pane's
# own command, where nothing could continue it, Ctrl-Z is a key like any other.
source "$(dirname "$0")/harness.bash"

make_torlane_tree
prompt_shown() { fixed_shown "Eingabetaste für Laufwerk"; }
stopped() { process_state "$(torlane_pid)" | grep -q '^T'; }
normal_screen() { [ "$(pane_flag alternate_on)" = 0 ]; }

start_pane 80 25
for how in direct script; do
    rm -f "$WORK/torlane.pid"
    type_line "clear"
    if [ "$how" = direct ]; then
        type_line "$WORK/torlane.sh"
    else
        type_line "bash -c '$WORK/torlane.sh; echo script-went-on'"
    fi
    await "Eingabetaste für Laufwerk"
    keys C-z
    wait_for_text 'Stopped' || abort "$how: Ctrl-Z did not stop Torlane"
    stopped || fail "$how: Torlane is $(process_state "$(torlane_pid)")"
    expect_terminal_given_back "$how: Ctrl-Z"
    prompt_shown && fail "$how: the shell's screen still shows Torlane"

    type_line "fg"
    wait_until prompt_shown || abort "$how: fg did not bring Torlane back"
    [ "$(pane_flag alternate_on)$(pane_flag mouse_any_flag)$(pane_flag wrap_flag)" = 110 ] ||
        fail "$how: fg did not set the terminal up again"
    fixed_shown "R o v u d a v" || fail "$how: not repainted"
    # The key that suspended went no further, and keys work again.
    field_is "*" || fail "$how: the prompt holds '$(prompt_field)'"
    keys Escape
    wait_until normal_screen || abort "$how: Esc did not end Torlane"
    # fg's status is the job's.
    type_line "echo rc-$how=\$?"
    wait_for_text "^rc-$how=0\$" || fail "$how: no exit code 0 after fg"
    [ "$how" = script ] && { fixed_shown "script-went-on" || fail "the script did not go on"; }
done

# The pane's own command leads its session: Ctrl-Z arrives as a key and stops nothing.
start_program_pane 80 25 "exec env TERM=xterm-256color LANG=C.UTF-8 $WORK/torlane.sh" xterm-256color
await "Eingabetaste für Laufwerk"
keys C-z
type_text "x"
wait_until field_is "*x" || fail "own command: no key after Ctrl-Z: '$(prompt_field)'"
stopped && fail "own command: Torlane stopped"
[ "$(pane_flag alternate_on)$(pane_flag mouse_any_flag)" = 11 ] || fail "own command: gave the terminal away"
keys Escape
wait_until process_gone "$(torlane_pid)" || fail "own command: Esc did not end Torlane"

start_program_pane 80 25 "$PROBE $WORK/probe.log"
wait_for_text 'TERMINAL PROBE' || abort "probe screen did not appear"
keys C-z
wait_for_file_line "$WORK/probe.log" '^KEY 2C1A$' || fail "own command: Ctrl-Z is no key"
finish
