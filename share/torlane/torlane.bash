# Torlane's shell integration for bash. Source it from ~/.bashrc:
#     source /usr/local/share/torlane/torlane.bash
# `torlane` then leaves the shell in the directory browsed last, and after `torlane /DN` the
# highlighted name stands, quoted, on the next command line without being run. It returns
# Torlane's exit code.

torlane() {
    local handover dir name field status
    handover=$(mktemp "${TMPDIR:-/tmp}/torlane.XXXXXXXXXX") || return
    TORLANE_HANDOVER=$handover command torlane "$@"
    status=$?
    # The file holds raw bytes: the directory and the name, each ended by a NUL. Nothing in it
    # is evaluated; a file Torlane never wrote yields nothing. A field counts only with its NUL
    # (read fails without it), so a record cut short changes nothing.
    dir= name=
    {
        IFS= read -r -d '' field && dir=$field &&
            IFS= read -r -d '' field && name=$field
    } <"$handover"
    command rm -f -- "$handover"
    if [[ -n $dir && ! $dir -ef . ]]; then
        builtin cd -- "$dir"
    fi
    if [[ -n $name && $- == *i* ]]; then
        printf -v __torlane_pending '%q' "$name"
        # The terminal's answer to a status request arrives as input once the prompt reads
        # again; its key binding puts the name on that command line.
        printf '\033[5n' >/dev/tty
    fi
    return "$status"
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
fi
