#!/usr/bin/env bash
# A display with no X server behind it: the game says so and ends with status 1, rather than
# playing on SDL's invisible offscreen driver while it holds the player's lock. The same when the X
# server goes away at any moment of the start or of play: the game ends, its lock is free again,
# and the music companion ends with it.
source "$(dirname "$0")/lib/e2e.bash"
lock=$XDG_RUNTIME_DIR/tidebreaker/instance.lock

lock_free() {  # WHAT
    [ ! -e "$lock" ] || flock -n "$lock" true || fail "$1: the instance lock is still held"
}

# --- DISPLAY names a server that has gone ---
start_xvfb
stop_xvfb
start_game
if wait_exit "$GAME_PID" 20; then
    [ "$EXIT_STATUS" = 1 ] || fail "on a display with no server the game ended with status $EXIT_STATUS, not 1"
    grep -q "^tidebreaker: no display .*DISPLAY=$DISPLAY" "$OUT_DIR/game.log" ||
        fail "the game did not say that nothing answers at DISPLAY=$DISPLAY: $(cat "$OUT_DIR/game.log")"
else
    fail "on a display with no server the game still runs after 20 s"
    stop_processes "$GAME_PID"
fi
lock_free "a display with no server"

# --- the X server goes away during the start ---
for delay in 0 0.1 0.3 1; do
    start_xvfb
    start_game
    sleep "$delay"
    stop_xvfb
    if wait_exit "$GAME_PID" 20; then
        [ "$EXIT_STATUS" = 0 ] && fail "the X server gone after $delay s: the game ended with status 0"
    else
        fail "the X server gone after $delay s: the game still runs after 20 s"
        stop_processes "$GAME_PID"
    fi
    lock_free "the X server gone after $delay s"
done

# --- the X server goes away during play, the music companion running ---
start_xvfb
start_game
wait_window || { fail "the game showed no window"; exit 1; }
wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
wait_pixel 30 170 '!#FFFFFF' 10 || fail "the title did not replace the splash"
sleep 0.3
xdotool mousemove --window "$WIN" 105 122 click 1
companion=
for _ in $(seq 100); do
    companion=$(pgrep -P "$GAME_PID" -x mp) && break
    sleep 0.05
done
[ -n "$companion" ] && PIDS+=($companion) || fail "no music companion under the game"
stop_xvfb
wait_exit "$GAME_PID" 20 || fail "the X server gone during play: the game still runs after 20 s"
lock_free "the X server gone during play"
for _ in $(seq 50); do { [ -z "$companion" ] || ! running "$companion"; } && break; sleep 0.1; done
[ -z "$companion" ] || ! running "$companion" || fail "the music companion outlived the game"
exit $FAILED
