#!/usr/bin/env bash
# Torlane's palette through tmux: tmux keeps it for the pane and draws the pane's colours as RGB
# where the outer terminal has tmux's RGB feature, else as the nearest of the 256-colour cube.
# rxvt-unicode's and st's entries do not say that they take RGB: there the desktop's VGA blue,
# #0000AA, comes out as cube colour 19, #0000AF, unless tmux is told (the README's line), and
# then exactly. A tmux client of a server of its own, attached in the pane as rxvt-unicode,
# shows what tmux sends to such a terminal.
source "$(dirname "$0")/harness.bash"
make_torlane_tree
# A socket for each server: one being killed may still answer for a moment.
inners=0
cleanup_inners() {
    local n
    for ((n = 1; n <= inners; n++)); do
        tmux -L "torlane-e2e-$$-inner-$n" kill-server >/dev/null 2>&1 || true
        rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/torlane-e2e-$$-inner-$n"
    done
    cleanup
}
trap cleanup_inners EXIT

for features in "" "set -as terminal-features ',rxvt-unicode*:RGB'"; do
    inners=$((inners + 1))
    inner=torlane-e2e-$$-inner-$inners
    printf 'set -g status off\n%s\n' "$features" >"$WORK/inner.conf"
    tmux -L "$inner" -f "$WORK/inner.conf" new-session -d -s inner -x 80 -y 25 "$WORK/torlane.sh"
    start_pane 80 25
    : >"$WORK/client"
    tm pipe-pane -t main -o "cat >> $WORK/client"
    type_line "TERM=rxvt-unicode-256color tmux -L $inner attach -t inner"
    await 'Eingabetaste für Laufwerk'
    # The pipe's reader may write a moment after the screen shows: wait for the colour itself.
    blue=$'\e[48;5;19m' case="without RGB, not the cube's nearest blue"
    [ -n "$features" ] && blue=$'\e[48;2;0;0;170m' case="with RGB, not the VGA's blue"
    wait_until grep -qaF "$blue" "$WORK/client" ||
        fail "$case: $(grep -aoE $'\e\\[48;[0-9;]*m' "$WORK/client" | sort -u | cat -v)"
    tm pipe-pane -t main
    if [ -n "$features" ]; then
        grep -qaF $'\e[48;5;19m' "$WORK/client" && fail "with RGB, the cube's blue still"
    fi
done
finish
