#!/usr/bin/env bash
# The real binary in tmux on a real directory tree: browse into a directory, run a program with
# parameters from the action menu, open a text file in the editor, leave with Esc.
source "$(dirname "$0")/harness.bash"

mkdir -p "$WORK/tree/bin" "$WORK/tree/docs"
printf 'hello\n' >"$WORK/tree/docs/README.TXT"
cat >"$WORK/tree/bin/hello.exe" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$WORK/program-args"
pwd > "$WORK/program-cwd"
SCRIPT
chmod +x "$WORK/tree/bin/hello.exe"
make_editor

start_torlane_pane "$WORK/tree" "EDITOR='$WORK/editor.sh'"
await "Eingabetaste für Laufwerk"
keys Enter
await "Bitte Laufwerk, Verzeichnis und Datei wählen:"
await "BIN           <Verz>"
await "DOCS          <Verz>"
# The letter search moves to BIN; Enter goes in.
keys b
wait_until highlighted "BIN           <Verz>" || abort "b did not move to BIN"
keys Enter
await "HELLO    EXE"
keys h
wait_until highlighted "HELLO    EXE" || abort "h did not move to HELLO.EXE"
keys Enter
await "Datei ausführen"
await "Parameter..."
keys p
await_gone "Datei ausführen"
type_text "-x two words"
await "-x two words"
keys Enter
await "Datei ausführen"
keys d
# The child ran and the title screen is back with the prompt holding the program's path.
await "HELLO.EXE"
wait_for_file "$WORK/program-cwd" || abort "the program did not run"
[ "$(cat "$WORK/program-args")" = "$(printf -- '-x\ntwo\nwords')" ] || fail "program arguments: $(cat "$WORK/program-args")"
[ "$(cat "$WORK/program-cwd")" = "$WORK/tree/bin" ] || fail "program directory: $(cat "$WORK/program-cwd")"

# Edit the prompt: nine Backspaces take "HELLO.EXE" away, a host-style path leads to the docs.
field=$(prompt_field)
keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
wait_until field_is "${field%HELLO.EXE}" || abort "nine Backspaces did not take HELLO.EXE away"
type_text "../docs/*"
wait_until field_is "${field%HELLO.EXE}../docs/*" || abort "the prompt does not show ../docs/*"
keys Enter
await "README   TXT"
keys r
wait_until highlighted "README   TXT" || abort "r did not move to README.TXT"
keys Enter
await "Datei ausführen"
if pane_text | grep -qF "Parameter..."; then fail "a text file offers parameters"; fi
keys d
await "Eingabetaste für Laufwerk"
wait_for_file "$WORK/editor-args" || abort "the editor did not run"
[ "$(cat "$WORK/editor-args")" = "$WORK/tree/docs/README.TXT" ] || fail "editor arguments: $(cat "$WORK/editor-args")"

# Esc at the prompt ends the program with exit code 0.
keys Escape
await "EXIT=0"
finish
