# Torlane's shell integration for fish. Source it from ~/.config/fish/config.fish:
#     source /usr/local/share/torlane/torlane.fish
# `torlane` then leaves the shell in the directory browsed last, and after `torlane /DN` the
# highlighted name stands, quoted, on the next command line without being run. It returns
# Torlane's exit code.

function torlane --description 'Browse to a directory and leave the shell there'
    set -l tmp /tmp
    test -n "$TMPDIR"; and set tmp $TMPDIR
    set -l handover (mktemp "$tmp/torlane.XXXXXXXXXX"); or return
    TORLANE_HANDOVER=$handover command torlane $argv
    set -l exit_code $status
    # The file holds raw bytes: the directory and the name, each ended by a NUL. Nothing in it
    # is evaluated; a file Torlane never wrote yields nothing. A field counts only with its NUL,
    # so a record cut short changes nothing: fish's read takes a field without it, so the NULs
    # are counted.
    set -l fields (string split0 <$handover)
    set -l ended (tr -cd '\000' <$handover | wc -c | string trim)
    set -l dir
    set -l name
    test "$ended" -ge 1; and set dir $fields[1]
    test "$ended" -ge 2; and set name $fields[2]
    command rm -f -- $handover
    if test -n "$dir"; and not test "$dir" -ef .
        cd -- $dir
    end
    test -n "$name"; and commandline -i -- (string escape -- $name)
    return $exit_code
end
