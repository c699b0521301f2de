#!/usr/bin/env bash
# The real binary in tmux, run by a user who is not root, on a real tree: an executable script
# without an extension is a program (parameters, its words, "Weiter" when it fails); a text file
# whose short name ends in .COM, or that lies in a directory named like a program, and a file only
# its owner may run, open in the editor.
source "$(dirname "$0")/harness.bash"

chmod 755 "$WORK"
mkdir -p "$WORK/tree/example.com" "$WORK/out"
chmod 777 "$WORK/out"
cat >"$WORK/tree/hello" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$WORK/out/program-args"
exit 3
SCRIPT
chmod 755 "$WORK/tree/hello"
printf 'text\n' >"$WORK/tree/readme.comments"
printf 'text\n' >"$WORK/tree/example.com/notes.txt"
printf '#!/bin/sh\n' >"$WORK/tree/ownerx"
cat >"$WORK/editor.sh" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$WORK/out/editor-args"
SCRIPT
chmod 755 "$WORK/editor.sh"
chmod -R a+rX "$WORK/tree"
chmod 744 "$WORK/tree/ownerx"

# As root, the others' bits decide for the user nobody; otherwise the test's own user runs it
# and owns ownerx.
as_user=
owner_runs=yes
if [ "$(id -u)" = 0 ]; then
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
    owner_runs=no
fi

start_torlane_pane "$WORK/tree" "HOME='$WORK' EDITOR='$WORK/editor.sh' $as_user"

# The script: parameters, its words, and "Weiter" over its screen when it fails.
choose "hello" "HELLO"
await "Parameter..."
keys p
await_gone "Datei ausführen"
keys -l -- "one two"
keys Enter
await "Datei ausführen"
keys d
await "Weiter mit beliebiger Taste"
[ "$(cat "$WORK/out/program-args")" = "$(printf 'one\ntwo')" ] || fail "program arguments"
keys Space

# Text files open in the editor, whatever their short name or directory says.
for case in "README~1.COM|README~1 COM|$WORK/tree/readme.comments" \
    "example.com/notes.txt|NOTES    TXT|$WORK/tree/example.com/notes.txt"; do
    IFS='|' read -r typed line host <<<"$case"
    rm -f "$WORK/out/editor-args"
    choose "$typed" "$line"
    if pane_text | grep -qF "Parameter..."; then fail "$host offers parameters"; fi
    keys d
    await "Eingabetaste für Laufwerk"
    wait_for_file "$WORK/out/editor-args" || fail "no editor for $host"
    [ "$(cat "$WORK/out/editor-args")" = "$host" ] || fail "editor arguments for $host"
done

# A file only its owner may run is a program only for the owner.
choose "ownerx" "OWNERX"
if [ $owner_runs = no ] && pane_text | grep -qF "Parameter..."; then fail "ownerx offers parameters"; fi
if [ $owner_runs = yes ] && ! pane_text | grep -qF "Parameter..."; then fail "ownerx is no program"; fi
keys Escape
await "Eingabetaste für Laufwerk"

keys Escape
await "EXIT=0"
finish
