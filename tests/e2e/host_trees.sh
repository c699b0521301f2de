#!/usr/bin/env bash
# The real binary in tmux on real trees where the host's own rules show: a long host name and
# "~" typed at the prompt, and a start as another user below a directory that can be passed
# through but not read (the second needs root, to become that user).
set -euo pipefail
torlane=$1
work=$(mktemp -d)
chmod 755 "$work"
# One tmux server for each start, so that a new one never meets the last one going down.
runs=0
socket="torlane-e2e-trees-$$-$runs"
cleanup() {
    for ((i = 0; i <= runs; i++)); do
        tmux -L "torlane-e2e-trees-$$-$i" kill-server 2>/dev/null || true
        rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/torlane-e2e-trees-$$-$i"
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/x" "$work/home/me" "$work/trav/inner"
: > "$work/x/long file name.text"
: > "$work/x/other.txt"
: > "$work/home/me/notes.txt"
: > "$work/trav/inner/data.txt"
chmod 711 "$work/trav"

fail() {
    echo "FAIL: $*" >&2
    tmux -L "$socket" capture-pane -p -t e2e >&2 || true
    exit 1
}
screen() { tmux -L "$socket" capture-pane -p -t e2e; }
# Waits until the pane shows the text.
await() {
    for _ in $(seq 1 100); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "the screen never showed: $1"
}
key() {
    tmux -L "$socket" send-keys -t e2e "$@"
    sleep 0.2
}
# Empties the prompt's field and types a path into it.
prompt() {
    for _ in $(seq 1 70); do tmux -L "$socket" send-keys -t e2e BSpace; done
    key -l -- "$1"
    key Enter
}
start() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    runs=$((runs + 1))
    socket="torlane-e2e-trees-$$-$runs"
    tmux -L "$socket" new-session -d -s e2e -x 80 -y 25 \
        "cd '$1' && $2 env TERM=xterm-256color LANG=C.UTF-8 HOME='$work/home/me' '$torlane'; echo EXIT=\$?; sleep 60"
    await "Eingabetaste für Laufwerk"
}

# The long name as the last component of a host path stands for its short name.
start "$work" ""
prompt "$work/x/long file name.text"
await "LONGFI~1 TEX"
if screen | grep -qF "OTHER    TXT"; then fail "the mask took more than the one file"; fi
key Escape
await "Eingabetaste für Laufwerk"
# "~/" is the home directory.
prompt "~/*"
await "NOTES    TXT"
key Escape
key Escape
await "EXIT=0"

# As another user, started in trav/inner where trav may only be passed through: the first
# Enter lists the start directory, and the program goes back to it.
if [ "$(id -u)" = 0 ]; then
    start "$work/trav/inner" "setpriv --reuid=nobody --regid=nogroup --clear-groups"
    key Enter
    await "DATA     TXT"
    key Escape
    await "Eingabetaste für Laufwerk"
    if screen | grep -qF "nicht bereit"; then fail "the start directory was lost"; fi
    key Escape
    await "EXIT=0"
else
    echo "not root: the start as another user is left out"
fi
echo "ok"
