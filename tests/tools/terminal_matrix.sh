#!/usr/bin/env bash
# Torlane in real terminals under Xvfb: xterm, rxvt-unicode, st and kitty, each at its default
# size and at 80x25, 80x24, 132x43 and 200x60, alone, in tmux and in GNU screen. Each case
# compares the terminal before Torlane and after it ended (Esc at the path prompt): the sixteen
# colours by the pixels of blocks drawn in them, the cursor's shape and blink by a series of
# screenshots of the cell it stands in, its style by DECRQSS where the terminal answers
# (alone), `stty -g`, and the text by its pixels. It also notes the colours Torlane's desktop
# shows. Inside tmux and screen, DECRQSS asks the outer terminal before the multiplexer started
# and after it ended. One line per case; the exit status is 0 when every case is as found.
#
#   bash tests/tools/terminal_matrix.sh build/torlane [TERMINAL...] [-- TMUX-CONFIG-LINE...]
#
# Needs xvfb, xterm, rxvt-unicode, stterm, kitty, tmux, screen, imagemagick, xdotool, python3.
# MATRIX_JOBS cases run at once, each on a display of its own (4 unless set).
set -uo pipefail
torlane=$(realpath "$1")
shift
terminals=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do terminals+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
tmux_lines=("$@")
[ ${#terminals[@]} -gt 0 ] || terminals=(xterm urxvt st kitty)
work=$(mktemp -d /tmp/torlane-matrix.XXXXXX)
jobs=${MATRIX_JOBS:-4}

# The probe inside the terminal: DECRQSS for the cursor's style, fenced by the attributes.
cat >"$work/probe.py" <<'EOF'
import os, select, sys, termios, time, tty
fd = os.open('/dev/tty', os.O_RDWR)
old = termios.tcgetattr(fd)
tty.setraw(fd)
os.write(fd, b'\x1bP$q q\x1b\\\x1b[c')
got = b''
end = time.time() + 1
while time.time() < end and not (b'\x1b[?' in got and got.endswith(b'c')):
    if select.select([fd], [], [], max(0, end - time.time()))[0]:
        got += os.read(fd, 1024)
termios.tcsetattr(fd, termios.TCSANOW, old)
start = got.find(b'\x1bP')
print(got[start:got.find(b'\x1b\\', start)].decode(errors='replace')[2:] if start >= 0 else 'none')
EOF

# What runs in the terminal (or in the multiplexer inside it).
cat >"$work/driver.sh" <<'EOF'
out=$1 torlane=$2 mode=$3
stty -g >"$out/stty.before"
stty size >"$out/size"
draw() {
    printf '\033[H\033[2J\033[4;1H'
    for n in 0 1 2 3 4 5 6 7; do printf '\033[4%dm    ' $n; done
    for n in 0 1 2 3 4 5 6 7; do printf '\033[10%dm    ' $n; done
    printf '\033[0m\033[6;1HThe quick brown fox jumps over the lazy dog 0123456789\033[H'
}
# tmux draws again once the outer terminal has told it what it is (XTVERSION, where it
# answers): a second at most.
if [ "$mode" = tmux ]; then
    for _ in $(seq 20); do
        [ -n "$(tmux display -p '#{client_termtype}')" ] && break
        sleep 0.05
    done
fi
draw
# Inside a multiplexer the outer terminal is asked before it starts and after it ended.
probe() { [ "$mode" != alone ] || python3 "$out/../probe.py" >"$out/decrqss.$1"; }
probe before
: >"$out/ready.before"
while [ ! -e "$out/go" ]; do sleep 0.05; done
(cd /usr/share && "$torlane"); status=$?
echo $status >"$out/status"
# A window too small is refused with a message on the normal screen: drawn again to compare.
[ $status = 0 ] || draw
probe after
stty -g >"$out/stty.after"
: >"$out/ready.after"
while [ ! -e "$out/end" ]; do sleep 0.05; done
EOF

# Screenshot analysis: the cursor's cell over frames, the colour blocks, the text's pixels.
cat >"$work/analyse.py" <<'EOF'
import hashlib, sys
def load(path):
    data = open(path, 'rb').read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at+1].isspace(): at += 1
        start = at
        while not data[at:at+1].isspace(): at += 1
        fields.append(data[start:at])
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[at+1:]
def pixel(img, x, y):
    w, h, px = img
    i = (y * w + x) * 3
    return px[i:i+3]
def cell_size(img, rows, cols):
    w, h, _ = img
    return w / cols, h / rows
def cursor(frames, rows, cols):
    shapes = []
    for f in frames:
        img = load(f)
        cw, ch = cell_size(img, rows, cols)
        bg = pixel(img, int(cw * 3.5), int(ch * 0.5))
        xs, ys = [], []
        for y in range(0, int(ch * 1.5)):
            for x in range(0, int(cw * 2)):
                if pixel(img, x, y) != bg: xs.append(x); ys.append(y)
        if not xs: shapes.append('none'); continue
        bw, bh = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        filled = len(xs) / (bw * bh)
        if bh <= ch * 0.35: shapes.append('underline')
        elif bw <= cw * 0.35: shapes.append('bar')
        elif filled < 0.6: shapes.append('hollow')
        else: shapes.append('block')
    seen = sorted(set(s for s in shapes if s != 'none'))
    blink = 'blinking' if 'none' in shapes and seen else 'steady'
    return ('+'.join(seen) or 'none') + ' ' + blink
def colours(frame, rows, cols):
    # The runs of one colour along the blocks' row, from the first block on (the terminal's
    # border and scroll bar are not its cells).
    img = load(frame)
    cw, ch = cell_size(img, rows, cols)
    y = int(ch * 3.5)
    runs = []
    for x in range(img[0]):
        c = pixel(img, x, y)
        if runs and runs[-1][0] == c: runs[-1][1] += 1
        else: runs.append([c, 1])
    runs = [c for c, n in runs if n >= cw * 3]
    bg = pixel(img, img[0] - 1 - int(cw), int(ch * 0.5))
    while runs and runs[0] == bg and len(runs) > 16: runs.pop(0)
    return ' '.join('%02x%02x%02x' % tuple(c) for c in runs[:16])
def text(frame, rows, cols):
    img = load(frame)
    w, h, px = img
    cw, ch = cell_size(img, rows, cols)
    top, bottom = int(ch * 5), int(ch * 6)
    return hashlib.md5(px[top * w * 3:bottom * w * 3]).hexdigest()[:8]
def desktop(frame):
    w, h, px = load(frame)
    counts = {}
    for i in range(0, len(px), 3 * 7):
        c = px[i:i+3]
        counts[c] = counts.get(c, 0) + 1
    top = sorted(counts.items(), key=lambda kv: -kv[1])[:4]
    return ' '.join('%02x%02x%02x' % tuple(c) for c, _ in top)
kind, rows, cols = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
files = sys.argv[4:]
if kind == 'cursor': print(cursor(files, rows, cols))
elif kind == 'colours': print(colours(files[0], rows, cols))
elif kind == 'text': print(text(files[0], rows, cols))
else: print(desktop(files[0]))
EOF

wait_for() { # wait_for <seconds> <command...>
    local limit=$(($(date +%s) + $1)); shift
    until "$@"; do [ "$(date +%s)" -lt "$limit" ] || return 1; sleep 0.05; done
}

launch() { # launch <terminal> <size> <command...>: the terminal's process id
    local terminal=$1 size=$2; shift 2
    local cols=${size%x*} rows=${size#*x} run=()
    case $terminal in
    xterm) run=(xterm) ;;
    urxvt) run=(urxvt) ;;
    st) run=(st) ;;
    kitty) run=(kitty -o linux_display_server=x11 -o remember_window_size=no) ;;
    esac
    if [ "$size" != default ]; then
        case $terminal in
        xterm | urxvt) run+=(-geometry "$size") ;;
        st) run+=(-g "$size") ;;
        kitty) run+=(-o initial_window_width="${cols}c" -o initial_window_height="${rows}c") ;;
        esac
    fi
    [ "$terminal" = kitty ] || run+=(-e)
    "${run[@]}" "$@" >/dev/null 2>&1 &
    echo $!
}

shot() { # shot <display> <window> <file>
    DISPLAY=$1 import -silent -window "$2" -depth 8 "ppm:$3" 2>/dev/null
}

run_case() { # run_case <display> <terminal> <size> <mode>
    local display=$1 terminal=$2 size=$3 mode=$4
    local out="$work/$terminal-$size-$mode"
    mkdir -p "$out"
    local command=(bash "$work/driver.sh" "$out" "$torlane" "$mode")
    local probe="python3 $work/probe.py"
    case $mode in
    tmux)
        printf '%s\n' "${tmux_lines[@]}" >"$out/tmux.conf"
        command=(bash -c "$probe >$out/decrqss.before; tmux -L m$display -f $out/tmux.conf \
            new-session '${command[*]}'; $probe >$out/decrqss.after") ;;
    screen)
        # The alternate screen on, as the README advises, so that the text comes back.
        echo "altscreen on" >"$out/screenrc"
        command=(bash -c "$probe >$out/decrqss.before; env -u TMUX screen -q -c $out/screenrc \
            -S m$display ${command[*]}; $probe >$out/decrqss.after") ;;
    esac
    local pid
    pid=$(DISPLAY=$display launch "$terminal" "$size" "${command[@]}")
    if ! wait_for 20 test -e "$out/ready.before"; then
        echo "$terminal $size $mode: the terminal did not start"; kill "$pid" 2>/dev/null; return
    fi
    local window
    wait_for 5 bash -c "DISPLAY=$display xdotool search --onlyvisible --pid $pid >/dev/null 2>&1"
    window=$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1)
    DISPLAY=$display xdotool mousemove --window "$window" 5 5 2>/dev/null
    sleep 0.3 # the pointer's focus
    local rows cols
    read -r rows cols <"$out/size"
    for phase in before after; do
        [ $phase = after ] && { : >"$out/go"
            # Esc once Torlane shows its screen: the shot differs from the one before.
            wait_for 10 bash -c "DISPLAY=$display import -silent -window $window -depth 8 ppm:$out/during.ppm 2>/dev/null &&
                ! cmp -s $out/during.ppm $out/before-0.ppm" || true
            sleep 0.3; shot "$display" "$window" "$out/during.ppm"
            # A window too small is refused at once: no key then, which the shell would echo.
            # Ins switches the line editor to overwrite, which shows a block where it may.
            [ -e "$out/ready.after" ] || DISPLAY=$display xdotool key Insert 2>/dev/null
            sleep 0.2
            [ -e "$out/ready.after" ] || DISPLAY=$display xdotool key Escape 2>/dev/null
            wait_for 10 test -e "$out/ready.after" || echo "$terminal $size $mode: Torlane did not end"
            sleep 0.3; }
        for frame in 0 1 2 3 4 5 6 7 8 9; do
            shot "$display" "$window" "$out/$phase-$frame.ppm"; sleep 0.15
        done
        python3 "$work/analyse.py" cursor "$rows" "$cols" "$out/$phase"-?.ppm >"$out/cursor.$phase"
        python3 "$work/analyse.py" colours "$rows" "$cols" "$out/$phase-0.ppm" >"$out/colours.$phase"
        python3 "$work/analyse.py" text "$rows" "$cols" "$out/$phase-0.ppm" >"$out/text.$phase"
    done
    : >"$out/end"
    wait_for 5 bash -c "! kill -0 $pid 2>/dev/null" || kill "$pid" 2>/dev/null
    [ -e "$out/decrqss.after" ] || echo "not asked" >"$out/decrqss.after"
    local verdict="as found" what
    for what in cursor colours text stty decrqss; do
        cmp -s "$out/$what.before" "$out/$what.after" || verdict="CHANGED"
    done
    printf '%-5s %-7s %-6s %-11s cursor %-16s decrqss %-5s status %s, desktop %s\n' \
        "$terminal" "$size" "$mode" "$verdict" "$(cat "$out/cursor.before")" \
        "$(cat "$out/decrqss.before")" "$(cat "$out/status" 2>/dev/null)" \
        "$(python3 "$work/analyse.py" desktop 0 0 "$out/during.ppm")"
    if [ "$verdict" != "as found" ]; then
        for what in cursor colours text stty decrqss; do
            cmp -s "$out/$what.before" "$out/$what.after" ||
                printf '    %s: %s -> %s\n' "$what" "$(cat "$out/$what.before")" "$(cat "$out/$what.after")"
        done
    fi
    [ -n "${MATRIX_KEEP:-}" ] || rm -f "$out"/*.ppm
}

displays=()
for ((d = 0; d < jobs; d++)); do
    display=":$((170 + d))"
    Xvfb "$display" -screen 0 2400x1600x24 -nolisten tcp >/dev/null 2>&1 &
    displays+=("$display $!")
done
trap 'for d in "${displays[@]}"; do kill "${d#* }" 2>/dev/null; done; [ -n "${MATRIX_KEEP:-}" ] || rm -rf "$work"' EXIT
sleep 1

# MATRIX_CASES="xterm 80x25 tmux urxvt default alone" runs only those cases.
cases=()
if [ -n "${MATRIX_CASES:-}" ]; then
    # shellcheck disable=SC2086
    mapfile -t cases < <(printf '%s\n' $MATRIX_CASES | paste -d' ' - - -)
else
    for terminal in "${terminals[@]}"; do
        for mode in alone tmux screen; do
            for size in default 80x25 80x24 132x43 200x60; do cases+=("$terminal $size $mode"); done
        done
    done
fi
results="$work/results"
for ((i = 0; i < ${#cases[@]}; i += jobs)); do
    running=()
    for ((d = 0; d < jobs && i + d < ${#cases[@]}; d++)); do
        # shellcheck disable=SC2086
        run_case "${displays[d]%% *}" ${cases[i + d]} >"$work/result.$d" &
        running+=($!)
    done
    wait "${running[@]}"
    for ((d = 0; d < jobs && i + d < ${#cases[@]}; d++)); do cat "$work/result.$d"; done | tee -a "$results"
done
found=$(grep -c ' as found ' "$results")
echo "$found of ${#cases[@]} as found"
[ "$found" -eq "${#cases[@]}" ]
