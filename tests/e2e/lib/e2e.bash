# Shared steps of the real-window tests: an Xvfb of our own, a fresh copy of the program folder,
# finding the game's windows, screenshots, and cleanup. Sourced by tests/e2e/*.sh.
# Arguments of every test: GAME_DIR TESTS_DIR OUTPUT_DIR. A test may set PROGRAM_FOLDER (a path
# below its own temporary folder) before sourcing this, to put the program somewhere else.

set -u
GAME_DIR=$1
OUT_DIR=$3/$(basename "$0" .sh)
FAILED=0
PIDS=()        # every process this test started, by id
XVFB_PIDS=()

fail() { echo "FAIL: $*"; FAILED=1; }

# Each tool with the Debian package that brings it; scripts/install-deps installs them all.
missing=()
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool xwininfo:x11-utils xprop:x11-utils import:imagemagick \
    convert:imagemagick compare:imagemagick setpriv:util-linux pgrep:procps; do
    command -v "${tool%%:*}" >/dev/null 2>&1 || missing+=("${tool%%:*} (Debian package ${tool#*:})")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: cannot run without ${missing[*]}; scripts/install-deps installs them"
    exit 1
fi

rm -rf "$OUT_DIR"
mkdir -p "$OUT_DIR"
WORK=$(mktemp -d)
PROG=$WORK/${PROGRAM_FOLDER:-game}
mkdir -p "$PROG"
cp -r "$GAME_DIR"/. "$PROG"/
rm -f "$PROG/data.dat" "$PROG/sound/setup.txt"
export XDG_RUNTIME_DIR=$WORK/runtime   # our own instance lock, apart from a player's game
export XDG_CONFIG_HOME=$WORK/config    # settings of our own, starting from none
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Running and not a zombie.
running() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

descendants() {  # PID: the processes below PID, found through the kernel's list of children
    local c
    for c in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        echo "$c"
        descendants "$c"
    done
}

stop_processes() {  # PID...: ends them and what runs below them; SIGKILL for what lingers 2 s
    local p all=()
    for p in "$@"; do all+=($(descendants "$p") "$p"); done
    [ ${#all[@]} -gt 0 ] || return 0
    kill "${all[@]}" 2>/dev/null
    for _ in $(seq 20); do
        local alive=0
        for p in "${all[@]}"; do running "$p" && alive=1; done
        [ "$alive" = 0 ] && return 0
        sleep 0.1
    done
    for p in "${all[@]}"; do running "$p" && kill -9 "$p" 2>/dev/null; done
    return 0
}

cleanup() {
    stop_processes "${PIDS[@]}"
    stop_processes "${XVFB_PIDS[@]}"
    if [ "$FAILED" = 0 ]; then rm -rf "$OUT_DIR"; else echo "screenshots kept in $OUT_DIR"; fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# An X server of our own on a 1024 x 768 screen (SCREEN_SIZE may say another, as 1920x1080).
# FONT_PATH (optional) gives its core fonts, for example "built-ins" for none beyond the server's
# own cursor and fixed font. It ends with the test
# even when the test is killed outright. No reset when its last client leaves: a game started
# right after another ended could connect during the reset and lose its window.
XVFB_STARTS=0
start_xvfb() {
    local fd_file=$WORK/display.$((XVFB_STARTS += 1)) fp=() n
    [ -n "${1:-}" ] && fp=(-fp "$1")
    : >"$fd_file"
    setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-1024x768}x24" -nolisten tcp -noreset "${fp[@]}" \
        3>>"$fd_file" 2>>"$OUT_DIR/xvfb.log" &
    XVFB_PIDS+=($!)
    for _ in $(seq 600); do [ -s "$fd_file" ] && break; sleep 0.05; done
    n=$(tr -d '\n' <"$fd_file")
    [ -n "$n" ] || { fail "Xvfb gave no display in 30 s: $(cat "$OUT_DIR/xvfb.log")"; exit 1; }
    export DISPLAY=:$n
}

stop_xvfb() {  # ends the most recent X server
    local last=$((${#XVFB_PIDS[@]} - 1))
    stop_processes "${XVFB_PIDS[$last]}"
    unset "XVFB_PIDS[$last]"
    XVFB_PIDS=("${XVFB_PIDS[@]}")
}

# A window manager on the current display (openbox, its stock settings), for what only a window
# manager does: fullscreen, frames. Returns once it manages the screen.
start_wm() {
    setpriv --pdeathsig KILL openbox --sm-disable >>"$OUT_DIR/openbox.log" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start: $(cat "$OUT_DIR/openbox.log")"
    exit 1
}

start_program() {  # LOG [ARG...]: starts the game in the background; sets STARTED to its process id
    setpriv --pdeathsig TERM "$PROG/tidebreaker" "${@:2}" >"$1" 2>&1 &
    STARTED=$!
    PIDS+=("$STARTED")
}

start_game() {  # [ARG...]: starts the game in the background; sets GAME_PID
    start_program "$OUT_DIR/game.log" "$@"
    GAME_PID=$STARTED
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

process_windows() {  # PID: the windows the process itself made (its _NET_WM_PID), shown or not
    xdotool search --pid "$1" 2>/dev/null
}

wait_window() {  # sets WIN to the game's own shown window; false when none shows in 30 s
    local w
    for _ in $(seq 600); do
        for w in $(process_windows "$GAME_PID"); do
            viewable "$w" && { WIN=$w; return 0; }
        done
        sleep 0.05
    done
    # What a failing run saw, for diagnosis.
    { echo "DISPLAY=$DISPLAY"; ps -o pid,stat,etime,cmd -p "$GAME_PID" "${XVFB_PIDS[@]}"; } >"$OUT_DIR/no-window.txt" 2>&1
    return 1
}

# import waits forever for a window that is gone: a game that ended early fails the test instead.
shot() {  # NAME: screenshot of the game window into OUT_DIR/NAME.png
    timeout 10 import -window "$WIN" "$OUT_DIR/$1.png" 2>/dev/null
}

pixel() {  # X Y: the window's pixel as #RRGGBB
    timeout 5 import -window "$WIN" -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1
}

wait_pixel() {  # X Y WANT|!WANT SECONDS: polls until the pixel is (or, with !, is not) WANT
    local want=$3 neg=0 p
    [ "${want:0:1}" = "!" ] && { neg=1; want=${want:1}; }
    for _ in $(seq $(($4 * 10))); do
        p=$(pixel "$1" "$2")
        if [ "$neg" = 0 ] && [ "$p" = "$want" ]; then return 0; fi
        if [ "$neg" = 1 ] && [ -n "$p" ] && [ "$p" != "$want" ]; then return 0; fi
        sleep 0.1
    done
    return 1
}

differs() {  # A B: true when the two screenshots differ in some pixel
    local n
    n=$(compare -metric AE "$OUT_DIR/$1.png" "$OUT_DIR/$2.png" null: 2>&1)
    [ "${n%% *}" != "0" ]
}

wait_exit() {  # PID SECONDS: sets EXIT_STATUS, false on timeout
    local pid=$1 secs=$2
    for _ in $(seq $((secs * 20))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            EXIT_STATUS=$?
            return 0
        fi
        sleep 0.05
    done
    return 1
}
