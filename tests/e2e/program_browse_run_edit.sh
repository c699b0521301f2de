#!/usr/bin/env bash
# The real binary in tmux on a real directory tree: browse into a directory, run a program with
# parameters from the action menu, open a text file in the editor, leave with Esc.
set -euo pipefail
torlane=$1
work=$(mktemp -d)
socket="torlane-e2e-program-$$"
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/tree/bin" "$work/tree/docs"
printf 'hello\n' > "$work/tree/docs/README.TXT"
cat > "$work/tree/bin/hello.exe" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$work/program-args"
pwd > "$work/program-cwd"
SCRIPT
chmod +x "$work/tree/bin/hello.exe"
cat > "$work/editor.sh" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$work/editor-args"
SCRIPT
chmod +x "$work/editor.sh"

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

tmux -L "$socket" new-session -d -s e2e -x 80 -y 25 \
    "cd '$work/tree' && env TERM=xterm-256color LANG=C.UTF-8 EDITOR='$work/editor.sh' '$torlane'; echo EXIT=\$?; sleep 60"

await "Eingabetaste für Laufwerk"
key Enter
await "Bitte Laufwerk, Verzeichnis und Datei wählen:"
await "BIN           <Verz>"
await "DOCS          <Verz>"
# The letter search moves to BIN; Enter goes in.
key b
key Enter
await "HELLO    EXE"
key h
key Enter
await "Datei ausführen"
await "Parameter..."
key p
key -l -- "-x two words"
key Enter
await "Datei ausführen"
key d
# The child ran and the title screen is back with the prompt holding the program's path.
await "HELLO.EXE"
[ "$(cat "$work/program-args")" = "$(printf -- '-x\ntwo\nwords')" ] || fail "program arguments: $(cat "$work/program-args")"
[ "$(cat "$work/program-cwd")" = "$work/tree/bin" ] || fail "program directory: $(cat "$work/program-cwd")"

# Edit the prompt: nine Backspaces take "HELLO.EXE" away, a host-style path leads to the docs.
key BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
key -l "../docs/*"
key Enter
await "README   TXT"
key r
key Enter
await "Datei ausführen"
if screen | grep -qF "Parameter..."; then fail "a text file offers parameters"; fi
key d
await "Eingabetaste für Laufwerk"
[ "$(cat "$work/editor-args")" = "$work/tree/docs/README.TXT" ] || fail "editor arguments: $(cat "$work/editor-args")"

# Esc at the prompt ends the program with exit code 0.
key Escape
await "EXIT=0"
echo "ok"
