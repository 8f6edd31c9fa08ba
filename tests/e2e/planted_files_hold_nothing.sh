#!/usr/bin/env bash
# What someone may plant under the game's names holds nothing up and gets nothing written through:
# FIFOs in place of every file the game writes (the keyword file beside the companion and in the
# runtime folder of an installed copy, data.dat, the settings, the lock, the recording) leave the
# game playing and ending on SIGTERM; a runtime folder that others may write, planted with the
# game's folder, a keyword file linked to the player's own and a lock held by someone else, is
# left alone; a runtime folder the game cannot use keeps a second copy out all the same; and what
# saves killed half way left behind is gone after the start.
source "$(dirname "$0")/lib/e2e.bash"
command -v cmake >/dev/null || { fail "needs cmake (Debian package cmake); scripts/install-deps installs it"; exit 1; }
export XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache
start_xvfb

# Starts the game afresh, plays from the title to the playfield, and ends it by SIGTERM. CASE names
# the run in failures; the game's output is kept as OUT_DIR/CASE.log.
play_and_terminate() {  # CASE
    start_program "$OUT_DIR/$1.log"
    GAME_PID=$STARTED
    play_to_the_playfield "$1"
    # Whether the game got there or not, SIGTERM ends it.
    kill -TERM "$GAME_PID"
    if wait_exit "$GAME_PID" 10; then
        [ "$EXIT_STATUS" = 0 ] || fail "$1: the game ended with status $EXIT_STATUS after SIGTERM"
    else
        fail "$1: the game did not end within 10 s of SIGTERM"
        stop_processes "$GAME_PID"
    fi
}
play_to_the_playfield() {  # CASE
    wait_window || { fail "$1: no window: $(head -c 600 "$OUT_DIR/$1.log")"; return 1; }
    wait_pixel 30 170 '#FFFFFF' 30 || { fail "$1: no splash"; return 1; }
    wait_pixel 30 170 '!#FFFFFF' 10 || { fail "$1: the title did not replace the splash"; return 1; }
    sleep 0.3
    xdotool mousemove --window "$WIN" 105 122 click 1
    # Play writes the first keyword: the mission card, then the playfield 3 s later.
    wait_pixel 30 170 '#000000' 10 || { fail "$1: Play did not show the mission card"; return 1; }
    wait_pixel 30 170 '!#000000' 10 || fail "$1: the playfield did not follow the card (a frozen game?)"
}

# Files the game's saves left when killed: an hour old, the game's own pattern; one beside them
# whose name only looks like it stays.
stale() {  # PATH...
    local p
    for p in "$@"; do
        : >"$p"
        touch -d '1 hour ago' "$p"
    done
}

# 1. A build's copy: a FIFO under every name the game writes.
rt=$XDG_RUNTIME_DIR/tidebreaker
mkdir -p "$rt" "$XDG_CONFIG_HOME/tidebreaker" "$XDG_DATA_HOME/tidebreaker/replays"
for f in "$PROG/sound/setup.txt" "$PROG/data.dat" "$XDG_CONFIG_HOME/tidebreaker/settings" "$rt/instance.lock" \
    "$XDG_DATA_HOME/tidebreaker/replays/current.tbr"; do
    mkfifo "$f"
done
stale "$PROG/.data.dat-Ab3xYz" "$XDG_CONFIG_HOME/tidebreaker/.settings-0q9PzZ" "$PROG/.data.dat-Ab3xY"
play_and_terminate fifos
for f in "$PROG/.data.dat-Ab3xYz" "$XDG_CONFIG_HOME/tidebreaker/.settings-0q9PzZ"; do
    [ -e "$f" ] && fail "fifos: the stale $f is still there"
done
[ -e "$PROG/.data.dat-Ab3xY" ] || fail "fifos: a file not of the game's pattern was removed"
[ "$(grep -c 'data.dat' "$OUT_DIR/fifos.log")" = 1 ] ||
    fail "fifos: no single line on stderr about data.dat: $(cat "$OUT_DIR/fifos.log")"
[ -p "$PROG/data.dat" ] || fail "fifos: data.dat, which the game could not read, was replaced"
rm -f "$PROG/sound/setup.txt" "$PROG/data.dat" "$rt/instance.lock" "$XDG_CONFIG_HOME/tidebreaker/settings"

# 2. An installed copy keeps its keyword file in the runtime folder: a FIFO there. The copies below
# are installed into a prefix of their own.
cmake --install "$(dirname "$GAME_DIR")" --prefix "$WORK/prefix" >"$OUT_DIR/install.log" 2>&1 ||
    { fail "the install failed: $(cat "$OUT_DIR/install.log")"; exit 1; }
PROG=$(dirname "$(find "$WORK/prefix" -name installed -type f | head -n 1)")
mkfifo "$rt/setup.txt"
play_and_terminate installed-fifo
rm -f "$rt/setup.txt"

# 3. A runtime folder anyone may write (a misconfigured login naming the system's temporary
# folder), where another user planted the game's folder: the keyword file a link to the player's
# own file, the lock writable by all and held.
shared=$WORK/shared
mkdir -p "$shared/tidebreaker" "$WORK/home"
chmod 1777 "$shared"
chmod 777 "$shared/tidebreaker"
echo "the player's own" >"$WORK/home/.bashrc"
ln -s "$WORK/home/.bashrc" "$shared/tidebreaker/setup.txt"
: >"$shared/tidebreaker/instance.lock"
chmod 666 "$shared/tidebreaker/instance.lock"
setpriv --pdeathsig KILL flock "$shared/tidebreaker/instance.lock" sleep 600 &
PIDS+=($!)
XDG_RUNTIME_DIR=$shared play_and_terminate shared-runtime
[ "$(cat "$WORK/home/.bashrc")" = "the player's own" ] || fail "shared-runtime: the player's file was written through the planted link"
[ "$(grep -c '^tidebreaker:' "$OUT_DIR/shared-runtime.log")" = 1 ] && grep -q "$shared.*not a folder of yours alone" "$OUT_DIR/shared-runtime.log" ||
    fail "shared-runtime: no single line on stderr about the runtime folder: $(cat "$OUT_DIR/shared-runtime.log")"
[ "$(tr -d '\r\n' <"$XDG_CACHE_HOME/tidebreaker/setup.txt" 2>/dev/null)" = '"close"' ] ||
    fail "shared-runtime: the keyword file is not in the player's cache folder"

# 4. A runtime folder that cannot be used at all: the lock goes to the cache folder, and a second
# copy stays out as ever.
: >"$WORK/plain"
export XDG_RUNTIME_DIR=$WORK/plain/runtime
start_program "$OUT_DIR/first.log"
GAME_PID=$STARTED
first=$STARTED
wait_window || fail "no-runtime: no window for the first game: $(cat "$OUT_DIR/first.log")"
start_program "$OUT_DIR/second.log"
if wait_exit "$STARTED" 10; then
    [ "$EXIT_STATUS" = 0 ] || fail "no-runtime: the second copy ended with status $EXIT_STATUS"
    grep -q 'already running' "$OUT_DIR/second.log" ||
        fail "no-runtime: the second copy did not say the game is already running: $(cat "$OUT_DIR/second.log")"
else
    fail "no-runtime: a second copy runs beside the first"
fi
running "$first" || fail "no-runtime: the first game ended"
[ -f "$XDG_CACHE_HOME/tidebreaker/instance.lock" ] || fail "no-runtime: no lock in the cache folder"
exit $FAILED
