#!/usr/bin/env bash
# Job control through the integration of the shell given as third argument (bash, zsh or fish),
# as with the bare binary: Ctrl-Z stops Torlane and gives the prompt back, the jobs list shows
# the command, bg leaves it stopped (it waits for the terminal), fg brings it back, and F1 after
# any number of stops still changes the shell's directory and puts the /DN name on the command
# line; fg's status is Torlane's, and no hand-over file is left behind.
source "$(dirname "$0")/harness.bash"

start_shell "$3"
torlane_shown() { fixed_shown "$1" && [ "$(pane_flag alternate_on)" = 1 ]; }
# Torlane's process on the pane's terminal is stopped.
torlane_stopped() {
    ps -t "$(pane_flag pane_tty | sed 's,^/dev/,,')" -o stat=,comm= | grep -qE '^T.* torlane$'
}

# Ctrl-Z at the screen showing the text, then the prompt; fg there brings that screen back.
stop_and_fg() {
    local text=$1 what=$2
    keys C-z
    next_prompt
    [ "$(pane_flag alternate_on)" = 0 ] || fail "$what: Ctrl-Z left Torlane's screen"
    pane_text | grep -q "nothing handed over" && fail "$what: the hand-over went at the stop"
    type_line "fg"
    wait_until torlane_shown "$text" || abort "$what: fg did not bring Torlane back"
}

tree=$WORK/cases/tree
mkdir -p "$tree/sub dir"

# Two stops, the second one after bg (which stops again: Torlane waits for the terminal), then
# F1 in the directory browsed.
run "cd $tree"
clear_screen
start_torlane
browse_here
down
keys_then_change Enter
stop_and_fg "Bitte Laufwerk" "first stop"
keys C-z
next_prompt
run "jobs"
jobs_line=$(pane_text | grep -iE 'stopped|suspended' | tail -n 1)
[[ $jobs_line == *"torlane"* ]] || fail "the jobs list does not name torlane: $jobs_line"
[[ $jobs_line == *HANDOVER* || $jobs_line == *'$'* ]] && fail "the jobs list shows the integration: $jobs_line"
type_line "bg"
wait_until text_shown 'torlane &$|continued|Send job' || fail "bg said nothing"
wait_until torlane_stopped || fail "after bg, Torlane did not wait for the terminal"
# zsh reports the stop at once, with a prompt of its own.
if [[ $SHELL_KIND == zsh ]]; then wait_for_text 'suspended \(' || fail "zsh did not report the stop"; fi
clear_screen
type_line "fg"
wait_until torlane_shown "Bitte Laufwerk" || abort "fg after bg did not bring Torlane back"
keys F1
next_prompt
pane_text | grep -q "nothing handed over" && fail "F1 after the stops: nothing handed over"
record_state
expect_file "$RC" $'0\n' "fg's status after F1"
expect_file "$WHERE" "$tree/sub dir"$'\n' "directory after stops and F1"

# /DN after a stop: the name stands on the command line.
dir=$WORK/cases/named
mkdir -p "$dir"
: >"$dir/it's here"
run "cd $dir"
clear_screen
start_torlane /DN
browse_here
down
stop_and_fg "Bitte Laufwerk" "/DN"
keys F1
next_prompt
[[ -n $LINE ]] || fail "no name on the command line after a stop"
record_command_line
expect_file "$OUT" "it's here" "name after a stop"
expect_file "$WHERE" "$dir"$'\n' "directory after /DN and a stop"

# Esc after a stop: the shell stays where it was.
run "cd $tree"
clear_screen
start_torlane
stop_and_fg "<ESC> : Abbrechen" "Esc"
keys Escape
next_prompt
record_state
expect_file "$RC" $'0\n' "fg's status after Esc"
expect_file "$WHERE" "$tree"$'\n' "directory after a stop and Esc"

leftovers=$(find "$WORK/tmp" -name 'torlane.*')
[[ -z $leftovers ]] || fail "hand-over files left: $leftovers"
finish
