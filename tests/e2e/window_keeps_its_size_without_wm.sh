#!/usr/bin/env bash
# With no window manager, on a 1920 x 1080 screen: a damaged settings file costs one line on
# stderr and the defaults, the default scale is 2 (800 x 720 fits three quarters of 1080), an
# outside resize is undone at that scale, and the High Score window opens beside the main window
# at the same scale, clear of the title's buttons.
SCREEN_SIZE=1920x1080
source "$(dirname "$0")/lib/e2e.bash"
start_xvfb
mkdir -p "$XDG_CONFIG_HOME/tidebreaker"
printf 'scale=5\nfullscreen=true\nmusic_level=loud\n' >"$XDG_CONFIG_HOME/tidebreaker/settings"
start_game
wait_window || { fail "the game showed no window"; exit 1; }
geometry() { xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}'; }
position() { xdotool getwindowgeometry "$1" | awk '/Position/ {print $2}'; }

[ "$(geometry "$WIN")" = "800x720" ] || fail "the default window on 1920x1080 is $(geometry "$WIN"), not 800x720"
wait_pixel 60 340 '#FFFFFF' 30 || fail "no splash"
lines=$(grep -c 'settings' "$OUT_DIR/game.log")
[ "$lines" = 1 ] || fail "the damaged settings gave $lines lines on stderr, not one"
grep -q "$XDG_CONFIG_HOME/tidebreaker/settings is damaged; using the default settings" "$OUT_DIR/game.log" ||
    fail "stderr does not name the damaged settings file: $(cat "$OUT_DIR/game.log")"

# An outside resize, as a tool or a careless program makes it: the game puts its size back.
xdotool windowsize "$WIN" 1000 500
restored() { [ "$(geometry "$WIN")" = "800x720" ]; }
wait_for "the size put back" 20 restored || fail "after an outside resize the window stays $(geometry "$WIN"), not 800x720"

# HighScore (228, 110, 131 x 29 in the picture) at scale 2.
wait_pixel 60 340 '!#FFFFFF' 30 || fail "the title did not replace the splash"
xdotool mousemove --window "$WIN" 580 248 click 1
high=""
second_window() {
    local w
    for w in $(process_windows "$GAME_PID"); do [ "$w" != "$WIN" ] && viewable "$w" && high=$w; done
    [ -n "$high" ]
}
if ! wait_for "the High Score window" 20 second_window; then
    fail "HighScore opened no window"
else
    [ "$(geometry "$high")" = "376x598" ] || fail "the High Score window is $(geometry "$high"), not 376x598 (scale 2)"
    main_x=$(position "$WIN" | cut -d, -f1) high_x=$(position "$high" | cut -d, -f1)
    [ "$high_x" -ge $((main_x + 800)) ] ||
        fail "the High Score window opens at x $high_x, over the main window (x $main_x..$((main_x + 800)))"
fi

"$TB_WM_CLOSE" "$WIN"
wait_exit "$GAME_PID" 10 || fail "the game did not end after its close box"
exit $FAILED
