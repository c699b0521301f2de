#!/usr/bin/env bash
# The real binary hands over only into a file such as the integration's mktemp makes: run by
# root on scratch files of root's and, through setpriv, by a user who is not root on files of
# that user's, every other file is refused with a line on standard error and left as it was.
source "$(dirname "$0")/harness.bash"
[ "$(id -u)" = 0 ] || skip "needs root to run as two users"

chmod 755 "$WORK"
NOBODY=65534

# Torlane in the directory, ended with Esc, with TORLANE_HANDOVER naming the file; its standard
# error lands in $WORK/err, its lines broken to fit the terminal.
hand_over() { # hand_over <file> <as-user prefix>
    rm -f "$WORK/err"
    start_program_pane 80 25 "cd '$WORK/cases' && env TERM=xterm-256color LANG=C.UTF-8 \
        TORLANE_HANDOVER='$1' $2 '$TORLANE' 2>'$WORK/err'; echo EXIT=\$?; read -r _" \
        xterm-256color
    await "Eingabetaste für Laufwerk"
    keys Escape
    await "EXIT=0"
}

# A file of the user's with the contents and mode given.
make_file() { # make_file <path> <uid> <mode> <contents>
    printf '%s' "$4" >"$1"
    chown "$2:$2" "$1"
    chmod "$3" "$1"
}

for user in root nobody; do
    if [ "$user" = root ]; then
        uid=0 other=$NOBODY as_user=
    else
        uid=$NOBODY other=0 as_user="setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups"
    fi
    dir=$WORK/$user
    mkdir -p "$dir/real" "$WORK/cases"
    chown "$uid:$uid" "$dir" "$dir/real"
    chmod 755 "$WORK/cases"
    ln -sfn "$dir/real" "$dir/via-link"

    # What mktemp makes is written: the directory and its NUL.
    make_file "$dir/fresh" "$uid" 600 ""
    hand_over "$dir/fresh" "$as_user"
    [ "$(od -An -c "$dir/fresh")" = "$(printf '%s\0' "$WORK/cases" | od -An -c)" ] ||
        fail "$user: the fresh file holds [$(od -An -c "$dir/fresh")]"
    [ ! -s "$WORK/err" ] || fail "$user: a complaint about the fresh file: $(cat "$WORK/err")"

    # Each other file: its name, what the refusal says, the mode and the contents.
    read_only_says=" is read-only"
    [ "$user" = root ] || read_only_says=": Permission denied"
    cases=(
        "data" " is not empty" 600 "older contents"
        "hardlinked" " has another name too" 600 ""
        "shared" " is open to other users" 640 ""
        "open" " is open to other users" 602 ""
        "readonly" "$read_only_says" 400 ""
        "theirs" " belongs to another user" 666 ""
        "real/through" " is not empty" 600 "older contents"
    )
    for ((i = 0; i < ${#cases[@]}; i += 4)); do
        name=${cases[i]} says=${cases[i + 1]} mode=${cases[i + 2]} contents=${cases[i + 3]}
        file=$dir/$name
        owner=$uid
        [ "$name" = theirs ] && owner=$other
        make_file "$file" "$owner" "$mode" "$contents"
        [ "$name" = hardlinked ] && ln -f "$file" "$dir/real/elsewhere"
        # The directory part through a symbolic link leads to the same file.
        [ "$name" = real/through ] && file=$dir/via-link/through
        hand_over "$file" "$as_user"
        expect_file "$dir/$name" "$contents" "$user/$name: the contents"
        said=$(tr '\n' ' ' <"$WORK/err" | tr -s ' ')
        [[ $said == *"nothing handed over to the shell: TORLANE_HANDOVER$says"* ]] ||
            fail "$user/$name: standard error says [$said], not: $says"
    done
done
finish
