#!/usr/bin/env bash
# A FAT volume through the kernel's own driver: a directory of names made in random order (some
# removed and others made after, so that the volume numbers its short names out of order), with
# names whose bases collide and device names. Every entry's short name as the search reports it
# is checked against the name the volume stores for it, read independently of the program: the
# same image mounted as msdos, whose names are the stored ones. The same names in a directory of
# the host's own file system get the generated names, as always. Then the real binary in tmux:
# a text file typed at the path prompt by its stored short name opens in the editor, and host
# and DOS programs are told apart on a file system that shows every file as executable.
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
# Names in UTF-8; every file shows the execute bit.
mount_vfat() { mount -t vfat -o loop,iocharset=utf8 "$IMAGE" "$STICK"; }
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
# same order. (ls -f, not a glob: the names in the order of the volume's slots, dot entries
# dropped by name.)
# shellcheck disable=SC2010
ls -f "$STICK/$FOLDER" | LC_ALL=C grep -avxE '\.\.?' >"$WORK/long"
umount "$STICK"
mount -t msdos -o loop "$IMAGE" "$STICK"
# shellcheck disable=SC2010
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
# shellcheck disable=SC2010
ls -f "$PLAIN/$FOLDER" | LC_ALL=C grep -avxE '\.\.?' | LC_ALL=C sort >"$WORK/plain-made"
diff "$WORK/plain-made" "$WORK/plain-names" >&2 ||
    fail "the host directory does not list its own names, each once"
[ -z "$(cut -f1 "$WORK/plain-listing" | sort | uniq -d)" ] || fail "an alias given twice on the host"
differ=$(awk -F'\t' 'NR == FNR { fat[$2] = $1; next } ($2 in fat) && fat[$2] != $1' \
    "$WORK/fat-listing" "$WORK/plain-listing" | wc -l)
echo "$differ of $entries entries have another alias on the volume than the one generated"

# --- Names in every charset a mount reports them in, attributes, and letter case: a second
# volume, its names made through a UTF-8 mount, each file holding its own number. The oracle
# is the msdos mount, which shows the stored short names (in code page 437, in lower case): the
# number in a file names its stored short name. Under each mount option every entry is listed
# once, by the stored name of the file its host name opens (a device name by its basis and a
# tail), and that host name opens it. Hidden and system files (mattrib) stay out of the
# browser's search, a dot-file does not; a start directory entered in another letter case
# than the volume's is found.
NAMES_IMAGE=$WORK/names.img
mkfs.vfat -C "$NAMES_IMAGE" 4096 >/dev/null
umount "$STICK"
mount -t vfat -o loop,utf8=1 "$NAMES_IMAGE" "$STICK"
charset_names=(
    Müll.txt Ärger.doc Öl.txt Straße.txt café.txt "Crème brûlée.txt" niño.txt Façade.txt
    "Übersicht 2024.xls" naïve.txt résumé.doc Æbleskiver.txt Ångström.dat Smørrebrød.txt
    Señor.txt "déjà vu.txt" ÉCOLE.TXT über.txt MÄRCHEN.TXT Größe.txt fête.txt Zürich.txt
    Köln.txt ÜBER.BAT élan.c "Ça va.txt" £100.txt ¿Qué.txt ±5.dat µs.log
    日本語.txt 한국어.txt 中文文件.doc Ελληνικά.txt Русский.txt €uro.txt "α and ω.txt" Σ.dat
    con.txt aux prn.log nul.dat COM1.txt lpt2
    readme.txt Setup.Exe notes.TXT makefile KEEN1.EXE TAIL.COM README.1ST "a b.txt" v1.2.3
    archive.tar.gz .profile "x.y.z.w" "Program Files" "Old Games" FOOBAR~1.TXT "foo bar.txt"
)
for i in $(seq 1 12); do charset_names+=("Holiday Photo $i.jpeg"); done
for i in $(seq 1 $((119 - ${#charset_names[@]}))); do charset_names+=("Document number $i.odt"); done
[ ${#charset_names[@]} = 119 ] || abort "the name list holds ${#charset_names[@]} names"
mkdir "$STICK/names" "$STICK/attrs" "$STICK/Level One" "$STICK/Level One/Level Two" "$STICK/LEVEL3"
n=0
for name in "${charset_names[@]}"; do n=$((n + 1)); printf '%s' "$n" >"$STICK/names/$name"; done
: >"$STICK/Level One/Level Two/INSIDE.TXT"
: >"$STICK/LEVEL3/IN3.TXT"
for name in hidden.txt system.txt both.txt .profile.bak plain.txt; do : >"$STICK/attrs/$name"; done
mkdir "$STICK/attrs/Hidden Dir"
umount "$STICK"
mattrib -i "$NAMES_IMAGE" +h ::/attrs/hidden.txt "::/attrs/Hidden Dir"
mattrib -i "$NAMES_IMAGE" +s ::/attrs/system.txt
mattrib -i "$NAMES_IMAGE" +h +s ::/attrs/both.txt
mount -t msdos -o loop "$NAMES_IMAGE" "$STICK"
: >"$WORK/oracle"
for file in "$STICK"/names/*; do
    printf '%s\t%s\n' "$(cat "$file")" "$(basename "$file" | LC_ALL=C tr a-z A-Z)" >>"$WORK/oracle"
done
umount "$STICK"

# check_names OPTION: the listing under one mount option against the oracle.
check_names() {
    "$LISTING" "$STICK/names" >"$WORK/names-$1" || { fail "$1: no listing"; return; }
    LC_ALL=C awk -F'\t' -v option="$1" -v dir="$STICK/names" '
        BEGIN { split("CON PRN AUX NUL CLOCK$ COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9 " \
                      "LPT1 LPT2 LPT3 LPT4 LPT5 LPT6 LPT7 LPT8 LPT9", list, " ")
                for (i in list) device[list[i]] = 1 }
        NR == FNR { stored[$1] = $2; count++; next }
        {
            alias = $1; host = $2; number = ""
            getline number <(dir "/" host); close(dir "/" host)
            if (!(number in stored)) { print option ": " alias " (" host ") opens no file"; bad++; next }
            if (seen[number]++) { print option ": file " number " listed twice"; bad++ }
            want = stored[number]
            dot = index(want, "."); base = dot ? substr(want, 1, dot - 1) : want
            if (base in device) {
                devices++
                if (substr(alias, 1, length(base) + 1) != base "~") {
                    print option ": device name " want " listed as " alias; bad++
                }
            } else if (alias != want && host ~ /[?]/) {
                # The driver shows a character its charset lacks as "?", in the short name too
                # (Σ under iso8859-1): a generated name then.
                lacking++
                if (alias !~ /~[0-9]+/) { print option ": " host " listed as " alias; bad++ }
            } else if (alias != want) {
                print option ": " alias " (" host "), the volume stores " want; bad++
            }
        }
        END {
            for (n in stored) if (!(n in seen)) { print option ": " stored[n] " not listed"; bad++ }
            printf "%s: %d mismatches of %d names beside %d device names and %d with " \
                "characters the charset lacks\n", option, bad, count - devices - lacking,
                devices, lacking
            exit bad > 0
        }' "$WORK/oracle" "$WORK/names-$1" >"$WORK/names-check" || {
        cat "$WORK/names-check" >&2
        fail "$1: the stored short names are not the listed ones"
    }
    tail -n 1 "$WORK/names-check"
}
# lists_file OPTION DIRECTORY NAME: a listing started in that directory lists NAME, so the start
# directory was found.
lists_file() {
    "$LISTING" "$2" 0x31 | cut -f1 | grep -qxF "$3" ||
        fail "$1: started in $2, the listing is not of that directory"
}
check_attributes() { # check_attributes OPTION
    local browsed every
    browsed=$("$LISTING" "$STICK/attrs" 0x31 | cut -f1,3 | LC_ALL=C sort | tr '\t\n' ' ;')
    every=$("$LISTING" "$STICK/attrs" 0x37 | cut -f1,3 | LC_ALL=C sort | tr '\t\n' ' ;')
    [ "$browsed" = "PLAIN.TXT 20;PROFIL~1.BAK 20;" ] ||
        fail "$1: the browser's search lists $browsed"
    [ "$every" = "BOTH.TXT 26;HIDDEN.TXT 22;HIDDEN~1 12;PLAIN.TXT 20;PROFIL~1.BAK 20;SYSTEM.TXT 24;" ] ||
        fail "$1: a search for every entry lists $every"
}

mount -t vfat -o loop "$NAMES_IMAGE" "$STICK"
check_names default
check_attributes default
lists_file default "$STICK/level one/level two" INSIDE.TXT
umount "$STICK"
mount -t vfat -o loop,utf8=1 "$NAMES_IMAGE" "$STICK"
check_names utf8=1
lists_file utf8=1 "$STICK/LEVEL ONE/levelt~1" INSIDE.TXT
umount "$STICK"
mount -t msdos -o loop "$NAMES_IMAGE" "$STICK"
check_names msdos
check_attributes msdos
lists_file msdos "$STICK/LEVELO~1/LEVELT~1" INSIDE.TXT
umount "$STICK"
mount -t vfat -o loop,shortname=lower "$NAMES_IMAGE" "$STICK"
lists_file shortname=lower "$STICK/LEVEL3" IN3.TXT
umount "$STICK"
mount_vfat

# --- In tmux, where every file of the volume shows the execute bit: a text file typed at the
# path prompt by the name the volume stores for it opens in the editor; a #! script and an ELF
# file are host programs, a .COM a DOS program, run in the emulator (dosbox without a display).
mkdir "$STICK/Programs"
# TAIL.COM writes its command tail (count at 80h, text from 81h) to TAIL.TXT and ends:
#   mov ah,3Ch / xor cx,cx / mov dx,name / int 21h / jc fail / mov bx,ax / mov ah,40h /
#   xor cx,cx / mov cl,[80h] / mov dx,81h / int 21h / mov ah,3Eh / int 21h / mov ax,4C00h /
#   int 21h / fail: mov ax,4C01h / int 21h / name: "TAIL.TXT",0
printf '\xb4\x3c\x31\xc9\xba\x28\x01\xcd\x21\x72\x18\x89\xc3\xb4\x40\x31\xc9\x8a\x0e\x80\x00' \
    >"$STICK/Programs/TAIL.COM"
printf '\xba\x81\x00\xcd\x21\xb4\x3e\xcd\x21\xb8\x00\x4c\xcd\x21\xb8\x01\x4c\xcd\x21' \
    >>"$STICK/Programs/TAIL.COM"
printf 'TAIL.TXT\x00' >>"$STICK/Programs/TAIL.COM"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >%s/script-args\n' "$WORK" >"$STICK/Programs/hello.sh"
cp "$(command -v touch)" "$STICK/Programs/mktouch"
make_editor

# From the prompt to the action menu of the one file the typed path names.
choose() { # choose PATH LIST-LINE LETTER
    retype_prompt "$1"
    keys Enter
    await "$2"
    keys "$3"
    wait_until highlighted "$2" || abort "$3 did not move to $2"
    keys Enter
    await "Datei ausführen"
}
# Runs the chosen program with the words typed as its parameters and waits for the file it
# makes and for Torlane's screen again.
run_with() { # run_with PATH LIST-LINE LETTER WORDS FILE
    rm -f "$5"
    choose "$1" "$2" "$3"
    await "Parameter..."
    keys p
    await_gone "Datei ausführen"
    keys -l -- "$4"
    keys Enter
    await "Datei ausführen"
    keys d
    wait_until test -e "$5" || fail "$1 did not run"
    await "Eingabetaste für Laufwerk"
}

start_torlane_pane "$STICK/$FOLDER" "VISUAL='$WORK/editor.sh' HOME='$WORK/home' \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"
choose "READIN~1.TXT" "READIN~1 TXT" r
if fixed_shown "Parameter..."; then fail "a text file on the volume offers parameters"; fi
keys d
wait_for_file "$WORK/editor-args" || abort "the editor did not run"
[ "$(cat "$WORK/editor-args")" = "$STICK/$FOLDER/Reading notes August.txt" ] ||
    fail "the editor got $(cat "$WORK/editor-args"), not the file the volume calls READIN~1.TXT"
await "Eingabetaste für Laufwerk"

run_with "\\PROGRAMS\\HELLO.SH" "HELLO    SH" h "two words" "$WORK/script-args"
[ "$(cat "$WORK/script-args" 2>/dev/null)" = "$(printf 'two\nwords')" ] ||
    fail "the #! script's arguments: $(cat "$WORK/script-args" 2>/dev/null)"
run_with "\\PROGRAMS\\MKTOUCH" "MKTOUCH" m "ELF-RAN" "$STICK/Programs/ELF-RAN"
run_with "\\PROGRAMS\\TAIL.COM" "TAIL     COM" t "fat volume" "$STICK/Programs/TAIL.TXT"
[ "$(cat "$STICK/Programs/TAIL.TXT" 2>/dev/null)" = " fat volume" ] ||
    fail "the .COM's command tail: $(od -c "$STICK/Programs/TAIL.TXT")"
keys Escape
await "EXIT=0"
finish
