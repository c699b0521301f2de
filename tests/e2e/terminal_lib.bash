# Helpers for the terminal's tests in tmux: a private tmux server with a plain shell or a
# program of its own in a pane, the terminal probe of tests/tools, Torlane on a small tree, and
# waits for conditions that give up after a while.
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

# A fresh server whose pane runs a command as its own process (no shell in between).
start_program_pane() {
    local width=$1 height=$2 command=$3 term=${4:-tmux-256color}
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    printf 'set -g default-terminal %s\nset -g history-limit 100\nset -g remain-on-exit off\n' \
        "$term" >"$WORK/tmux.conf"
    tm -f "$WORK/tmux.conf" new-session -d -s main -x "$width" -y "$height" \
        -e LC_ALL=C.UTF-8 "$command"
}

# Polls a command until it succeeds, for up to twenty seconds (the machine may be busy).
wait_until() {
    for _ in $(seq 200); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# Resizes the window and waits until its terminal has the new size (tmux applies it a little
# later).
pty_size_is() { [ "$(stty -F "$(pane_flag pane_tty)" size 2>/dev/null)" = "$2 $1" ]; }
resize_to() {
    tm resize-window -t main -x "$1" -y "$2"
    wait_until pty_size_is "$1" "$2"
}

text_shown() { pane_text | grep -qE -- "$1"; }
text_gone() { ! text_shown "$1"; }
wait_for_text() { wait_until text_shown "$1"; }

file_has_line() { [ -f "$1" ] && grep -qE -- "$2" "$1"; }
wait_for_file_line() { wait_until file_has_line "$1" "$2"; }

# The pane line holding the text shows it highlighted (bright white background).
highlighted() { tm capture-pane -e -p -t main | grep -F -- "$1" | grep -qF $'\e[107m'; }

# A process that has ended: gone, or a zombie nobody reaps.
process_gone() { [ ! -e "/proc/$1" ] || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
process_state() { sed -n 's/^State:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null || echo gone; }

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
    # The marker is split on the command line, which may wrap in a narrow pane.
    type_line "stty -a | tr ' ;' '\n\n' | grep -E '^-?(icanon|echo|isig)\$' | tr '\n' ' '; echo :MO''DES"
    wait_for_text ':MODES$' || fail "$what: stty did not answer"
    pane_text | grep -q '^isig icanon echo :MODES$' || fail "$what: modes not back"
    [ "$(pane_flag alternate_on)" = 0 ] || fail "$what: still on the alternate screen"
    [ "$(pane_flag mouse_any_flag)$(pane_flag mouse_sgr_flag)" = 00 ] || fail "$what: mouse still on"
    [ "$(pane_flag wrap_flag)" = 1 ] || fail "$what: autowrap off"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$what: cursor hidden"
}

# Torlane's tree: a program that prints and fails, one that runs until it is ended, and a
# script that starts Torlane there with its process number in $WORK/torlane.pid.
make_torlane_tree() {
    mkdir -p "$WORK/tree"
    printf '#!/bin/sh\necho CHILD-SAID-THIS\nexit 3\n' >"$WORK/tree/fails.exe"
    printf '#!/bin/sh\necho $$ >%s/child.pid\necho CHILD-RUNNING\nexec sleep 300\n' "$WORK" \
        >"$WORK/tree/sleeper.exe"
    printf '#!/bin/sh\necho $$ >%s/torlane.pid\ncd %s/tree && exec %s "$@"\n' \
        "$WORK" "$WORK" "$TORLANE" >"$WORK/torlane.sh"
    chmod +x "$WORK/tree/fails.exe" "$WORK/tree/sleeper.exe" "$WORK/torlane.sh"
}

torlane_pid() { cat "$WORK/torlane.pid"; }

# From Torlane's first screen to the action menu of a file of the tree.
open_file() {
    local letter=$1 name=$2
    wait_for_text 'Eingabetaste für Laufwerk' || return 1
    tm send-keys -t main Enter
    wait_for_text 'Bitte Laufwerk, Verzeichnis und Datei' || return 1
    tm send-keys -t main "$letter"
    wait_until highlighted "$name" || return 1
    tm send-keys -t main Enter
    wait_for_text 'Datei ausführen'
}

finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures failed" >&2
        exit 1
    fi
    echo "all passed"
}
