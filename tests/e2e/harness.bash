# The harness of the tests in tmux, sourced by every tests/e2e/*.sh (called with <torlane binary>
# <build dir>): a private tmux server for each pane started, a plain shell, bash, zsh or fish, or
# a program of its own in the pane, the terminal probe of tests/tools, the screen as an
# independent terminal engine shows it (tests/tools/vterm_screen), and waits that poll for a
# condition and give up only after a generous time (the machine may be busy).
# A check that fails is reported and the script goes on (`fail`); a wait that the rest depends
# on ends the script (`abort`); `finish` ends it with the verdict.
set -euo pipefail

TORLANE=$(realpath "$1")
BUILD_DIR=$(realpath "$2")
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PROBE=$BUILD_DIR/tests/terminal_probe
VTERM_SCREEN=$BUILD_DIR/tests/vterm_screen
export LC_ALL=C.UTF-8
# Short paths: the DOS form of the shell tests' directories must stay within 67 characters.
WORK=$(mktemp -d /tmp/tl.XXXXXX)
# Seconds a wait polls before it gives up.
WAIT_LIMIT=${WAIT_LIMIT:-30}
failures=0
servers=0
SOCKET=torlane-e2e-$$-0

cleanup() {
    local n
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    # A server may leave its socket behind.
    for ((n = 1; n <= servers; n++)); do
        rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/torlane-e2e-$$-$n"
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

tm() { tmux -u -L "$SOCKET" "$@"; }
pane_text() { tm capture-pane -p -t main; }
# With wrapped lines joined, for long messages.
joined_text() { tm capture-pane -p -J -t main; }
# Torlane's lines on standard error each joined into one: they go on, indented, under
# "torlane: ".
join_messages() {
    awk '
        /^torlane: / { if (m != "") print m; m = $0; next }
        m != "" && /^         [^ ]/ { sub(/^ +/, ""); m = m " " $0; next }
        { if (m != "") print m; m = ""; print }
        END { if (m != "") print m }'
}
messages_joined() { pane_text | join_messages; }
# The lines, from standard input, that reach the last column of a terminal that wide (80 unless
# given): a message broken mid-word.
lines_too_long() { awk -v columns="${1:-80}" 'length >= columns'; }
# With the colours, so that a moved highlight counts as a change.
pane_colours() { tm capture-pane -e -p -t main; }
# Screen row n, from 1.
row() { tm capture-pane -p -t main -S "$(($1 - 1))" -E "$(($1 - 1))"; }
pane_flag() { tm display -p -t main "#{$1}"; }
# The pane's flags, read again at each call (so that wait_until polls them): flags_are 10
# alternate_on mouse_any_flag.
flags_are() {
    local want=$1 flag got=
    shift
    for flag; do got+=$(pane_flag "$flag"); done
    [ "$got" = "$want" ]
}
keys() { tm send-keys -t main "$@"; }
type_text() { tm send-keys -t main -l -- "$1"; }
# Runs a command line in the pane's shell.
type_line() { type_text "$1"; keys Enter; }

fail() {
    echo "FAIL${SHELL_KIND:+ ($SHELL_KIND)}: $*" >&2
    echo "--- pane:" >&2
    pane_text >&2 || true
    failures=$((failures + 1))
}
abort() {
    fail "$@"
    exit 1
}
finish() {
    if ((failures > 0)); then
        echo "$failures failed" >&2
        exit 1
    fi
    echo "all passed"
}
skip() {
    echo "skipped: $*"
    exit 0
}

# Polls a command until it succeeds, for up to WAIT_LIMIT seconds.
wait_until() {
    local end=$((SECONDS + WAIT_LIMIT))
    while ! "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}

text_shown() { pane_text | grep -qE -- "$1"; }
text_gone() { ! text_shown "$1"; }
wait_for_text() { wait_until text_shown "$1"; }
fixed_shown() { pane_text | grep -qF -- "$1"; }
# The fixed text on the screen, or the end of the script.
await() { wait_until fixed_shown "$1" || abort "the screen never showed: $1"; }
fixed_gone() { ! fixed_shown "$1"; }
await_gone() { wait_until fixed_gone "$1" || abort "the screen still shows: $1"; }

file_has_line() { [ -f "$1" ] && grep -qE -- "$2" "$1"; }
wait_for_file_line() { wait_until file_has_line "$1" "$2"; }
wait_for_file() { wait_until test -s "$1"; }

# Waits until the screen, colours included, differs from the one given and holds still.
changed_and_still() {
    local now
    now=$(pane_colours)
    [[ $now != "$1" && $now == "${last_screen-}" ]] && return 0
    last_screen=$now
    return 1
}
wait_change() {
    last_screen=
    wait_until changed_and_still "$1" || abort "the screen did not settle after a change"
}
# Sends keys and waits for the screen they change.
keys_then_change() {
    local before
    before=$(pane_colours)
    keys "$@"
    wait_change "$before"
}

# The pane line holding the text shows it highlighted (bright white background). The text is
# matched without the colour changes tmux puts between its cells.
highlighted() {
    tm capture-pane -e -p -t main | grep -F $'\e[107m' | sed 's/\x1b\[[0-9;]*m//g' | grep -qF -- "$1"
}
# The text of a screen row that stands on the bar (background SGR 107, the PC's white).
lit() {
    tm capture-pane -p -e -t main -S "$(($1 - 1))" -E "$(($1 - 1))" |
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

# --- The screen as an independent terminal engine (libvterm) shows it after what the pane's
# program wrote: tmux's capture leaves out the blanks at the end of a row, and with them the
# background they were erased in.

RECORDING=$WORK/pane.bytes
have_terminal_engine() { [ -x "$VTERM_SCREEN" ]; }
need_terminal_engine() { have_terminal_engine || skip "no terminal engine (libvterm-dev) built"; }
# From now on, what the pane's program writes goes into the recording too.
record_pane() {
    : >"$RECORDING"
    tm pipe-pane -t main "cat >>'$RECORDING'"
}
# The engine's screen after the recording so far: VT_TEXT and VT_COLOURS hold its rows from 1,
# the colours two hex digits a cell (foreground, background; "." the terminal's default).
vt_read() {
    local lines height
    height=$(pane_flag pane_height)
    mapfile -t lines < <("$VTERM_SCREEN" "$(pane_flag pane_width)" "$height" <"$RECORDING")
    VT_TEXT=("" "${lines[@]:0:height}")
    VT_COLOURS=("" "${lines[@]:height:height}")
}
trailing_blanks_cut() { sed 's/ *$//'; }
# The engine shows the text tmux shows; the recording reaches the file a little later.
vt_agrees() {
    vt_read
    [[ $(printf '%s\n' "${VT_TEXT[@]:1}" | trailing_blanks_cut) == "$(pane_text | trailing_blanks_cut)" ]]
}
vt_await() { wait_until vt_agrees || abort "the terminal engine does not show what tmux shows"; }
# The backgrounds or the foregrounds of row n, one digit a cell.
vt_backgrounds() { sed 's/.\(.\)/\1/g' <<<"${VT_COLOURS[$1]}"; }
vt_foregrounds() { sed 's/\(.\)./\1/g' <<<"${VT_COLOURS[$1]}"; }
# "count:digit ..." spelled out: "3:c 2:4" is "ccc44".
runs() {
    local run out=
    for run in $1; do out+=$(printf "%${run%%:*}s" "" | tr ' ' "${run#*:}"); done
    echo "$out"
}
# The engine's screen has these backgrounds, given as lines "row[-last] runs" on standard input.
expect_backgrounds() {
    local what=$1 range want first last n got
    while read -r range want; do
        first=${range%-*}
        last=${range#*-}
        for ((n = first; n <= last; n++)); do
            got=$(vt_backgrounds "$n")
            [[ $got == "$(runs "$want")" ]] || fail "$what: row $n has the backgrounds $got, not $want"
        done
    done
}

# A process that has ended: gone, or a zombie nobody reaps.
process_gone() { [ ! -e "/proc/$1" ] || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
process_state() { sed -n 's/^State:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null || echo gone; }

# A fresh server on a socket of its own (one being killed may still answer for a moment) with
# one pane of the given size running a command as its own process.
start_program_pane() {
    local width=$1 height=$2 command=$3 term=${4:-tmux-256color}
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    servers=$((servers + 1))
    SOCKET=torlane-e2e-$$-$servers
    printf 'set -g default-terminal %s\nset -g history-limit 100\nset -g remain-on-exit off\n' \
        "$term" >"$WORK/tmux.conf"
    tm -f "$WORK/tmux.conf" new-session -d -s main -x "$width" -y "$height" \
        -e LC_ALL=C.UTF-8 "$command"
}

# The same with bash without rc files and a plain prompt.
start_pane() {
    start_program_pane "$1" "$2" "bash --norc --noprofile" "${3:-tmux-256color}"
    wait_for_text '[$#]$' || fail "no shell prompt"
    type_line "PS1='\$ '; clear"
    wait_for_text '^\$$' || fail "no plain prompt"
}

# Torlane itself in an 80 x 25 pane, started in a directory with the environment given; the
# pane shows EXIT=<its exit code> when it ends. Its output is recorded from the first byte on: the
# pane waits for a line before it starts Torlane.
start_torlane_pane() {
    local directory=$1
    shift
    start_program_pane 80 25 "read -r _; cd '$directory' && env TERM=xterm-256color \
        LANG=C.UTF-8 $* '$TORLANE'; echo EXIT=\$?; read -r _" xterm-256color
    record_pane
    keys Enter
}

# Resizes the window and waits until its terminal has the new size (tmux applies it a little
# later).
pty_size_is() { [ "$(stty -F "$(pane_flag pane_tty)" size 2>/dev/null)" = "$2 $1" ]; }
resize_to() {
    tm resize-window -t main -x "$1" -y "$2"
    wait_until pty_size_is "$1" "$2"
}

# Starts the probe in the pane and waits for its screen; PROBE_PID holds its process, for the
# scripts that source this file.
# shellcheck disable=SC2034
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

# A stand-in editor that records its arguments in $WORK/editor-args.
make_editor() {
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >%s/editor-args\n' "$WORK" >"$WORK/editor.sh"
    chmod 755 "$WORK/editor.sh"
}

# From Torlane's first screen to the action menu of a file of the tree.
open_file() {
    local letter=$1 name=$2
    wait_for_text 'Eingabetaste für Laufwerk' || return 1
    keys Enter
    wait_for_text 'Bitte Laufwerk, Verzeichnis und Datei' || return 1
    keys "$letter"
    wait_until highlighted "$name" || return 1
    keys Enter
    wait_for_text 'Datei ausführen'
}

# The text in the path prompt's field: row 13, columns 16-65.
prompt_field() {
    local text
    text=$(row 13)
    text=${text:15:50}
    echo "${text%"${text##*[! ]}"}"
}
field_is() { [ "$(prompt_field)" = "$1" ]; }
field_is_not() { ! field_is "$1"; }
# Empties the path prompt's field and types the text. Keys go only to a screen that waits for
# them: type-ahead is dropped at every wait.
retype_prompt() {
    local before
    await "Eingabetaste für Laufwerk"
    for _ in $(seq 10); do
        before=$(prompt_field)
        [ -z "$before" ] && break
        keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
        wait_until field_is_not "$before" || abort "the prompt did not take Backspace"
    done
    [ -z "$(prompt_field)" ] || abort "the prompt did not empty"
    type_text "$1"
    wait_until field_is "$1" || abort "the prompt does not show $1"
}

# --- bash, zsh and fish in a 100 x 30 pane, started without the user's rc files.

SHELL_KIND=
PROMPTS=0 # prompts on the screen so far; the last is where the next command is typed
mkdir -p "$WORK/bin" "$WORK/home" "$WORK/tmp" "$WORK/cases"
ln -s "$TORLANE" "$WORK/bin/torlane"
OUT=$WORK/out     # what the finished command line printed
RC=$WORK/rc       # the exit code the shell saw
WHERE=$WORK/where # the shell's directory afterwards

prompt_count() { pane_text | grep -c '^PROMPT>' || true; }
# The command line of prompt n (after "PROMPT> ").
prompt_line() { pane_text | grep '^PROMPT>' | sed -n "${1}p" | sed 's/^PROMPT> \{0,1\}//'; }
prompt_count_is() { (($(prompt_count) == $1)); }
line_ends_with_marker() { [[ $(prompt_line "$PROMPTS") == *"$MARKER" ]]; }
# The capture drops the spaces at a line's end.
line_is() {
    local text=$1
    [[ $(prompt_line "$PROMPTS") == "${text%"${text##*[! ]}"}" ]]
}
# Typed after a prompt: everything handed over to the line is in the input before it.
MARKER=@@

# Waits for the next prompt and leaves its command line in LINE. A line handed over reaches the
# shell before the marker typed once the prompt shows, so the text before the marker is all
# that was handed over.
LINE=
more_prompts() { (($(prompt_count) > PROMPTS + 1)); }
prompt_or_more() { more_prompts || prompt_count_is $((PROMPTS + 1)); }
next_prompt() {
    wait_until prompt_or_more || abort "no prompt came back"
    more_prompts && abort "more prompts than commands: something ran twice"
    PROMPTS=$((PROMPTS + 1))
    type_text "$MARKER"
    wait_until line_ends_with_marker || abort "the marker typed did not show"
    LINE=$(prompt_line "$PROMPTS")
    LINE=${LINE%"$MARKER"}
    keys BSpace BSpace
    wait_until line_is "$LINE" || abort "the marker typed did not go"
}

# Runs a command at the prompt and waits for the next one.
run() {
    type_text "$1"
    keys Enter
    next_prompt
}

# The last line with text is an empty command line.
idle_at_prompt() { [[ $(pane_text | grep -v '^$' | tail -n 1) == PROMPT'>' ]]; }
# A cleared screen with one prompt at its top.
cleared() { prompt_count_is 1 && row 1 | grep -q '^PROMPT>'; }
# A shell busy with a command when the key comes may lose it (fish does): then again.
clear_screen() {
    local tries
    for tries in 1 2 3; do
        keys C-l C-u
        WAIT_LIMIT=$((WAIT_LIMIT / 3)) wait_until cleared && break
        ((tries < 3)) || abort "the screen was not cleared"
    done
    tm clear-history -t main
    PROMPTS=1
    run ":"
}

# The last line with text on the screen ends in a prompt.
shell_prompt_shown() { pane_text | grep -v '^$' | tail -n 1 | grep -qE '[$%#>] ?$'; }

# start_shell bash|zsh|fish [with|without]: a fresh server with that shell, the integration
# sourced unless "without".
start_shell() {
    SHELL_KIND=$1
    local integration=${2:-with} command
    for tool in tmux "$SHELL_KIND"; do
        command -v "$tool" >/dev/null || abort "missing: $tool"
    done
    case $SHELL_KIND in
        bash) command="bash --norc --noprofile -i" ;;
        zsh) command="zsh -f -i" ;;
        fish) command="fish --no-config -i" ;;
    esac
    start_program_pane 100 30 "env -i HOME=$WORK/home TERM=xterm-256color LANG=C.UTF-8 \
        PATH=$WORK/bin:/usr/bin:/bin SHELL=/usr/bin/$SHELL_KIND TMPDIR=$WORK/tmp $command"
    tm set-option -g remain-on-exit on >/dev/null
    wait_until shell_prompt_shown || abort "$SHELL_KIND showed no prompt"
    case $SHELL_KIND in
        fish) type_text "set -g fish_greeting; set -g fish_autosuggestion_enabled 0; \
function fish_prompt; echo -n 'PROMPT> '; end" ;;
        *) type_text "PS1='PROMPT> '" ;;
    esac
    keys Enter
    if [[ $integration == with ]]; then
        type_line "source $SOURCE_DIR/share/torlane/torlane.$SHELL_KIND"
    fi
    wait_until idle_at_prompt || abort "$SHELL_KIND did not take the prompt"
    clear_screen
}

# The prefix and suffix that turn a command line holding a name into a command that records
# the exit code before it, the name's bytes as the shell reads them, and the directory.
record_prefix() {
    case $SHELL_KIND in
        fish) echo "echo \$status >$RC; printf %s " ;;
        *) echo "echo \$? >$RC; printf %s " ;;
    esac
}
RECORD_SUFFIX=" >$OUT; pwd >$WHERE"

# Turns what stands on the command line into the recording command and runs it.
record_command_line() {
    : >"$OUT"
    keys C-a
    type_text "$(record_prefix)"
    keys C-e
    type_text "$RECORD_SUFFIX"
    keys Enter
    next_prompt
}

# Starts torlane with the arguments given and waits for its path prompt.
start_torlane() {
    type_line "torlane $*"
    await "<ESC> : Abbrechen"
}

# At the path prompt: Enter browses the current directory.
browse_here() {
    keys Enter
    await "Bitte Laufwerk"
}

# Moves the highlight down once in the list and waits for the redraw.
down() { keys_then_change Down; }

# Types the command that starts torlane, enters the first subdirectory listed, leaves with F1
# and waits for the shell's prompt.
f1_into_subdirectory() {
    type_line "$1"
    await "<ESC> : Abbrechen"
    browse_here
    down
    keys_then_change Enter
    keys F1
    next_prompt
}

# dn_on_new_file <directory> <name>: creates the file as the directory's only entry, starts
# torlane /DN there on a cleared screen, leaves with F1 on the file and waits for the prompt.
dn_on_new_file() {
    mkdir -p "$1"
    : >"$1/$2"
    run "cd $1"
    clear_screen
    start_torlane /DN
    browse_here
    down
    keys F1
    next_prompt
}

# choose <typed> <name>: from the prompt, browses the directory typed and opens the action menu
# of the file named, which heads the list.
choose() {
    retype_prompt "$1"
    keys Enter
    await "Bitte Laufwerk, Verzeichnis und Datei wählen:"
    await "$2"
    keys Enter
    await "Datei ausführen"
}

expect_file() { # expect_file <file> <bytes> <what>
    local got
    got=$(od -An -c "$1")
    [[ $got == "$(printf '%s' "$2" | od -An -c)" ]] || fail "$3: got [$got], want [$(printf '%s' "$2" | od -An -c)]"
}

# The command that records the exit code the shell saw and its directory.
record_state_command() {
    case $SHELL_KIND in
        fish) echo "echo \$status >$RC; pwd >$WHERE" ;;
        *) echo "echo \$? >$RC; pwd >$WHERE" ;;
    esac
}

# Records them on an empty command line.
record_state() { run "$(record_state_command)"; }

# Runs a command that ends the program at once, records its exit code and directory, and
# waits for them: the end may clear the screen, so prompts are not counted.
run_recorded() {
    rm -f "$RC" "$WHERE"
    type_line "$1; $(record_state_command)"
    wait_for_file "$WHERE" || abort "$1 did not end"
    clear_screen
}
