#!/usr/bin/env bash
# On a 1920 x 1080 screen under a window manager, whose title bar counts: a scale too large for
# the screen (8, and 3, whose window would put its bottom under the screen's edge) opens the largest
# that fits, says so in one line and is not remembered; --scale auto goes back to the screen's own
# size; on the whole screen the High Score window, shown again, keeps its title bar and close box
# on the screen, and F11 back to a window fits it too.
SCREEN_SIZE=1920x1080
source "$(dirname "$0")/lib/e2e.bash"
start_xvfb
start_wm
settings=$XDG_CONFIG_HOME/tidebreaker/settings

start_with() {  # OPTIONS...: the game with these options, its stderr in game.log; sets GAME_PID and WIN
    start_game "$@"
    wait_window || { fail "the game showed no window with $*"; exit 1; }
}
geometry() { xdotool getwindowgeometry "$WIN" 2>/dev/null | awk '/Geometry/ {print $2}'; }
has_geometry() {  # SIZE
    [ -z "$(geometry)" ] && shown_window
    [ "$(geometry)" = "$1" ]
}
wait_geometry() { wait_for "a window of $1" "$2" has_geometry "$1"; }  # SIZE SECONDS
close_game() {
    "$TB_WM_CLOSE" "$WIN"
    wait_exit "$GAME_PID" 10 || fail "the game did not end after its close box"
}
frame() {  # WINDOW: "X Y W H" of the window manager's frame around it
    local w=$1 p root
    root=$(xwininfo -root | awk '/Window id/ {print $4}')
    while p=$(xwininfo -id "$w" -tree | awk '/Parent window id/ {print $4}') && [ -n "$p" ] && [ "$p" != "$root" ]; do
        w=$p
    done
    xwininfo -id "$w" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
wholly_on_screen() {  # WINDOW: its frame lies on the screen; FRAME says where it is
    local x y w h
    read -r x y w h <<<"$(frame "$1")"
    FRAME="${w}x$h at ($x, $y)"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 1080 ]
}
on_screen() {  # WINDOW WHAT
    wholly_on_screen "$1" || fail "$2: the window's frame, $FRAME, is not wholly on the 1920 x 1080 screen"
}
too_large() {  # SCALE: the game asked for SCALE opens at 2, on the screen, saying so once
    start_with --scale "$1"
    wait_geometry 800x720 20 || fail "--scale $1 opened a window of $(geometry), not the 800x720 that fits"
    sleep 0.5
    on_screen "$WIN" "--scale $1"
    [ "$(grep -c "does not fit" "$OUT_DIR/game.log")" = 1 ] &&
        grep -q "^tidebreaker: a window at scale $1 does not fit the screen (1920 x 1080); playing at 2\$" "$OUT_DIR/game.log" ||
        fail "--scale $1 did not say once that it does not fit: $(cat "$OUT_DIR/game.log")"
    close_game
}

too_large 8
[ -e "$settings" ] && ! grep -qx 'scale=0' "$settings" && fail "--scale 8 that did not fit was remembered: $(cat "$settings")"
start_with --scale 2
close_game
grep -qx 'scale=2' "$settings" || fail "--scale 2 was not remembered"
too_large 3
grep -qx 'scale=2' "$settings" || fail "--scale 3 that did not fit took the place of the scale 2 remembered"
start_with --scale auto
wait_geometry 800x720 20 || fail "--scale auto opened a window of $(geometry), not the default 800x720"
close_game
grep -qx 'scale=0' "$settings" || fail "--scale auto was not remembered as the screen's own scale"

# --- the whole screen at 3, where the frame is not known until F11 brings the window back: the
# picture at 3 from x 360; HighScore's middle at (293, 124) of the picture ---
start_with --fullscreen --scale 3
wait_geometry 1920x1080 20 || fail "--fullscreen opened a window of $(geometry)"
wait_pixel 450 510 '#FFFFFF' 30 || fail "no splash on the whole screen"
wait_pixel 450 510 '!#FFFFFF' 30 || fail "the title did not replace the splash on the whole screen"
sleep 0.3
for showing in first again; do
    xdotool mousemove --window "$WIN" $((360 + 293 * 3)) $((124 * 3)) click 1
    high=
    second_window() {
        local w
        for w in $(process_windows "$GAME_PID"); do [ "$w" != "$WIN" ] && viewable "$w" && high=$w; done
        [ -n "$high" ]
    }
    wait_for "the High Score window ($showing)" 20 second_window || { fail "HighScore showed no window ($showing)"; break; }
    # The window manager places it after it shows.
    wait_for "the High Score window on the screen" 10 wholly_on_screen "$high" ||
        fail "the High Score window shown $showing on the whole screen: its frame, $FRAME, is not wholly on the 1920 x 1080 screen"
done
xdotool key --window "$WIN" F11
wait_geometry 800x720 20 || fail "F11 from the whole screen at 3 gave a window of $(geometry), not the 800x720 that fits"
sleep 0.5
on_screen "$WIN" "back from the whole screen at 3"
grep -q "^tidebreaker: a window at scale 3 does not fit the screen (1920 x 1080); playing at 2\$" "$OUT_DIR/game.log" ||
    fail "F11 back to a window at 3 did not say that it does not fit: $(cat "$OUT_DIR/game.log")"
close_game
grep -qx 'scale=0' "$settings" || fail "--scale 3 that did not fit a window was remembered: $(cat "$settings")"
exit $FAILED
