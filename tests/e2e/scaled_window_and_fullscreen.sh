#!/usr/bin/env bash
# The game at a whole-number scale and on the whole screen, under a window manager on a 1920 x 1080
# screen: --scale 2 opens 800 x 720 with Play where it is drawn, F11 fills the screen with the
# picture at 3 centred on black and comes back, the pointer grows with the picture, the High Score
# window opens beside, minimizing pauses, and the choices are kept for the next start.
SCREEN_SIZE=1920x1080
source "$(dirname "$0")/lib/e2e.bash"
start_xvfb
start_wm

geometry() { xdotool getwindowgeometry "$WIN" 2>/dev/null | awk '/Geometry/ {print $2}'; }
has_geometry() {  # SIZE
    # SDL may replace the first window it maps with another (a renderer that needs other visuals):
    # the game's window is then found again.
    [ -z "$(geometry)" ] && shown_window
    [ "$(geometry)" = "$1" ]
}
wait_geometry() { wait_for "a window of $1" "$2" has_geometry "$1"; }  # SIZE SECONDS
start_with() {  # OPTIONS...: the game with these options; sets GAME_PID and WIN
    setpriv --pdeathsig TERM "$PROG/tidebreaker" "$@" >>"$OUT_DIR/game.log" 2>&1 &
    GAME_PID=$!
    PIDS+=("$GAME_PID")
    wait_window || { fail "the game showed no window with $*"; exit 1; }
}
pointer_is() {  # SIZE: the pointer the X server shows is SIZE; POINTER holds what it is
    POINTER=$("$TB_POINTER_SIZE")
    [ "$POINTER" = "$1" ]
}
pointer_at() {  # X Y SIZE: moves the pointer over that point of the window and waits for SIZE
    xdotool mousemove --window "$WIN" "$1" "$2"
    wait_for "a pointer of $3" 10 pointer_is "$3"
}
close_game() {
    "$TB_WM_CLOSE" "$WIN"
    if wait_exit "$GAME_PID" 10; then
        [ "$EXIT_STATUS" = 0 ] || fail "the game ended with status $EXIT_STATUS after its close box"
    else
        fail "the game did not end after its close box"
    fi
}
# The game's 400 x 360 picture out of a screenshot: the region it is drawn in, each game pixel
# taken once.
game_picture() {  # SHOT X Y FACTOR OUT
    convert "$OUT_DIR/$1.png" -crop "$((400 * $4))x$((360 * $4))+$2+$3" +repage -sample 400x360 "$OUT_DIR/$5.png"
}
same() {  # A B: true when the two pictures are equal in every pixel
    local n
    n=$(compare -metric AE "$OUT_DIR/$1.png" "$OUT_DIR/$2.png" null: 2>&1)
    [ "${n%% *}" = "0" ]
}
shows_game() {  # SHOT X Y FACTOR PICTURE: a new screenshot shows PICTURE from (X, Y) at FACTOR
    shot "$1" && game_picture "$1" "$2" "$3" "$4" "$1-game" && same "$5" "$1-game"
}
# "PAUSE" (black, at (106, 152) of the picture) at FACTOR from (X, Y) of a new screenshot: about a
# fifth of its place dark, where a window not drawn yet is dark all over.
paused_at() {  # SHOT X Y FACTOR
    local dark
    shot "$1" || return 1
    dark=$(convert "$OUT_DIR/$1.png" -crop "$((80 * $4))x$((24 * $4))+$(($2 + 106 * $4))+$(($3 + 152 * $4))" +repage \
        -colorspace gray -threshold 6% -negate -format '%[fx:mean]' info:)
    awk -v p="$dark" 'BEGIN { exit !(p > 0.08 && p < 0.6) }'
}
settings_say() { grep -qx "$1" "$XDG_CONFIG_HOME/tidebreaker/settings" 2>/dev/null; }

# --- --scale 2: 800 x 720, the title's pixel (30, 170) at (60, 340) ---
start_with --scale 2
wait_geometry 800x720 20 || fail "--scale 2 opened a window of $(geometry), not 800x720"
wait_pixel 60 340 '#FFFFFF' 30 || fail "no splash at scale 2"
wait_pixel 60 340 '!#FFFFFF' 30 || fail "the title did not replace the splash"
sleep 0.3
pointer_at 210 244 64x64 || fail "over Play at scale 2 the pointer is $POINTER, not the 32 x 32 pointer at 2 (64x64)"
# Where Play lies in the unscaled picture, nothing is drawn that starts a game.
xdotool mousemove --window "$WIN" 105 122 click 1
sleep 1
[ "$(pixel 60 340)" = "#000000" ] && fail "a click at Play's unscaled place started the game"
# HighScore (228, 110, 131 x 29 in the picture): its window opens beside, in front, and the one
# click on Play that brings the main window forward also starts the game.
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
    main_x=$(xdotool getwindowgeometry "$WIN" | awk -F'[ ,]+' '/Position/ {print $3}')
    high_x=$(xdotool getwindowgeometry "$high" | awk -F'[ ,]+' '/Position/ {print $3}')
    [ "$high_x" -ge $((main_x + 800)) ] || fail "the High Score window opens at x $high_x, over the main window at x $main_x"
fi
sleep 0.5
xdotool mousemove --window "$WIN" 210 244 click 1
wait_pixel 60 340 '#000000' 30 || fail "a click on Play, drawn at scale 2, did not show the mission card"
shot card
wait_pixel 60 340 '!#000000' 30 || fail "the playfield did not follow the mission card"
sleep 0.5
xdotool key --window "$WIN" Escape  # paused, the picture stands still
wait_for "PAUSE at scale 2" 20 paused_at window1 0 0 2 || fail "Escape did not pause the game"
game_picture window1 0 0 2 game1

# --- F11: the whole screen, the picture at 3 (1200 x 1080) from x 360, black around it ---
xdotool key --window "$WIN" F11
wait_geometry 1920x1080 20 || fail "F11 gave a window of $(geometry), not the whole 1920x1080 screen"
wait_for "the paused picture at 3 on the whole screen" 20 shows_game full 360 0 3 game1 ||
    fail "on the whole screen the picture is not the window's picture at 3, centred"
for border in 360x1080+0+0 360x1080+1560+0; do
    [ "$(convert "$OUT_DIR/full.png" -crop "$border" +repage -format '%[fx:maxima]' info:)" = 0 ] ||
        fail "the border $border of the whole screen is not black"
done
settings_say fullscreen=true || fail "the settings do not keep fullscreen"

# --- F11 again: back to 800 x 720 ---
xdotool key --window "$WIN" F11
wait_geometry 800x720 20 || fail "F11 again gave a window of $(geometry), not 800x720"
wait_for "the paused picture at 2 again" 20 shows_game window2 0 0 2 game1 ||
    fail "back from the whole screen the picture is not the one at scale 2"
close_game
settings_say scale=2 || fail "the settings do not keep scale 2"
settings_say fullscreen=false || fail "the settings do not keep the window"

# --- --fullscreen, the scale kept from before: Play where it is drawn on the whole screen ---
start_with --fullscreen
if ! wait_geometry 1920x1080 20; then
    fail "--fullscreen opened a window of $(geometry), not 1920x1080"
    { xdotool getwindowgeometry "$WIN"; xwininfo -id "$WIN"; xdotool search --pid "$GAME_PID"; } >"$OUT_DIR/fullscreen-start.txt" 2>&1
fi
wait_pixel 450 510 '#FFFFFF' 30 || fail "no splash on the whole screen"
wait_pixel 450 510 '!#FFFFFF' 30 || fail "the title did not replace the splash on the whole screen"
sleep 0.3
pointer_at 675 366 96x96 || fail "over Play on the whole screen the pointer is $POINTER, not the pointer at 3 (96x96)"
# Play's unscaled place lies on the black border now: the click goes nowhere.
xdotool mousemove --window "$WIN" 105 122 click 1
sleep 1
[ "$(pixel 450 510)" = "#000000" ] && fail "a click on the black border started the game"
xdotool mousemove --window "$WIN" 675 366 click 1
wait_pixel 450 510 '#000000' 30 || fail "a click on Play, drawn on the whole screen, did not show the mission card"
wait_pixel 450 510 '!#000000' 30 || fail "the playfield did not follow the mission card on the whole screen"
sleep 0.5
# Minimizing pauses on the whole screen too: back, the game shows "PAUSE" (black, at (106, 152) of
# the picture, here at 3 from x 360) and stands still.
xdotool windowminimize --sync "$WIN"
sleep 0.5
xdotool windowactivate "$WIN" 2>/dev/null || xdotool windowmap "$WIN"
wait_for "PAUSE after the restore" 20 paused_at restored1 360 0 3 || fail "after minimizing the whole screen shows no PAUSE"
sleep 1
shot restored2
same restored1 restored2 || fail "after minimizing the whole screen the game plays on"
xdotool key --window "$WIN" F11
wait_geometry 800x720 20 || fail "F11 from --fullscreen gave a window of $(geometry), not 800x720 (the kept scale 2)"
close_game
settings_say fullscreen=false || fail "the settings do not keep the window chosen with F11"
grep -i 'settings' "$OUT_DIR/game.log" && fail "the game complained about its settings"
exit $FAILED
