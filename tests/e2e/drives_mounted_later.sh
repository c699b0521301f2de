#!/usr/bin/env bash
# The real binary in tmux, in a mount namespace of its own: a disk mounted while it runs appears
# as a new drive line in the next list, and choosing it shows the disk.
set -euo pipefail
export LC_ALL=C.UTF-8
torlane=$(realpath "$1")
work=$(mktemp -d)
socket="torlane-e2e-mounts-$$"
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
    rm -rf "$work"
}
trap cleanup EXIT

skip() {
    echo "skipped: $*"
    exit 0
}
[ "$(id -u)" = 0 ] || skip "mounting needs root"
for tool in unshare nsenter mkfs.ext4 mount; do
    command -v "$tool" >/dev/null || skip "missing $tool"
done
unshare -m true 2>/dev/null || skip "no mount namespaces here"

mkdir -p "$work/tree" "$work/disk/marker" "$work/tree/mnt"
dd if=/dev/zero of="$work/disk.img" bs=1M count=4 status=none
mkfs.ext4 -q -d "$work/disk" "$work/disk.img"

fail() {
    echo "FAIL: $*" >&2
    tmux -L "$socket" capture-pane -p -t e2e >&2 || true
    exit 1
}
screen() { tmux -L "$socket" capture-pane -p -t e2e; }
await() {
    for _ in $(seq 1 100); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "the screen never showed: $1"
}
key() { tmux -L "$socket" send-keys -t e2e "$@"; }
# The screen with its colours, so that a moved highlight counts as a change.
colours() { tmux -L "$socket" capture-pane -e -p -t e2e; }
# Waits until the screen has changed from the one given and holds still.
settled_after() {
    local now last=
    for _ in $(seq 1 100); do
        now=$(colours)
        [[ $now != "$1" && $now == "$last" ]] && return 0
        last=$now
        sleep 0.1
    done
    fail "the screen did not change"
}
# The letters of every drive line in the list, page by page from the first, which shows.
drive_letters() {
    local page letters=
    for _ in $(seq 1 5); do
        page=$(colours)
        letters+=$(screen | grep -oE '\[[A-Z]:\]' | tr -d '[]:\n')
        # The arrow at the foot of the list says that more follows.
        [[ $(screen | sed -n 20p) == *▼* ]] || break
        key PageDown
        settled_after "$page"
    done
    echo "$letters" | fold -w1 | sort -u | tr -d '\n'
}

tmux -L "$socket" new-session -d -s e2e -x 80 -y 25 \
    "cd '$work/tree' && echo \$\$ >'$work/pid' && exec env TERM=xterm-256color LANG=C.UTF-8 \
     unshare -m --propagation private '$torlane'"
await "Eingabetaste für Laufwerk"
key Enter
await "Bitte Laufwerk, Verzeichnis und Datei wählen:"
before=$(drive_letters)
[ -n "$before" ] || fail "no drive lines"

# Mounted in the program's namespace while it shows the list; Esc and Enter read the next one.
target=$(pgrep -P "$(cat "$work/pid")" -x torlane || cat "$work/pid")
nsenter -t "$target" -m mount -o loop "$work/disk.img" "$work/tree/mnt" || skip "no loop device"
key Escape
await "Eingabetaste für Laufwerk"
key Enter  # the prompt holds the directory just shown
await "Bitte Laufwerk, Verzeichnis und Datei wählen:"
after=$(drive_letters)
new=$(comm -13 <(fold -w1 <<<"$before") <(fold -w1 <<<"$after") | tr -d '\n')
[ ${#new} = 1 ] || fail "drive letters before: $before, after: $after"

# The new drive shows the disk.
page=$(colours)
key "$(tr 'A-Z' 'a-z' <<<"$new")"
settled_after "$page"
key Enter
await "$new:\\"
await "MARKER"
key Escape
await "Eingabetaste für Laufwerk"
key Escape
echo "ok"
