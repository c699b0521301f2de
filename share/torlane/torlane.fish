# Torlane's shell integration for fish. Source it from ~/.config/fish/config.fish:
#     source /usr/local/share/torlane/torlane.fish
# `torlane` then leaves the shell in the directory browsed last, and after `torlane /DN` the
# highlighted name stands, quoted, on the next command line without being run. It returns
# Torlane's exit code. Stopped with Ctrl-Z, Torlane is a job like any other: the hand-over waits
# until it has really ended, after `fg`, and is taken before the next prompt.

set -q __torlane_handovers; or set -g __torlane_handovers

function torlane --description 'Browse to a directory and leave the shell there'
    set -l tmp /tmp
    test -n "$TMPDIR"; and set tmp $TMPDIR
    set -l handover (mktemp "$tmp/torlane.XXXXXXXXXX"); or return
    set -g -a __torlane_handovers $handover
    set -lx TORLANE_HANDOVER $handover
    # Run through eval with the arguments quoted by fish itself, so that the jobs list shows the
    # command as it runs: "command torlane /DN".
    eval command torlane (string escape -- $argv)
    set -l exit_code $status
    __torlane_take
    return $exit_code
end

# Takes every hand-over whose Torlane has ended. A stopped Torlane has written nothing yet; a
# file still empty when no job is left never will be written, and goes.
function __torlane_take
    set -l kept
    for handover in $__torlane_handovers
        if test -s $handover
            __torlane_follow $handover $argv
        else if jobs -q; and test -e $handover
            set -a kept $handover
            continue
        end
        command rm -f -- $handover
    end
    set -g __torlane_handovers $kept
end

# Before each prompt: the hand-over of a Torlane brought back with fg and ended since. The
# command line is not being edited yet, so the name waits for the terminal's answer to a status
# request, which arrives as input once it is; its key binding puts the name there.
function __torlane_take_at_prompt --on-event fish_prompt
    __torlane_take later
end

set -g __torlane_pending
function __torlane_insert
    test -n "$__torlane_pending"; and commandline -i -- $__torlane_pending
    set -g __torlane_pending
end
if status is-interactive
    bind \e\[0n __torlane_insert
    bind -M insert \e\[0n __torlane_insert
end

# The file holds raw bytes: the directory and the name, each ended by a NUL. Nothing in it is
# evaluated; a field counts only with its NUL, so a record cut short changes nothing: fish's
# read takes a field without it, so the NULs are counted.
function __torlane_follow
    set -l fields (string split0 <$argv[1])
    set -l ended (tr -cd '\000' <$argv[1] | wc -c | string trim)
    set -l dir
    set -l name
    test "$ended" -ge 1; and set dir $fields[1]
    test "$ended" -ge 2; and set name $fields[2]
    if test -n "$dir"; and not test "$dir" -ef .
        cd -- $dir
    end
    test -n "$name"; or return
    if test "$argv[2]" = later
        set -g __torlane_pending (string escape -- $name)
        printf '\e[5n' >/dev/tty
    else
        commandline -i -- (string escape -- $name)
    end
end
