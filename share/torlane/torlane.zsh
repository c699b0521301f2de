# Torlane's shell integration for zsh. Source it from ~/.zshrc:
#     source /usr/local/share/torlane/torlane.zsh
# `torlane` then leaves the shell in the directory browsed last, and after `torlane /DN` the
# highlighted name stands, quoted, on the next command line without being run. It returns
# Torlane's exit code.

torlane() {
    emulate -L zsh
    local handover dir name field
    local -i exit_code
    handover=$(mktemp "${TMPDIR:-/tmp}/torlane.XXXXXXXXXX") || return
    TORLANE_HANDOVER=$handover command torlane "$@"
    exit_code=$?
    # The file holds raw bytes: the directory and the name, each ended by a NUL. Nothing in it
    # is evaluated; a file Torlane never wrote yields nothing. A field counts only with its NUL
    # (read fails without it), so a record cut short changes nothing.
    {
        IFS= read -r -d '' field && dir=$field &&
            IFS= read -r -d '' field && name=$field
    } <"$handover"
    command rm -f -- "$handover"
    if [[ -n $dir && ! $dir -ef . ]]; then
        builtin cd -- "$dir"
    fi
    # The buffer stack: the next command line starts with it.
    [[ -n $name ]] && print -rz -- "${(q)name}"
    return exit_code
}
