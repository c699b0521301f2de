# Helpers for the terminal's tests in tmux: a private tmux server with a plain shell in a pane,
# the terminal probe of tests/tools, and waits that give up after a while.
# Sourced by tests/e2e/terminal_*.sh, which are called with <torlane binary> <build dir>.
set -euo pipefail

TORLANE=$(realpath "$1")
BUILD=$(realpath "$2")
PROBE=$BUILD/tests/terminal_probe
SOCKET=torlane-terminal-$$-$RANDOM
WORK=$(mktemp -d)
export LC_ALL=C.UTF-8
failures=0

cleanup() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCKET"
    rm -rf "$WORK"
}
trap cleanup EXIT

tm() { tmux -u -L "$SOCKET" "$@"; }

fail() {
    echo "FAIL: $*" >&2
    echo "--- pane:" >&2
    tm capture-pane -p -t main >&2 || true
    failures=$((failures + 1))
}

# A fresh server with one pane of the given size running bash without rc files.
start_pane() {
    local width=$1 height=$2 term=${3:-tmux-256color}
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    printf 'set -g default-terminal %s\nset -g history-limit 100\n' "$term" >"$WORK/tmux.conf"
    tm -f "$WORK/tmux.conf" new-session -d -s main -x "$width" -y "$height" \
        -e LC_ALL=C.UTF-8 "bash --norc --noprofile"
    wait_for_text '[$#]$' || fail "no shell prompt"
    type_line "PS1='\$ '; clear"
    wait_for_text '^\$$' || fail "no plain prompt"
}

pane_text() { tm capture-pane -p -t main; }
pane_flag() { tm display -p -t main "#{$1}"; }

# Waits up to ten seconds for an extended regular expression on the pane.
wait_for_text() {
    for _ in $(seq 100); do
        if pane_text | grep -qE -- "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}

wait_for_file_line() {
    for _ in $(seq 100); do
        if [ -f "$1" ] && grep -qE -- "$2" "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# Runs a command line in the pane's shell.
type_line() { tm send-keys -t main -l "$1"; tm send-keys -t main Enter; }

# Starts the probe in the pane and waits for its screen; PROBE_PID holds its process.
start_probe() {
    rm -f "$WORK/probe.log"
    type_line "$PROBE $WORK/probe.log"
    wait_for_text 'TERMINAL PROBE' || fail "probe screen did not appear"
    PROBE_PID=$(sed -n 's/^PID //p' "$WORK/probe.log")
}

# The shell's terminal modes, the screen and the terminal's flags, as a shell wants them.
expect_terminal_given_back() {
    local what=$1
    wait_for_text '^\$$' || fail "$what: no prompt"
    type_line "stty -a | tr ' ;' '\n\n' | grep -E '^-?(icanon|echo|isig)\$' | tr '\n' ' '; echo :MODES"
    wait_for_text ':MODES$' || fail "$what: stty did not answer"
    pane_text | grep -q '^isig icanon echo :MODES$' || fail "$what: modes not back"
    [ "$(pane_flag alternate_on)" = 0 ] || fail "$what: still on the alternate screen"
    [ "$(pane_flag mouse_any_flag)$(pane_flag mouse_sgr_flag)" = 00 ] || fail "$what: mouse still on"
    [ "$(pane_flag wrap_flag)" = 1 ] || fail "$what: autowrap off"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$what: cursor hidden"
}

finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures failed" >&2
        exit 1
    fi
    echo "all passed"
}
