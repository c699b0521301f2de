#!/usr/bin/env bash
# A hand-over record cut short (a full disk, a file-size limit) changes nothing in bash, zsh and
# fish: a field counts only with its closing NUL. A stand-in for the binary writes the record.
source "$(dirname "$0")/harness.bash"

rm "$WORK/bin/torlane"
cat >"$WORK/bin/torlane" <<SCRIPT
#!/bin/sh
cat "$WORK/record" >"\$TORLANE_HANDOVER"
exit 7
SCRIPT
chmod +x "$WORK/bin/torlane"

start=$WORK/cases/start
cut=$WORK/cases/cut
mkdir -p "$start" "$cut/long" "$cut/longer"

for kind in bash zsh fish; do
    start_shell "$kind"

    # The directory without its NUL: a different directory that exists, never entered.
    printf '%s' "$cut/long" >"$WORK/record"
    run "cd $start"
    run "torlane"
    [[ -z $LINE ]] || fail "a cut record put something on the command line"
    record_state
    expect_file "$RC" $'7\n' "exit code with a cut directory"
    expect_file "$WHERE" "$start"$'\n' "directory after a cut directory"

    # The directory whole, the name without its NUL: the directory, and no name.
    printf '%s\0%s' "$cut/longer" "na" >"$WORK/record"
    run "cd $start"
    run "torlane"
    [[ -z $LINE ]] || fail "a cut name reached the command line: $LINE"
    record_state
    expect_file "$WHERE" "$cut/longer"$'\n' "directory after a cut name"

    # The whole record: both fields.
    printf '%s\0%s\0' "$cut/longer" "name" >"$WORK/record"
    run "cd $start"
    run "torlane"
    [[ $LINE == name ]] || fail "the whole record's name is not on the command line: $LINE"
    keys C-u
    record_state
    expect_file "$WHERE" "$cut/longer"$'\n' "directory after a whole record"
done
finish
