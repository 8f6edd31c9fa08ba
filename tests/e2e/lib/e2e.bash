# Shared steps of the real-window tests: an Xvfb of our own, a fresh copy of the program folder,
# waiting for the window, screenshots, and cleanup. Sourced by tests/e2e/*.sh.
# Arguments of every test: GAME_DIR TESTS_DIR OUTPUT_DIR.

set -u
GAME_DIR=$1
OUT_DIR=$3/$(basename "$0" .sh)
rm -rf "$OUT_DIR"
mkdir -p "$OUT_DIR"
WORK=$(mktemp -d)
cp -r "$GAME_DIR"/. "$WORK"/
rm -f "$WORK/data.dat" "$WORK/sound/setup.txt"
FAILED=0
PIDS=()
export XDG_RUNTIME_DIR=$WORK/runtime   # our own instance lock, apart from a player's game
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    pkill -f "$WORK/sound/mp" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    if [ "$FAILED" = 0 ]; then rm -rf "$OUT_DIR"; else echo "screenshots kept in $OUT_DIR"; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; FAILED=1; }

start_xvfb() {
    local fd_file=$WORK/display
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.05; done
    export DISPLAY=:$(tr -d '\n' <"$fd_file")
}

start_game() {  # starts the game in the background; sets GAME_PID
    "$WORK/tidebreaker" >"$OUT_DIR/game.log" 2>&1 &
    GAME_PID=$!
    PIDS+=("$GAME_PID")
}

wait_window() {  # sets WIN; false when no window named "Tidebreaker I" appears in 30 s
    for _ in $(seq 600); do
        WIN=$(xdotool search --name '^Tidebreaker I$' 2>/dev/null | head -1)
        [ -n "$WIN" ] && return 0
        sleep 0.05
    done
    # What a failing run saw, for diagnosis.
    { echo "DISPLAY=$DISPLAY"; ps -o pid,stat,etime,cmd -p "$GAME_PID" "${XVFB_PID:-0}"; } >"$OUT_DIR/no-window.txt" 2>&1
    return 1
}

shot() {  # NAME: screenshot of the game window into OUT_DIR/NAME.png
    import -window "$WIN" "$OUT_DIR/$1.png" 2>/dev/null
}

pixel() {  # X Y: the window's pixel as #RRGGBB
    import -window "$WIN" -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1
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
