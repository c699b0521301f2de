#!/usr/bin/env bash
# The real binary in tmux, worked with the mouse: xterm's SGR mouse reports written into the
# pane as the terminal would send them. A click on a line that is not lit moves the bar there, a
# second click enters it; a double click enters a directory and stays there; a click on an
# action of the action menu lights it, a second runs it.
set -euo pipefail
torlane=$1
work=$(mktemp -d)
socket="torlane-e2e-mouse-$$"
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
    rm -rf "$work"
}
trap cleanup EXIT

# The list of TREE: 1 "..", 2 ALPHA, 3 BETA, 4 NOTE.TXT; of BETA: 1 "..", 2 INNER, 3 B.TXT. List
# line k stands on screen row 10 + k.
mkdir -p "$work/tree/ALPHA" "$work/tree/BETA/INNER"
printf 'b\n' > "$work/tree/BETA/B.TXT"
printf 'n\n' > "$work/tree/NOTE.TXT"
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
row() { tmux -L "$socket" capture-pane -p -t e2e -S "$(($1 - 1))" -E "$(($1 - 1))"; }
# The text of a screen row that stands on the bar (background SGR 107, the PC's white).
lit() {
    tmux -L "$socket" capture-pane -p -e -t e2e -S "$(($1 - 1))" -E "$(($1 - 1))" |
        perl -CS -ne '
            my ($bg, $out) = ("", "");
            while (/\G(?:\e\[([0-9;]*)m|(.))/gs) {
                if (defined $1) {
                    for my $p (split /;/, $1 eq "" ? "0" : $1) {
                        $bg = $p if $p == 0 || ($p >= 40 && $p <= 49) || ($p >= 100 && $p <= 107);
                    }
                } elsif ($bg eq "107") {
                    $out .= $2;
                }
            }
            $out =~ s/^\s+|\s+$//g;
            print $out;'
}
# The lit text of list lines 1-9.
lit_line() { for r in $(seq 11 19); do lit "$r"; done; }
# Polls a condition for up to ten seconds.
until_true() {
    for _ in $(seq 1 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
path_ends() { [[ "$(row 8)" == *"$1 "* ]]; }
lit_has() { [[ "$(lit_line)" == *"$1"* ]]; }
shows() { tmux -L "$socket" capture-pane -p -t e2e | grep -qF -- "$1"; }
# A press and a release of the left button on a cell (column, row).
click() { printf '\e[<0;%d;%dM\e[<0;%d;%dm' "$1" "$2" "$1" "$2"; }
send() { tmux -L "$socket" send-keys -t e2e -l "$1"; }

tmux -L "$socket" new-session -d -s e2e -x 80 -y 25 \
    "cd '$work/tree' && env TERM=xterm-256color LANG=C.UTF-8 EDITOR='$work/editor.sh' '$torlane'; echo EXIT=\$?; sleep 60"

until_true shows "Eingabetaste für Laufwerk" || fail "no title screen"
tmux -L "$socket" send-keys -t e2e Enter
until_true lit_has ".." || fail "the list did not come with its first line lit"

# One click lights ALPHA and enters nothing, the next enters it.
send "$(click 35 12)"
until_true lit_has ALPHA || fail "a click on ALPHA did not light it"
path_ends '\TREE' || fail "a click on a line that was not lit entered it"
send "$(click 35 12)"
until_true path_ends '\TREE\ALPHA' || fail "a click on the lit line did not enter it"

# Back with Enter on "..", which is lit; then BETA lit and double-clicked: the first press of the
# double click enters it, the second must not act in BETA (it would light B.TXT on line 3).
tmux -L "$socket" send-keys -t e2e Enter
until_true path_ends '\TREE' || fail "Enter on .. did not go back"
send "$(click 40 13)"
until_true lit_has BETA || fail "a click on BETA did not light it"
send "$(click 40 13)$(click 40 13)"
until_true path_ends '\TREE\BETA' || fail "the double click did not enter BETA"
# Keys come after the mouse reports sent before them: once Down has moved the bar, the second
# press has been read.
tmux -L "$socket" send-keys -t e2e Down
until_true lit_has INNER || fail "the double click's second press acted in BETA"
path_ends '\TREE\BETA' || fail "the double click left BETA"

# The action menu of B.TXT: its bars on row 14 are 15-31 "Datei ausführen", 35-45 "Abbrechen".
tmux -L "$socket" send-keys -t e2e Down
until_true lit_has TXT || fail "Down did not light B.TXT"
tmux -L "$socket" send-keys -t e2e Enter
until_true shows "Datei ausführen" || fail "no action menu"
[[ "$(lit 14)" == "Datei ausführen" ]] || fail "the action menu does not start on its first action"
send "$(click 40 14)"
until_true eval '[[ "$(lit 14)" == Abbrechen ]]' || fail "a click on Abbrechen did not light it"
shows "Datei ausführen" || fail "the first click on Abbrechen ran it"
send "$(click 40 14)"
until_true eval '! shows "Datei ausführen"' || fail "the second click on Abbrechen did not run it"
until_true shows 'BETA\B.TXT' || fail "the prompt does not offer the file again"
[ ! -e "$work/editor-args" ] || fail "Abbrechen opened the editor"

tmux -L "$socket" send-keys -t e2e Escape
until_true shows "EXIT=0" || fail "Esc at the prompt did not end with 0"
echo "ok"
