#!/usr/bin/env bash
# DOS programs in the real binary in tmux, run in Debian's dosbox without a display: a .COM (with
# execute bits, as copied from a stick) and a .BAT that calls it offer parameters, run in the
# emulator with the typed words as their command tail, and Torlane's screen comes back; programs
# named like the DOS shell's own commands run themselves; the directory's dosbox.conf is not
# read and the program cannot mount the host; a pipe passes the output on; a code other than 0
# keeps "Weiter" on view; without an emulator on PATH the start fails in a box, and standard
# error names the package once Torlane has ended.
source "$(dirname "$0")/harness.bash"
command -v dosbox >/dev/null || skip "no dosbox"

mkdir -p "$WORK/games" "$WORK/home" "$WORK/nobin" "$WORK/tmp"
# TAIL.COM writes its command tail (count at 80h, text from 81h) to TAIL.TXT and ends:
#   mov ah,3Ch / xor cx,cx / mov dx,name / int 21h / jc fail / mov bx,ax / mov ah,40h /
#   xor cx,cx / mov cl,[80h] / mov dx,81h / int 21h / mov ah,3Eh / int 21h / mov ax,4C00h /
#   int 21h / fail: mov ax,4C01h / int 21h / name: "TAIL.TXT",0
printf '\xb4\x3c\x31\xc9\xba\x28\x01\xcd\x21\x72\x18\x89\xc3\xb4\x40\x31\xc9\x8a\x0e\x80\x00' \
    >"$WORK/games/TAIL.COM"
printf '\xba\x81\x00\xcd\x21\xb4\x3e\xcd\x21\xb8\x00\x4c\xcd\x21\xb8\x01\x4c\xcd\x21' \
    >>"$WORK/games/TAIL.COM"
printf 'TAIL.TXT\x00' >>"$WORK/games/TAIL.COM"
chmod 755 "$WORK/games/TAIL.COM"
printf '@echo off\r\nTAIL.COM [%%1] [%%2]\r\n' >"$WORK/games/setup.bat"
# Names the shell of the emulator takes for its own commands, which with DEL wipe the others.
cp "$WORK/games/TAIL.COM" "$WORK/games/DEL.COM"
cp "$WORK/games/TAIL.COM" "$WORK/games/@X.COM"
printf '\xb8\x03\x4c\xcd\x21' >"$WORK/games/X.COM" # mov ax,4C03h / int 21h
printf '@echo off\r\nTAIL.COM [%%1]\r\n' >"$WORK/games/del.bat"
# XMS.COM ends with 1 when there is no XMS, which this directory's configuration would switch off:
#   mov ax,4300h / int 2Fh / cmp al,80h / mov ax,4C00h / je ok / mov al,1 / ok: int 21h
printf '\xb8\x00\x43\xcd\x2f\x3c\x80\xb8\x00\x4c\x74\x02\xb0\x01\xcd\x21' >"$WORK/games/XMS.COM"
printf '[dos]\r\nxms=false\r\n' >"$WORK/games/dosbox.conf"
printf '@echo off\r\nMOUNT D /etc\r\nIF EXIST D:\\PASSWD MD LEAK\r\nXMS.COM\r\n' >"$WORK/games/check.bat"
printf 'IF ERRORLEVEL 1 MD CONFREAD\r\nTAIL.COM checked\r\n' >>"$WORK/games/check.bat"
# ECHOT.COM writes its command tail to standard output; SAVE.COM its standard input to SAVED.TXT:
#   mov ah,40h / mov bx,1 / xor cx,cx / mov cl,[80h] / mov dx,81h / int 21h / mov ax,4C00h /
#   int 21h
printf '\xb4\x40\xbb\x01\x00\x31\xc9\x8a\x0e\x80\x00\xba\x81\x00\xcd\x21\xb8\x00\x4c\xcd\x21' \
    >"$WORK/games/ECHOT.COM"
#   mov ah,3Fh / xor bx,bx / mov cx,200h / mov dx,buf / int 21h / push ax / mov ah,3Ch /
#   xor cx,cx / mov dx,name / int 21h / mov bx,ax / pop cx / mov ah,40h / mov dx,buf / int 21h /
#   mov ah,3Eh / int 21h / mov ax,4C00h / int 21h / name: "SAVED.TXT",0 / buf:
printf '\xb4\x3f\x31\xdb\xb9\x00\x02\xba\x33\x01\xcd\x21\x50\xb4\x3c\x31\xc9\xba\x29\x01\xcd\x21' \
    >"$WORK/games/SAVE.COM"
printf '\x89\xc3\x59\xb4\x40\xba\x33\x01\xcd\x21\xb4\x3e\xcd\x21\xb8\x00\x4c\xcd\x21SAVED.TXT\x00' \
    >>"$WORK/games/SAVE.COM"
dos_env="HOME='$WORK/home' TMPDIR='$WORK/tmp' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"

# Runs the program with the parameters typed and waits for what it wrote (TAIL.TXT unless
# named) and for Torlane's screen again.
run_with() {
    local written=${4:-TAIL.TXT}
    rm -f "$WORK/games/$written"
    choose "$1" "$2"
    await "Parameter..."
    keys p
    await_gone "Datei ausführen"
    keys -l -- "$3"
    keys Enter
    await "Datei ausführen"
    keys d
    wait_for_file "$WORK/games/$written" || fail "$1 did not run"
    await "Eingabetaste für Laufwerk"
}

start_torlane_pane "$WORK/games" "$dos_env"
run_with "TAIL.COM" "TAIL     COM" "one \"two words\" 50% über"
[ "$(cat "$WORK/games/TAIL.TXT")" = "$(printf ' one "two words" 50%% \x81ber')" ] ||
    fail "the .COM's command tail: $(od -c "$WORK/games/TAIL.TXT")"
run_with "SETUP.BAT" "SETUP    BAT" "x y"
[ "$(cat "$WORK/games/TAIL.TXT")" = " [x] [y]" ] ||
    fail "the batch file's command tail: $(od -c "$WORK/games/TAIL.TXT")"
run_with "DEL.COM" "DEL      COM" "one"
[ "$(cat "$WORK/games/TAIL.TXT")" = " one" ] || fail "DEL.COM did not run itself"
run_with "DEL.BAT" "DEL      BAT" "two"
[ "$(cat "$WORK/games/TAIL.TXT")" = " [two]" ] || fail "DEL.BAT did not run itself"
run_with "@X.COM" "@X       COM" "three"
[ "$(cat "$WORK/games/TAIL.TXT")" = " three" ] || fail "@X.COM ran X.COM"
for name in TAIL.COM X.COM setup.bat; do
    [ -f "$WORK/games/$name" ] || fail "$name is gone"
done
run_with "CHECK.BAT" "CHECK    BAT" ""
[ "$(cat "$WORK/games/TAIL.TXT")" = " checked" ] || fail "CHECK.BAT did not run to its end"
[ ! -e "$WORK/games/LEAK" ] || fail "the program mounted a host directory"
[ ! -e "$WORK/games/CONFREAD" ] || fail "the emulator read the directory's dosbox.conf"
run_with "ECHOT.COM" "ECHOT    COM" "piped | SAVE.COM" SAVED.TXT
[ "$(cat "$WORK/games/SAVED.TXT")" = " piped" ] ||
    fail "the pipe's output: $(od -c "$WORK/games/SAVED.TXT")"
[ -z "$(ls -A "$WORK/tmp")" ] || fail "a run's directory was left: $(ls -A "$WORK/tmp")"

# A DOS program's code other than 0 keeps "Weiter" on view until a key.
choose "X.COM" "X        COM"
keys d
await "Weiter mit beliebiger Taste"
keys Space
await "Eingabetaste für Laufwerk"
keys Escape
await "EXIT=0"
if joined_text | grep -qF "torlane:"; then fail "a notice with an emulator at hand"; fi

# A home the emulator cannot write its configuration in: still not the directory's.
start_torlane_pane "$WORK/games" "$dos_env HOME=/dev/null/home"
run_with "CHECK.BAT" "CHECK    BAT" ""
[ ! -e "$WORK/games/CONFREAD" ] || fail "without a home, the emulator read the directory's dosbox.conf"
keys Escape
await "EXIT=0"

# No emulator along PATH: the box, and the one line at the end, not before.
start_torlane_pane "$WORK/games" "$dos_env PATH='$WORK/nobin'"
choose "TAIL.COM" "TAIL     COM"
await "Parameter..."
keys d
await "nicht ausführen"
fixed_shown "TAIL.COM" || fail "the box does not name the program"
if fixed_shown "torlane:"; then fail "the notice came while the screen was up"; fi
keys Space
await "Eingabetaste für Laufwerk"
keys Escape
await "EXIT=0"
[ "$(messages_joined | grep -c "Debian's package dosbox")" = 1 ] || fail "the notice, once"
[ -z "$(pane_text | lines_too_long)" ] || fail "a line of the notice reaches column 80"
finish
