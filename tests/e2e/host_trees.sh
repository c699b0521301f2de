#!/usr/bin/env bash
# The real binary in tmux on real trees where the host's own rules show: a long host name and
# "~" typed at the prompt, and a start as another user below a directory that can be passed
# through but not read (the second needs root, to become that user).
source "$(dirname "$0")/harness.bash"
chmod 755 "$WORK"

mkdir -p "$WORK/x" "$WORK/home/me" "$WORK/trav/inner"
: > "$WORK/x/long file name.text"
: > "$WORK/x/other.txt"
: > "$WORK/home/me/notes.txt"
: > "$WORK/trav/inner/data.txt"
chmod 711 "$WORK/trav"

start() {
    start_torlane_pane "$1" "HOME='$WORK/home/me' $2"
    await "Eingabetaste für Laufwerk"
}
# Empties the prompt's field and types a path into it.
prompt() {
    retype_prompt "$1"
    keys Enter
}

# The long name as the last component of a host path stands for its short name.
start "$WORK" ""
prompt "$WORK/x/long file name.text"
await "LONGFI~1 TEX"
if pane_text | grep -qF "OTHER    TXT"; then fail "the mask took more than the one file"; fi
keys Escape
await "Eingabetaste für Laufwerk"
# "~/" is the home directory: typed as it stands, for Torlane to expand.
# shellcheck disable=SC2088
prompt "~/*"
await "NOTES    TXT"
keys Escape
await "Eingabetaste für Laufwerk"
keys Escape
await "EXIT=0"

# As another user, started in trav/inner where trav may only be passed through: the first
# Enter lists the start directory, and the program goes back to it.
if [ "$(id -u)" = 0 ]; then
    start "$WORK/trav/inner" "setpriv --reuid=nobody --regid=nogroup --clear-groups"
    keys Enter
    await "DATA     TXT"
    keys Escape
    await "Eingabetaste für Laufwerk"
    if pane_text | grep -qF "nicht bereit"; then fail "the start directory was lost"; fi
    keys Escape
    await "EXIT=0"
else
    echo "not root: the start as another user is left out"
fi
finish
