# Torlane's shell integration for zsh. Source it from ~/.zshrc:
#     source /usr/local/share/torlane/torlane.zsh
# `torlane` then leaves the shell in the directory browsed last, and after `torlane /DN` the
# highlighted name stands, quoted, on the next command line without being run.
#
# zsh cannot stop a shell function and bring it back whole (Ctrl-Z moves its rest into a
# subshell, which loses the directory, the exit code and the jobs list's text), so Torlane runs
# as the command itself: a command line that names torlane gets a hand-over file in
# TORLANE_HANDOVER, and before each prompt the files of the Torlanes that have ended are taken.
# Stopped with Ctrl-Z, Torlane is a job like any other; its hand-over waits until it has really
# ended, after `fg`.

typeset -ga __torlane_handovers

# Before a command line runs: one that names torlane as a word (torlane, command torlane,
# /usr/local/bin/torlane) gets a fresh file.
__torlane_preexec() {
    emulate -L zsh
    local -a words
    words=(${(z)3})
    (( ${words[(I)(*/|)torlane]} )) || return 0
    local handover
    handover=$(mktemp "${TMPDIR:-/tmp}/torlane.XXXXXXXXXX") || return 0
    __torlane_handovers+=($handover)
    export TORLANE_HANDOVER=$handover
}

# Before each prompt: every hand-over whose Torlane has ended. A stopped Torlane has written
# nothing yet; a file still empty when no job is left never will be written, and goes.
__torlane_precmd() {
    local -i exit_code=$?
    emulate -L zsh
    unset TORLANE_HANDOVER
    local handover
    local -a kept
    for handover in $__torlane_handovers; do
        if [[ -s $handover ]]; then
            __torlane_follow $handover
        elif (( ${#jobstates} )) && [[ -e $handover ]]; then
            kept+=($handover)
            continue
        fi
        command rm -f -- $handover
    done
    __torlane_handovers=($kept)
    return exit_code
}

# The file holds raw bytes: the directory and the name, each ended by a NUL. Nothing in it is
# evaluated; a field counts only with its NUL (read fails without it), so a record cut short
# changes nothing.
__torlane_follow() {
    local dir name field
    {
        IFS= read -r -d '' field && dir=$field &&
            IFS= read -r -d '' field && name=$field
    } <$1
    if [[ -n $dir && ! $dir -ef . ]]; then
        builtin cd -- $dir
    fi
    # The buffer stack: the next command line starts with it.
    [[ -n $name ]] && print -rz -- ${(q)name}
}

zmodload zsh/parameter
autoload -Uz add-zsh-hook
add-zsh-hook preexec __torlane_preexec
add-zsh-hook precmd __torlane_precmd
