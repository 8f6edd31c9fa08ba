#!/usr/bin/env bash
# A missing picture stops the start-up with a message naming the file and its size, on stderr and in
# the window, and the game ends with a non-zero status once the player has seen it.
source "$(dirname "$0")/lib/e2e.bash"
rm -f "$WORK/assets/pictures/boss3.png"
start_xvfb
start_game
wait_window || { fail "no window to show the message in"; exit 1; }
# The message goes to stderr first, then into the window.
for _ in $(seq 400); do grep -q 'boss3.png' "$OUT_DIR/game.log" && break; sleep 0.05; done
sleep 1
shot message
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the player could read the message"
xdotool key --window "$WIN" Return
if wait_exit "$GAME_PID" 15; then
    [ "$EXIT_STATUS" != 0 ] || fail "status 0 after a missing picture"
else
    fail "the message did not go away on a key press"
fi
grep -q 'boss3.png.*70 x 34' "$OUT_DIR/game.log" || fail "stderr does not name boss3.png and its size: $(cat "$OUT_DIR/game.log")"
exit $FAILED
