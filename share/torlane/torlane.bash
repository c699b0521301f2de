# Torlane's shell integration for bash. Source it from ~/.bashrc:
#     source /usr/local/share/torlane/torlane.bash
# `torlane` then leaves the shell in the directory browsed last, and after `torlane /DN` the
# highlighted name stands, quoted, on the next command line without being run. It returns
# Torlane's exit code. Stopped with Ctrl-Z, Torlane is a job like any other: the hand-over waits
# until it has really ended, after `fg`, and is taken before the next prompt.

declare -ga __torlane_handovers

torlane() {
    local handover args
    handover=$(mktemp "${TMPDIR:-/tmp}/torlane.XXXXXXXXXX") || return
    __torlane_handovers+=("$handover")
    local -x TORLANE_HANDOVER=$handover
    # Run through eval with the arguments quoted by bash itself, so that the jobs list shows
    # the command as it runs: "command torlane /DN".
    (($# == 0)) || printf -v args ' %q' "$@"
    eval "command torlane${args-}"
    __torlane_take
}

# Takes every hand-over whose Torlane has ended, keeping the exit status it was called with.
# A stopped Torlane has written nothing yet; a file still empty when no job is left never will
# be written, and goes.
__torlane_take() {
    local status=$? handover dir name field kept=()
    for handover in "${__torlane_handovers[@]}"; do
        if [[ -s $handover ]]; then
            __torlane_follow "$handover"
        elif [[ -n $(jobs -p) && -e $handover ]]; then
            kept+=("$handover")
            continue
        fi
        command rm -f -- "$handover"
    done
    __torlane_handovers=("${kept[@]}")
    return "$status"
}

# The file holds raw bytes: the directory and the name, each ended by a NUL. Nothing in it is
# evaluated; a field counts only with its NUL (read fails without it), so a record cut short
# changes nothing.
__torlane_follow() {
    local dir="" name="" field
    {
        IFS= read -r -d '' field && dir=$field &&
            IFS= read -r -d '' field && name=$field
    } <"$1"
    if [[ -n $dir && ! $dir -ef . ]]; then
        # A directory that cannot be entered is cd's to report; the name is offered all the
        # same, as zsh's and fish's functions do.
        # shellcheck disable=SC2164
        builtin cd -- "$dir"
    fi
    if [[ -n $name && $- == *i* ]]; then
        printf -v __torlane_pending '%q' "$name"
        # The terminal's answer to a status request arrives as input once the prompt reads
        # again; its key binding puts the name on that command line.
        printf '\033[5n' >/dev/tty
    fi
}

# Runs on the terminal's "OK" status answer, ESC [ 0 n.
__torlane_insert() {
    [[ -n ${__torlane_pending-} ]] || return 0
    READLINE_LINE=${READLINE_LINE:0:READLINE_POINT}$__torlane_pending${READLINE_LINE:READLINE_POINT}
    READLINE_POINT=$((READLINE_POINT + ${#__torlane_pending}))
    __torlane_pending=
}

if [[ $- == *i* ]]; then
    bind -m emacs -x '"\e[0n": __torlane_insert'
    bind -m vi-insert -x '"\e[0n": __torlane_insert'
    # Before each prompt: the hand-over of a Torlane brought back with fg and ended since.
    if [[ ";${PROMPT_COMMAND-};" != *";__torlane_take;"* ]]; then
        PROMPT_COMMAND="__torlane_take${PROMPT_COMMAND:+;$PROMPT_COMMAND}"
    fi
fi
