# Shared by the shell_*.sh tests: bash, zsh or fish in a private tmux server, started without
# the user's rc files, driving the real binary with send-keys.
# Arguments of the sourcing script: <torlane binary> <build dir>.
set -euo pipefail

TORLANE=$(realpath "$1")
BUILD_DIR=$(realpath "$2")
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
INTEGRATION_DIR=$SOURCE_DIR/share/torlane

# Short paths: the DOS form of every test directory must stay within 67 characters.
WORK=$(mktemp -d /tmp/tl.XXXXXX)
SHELLS_STARTED=0
SOCKET=torlane_shell_$$_0
mkdir -p "$WORK/bin" "$WORK/home" "$WORK/tmp" "$WORK/cases"
ln -s "$TORLANE" "$WORK/bin/torlane"
OUT=$WORK/out      # what the finished command line printed
RC=$WORK/rc        # the exit code the shell saw
WHERE=$WORK/where  # the shell's directory afterwards

cleanup() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    # The server may leave its socket behind.
    local n
    for ((n = 1; n <= SHELLS_STARTED; n++)); do
        rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/torlane_shell_$$_$n"
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

for tool in tmux bash zsh fish; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

SHELL_KIND=
PROMPTS=0  # prompts on the screen so far; the last is where the next command is typed

screen() { tmux -L "$SOCKET" capture-pane -p -t t; }
# The screen with wrapped lines joined, for long messages.
joined_screen() { tmux -L "$SOCKET" capture-pane -p -J -t t; }

fail() {
    echo "FAIL ($SHELL_KIND): $*" >&2
    echo "--- screen:" >&2
    screen >&2 || true
    exit 1
}

keys() { tmux -L "$SOCKET" send-keys -t t "$@"; }
type_text() { tmux -L "$SOCKET" send-keys -t t -l -- "$1"; }

# Waits until the screen shows the fixed text.
wait_for() {
    local i
    for ((i = 0; i < 100; i++)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never saw: $1"
}

# Waits until the screen has changed from the one given and holds still.
wait_change() {
    local before=$1 now last= i
    for ((i = 0; i < 100; i++)); do
        now=$(screen)
        if [[ $now != "$before" && $now == "$last" ]]; then return 0; fi
        last=$now
        sleep 0.1
    done
    fail "the screen did not settle after a change"
}

prompt_count() { screen | grep -c '^PROMPT>' || true; }

# The command line of prompt n (after "PROMPT> ").
prompt_line() { screen | grep '^PROMPT>' | sed -n "${1}p" | sed 's/^PROMPT> \{0,1\}//'; }

# Waits for the next prompt and leaves its command line in LINE.
LINE=
next_prompt() {
    local want=$((PROMPTS + 1)) i count
    for ((i = 0; i < 100; i++)); do
        count=$(prompt_count)
        ((count <= want)) || fail "more prompts than commands: something ran twice"
        if ((count == want)); then
            PROMPTS=$want
            # The shell may still be drawing the line it was handed.
            sleep 0.5
            LINE=$(prompt_line "$want")
            return 0
        fi
        sleep 0.1
    done
    fail "no prompt came back"
}

# The same, giving a line handed over late a few seconds more to appear.
next_prompt_with_text() {
    local i
    next_prompt
    for ((i = 0; i < 50 && ${#LINE} == 0; i++)); do
        sleep 0.1
        LINE=$(prompt_line "$PROMPTS")
    done
}

# Runs a command at the prompt and waits for the next one.
run() {
    type_text "$1"
    keys Enter
    next_prompt
}

clear_screen() {
    keys C-l
    sleep 0.3
    keys C-u
    tmux -L "$SOCKET" clear-history -t t
    PROMPTS=1
    run ":"
}

# start_shell bash|zsh|fish [with|without]: a fresh server with that shell in a 100x30 window,
# the integration sourced unless "without".
start_shell() {
    SHELL_KIND=$1
    local integration=${2:-with} command
    # A fresh server on a socket of its own: one being killed may still answer for a moment.
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    SHELLS_STARTED=$((SHELLS_STARTED + 1))
    SOCKET=torlane_shell_$$_$SHELLS_STARTED
    case $SHELL_KIND in
        bash) command="bash --norc --noprofile -i" ;;
        zsh) command="zsh -f -i" ;;
        fish) command="fish --no-config -i" ;;
    esac
    tmux -L "$SOCKET" -f /dev/null new-session -d -s t -x 100 -y 30 \
        "env -i HOME=$WORK/home TERM=xterm-256color LANG=C.UTF-8 PATH=$WORK/bin:/usr/bin:/bin \
         SHELL=/usr/bin/$SHELL_KIND TMPDIR=$WORK/tmp $command"
    tmux -L "$SOCKET" set-option -g remain-on-exit on >/dev/null
    sleep 0.5
    case $SHELL_KIND in
        fish) type_text "set -g fish_greeting; set -g fish_autosuggestion_enabled 0; \
function fish_prompt; echo -n 'PROMPT> '; end" ;;
        *) type_text "PS1='PROMPT> '" ;;
    esac
    keys Enter
    if [[ $integration == with ]]; then
        type_text "source $INTEGRATION_DIR/torlane.$SHELL_KIND"
        keys Enter
    fi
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
    type_text "torlane $*"
    keys Enter
    wait_for "<ESC> : Abbrechen"
}

# At the path prompt: Enter browses the current directory.
browse_here() {
    keys Enter
    wait_for "Bitte Laufwerk"
}

# Moves the highlight down once in the list and waits for the redraw.
down() {
    local before
    before=$(screen)
    keys Down
    wait_change "$before"
}

expect_file() {  # expect_file <file> <bytes> <what>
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
    rm -f "$RC"
    type_text "$1; $(record_state_command)"
    keys Enter
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -s $RC ]] && break
        sleep 0.1
    done
    [[ -s $RC ]] || fail "$1 did not end"
    sleep 0.2
    clear_screen
}

# The names put on the command line after F1 with /DN, each alone in a directory of its own,
# and the word the shell must read back from the command line.
NAME_CASES=(
    "a b" "a b"
    "  spaced  " "  spaced  "
    "it's" "it's"
    'back\slash' 'back\slash'
    '$(touch sentinel)' '$(touch sentinel)'
    '`touch sentinel`' '`touch sentinel`'
    "-rf" "./-rf"
    $'caf\xe9 \xff' $'caf\xe9 \xff'
)
CONTROL_NAMES=($'ctl\x01x' $'esc\x1b[31m' $'c1\xc2\x9b' $'del\x7f')

run_integration_suite() {
    start_shell "$1"

    # F1 leaves the shell in the browsed directory, Esc where it was.
    local tree=$WORK/cases/tree
    mkdir -p "$tree/sub dir"
    run "cd $tree"
    start_torlane
    browse_here
    down
    local before
    before=$(screen)
    keys Enter
    wait_change "$before"
    keys F1
    next_prompt
    [[ -z $LINE ]] || fail "F1 without /DN put something on the command line"
    record_state
    expect_file "$RC" $'0\n' "exit code after F1"
    expect_file "$WHERE" "$tree/sub dir"$'\n' "directory after F1"

    run "cd $tree"
    start_torlane
    keys Escape
    next_prompt
    record_state
    expect_file "$RC" $'0\n' "exit code after Esc"
    expect_file "$WHERE" "$tree"$'\n' "directory after Esc"

    # Started in a directory too long for DOS, Torlane shows an ancestor; Esc must still leave
    # the shell where it was.
    local deep=$WORK/cases/deep/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggggg
    mkdir -p "$deep"
    run "cd $deep"
    start_torlane
    keys Escape
    next_prompt
    record_state
    expect_file "$WHERE" "$deep"$'\n' "directory after Esc in a long directory"
    run "cd $tree"

    # The exit code is Torlane's: a terminal without colours ends it with 255.
    run_recorded "TERM=dumb torlane"
    expect_file "$RC" $'255\n' "exit code without colours"
    expect_file "$WHERE" "$tree"$'\n' "directory without colours"

    # The highlighted name on the command line, quoted, unexecuted.
    local i dir
    for ((i = 0; i < ${#NAME_CASES[@]}; i += 2)); do
        dir=$WORK/cases/name$i
        mkdir -p "$dir"
        : >"$dir/${NAME_CASES[i]}"
        run "cd $dir"
        clear_screen
        start_torlane /DN
        browse_here
        down
        keys F1
        next_prompt_with_text
        [[ -n $LINE ]] || fail "no name on the command line for ${NAME_CASES[i]}"
        [[ -z $(find "$WORK" -name sentinel) ]] || fail "the name ran: ${NAME_CASES[i]}"
        if screen | grep -qiE 'not found|unknown command'; then fail "something ran"; fi
        record_command_line
        expect_file "$OUT" "${NAME_CASES[i + 1]}" "name read back from the command line"
        expect_file "$RC" $'0\n' "exit code after F1 with /DN"
        expect_file "$WHERE" "$dir"$'\n' "directory after F1 with /DN"
        [[ -z $(find "$WORK" -name sentinel) ]] || fail "the name ran: ${NAME_CASES[i]}"
    done

    # ".." is handed over as it is.
    run "cd $WORK/cases/name0"
    clear_screen
    start_torlane /DN
    browse_here
    keys F1
    next_prompt_with_text
    [[ -n $LINE ]] || fail "no name on the command line for .."
    record_command_line
    expect_file "$OUT" ".." "the name of the parent directory"

    # A drive is handed over as its mount point: after "..", the file, C: is the root.
    clear_screen
    start_torlane /DN
    browse_here
    down
    down
    keys F1
    next_prompt_with_text
    [[ -n $LINE ]] || fail "no name on the command line for C:"
    record_command_line
    expect_file "$OUT" "/" "the name of drive C:"

    # A name with a control character never reaches the command line.
    for ((i = 0; i < ${#CONTROL_NAMES[@]}; i++)); do
        dir=$WORK/cases/control$i
        mkdir -p "$dir"
        : >"$dir/${CONTROL_NAMES[i]}"
        run "cd $dir"
        clear_screen
        start_torlane /DN
        browse_here
        down
        keys F1
        next_prompt
        [[ -z $LINE ]] || fail "a name with a control character reached the command line"
        wait_for "control character"
        record_state
        expect_file "$RC" $'0\n' "exit code after a refused name"
        expect_file "$WHERE" "$dir"$'\n' "directory after a refused name"
    done
}
