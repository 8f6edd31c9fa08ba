#!/usr/bin/env bash
# No sound files and no audio device: the game starts, plays and closes as usual, with at most one
# line of its own about it on stderr (the music companion may say its own word).
source "$(dirname "$0")/lib/e2e.bash"
rm -f "$PROG"/sound/*.wav
export SDL_AUDIODRIVER=no-such-driver
start_xvfb
start_game
wait_window || { fail "the game showed no window"; exit 1; }
# (30, 170): white in the splash's band, sky on the title, black on the mission card.
wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
wait_pixel 30 170 '!#FFFFFF' 10 || fail "the title did not replace the splash"
sleep 0.3
xdotool mousemove --window "$WIN" 105 122 click 1
wait_pixel 30 170 '#000000' 10 || fail "Play did not show the mission card"
wait_pixel 30 170 '!#000000' 10 || fail "the playfield did not follow the mission card"
# Charges go down: strikes would play "explo" if anything hit; the game must simply go on.
xdotool keydown --window "$WIN" space
sleep 1
xdotool keyup --window "$WIN" space
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended without sound"
"$TB_WM_CLOSE" "$WIN"
if wait_exit "$GAME_PID" 10; then
    [ "$EXIT_STATUS" = 0 ] || fail "status $EXIT_STATUS"
else
    fail "the game did not end after its close box"
fi
lines=$(grep -c '^tidebreaker:' "$OUT_DIR/game.log")
[ "$lines" -le 1 ] && ! grep -v -e '^tidebreaker:' -e '^mp:' "$OUT_DIR/game.log" | grep -q . || fail "$lines lines on stderr: $(cat "$OUT_DIR/game.log")"
exit $FAILED
