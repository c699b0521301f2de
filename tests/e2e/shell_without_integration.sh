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

# The hint, joined into one line; and each of its lines at most 79 columns.
hint_joined() { messages_joined | grep -F "torlane: $HINT"; }
hint_fits() {
    local long
    long=$(joined_text | sed -n "/torlane: $HINT/,\$p" | grep -v "^PROMPT>" | lines_too_long "$(pane_flag pane_width)")
    [[ -z $long ]] || fail "a line of the hint reaches the last column: $long"
}

for kind in bash zsh fish; do
    start_shell "$kind" without
    tree=$WORK/cases/$kind
    mkdir -p "$tree/sub"
    : >"$tree/$NAME"
    run "cd $tree"

    # F1 into another directory: the shell cannot follow, and says how to make it.
    f1_into_subdirectory torlane
    # The binary of the build tree names the source tree's integration.
    hint_joined | grep -qF "\"source $SOURCE_DIR/share/torlane/torlane.$kind\"" ||
        fail "the hint names no integration of the source tree: $(hint_joined)"
    hint_fits
    record_state
    expect_file "$WHERE" "$tree"$'\n' "directory after F1 without the integration"
    expect_file "$RC" $'0\n' "exit code after F1 without the integration"

    # Esc: nothing was to be handed over, so nothing is said.
    clear_screen
    start_torlane
    keys Escape
    next_prompt
    if hint_joined >/dev/null; then fail "a hint after Esc"; fi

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
        if hint_joined >/dev/null; then fail "a hint although the name was typed"; fi
        record_command_line
        expect_file "$OUT" "$NAME" "typed name read back from the command line"
        [[ -z $(find "$WORK" -name sentinel) ]] || fail "the name ran"
    else
        [[ -z $LINE ]] || fail "something was typed although the kernel forbids it"
        hint_joined | grep -qF "the name was not typed" || fail "no hint for the name"
        hint_fits
    fi

    # A name that is not UTF-8 would reach the shell changed (bash drops the lone lead byte and
    # reads -rf, past the ./ in front): it is not typed, and the hint says so.
    dn_on_new_file "$WORK/cases/$kind-odd" $'\xc3-rf'
    [[ -z $LINE ]] || fail "a name that is not UTF-8 was typed: $LINE"
    hint_joined | grep -qF "the name was not typed" || fail "no hint for the name that is not UTF-8"
    messages_joined | grep -qF "torlane: the name is not valid text in the terminal's encoding" ||
        fail "no reason for the name that is not UTF-8"
    hint_fits
done

# A copy of the binary outside the build tree, with no integration beside it: the configured
# prefix's, or none.
mkdir -p "$WORK/copy/bin"
cp "$TORLANE" "$WORK/copy/bin/torlane"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD_DIR/CMakeCache.txt")
if [[ -d $prefix/share/torlane ]]; then
    expected="\"source $prefix/share/torlane/torlane.bash\""
else
    expected="it is not installed"
fi
start_shell bash without
mkdir -p "$WORK/cases/copy/sub"
run "cd $WORK/cases/copy"
f1_into_subdirectory "$WORK/copy/bin/torlane"
hint_joined | grep -qF "$expected" || fail "a copy: no '$expected' in the hint: $(hint_joined)"
hint_fits
finish
