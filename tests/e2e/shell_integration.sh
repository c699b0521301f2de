#!/usr/bin/env bash
# The integration of the shell given as third argument (bash, zsh or fish): F1 into the browsed
# directory, Esc, the exit code, and after /DN the highlighted name on the command line, quoted
# and unexecuted, for awkward names.
source "$(dirname "$0")/harness.bash"

# The names put on the command line after F1 with /DN, each alone in a directory of its own,
# and the word the shell must read back from the command line.
NAME_CASES=(
    "a b" "a b"
    "  spaced  " "  spaced  "
    "it's" "it's"
    'back\slash' 'back\slash'
    '$(touch sentinel)' '$(touch sentinel)'
    '`touch sentinel`' '`touch sentinel`'
    "-rf" "./-rf"
    $'caf\xe9 \xff' $'caf\xe9 \xff'
)
CONTROL_NAMES=($'ctl\x01x' $'esc\x1b[31m' $'c1\xc2\x9b' $'del\x7f')

start_shell "$3"

# F1 leaves the shell in the browsed directory, Esc where it was.
tree=$WORK/cases/tree
mkdir -p "$tree/sub dir"
run "cd $tree"
start_torlane
browse_here
down
keys_then_change Enter
keys F1
next_prompt
[[ -z $LINE ]] || fail "F1 without /DN put something on the command line"
record_state
expect_file "$RC" $'0\n' "exit code after F1"
expect_file "$WHERE" "$tree/sub dir"$'\n' "directory after F1"

run "cd $tree"
start_torlane
keys Escape
next_prompt
record_state
expect_file "$RC" $'0\n' "exit code after Esc"
expect_file "$WHERE" "$tree"$'\n' "directory after Esc"

# Started in a directory too long for DOS, Torlane shows an ancestor; Esc must still leave
# the shell where it was.
deep=$WORK/cases/deep/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggggg
mkdir -p "$deep"
run "cd $deep"
start_torlane
keys Escape
next_prompt
record_state
expect_file "$WHERE" "$deep"$'\n' "directory after Esc in a long directory"
run "cd $tree"

# The exit code is Torlane's: a terminal without colours ends it with 255.
run_recorded "TERM=dumb torlane"
expect_file "$RC" $'255\n' "exit code without colours"
expect_file "$WHERE" "$tree"$'\n' "directory without colours"

# The highlighted name on the command line, quoted, unexecuted.
for ((i = 0; i < ${#NAME_CASES[@]}; i += 2)); do
    dir=$WORK/cases/name$i
    dn_on_new_file "$dir" "${NAME_CASES[i]}"
    [[ -n $LINE ]] || fail "no name on the command line for ${NAME_CASES[i]}"
    [[ -z $(find "$WORK" -name sentinel) ]] || fail "the name ran: ${NAME_CASES[i]}"
    if pane_text | grep -qiE 'not found|unknown command'; then fail "something ran"; fi
    record_command_line
    expect_file "$OUT" "${NAME_CASES[i + 1]}" "name read back from the command line"
    expect_file "$RC" $'0\n' "exit code after F1 with /DN"
    expect_file "$WHERE" "$dir"$'\n' "directory after F1 with /DN"
    [[ -z $(find "$WORK" -name sentinel) ]] || fail "the name ran: ${NAME_CASES[i]}"
done

# ".." is handed over as it is.
run "cd $WORK/cases/name0"
clear_screen
start_torlane /DN
browse_here
keys F1
next_prompt
[[ -n $LINE ]] || fail "no name on the command line for .."
record_command_line
expect_file "$OUT" ".." "the name of the parent directory"

# A drive is handed over as its mount point: after "..", the file, C: is the root.
clear_screen
start_torlane /DN
browse_here
down
down
keys F1
next_prompt
[[ -n $LINE ]] || fail "no name on the command line for C:"
record_command_line
expect_file "$OUT" "/" "the name of drive C:"

# A name with a control character never reaches the command line.
for ((i = 0; i < ${#CONTROL_NAMES[@]}; i++)); do
    dir=$WORK/cases/control$i
    dn_on_new_file "$dir" "${CONTROL_NAMES[i]}"
    [[ -z $LINE ]] || fail "a name with a control character reached the command line"
    await "control character"
    record_state
    expect_file "$RC" $'0\n' "exit code after a refused name"
    expect_file "$WHERE" "$dir"$'\n' "directory after a refused name"
done
finish
