#!/usr/bin/env bash
# The real binary in tmux, in a mount namespace of its own: a disk mounted while it runs appears
# as a new drive line in the next list, and choosing it shows the disk.
source "$(dirname "$0")/harness.bash"

[ "$(id -u)" = 0 ] || skip "mounting needs root"
for tool in unshare nsenter mkfs.ext4 mount; do
    command -v "$tool" >/dev/null || skip "missing $tool"
done
unshare -m true 2>/dev/null || skip "no mount namespaces here"

mkdir -p "$WORK/tree" "$WORK/disk/marker" "$WORK/tree/mnt"
dd if=/dev/zero of="$WORK/disk.img" bs=1M count=4 status=none
mkfs.ext4 -q -d "$WORK/disk" "$WORK/disk.img"

# The letters of every drive line in the list, page by page from the first, which shows.
drive_letters() {
    local letters=
    for _ in $(seq 1 5); do
        letters+=$(pane_text | grep -oE '\[[A-Z]:\]' | tr -d '[]:\n')
        # The arrow at the foot of the list says that more follows.
        [[ $(row 20) == *▼* ]] || break
        keys_then_change PageDown
    done
    echo "$letters" | fold -w1 | sort -u | tr -d '\n'
}

start_program_pane 80 25 "cd '$WORK/tree' && echo \$\$ >'$WORK/pid' && exec env TERM=xterm-256color LANG=C.UTF-8 \
     unshare -m --propagation private '$TORLANE'"
await "Eingabetaste für Laufwerk"
keys Enter
await "Bitte Laufwerk, Verzeichnis und Datei wählen:"
before=$(drive_letters)
[ -n "$before" ] || fail "no drive lines"

# Mounted in the program's namespace while it shows the list; Esc and Enter read the next one.
target=$(pgrep -P "$(cat "$WORK/pid")" -x torlane || cat "$WORK/pid")
nsenter -t "$target" -m mount -o loop "$WORK/disk.img" "$WORK/tree/mnt" || skip "no loop device"
keys Escape
await "Eingabetaste für Laufwerk"
keys Enter  # the prompt holds the directory just shown
await "Bitte Laufwerk, Verzeichnis und Datei wählen:"
after=$(drive_letters)
new=$(comm -13 <(fold -w1 <<<"$before") <(fold -w1 <<<"$after") | tr -d '\n')
[ ${#new} = 1 ] || fail "drive letters before: $before, after: $after"

# The new drive shows the disk.
keys_then_change "$(tr 'A-Z' 'a-z' <<<"$new")"
keys Enter
await "$new:\\"
await "MARKER"
keys Escape
await "Eingabetaste für Laufwerk"
keys Escape
finish
