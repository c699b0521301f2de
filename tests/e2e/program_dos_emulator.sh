#!/usr/bin/env bash
# DOS programs in the real binary in tmux, run in Debian's dosbox without a display: a .COM and
# a .BAT that calls it offer parameters, run in the emulator with the typed words as their
# command tail, and Torlane's screen comes back; without an emulator on PATH the start fails in
# a box, and standard error names the package once Torlane has ended.
source "$(dirname "$0")/harness.bash"
command -v dosbox >/dev/null || skip "no dosbox"

mkdir -p "$WORK/games" "$WORK/home" "$WORK/nobin"
# TAIL.COM writes its command tail (count at 80h, text from 81h) to TAIL.TXT and ends:
#   mov ah,3Ch / xor cx,cx / mov dx,name / int 21h / jc fail / mov bx,ax / mov ah,40h /
#   xor cx,cx / mov cl,[80h] / mov dx,81h / int 21h / mov ah,3Eh / int 21h / mov ax,4C00h /
#   int 21h / fail: mov ax,4C01h / int 21h / name: "TAIL.TXT",0
printf '\xb4\x3c\x31\xc9\xba\x28\x01\xcd\x21\x72\x18\x89\xc3\xb4\x40\x31\xc9\x8a\x0e\x80\x00' \
    >"$WORK/games/TAIL.COM"
printf '\xba\x81\x00\xcd\x21\xb4\x3e\xcd\x21\xb8\x00\x4c\xcd\x21\xb8\x01\x4c\xcd\x21' \
    >>"$WORK/games/TAIL.COM"
printf 'TAIL.TXT\x00' >>"$WORK/games/TAIL.COM"
printf '@echo off\r\nTAIL.COM [%%1] [%%2]\r\n' >"$WORK/games/setup.bat"
dos_env="HOME='$WORK/home' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"

# Runs the program with the parameters typed and waits for what it wrote and for Torlane's
# screen again.
run_with() {
    rm -f "$WORK/games/TAIL.TXT"
    choose "$1" "$2"
    await "Parameter..."
    keys p
    await_gone "Datei ausführen"
    keys -l -- "$3"
    keys Enter
    await "Datei ausführen"
    keys d
    wait_for_file "$WORK/games/TAIL.TXT" || fail "$1 did not run"
    await "Eingabetaste für Laufwerk"
}

start_torlane_pane "$WORK/games" "$dos_env"
run_with "TAIL.COM" "TAIL     COM" "one \"two words\" 50% über"
[ "$(cat "$WORK/games/TAIL.TXT")" = "$(printf ' one "two words" 50%% \x81ber')" ] ||
    fail "the .COM's command tail: $(od -c "$WORK/games/TAIL.TXT")"
run_with "SETUP.BAT" "SETUP    BAT" "x y"
[ "$(cat "$WORK/games/TAIL.TXT")" = " [x] [y]" ] ||
    fail "the batch file's command tail: $(od -c "$WORK/games/TAIL.TXT")"
keys Escape
await "EXIT=0"
if joined_text | grep -qF "torlane:"; then fail "a notice with an emulator at hand"; fi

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
