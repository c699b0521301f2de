#!/usr/bin/env bash
# The real binary in tmux, run by a user who is not root, on a real tree: an executable script
# without an extension is a program (parameters, its words, "Weiter" when it fails); a text file
# whose short name ends in .COM, or that lies in a directory named like a program, and a file only
# its owner may run, open in the editor.
set -euo pipefail
export LC_ALL=C.UTF-8
torlane=$(realpath "$1")
work=$(mktemp -d)
socket="torlane-e2e-host-rules-$$"
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
    rm -rf "$work"
}
trap cleanup EXIT

chmod 755 "$work"
mkdir -p "$work/tree/example.com" "$work/out"
chmod 777 "$work/out"
cat >"$work/tree/hello" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$work/out/program-args"
exit 3
SCRIPT
chmod 755 "$work/tree/hello"
printf 'text\n' >"$work/tree/readme.comments"
printf 'text\n' >"$work/tree/example.com/notes.txt"
printf '#!/bin/sh\n' >"$work/tree/ownerx"
cat >"$work/editor.sh" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$work/out/editor-args"
SCRIPT
chmod 755 "$work/editor.sh"
chmod -R a+rX "$work/tree"
chmod 744 "$work/tree/ownerx"

# As root, the others' bits decide for the user nobody; otherwise the test's own user runs it
# and owns ownerx.
as_user=
owner_runs=yes
if [ "$(id -u)" = 0 ]; then
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
    owner_runs=no
fi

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
await_gone() {
    for _ in $(seq 1 100); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    fail "the screen still shows: $1"
}
key() { tmux -L "$socket" send-keys -t e2e "$@"; }
# The text in the prompt's field: row 13, columns 16-65.
prompt_field() {
    local row
    row=$(screen | sed -n 13p)
    row=${row:15:50}
    echo "${row%"${row##*[! ]}"}"
}
# At the path prompt: the field emptied, the path typed, and its list shown. Keys go only to a
# screen that waits for them: type-ahead is dropped at every wait.
browse() {
    await "Eingabetaste für Laufwerk"
    for _ in $(seq 1 10); do
        [ -z "$(prompt_field)" ] && break
        key BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
        sleep 0.1
    done
    [ -z "$(prompt_field)" ] || fail "the prompt did not empty"
    key -l -- "$1"
    key Enter
    await "Bitte Laufwerk, Verzeichnis und Datei wählen:"
}
# The file's name heads the list: Enter chooses it.
choose() {
    browse "$1"
    await "$2"
    key Enter
    await "Datei ausführen"
}

tmux -L "$socket" new-session -d -s e2e -x 80 -y 25 \
    "cd '$work/tree' && env HOME='$work' TERM=xterm-256color LANG=C.UTF-8 EDITOR='$work/editor.sh' \
     $as_user '$torlane'; echo EXIT=\$?; sleep 60"

# The script: parameters, its words, and "Weiter" over its screen when it fails.
choose "hello" "HELLO"
await "Parameter..."
key p
await_gone "Datei ausführen"
key -l -- "one two"
key Enter
await "Datei ausführen"
key d
await "Weiter mit beliebiger Taste"
[ "$(cat "$work/out/program-args")" = "$(printf 'one\ntwo')" ] || fail "program arguments"
key Space

# Text files open in the editor, whatever their short name or directory says.
for case in "README~1.COM|README~1 COM|$work/tree/readme.comments" \
    "example.com/notes.txt|NOTES    TXT|$work/tree/example.com/notes.txt"; do
    IFS='|' read -r typed line host <<<"$case"
    rm -f "$work/out/editor-args"
    choose "$typed" "$line"
    if screen | grep -qF "Parameter..."; then fail "$host offers parameters"; fi
    key d
    await "Eingabetaste für Laufwerk"
    for _ in $(seq 1 50); do [ -s "$work/out/editor-args" ] && break; sleep 0.1; done
    [ "$(cat "$work/out/editor-args")" = "$host" ] || fail "editor arguments for $host"
done

# A file only its owner may run is a program only for the owner.
choose "ownerx" "OWNERX"
if [ $owner_runs = no ] && screen | grep -qF "Parameter..."; then fail "ownerx offers parameters"; fi
if [ $owner_runs = yes ] && ! screen | grep -qF "Parameter..."; then fail "ownerx is no program"; fi
key Escape
await "Eingabetaste für Laufwerk"

key Escape
await "EXIT=0"
echo "ok"
