#!/usr/bin/env bash
# Torlane in a window of GNU screen, inside tmux: screen swallows OSC 4 and OSC 104, so each of
# the palette's sequences goes through screen's passthrough (DCS ... ST), one colour each, and
# reaches the outer terminal as it would outside screen. What Torlane writes is recorded by
# script(1) between it and screen, what screen writes by tmux.
source "$(dirname "$0")/harness.bash"
command -v screen >/dev/null || abort "missing: screen"
command -v script >/dev/null || abort "missing: script"
make_torlane_tree

# The palette's sequences in a file, in order: "ask" for sixteen OSC 4 queries, "set" for
# sixteen of one colour each, 0 to 15, "reset" for sixteen OSC 104 of one colour each, each in
# screen's passthrough where wrapped is given; anything else as it came.
palette_log() { # palette_log <file> wrapped|plain
    grep -aoE $'(\eP)?\e\\]104[^\a]*\a(\e\\\\)?|(\eP)?\e\\]4;[^\a]*\a(\e\\\\)?' "$1" |
        WRAPPED=$2 perl -ne '
        chomp;
        my ($open, $close) = $ENV{WRAPPED} eq "wrapped" ? ("\eP", "\e\\") : ("", "");
        if (/^\Q$open\E\e\]4;(\d+);\?\a\Q$close\E$/) {
            $kind = "ask"; $n = $1
        } elsif (/^\Q$open\E\e\]4;(\d+);rgb:[0-9a-f]{2}\/[0-9a-f]{2}\/[0-9a-f]{2}\a\Q$close\E$/) {
            $kind = "set"; $n = $1
        } elsif (/^\Q$open\E\e\]104;(\d+)\a\Q$close\E$/) {
            $kind = "reset"; $n = $1
        } else { s/\e/ESC/g; s/\a/BEL/g; print "[$_] "; $next = 0; next }
        if ($n != $next) { print "[$kind $n] "; $next = 0; next }
        $next = $n + 1;
        if ($next == 16) { print "$kind "; $next = 0 }'
}

start_pane 80 25
tm pipe-pane -t main -o "cat >> $WORK/outer"
# A screen of its own: no user's configuration, no tmux around it in its environment.
type_line "env -u TMUX screen -q -c /dev/null -S tl-$$ script -qfc $WORK/torlane.sh $WORK/inner; echo rc=\$?"
await 'Eingabetaste für Laufwerk'
keys Escape
wait_for_text '^rc=0$' || fail "Torlane in screen did not end with exit code 0"
tm pipe-pane -t main
[ "$(palette_log "$WORK/inner" wrapped)" = "ask set reset " ] ||
    fail "Torlane's palette in screen: $(palette_log "$WORK/inner" wrapped)"
[ "$(palette_log "$WORK/outer" plain)" = "ask set reset " ] ||
    fail "the palette past screen: $(palette_log "$WORK/outer" plain)"
# screen hands no answer to DECRQSS back: the cursor's shape is left alone.
grep -qaE $'\e\\[[0-9]* q' "$WORK/inner" && fail "a cursor shape sent inside screen"
finish
