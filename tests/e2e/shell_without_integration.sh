#!/usr/bin/env bash
# The binary run straight from bash, zsh and fish: after F1 the line on standard error that
# says how to load the integration, none after Esc, and after /DN the quoted name typed into
# the terminal where the kernel allows it and the name is valid text (otherwise the same line
# says it was not typed).
source "$(dirname "$0")/harness.bash"

tiocsti_allowed() {
    local legacy=/proc/sys/dev/tty/legacy_tiocsti capabilities
    [[ ! -e $legacy || $(<"$legacy") == 1 ]] && return 0
    # Otherwise only with CAP_SYS_ADMIN (bit 21).
    capabilities=$(awk '/^CapEff/ { print $2 }' /proc/self/status)
    (((16#$capabilities >> 21) & 1))
}

NAME='it'\''s a\b $(touch sentinel)'
HINT="the shell integration is not loaded"

for kind in bash zsh fish; do
    start_shell "$kind" without
    tree=$WORK/cases/$kind
    mkdir -p "$tree/sub"
    : >"$tree/$NAME"
    run "cd $tree"

    # F1 into another directory: the shell cannot follow, and says how to make it.
    start_torlane
    browse_here
    down
    keys_then_change Enter
    keys F1
    next_prompt
    joined_text | grep -F "$HINT" | grep -qF "source /" || fail "no hint after F1"
    joined_text | grep -F "$HINT" | grep -qF "torlane.$kind" || fail "the hint names another shell"
    record_state
    expect_file "$WHERE" "$tree"$'\n' "directory after F1 without the integration"
    expect_file "$RC" $'0\n' "exit code after F1 without the integration"

    # Esc: nothing was to be handed over, so nothing is said.
    clear_screen
    start_torlane
    keys Escape
    next_prompt
    if joined_text | grep -qF "$HINT"; then fail "a hint after Esc"; fi

    # F1 with /DN on the file (the second entry, after "sub").
    clear_screen
    start_torlane /DN
    browse_here
    down
    down
    keys F1
    next_prompt
    [[ -z $(find "$WORK" -name sentinel) ]] || fail "the name ran"
    if tiocsti_allowed; then
        [[ -n $LINE ]] || fail "the name was not typed into the terminal"
        if joined_text | grep -qF "$HINT"; then fail "a hint although the name was typed"; fi
        record_command_line
        expect_file "$OUT" "$NAME" "typed name read back from the command line"
        [[ -z $(find "$WORK" -name sentinel) ]] || fail "the name ran"
    else
        [[ -z $LINE ]] || fail "something was typed although the kernel forbids it"
        joined_text | grep -F "$HINT" | grep -qF "the name was not typed" || fail "no hint for the name"
    fi

    # A name that is not UTF-8 would reach the shell changed (bash drops the lone lead byte and
    # reads -rf, past the ./ in front): it is not typed, and the hint says so.
    odd=$WORK/cases/$kind-odd
    mkdir -p "$odd"
    : >"$odd/"$'\xc3-rf'
    run "cd $odd"
    clear_screen
    start_torlane /DN
    browse_here
    down
    keys F1
    next_prompt
    [[ -z $LINE ]] || fail "a name that is not UTF-8 was typed: $LINE"
    joined_text | grep -F "$HINT" | grep -qF "the name was not typed" ||
        fail "no hint for the name that is not UTF-8"
done
finish
