#!/usr/bin/env bash
# The real game in a real window under Xvfb, as a player meets it: the window, the splash, the
# title, Play, the playfield, steering, the pause, and the close box.
source "$(dirname "$0")/lib/e2e.bash"
start_xvfb
start_game
wait_window || { fail "the game showed no window"; exit 1; }

geom=$(xdotool getwindowgeometry "$WIN" | awk '/Geometry/ {print $2}')
[ "$geom" = "400x360" ] || fail "client area is $geom, not 400x360"

# (30, 170) lies in the splash's white band, clear of the bar and its texts, and in the title's sky;
# the title replaces the splash 3 s later (the exact timing is checked on the simulated clock).
wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
shot splash
wait_pixel 30 170 '!#FFFFFF' 10 || fail "the title did not replace the splash"
sleep 0.3
shot title
differs splash title || fail "the title looks like the splash"

# Play's click area lies at (68,110), 75 x 25.
xdotool mousemove --window "$WIN" 105 122 click 1
# The mission card is black there; the playfield follows it 3 s later.
wait_pixel 30 170 '#000000' 10 || fail "Play did not show the mission card"
shot card
wait_pixel 30 170 '!#000000' 10 || fail "the playfield did not follow the mission card"
sleep 0.6
shot play1
differs card play1 || fail "the playfield did not follow the mission card"
companion=$(pgrep -P "$GAME_PID" -x mp)
[ -n "$companion" ] && PIDS+=($companion) || fail "no music companion under the game"

xdotool keydown --window "$WIN" Right
sleep 1.2
xdotool keyup --window "$WIN" Right
sleep 1.5
shot play2
before=$(ship_x play1) after=$(ship_x play2)
[ "$before" -ge 0 ] && [ "$after" -ge $((before + 40)) ] ||
    fail "holding the right arrow did not move the ship right (its rows centred at x $before, then $after)"

xdotool key --window "$WIN" Escape
sleep 0.5
shot paused1
# "PAUSE" stands in black at the centre message's place, (106, 152); nothing there was black before.
dark() { convert "$OUT_DIR/$1.png" -crop 80x24+106+152 +repage -colorspace gray -threshold 6% -negate -format '%[fx:mean]' info:; }
awk -v p="$(dark paused1)" -v b="$(dark play2)" 'BEGIN { exit !(p > 0.08 && b < 0.02) }' ||
    fail "no PAUSE at the centre of the playfield (dark share $(dark paused1) paused, $(dark play2) before)"
sleep 1
shot paused2
differs paused1 paused2 && fail "the playfield still changes while paused"

"$TB_WM_CLOSE" "$WIN"
if wait_exit "$GAME_PID" 10; then
    [ "$EXIT_STATUS" = 0 ] || fail "the game ended with status $EXIT_STATUS after its close box"
else
    fail "the game did not end after its close box"
fi
[ "$(cat "$PROG/sound/setup.txt" 2>/dev/null | tr -d '\r\n')" = '"close"' ] || fail "sound/setup.txt does not hold \"close\""
for _ in $(seq 20); do running "$companion" || break; sleep 0.1; done
running "$companion" && fail "the music companion outlived the game"
exit $FAILED
