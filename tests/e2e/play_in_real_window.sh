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
wait_pixel 30 170 '!#FFFFFF' 30 || fail "the title did not replace the splash"
sleep 0.3
shot title
differs splash title || fail "the title looks like the splash"

# Play's click area lies at (68,110), 75 x 25.
xdotool mousemove --window "$WIN" 105 122 click 1
# The mission card is black there; the playfield follows it 3 s later.
wait_pixel 30 170 '#000000' 30 || fail "Play did not show the mission card"
shot card
wait_pixel 30 170 '!#000000' 30 || fail "the playfield did not follow the mission card"
wait_for "the ship on the playfield" 20 ship_shown play1 || fail "the playfield did not follow the mission card"
before=$SHIP_X
companion_up() { companion=$(pgrep -P "$GAME_PID" -x mp); }
wait_for "the music companion" 20 companion_up && PIDS+=($companion) || fail "no music companion under the game"

xdotool keydown --window "$WIN" Right
wait_for "the ship to go 40 px right" 30 ship_shown play2 $((before + 40)) ||
    fail "holding the right arrow did not move the ship right (its rows centred at x $before, then $SHIP_X)"
xdotool keyup --window "$WIN" Right

# "PAUSE" stands in black at the centre message's place; nothing there was black before.
xdotool key --window "$WIN" Escape
wait_for "PAUSE after Escape" 20 pause_shown paused1 ||
    fail "no PAUSE at the centre of the playfield (dark share $(dark_share paused1) paused, $(dark_share play2) before)"
awk -v b="$(dark_share play2)" 'BEGIN { exit !(b < 0.02) }' || fail "PAUSE's place was dark before the pause"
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
