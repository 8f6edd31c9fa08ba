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

# Seconds since the test began, to the millisecond: every wait runs against this clock, never a
# count of rounds, as each round's own commands (import, convert) slow down with the machine.
T0=$EPOCHREALTIME
now() { awk -v a="$T0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'; }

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

# The whole screen as the test ends, when it failed: what the player would have seen.
last_screen() {
    [ -n "${DISPLAY:-}" ] && [ ${#XVFB_PIDS[@]} -gt 0 ] || return 0
    timeout 10 import -window root "$OUT_DIR/at-the-end.png" 2>/dev/null
}

cleanup() {
    [ -n "${WATCHDOG:-}" ] && stop_processes "$WATCHDOG"
    [ "$FAILED" = 0 ] || last_screen
    stop_processes "${PIDS[@]}"
    stop_processes "${XVFB_PIDS[@]}"
    if [ "$FAILED" = 0 ]; then
        rm -rf "$OUT_DIR"
    else
        echo "failed at $(now) s; the game's log and the screenshots are kept in $OUT_DIR"
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'FAILED=1; exit 1' INT HUP
# CTest kills a test that outlives its timeout outright, leaving nothing behind: the test ends
# itself a little before, keeping what it saw. E2E_BUDGET (seconds) is set below CTest's TIMEOUT.
trap 'fail "ran out of its ${E2E_BUDGET:-165} s at $(now) s"; exit 1' TERM
{ sleep "${E2E_BUDGET:-165}" && kill -TERM $$; } >/dev/null 2>&1 &
WATCHDOG=$!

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

# Polls COMMAND until it succeeds or SECONDS have passed on the clock. On giving up it says which
# wait it was, after how long, and keeps the screen as it was then (gave-up-N.png); the caller's
# fail says what that means for the game.
GAVE_UP=0
wait_for() {  # WHAT SECONDS COMMAND...
    local what=$1 secs=$2 start=$EPOCHREALTIME
    shift 2
    while :; do
        "$@" && return 0
        awk -v a="$start" -v b="$EPOCHREALTIME" -v s="$secs" 'BEGIN { exit !(b - a >= s) }' && break
        sleep 0.1
    done
    GAVE_UP=$((GAVE_UP + 1))
    echo "gave up waiting for $what after $secs s (at $(now) s of the test); screen in gave-up-$GAVE_UP.png"
    timeout 10 import -window root "$OUT_DIR/gave-up-$GAVE_UP.png" 2>/dev/null
    return 1
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

process_windows() {  # PID: the windows the process itself made (its _NET_WM_PID), shown or not
    xdotool search --pid "$1" 2>/dev/null
}

shown_window() {  # sets WIN to the game's own shown window, if it has one
    local w
    for w in $(process_windows "$GAME_PID"); do
        viewable "$w" && { WIN=$w; return 0; }
    done
    return 1
}

wait_window() {  # sets WIN to the game's own shown window; false when none shows in 30 s
    wait_for "the game's window to show" 30 shown_window && return 0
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

pixel_is() {  # X Y WANT|!WANT: the pixel is (or, with !, is not) WANT; LAST_PIXEL holds what it was
    LAST_PIXEL=$(pixel "$1" "$2")
    if [ "${3:0:1}" = "!" ]; then
        [ -n "$LAST_PIXEL" ] && [ "$LAST_PIXEL" != "${3:1}" ]
    else
        [ "$LAST_PIXEL" = "$3" ]
    fi
}

wait_pixel() {  # X Y WANT|!WANT SECONDS: polls until the pixel is (or, with !, is not) WANT
    wait_for "pixel ($1, $2) to be ${3/!/other than }" "$4" pixel_is "$1" "$2" "$3" && return 0
    echo "  pixel ($1, $2) was last ${LAST_PIXEL:-unreadable}"
    return 1
}

differs() {  # A B: true when the two screenshots differ in some pixel
    local n
    n=$(compare -metric AE "$OUT_DIR/$1.png" "$OUT_DIR/$2.png" null: 2>&1)
    [ "${n%% *}" != "0" ]
}

ended() { ! kill -0 "$1" 2>/dev/null; }

wait_exit() {  # PID SECONDS: sets EXIT_STATUS, false on timeout
    wait_for "process $1 to end" "$2" ended "$1" || return 1
    wait "$1"
    EXIT_STATUS=$?
    return 0
}

# The ship's own rows, y 104..117 of the playfield at scale 1 (one pixel of border further in the
# window): the mean x of what differs there from the first mission's background is where the ship
# stands, whatever planes and bombs do around it; -1 when nothing differs.
ship_x() {  # SHOT
    paste -d' ' \
        <(convert "$OUT_DIR/$1.png" -alpha off -crop 398x14+1+105 +repage -depth 8 txt:- | tail -n +2 | grep -o '#[0-9A-F]\{6\}') \
        <(convert "$PROG/assets/pictures/mission1.png" -alpha off -crop 398x14+0+104 +repage -depth 8 txt:- | tail -n +2 | grep -o '#[0-9A-F]\{6\}') |
        awk '$1 != $2 { s += (NR - 1) % 398; n++ } END { print n ? int(s / n) : -1 }'
}
ship_shown() {  # SHOT [FROM TO]: a new screenshot shows the ship (between x FROM and TO); sets SHIP_X
    shot "$1" || return 1
    SHIP_X=$(ship_x "$1")
    [ "$SHIP_X" -ge "${2:-0}" ] && [ "$SHIP_X" -le "${3:-400}" ]
}
# "PAUSE" stands in black at the centre message's place, (106, 152) at scale 1: the share of dark
# pixels there (nothing there is dark in play; about a fifth with PAUSE; all of it in a window not
# drawn yet).
dark_share() { convert "$OUT_DIR/$1.png" -crop 80x24+106+152 +repage -colorspace gray -threshold 6% -negate -format '%[fx:mean]' info:; }
pause_shown() {  # SHOT: a new screenshot shows PAUSE
    shot "$1" && awk -v p="$(dark_share "$1")" 'BEGIN { exit !(p > 0.08 && p < 0.6) }'
}
changed_since() {  # BEFORE SHOT: a new screenshot differs from the one taken before
    shot "$2" && differs "$1" "$2"
}
