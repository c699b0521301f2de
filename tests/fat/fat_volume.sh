#!/usr/bin/env bash
# A FAT volume through the kernel's own driver: a directory of names made in random order (some
# removed and others made after, so that the volume numbers its short names out of order), with
# names whose bases collide and device names. Every entry's short name as the search reports it
# is checked against the name the volume stores for it, read independently of the program: the
# same image mounted as msdos, whose names are the stored ones. The same names in a directory of
# the host's own file system get the generated names, as always. Then the real binary in tmux:
# a text file typed at the path prompt by its stored short name opens in the editor.
#
#   bash tests/fat/fat_volume.sh BUILD/torlane BUILD     (as root; FAT_SEED=n repeats an order)
#
# Where the running kernel has no FAT driver, the script runs itself again in one that has
# (.ci/with-fat-kernel: Debian's user-mode Linux).
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

if [ "$(id -u)" != 0 ]; then
    echo "skipped: mounting an image needs root"
    exit 0
fi
modprobe -q vfat 2>/dev/null || true
modprobe -q msdos 2>/dev/null || true
if ! grep -qw vfat /proc/filesystems || ! grep -qw msdos /proc/filesystems; then
    [ -z "${TORLANE_FAT_KERNEL-}" ] || { echo "no FAT file systems in this kernel" >&2; exit 1; }
    TORLANE_FAT_KERNEL=1 exec "$SOURCE_DIR/.ci/with-fat-kernel" bash "$0" "$@"
fi

source "$SOURCE_DIR/tests/e2e/harness.bash"
LISTING=$BUILD_DIR/tests/dos_listing
SEED=${FAT_SEED:-$RANDOM}
echo "names in the order of seed $SEED (FAT_SEED=$SEED repeats it)"

STICK=$WORK/stick
PLAIN=$WORK/plain
IMAGE=$WORK/stick.img
mkdir -p "$STICK" "$PLAIN" "$WORK/sockets"
# tmux needs a socket directory on a file system that holds sockets.
mount -t tmpfs tmpfs "$WORK/sockets"
export TMUX_TMPDIR=$WORK/sockets
unmount_all() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    umount "$STICK" 2>/dev/null || true
    umount "$WORK/sockets" 2>/dev/null || true
    cleanup
}
trap unmount_all EXIT
mkfs.vfat -C "$IMAGE" 8192 >/dev/null
# As desktops mount sticks: names in UTF-8, only .EXE, .COM and .BAT executable.
mount_vfat() { mount -t vfat -o loop,iocharset=utf8,showexec "$IMAGE" "$STICK"; }
mount_vfat

# --- The names: collisions of a basis past nine, 8.3 names in every case, device names,
# umlauts, spaces, dots, a real ~N name.
names=()
for m in January February March April May June July August September October November December; do
    names+=("Report_$m.pdf")
done
for i in $(seq 1 90); do names+=("Holiday Photo $i.jpeg"); done
for i in $(seq 1 60); do names+=("longfilename-$i.txt"); done
for i in $(seq 1 20); do names+=("Brief an Müller $i.doc"); done
names+=(readme.txt Setup.Exe notes.TXT makefile Müll.txt KEEN1.EXE TAIL.COM SETUP.BAT README.1ST)
names+=(con.txt aux prn.log nul COM1.txt lpt2 AUX.C "con notes.txt" "nul list.dat")
names+=(".hidden file" archive.tar.gz v1.2.3 "a b.txt" FOOBAR~1.TXT "foo bar.txt")
dirs=("Old Games" "Old Games 2" sub "Program Files" con.dir)
later=()
for i in $(seq 91 110); do later+=("Holiday Photo $i.jpeg"); done

# The same shuffle of lines for every run of one seed.
shuffled() { awk -v seed="$SEED" 'BEGIN { srand(seed) } { print rand() "\t" $0 }' | sort -k1,1 | cut -f2-; }
make_in() { # make_in DIR: the names in one random order, then a tenth removed and more made
    local dir=$1 name
    # Made first, in this order, for the test in tmux: the volume numbers August before April.
    printf 'August\n' >"$dir/Reading notes August.txt"
    printf 'April\n' >"$dir/Reading notes April.txt"
    while IFS= read -r name; do
        case $name in
            D:*) mkdir "$dir/${name#D:}" ;;
            F:*) : >"$dir/${name#F:}" ;;
        esac
    done <"$WORK/order"
    while IFS= read -r name; do rm -f "$dir/$name"; done <"$WORK/removed"
    for name in "${later[@]}"; do : >"$dir/$name"; done
}
# (Files rather than pipes into the loops: the kernel of the FAT run may have no /dev/fd.)
{ printf 'F:%s\n' "${names[@]}"; printf 'D:%s\n' "${dirs[@]}"; } | shuffled >"$WORK/order"
printf '%s\n' "${names[@]}" | shuffled | head -n 25 >"$WORK/removed"
# In a directory below the root, which a FAT volume lets grow (its root has a fixed size).
FOLDER="Papers and Photos"
mkdir "$STICK/$FOLDER" "$PLAIN/$FOLDER"
make_in "$STICK/$FOLDER"
make_in "$PLAIN/$FOLDER"

# --- What the volume stores, read without the program: the directory's long names in the
# order of its slots, then as msdos, which shows the stored short names (in lower case) in the
# same order.
ls -f "$STICK/$FOLDER" | LC_ALL=C grep -avxE '\.\.?' >"$WORK/long"
umount "$STICK"
mount -t msdos -o loop "$IMAGE" "$STICK"
ls -f "$STICK"/papers~1 | LC_ALL=C grep -avxE '\.\.?' | LC_ALL=C tr a-z A-Z >"$WORK/short"
umount "$STICK"
mount_vfat
[ "$(wc -l <"$WORK/long")" = "$(wc -l <"$WORK/short")" ] || abort "vfat and msdos list different counts"
paste "$WORK/long" "$WORK/short" >"$WORK/stored"
entries=$(wc -l <"$WORK/stored")

"$LISTING" "$STICK/$FOLDER" >"$WORK/fat-listing" || abort "no listing of the FAT directory"
"$LISTING" "$PLAIN/$FOLDER" >"$WORK/plain-listing" || abort "no listing of the host directory"

# Every entry once; its alias is what the volume stores, in upper case, except that a device
# name is never bare: then its basis with a ~N tail that the volume stores for no other entry.
# An alias leads back to its own entry (the second column is the host name the alias finds).
LC_ALL=C awk -F'\t' '
    BEGIN { split("CON PRN AUX NUL CLOCK$ COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9 " \
                  "LPT1 LPT2 LPT3 LPT4 LPT5 LPT6 LPT7 LPT8 LPT9", list, " ")
            for (i in list) device[list[i]] = 1 }
    NR == FNR { stored[$1] = $2; owner[$2] = $1; count++; next }
    {
        alias = $1; host = $2
        if (!(host in stored)) { print "not on the volume: " host " as " alias; bad++; next }
        if (seen[host]++) { print "listed twice: " host; bad++ }
        if (aliases[alias]++) { print "alias given twice: " alias; bad++ }
        want = stored[host]
        dot = index(want, "."); base = dot ? substr(want, 1, dot - 1) : want
        ext = dot ? substr(want, dot) : ""
        if (!(base in device)) {
            if (alias != want) { print host ": " alias ", the volume stores " want; bad++ }
            next
        }
        tail = substr(alias, length(base) + 1)
        if (substr(alias, 1, length(base)) != base ||
            tail !~ ("^~[0-9]+" (ext == "" ? "" : "\\" ext) "$")) {
            print "device name " host ": " alias " is not its basis with a tail"; bad++
        }
        if ((alias in owner) && owner[alias] != host) {
            print host ": " alias " is stored for " owner[alias]; bad++
        }
        devices++
    }
    END {
        for (h in stored) if (!(h in seen)) { print "not listed: " h; bad++ }
        printf "%d entries on the volume, %d of them device names\n", count, devices
        exit bad > 0
    }' "$WORK/stored" "$WORK/fat-listing" >"$WORK/fat-check" || {
    cat "$WORK/fat-check" >&2
    fail "the FAT listing differs from the stored names"
}
cat "$WORK/fat-check" | tail -n 1

# --- The same names on the host's file system: the generated names as always, from the sorted
# host names, whatever order they were made in.
alias_of() { awk -F'\t' -v host="$2" '$2 == host { print $1 }' "$1"; }
expect_alias() { # expect_alias LISTING HOST ALIAS
    local got
    got=$(alias_of "$1" "$2")
    [ "$got" = "$3" ] || fail "$(basename "$1"): $2 is '$got', not $3"
}
n=0
for m in April August December February January July June March May November October September; do
    grep -qxF "Report_$m.pdf" "$WORK/long" || continue
    n=$((n + 1))
    if ((n < 10)); then want="REPORT~$n.PDF"; else want="REPOR~$n.PDF"; fi
    expect_alias "$WORK/plain-listing" "Report_$m.pdf" "$want"
done
expect_alias "$WORK/plain-listing" "Reading notes April.txt" "READIN~1.TXT"
expect_alias "$WORK/plain-listing" "Reading notes August.txt" "READIN~2.TXT"
expect_alias "$WORK/fat-listing" "Reading notes August.txt" "READIN~1.TXT"
expect_alias "$WORK/fat-listing" "Reading notes April.txt" "READIN~2.TXT"
# (A name made there after another whose stored short name it is, as FOOBAR~1.TXT may be, is
# that file on the volume, but a file of its own on the host.)
cut -f2 "$WORK/plain-listing" | LC_ALL=C sort >"$WORK/plain-names"
ls -f "$PLAIN/$FOLDER" | LC_ALL=C grep -avxE '\.\.?' | LC_ALL=C sort >"$WORK/plain-made"
diff "$WORK/plain-made" "$WORK/plain-names" >&2 ||
    fail "the host directory does not list its own names, each once"
[ -z "$(cut -f1 "$WORK/plain-listing" | sort | uniq -d)" ] || fail "an alias given twice on the host"
differ=$(awk -F'\t' 'NR == FNR { fat[$2] = $1; next } ($2 in fat) && fat[$2] != $1' \
    "$WORK/fat-listing" "$WORK/plain-listing" | wc -l)
echo "$differ of $entries entries have another alias on the volume than the one generated"

# --- In tmux: a text file typed at the path prompt by the name the volume stores for it.
make_editor
start_torlane_pane "$STICK/$FOLDER" "VISUAL='$WORK/editor.sh'"
retype_prompt "READIN~1.TXT"
keys Enter
await "READIN~1 TXT"
keys r
wait_until highlighted "READIN~1 TXT" || abort "r did not move to READIN~1.TXT"
keys Enter
await "Datei ausführen"
keys d
wait_for_file "$WORK/editor-args" || abort "the editor did not run"
[ "$(cat "$WORK/editor-args")" = "$STICK/$FOLDER/Reading notes August.txt" ] ||
    fail "the editor got $(cat "$WORK/editor-args"), not the file the volume calls READIN~1.TXT"
await "Eingabetaste für Laufwerk"
keys Escape
await "EXIT=0"
finish
