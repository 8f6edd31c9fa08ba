#!/usr/bin/env bash
# The Windows game under wine in a real window, as a player meets it: the title, Play, the arrows
# steering and the space bar releasing a charge, a game lost and a name entered, the music
# companion starting with the game and ending with it; after a restart data.dat still holds the
# name and a second copy is kept out. The run is recorded (--record), and the Linux
# tidebreaker-sim replays it to the very picture the window ended on.
# usage: tests/wine/game_end_to_end.sh GAME_DIR TESTS_DIR OUTPUT_DIR
E2E_BUDGET=560
source "$(dirname "$0")/lib/wine.bash"
source "$TESTS_DIR/e2e/lib/e2e.bash"

start_program() {  # LOG [ARG...]: the Windows game under wine; sets STARTED (wine keeps the process id)
    setpriv --pdeathsig TERM wine "$PROG/tidebreaker.exe" "${@:2}" >"$1" 2>&1 &
    STARTED=$!
    PIDS+=("$STARTED")
}
# Keys sent to a window under wine reach it without their Shift, and xdotool warns of the focus
# it cannot tell without a window manager: the name is typed in small letters, the warning dropped.
xdotool() { command xdotool "$@" 2> >(grep -v XGetInputFocus >&2); }
close_window() {  # WINDOW: its close box, as a player presses it
    if [ -n "${TB_WM_CLOSE:-}" ]; then "$TB_WM_CLOSE" "$1"; else xdotool key --window "$1" alt+F4; fi
}
# Wine starts a program's children on their own, so the companion is found by its command line:
# one not seen before (an earlier one may have outlived its game).
companion=
companions=" "
companion_up() {
    local c p
    for c in /proc/[0-9]*/cmdline; do
        p=${c#/proc/}
        p=${p%/cmdline}
        [[ "$companions" == *" $p "* ]] && continue
        if tr '\0' ' ' 2>/dev/null <"$c" | grep -qF "$PROG/sound/mp "; then
            companion=$p
            companions+="$p "
            PIDS+=("$p")
            return 0
        fi
    done
    return 1
}
companion_gone() { ! running "$companion"; }
# White at both ends of the splash's band: the name entry after a game over.
name_entry() { [ "$(pixel 30 170)" = '#FFFFFF' ] && [ "$(pixel 370 170)" = '#FFFFFF' ]; }
game_over() { name_entry && sleep 0.3 && name_entry; }
play() {  # Play's click area, then the mission card, then the playfield with the ship
    xdotool mousemove --window "$WIN" 105 122 click 1
    wait_pixel 30 170 '#000000' 30 || { fail "Play did not show the mission card"; exit 1; }
    wait_pixel 30 170 '!#000000' 30 || { fail "the playfield did not follow the mission card"; exit 1; }
    wait_for "the ship on the playfield" 20 ship_shown "$1" || { fail "no ship on the playfield"; exit 1; }
}
title_after_splash() {
    wait_window || { fail "the game showed no window: $(cat "$OUT_DIR/game.log")"; exit 1; }
    wait_pixel 30 170 '#FFFFFF' 60 || fail "no splash"
    wait_pixel 30 170 '!#FFFFFF' 30 || fail "the title did not replace the splash"
    sleep 0.3
}
# The charges left, in the corner above the playfield.
charges() { convert "$OUT_DIR/$1.png" -crop 80x16+0+0 +repage "$WORK/$1-charges.png"; }
charge_released() {
    shot released && charges released &&
        [ "$(compare -metric AE "$WORK/full-charges.png" "$WORK/released-charges.png" null: 2>&1 | cut -d' ' -f1)" != 0 ]
}

start_xvfb
start_game --record "$WORK/wine.tbr"
title_after_splash
shot title
geom=$(xdotool getwindowgeometry "$WIN" | awk '/Geometry/ {print $2}')
[ "$geom" = "400x360" ] || fail "client area is $geom, not 400x360"

# The first game: steered right, a charge released, then lost standing still with the space bar
# held; a game of score 0 enters no table, so then another is played.
play play1
wait_for "the music companion" 20 companion_up || fail "no music companion beside the game"
[ "$(od -An -c "$PROG/sound/setup.txt" 2>/dev/null | tr -s ' ')" = ' " m i s s i o n 1 " \r \n' ] ||
    fail "sound/setup.txt holds '$(od -An -c "$PROG/sound/setup.txt" 2>/dev/null)', not \"mission1\" CR LF"
before=$SHIP_X
xdotool keydown --window "$WIN" Right
wait_for "the ship to go 40 px right" 30 ship_shown play2 $((before + 40)) ||
    fail "holding the right arrow did not move the ship right (from x $before to $SHIP_X)"
xdotool keyup --window "$WIN" Right
shot full && charges full
# Held until the charge shows: the game looks at the keys once a frame, and a press and release
# sent at once may fall between two.
xdotool keydown --window "$WIN" space
wait_for "a charge to leave the ship" 5 charge_released || fail "the space bar released no charge"
xdotool keyup --window "$WIN" space
games=0 entered=0
while [ "$games" -lt 4 ] && [ "$entered" = 0 ]; do
    games=$((games + 1))
    [ "$games" = 1 ] || play "play-$games"
    xdotool keydown --window "$WIN" space
    over=0
    wait_for "the name entry after game $games" 150 game_over && over=1
    xdotool keyup --window "$WIN" space
    [ "$over" = 1 ] || { fail "game $games did not end within two and a half minutes"; exit 1; }
    wait_for "the companion to end after the game over" 10 companion_gone ||
        fail "the companion plays on after the game over"
    sleep 0.5
    xdotool type --window "$WIN" --delay 50 wine
    xdotool key --window "$WIN" Return
    wait_pixel 30 170 '!#FFFFFF' 30 || { fail "the title did not follow the name entry"; exit 1; }
    # The first record of the table: the name's length, then the name.
    [ "$(head -c 6 "$PROG/data.dat" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 040077696e65 ] && entered=1
    # The table shows in its own window over the main one: its close box hides it.
    for w in $(process_windows "$GAME_PID"); do
        [ "$w" != "$WIN" ] && viewable "$w" && close_window "$w"
    done
    sleep 0.5
done
[ "$entered" = 1 ] || { fail "no lost game's name in data.dat after $games games"; exit 1; }
echo "the name entered the table after $games game(s)"

# Another game, steered left and paused: the picture the replay must end on.
play play3
xdotool keydown --window "$WIN" Left
sleep 0.6
xdotool keyup --window "$WIN" Left
xdotool key --window "$WIN" Escape
wait_for "PAUSE after Escape" 20 pause_shown paused || fail "the window shows no PAUSE (dark share $(dark_share paused))"
sleep 0.5
shot paused
wait_for "the music companion of the last game" 20 companion_up || fail "no music companion beside the last game"
close_window "$WIN"
if wait_exit "$GAME_PID" 15; then
    [ "$EXIT_STATUS" = 0 ] || fail "the game ended with status $EXIT_STATUS after its close box"
else
    fail "the game did not end after its close box"
fi
wait_for "the companion to end with the game" 10 companion_gone || fail "the music companion outlived the game"
[ "$(tr -d '\r\n' <"$PROG/sound/setup.txt" 2>/dev/null)" = '"close"' ] || fail "sound/setup.txt does not hold \"close\""
cp "$PROG/data.dat" "$WORK/table-before.dat"

# A restart reads the table and keeps it; a second copy started meanwhile ends at once.
start_game
title_after_splash
first=$GAME_PID
start_program "$OUT_DIR/second.log"
if wait_exit "$STARTED" 30; then
    [ "$EXIT_STATUS" = 0 ] || fail "the second copy ended with status $EXIT_STATUS"
else
    fail "a second copy of the game is still running beside the first"
fi
grep -q "tidebreaker: the game is already running" "$OUT_DIR/second.log" ||
    fail "the second copy did not say that the game is already running: $(cat "$OUT_DIR/second.log")"
running "$first" || fail "the first game ended when a second was started"
close_window "$WIN"
wait_exit "$first" 15 || fail "the restarted game did not end after its close box"
cmp -s "$PROG/data.dat" "$WORK/table-before.dat" || fail "the restart changed data.dat"
printf '%s\n' "expect HighScores(1).Name wine" "close" >"$WORK/table.scn"
wine "$PROG/tidebreaker-sim.exe" --dir "$PROG" "$WORK/table.scn" >"$OUT_DIR/table.txt" 2>&1 ||
    fail "the table after the restart is not the one saved: $(cat "$OUT_DIR/table.txt")"

# The recording, replayed by the Linux tidebreaker-sim: the same games, ending on the same picture.
if [ ! -x "$LINUX_GAME/tidebreaker-sim" ]; then
    fail "no Linux tidebreaker-sim in $LINUX_GAME to replay the recording"
else
    printf '%s\n' "check on" "expect Paused -1" "expect HighScores(1).Name wine" "print Score Frames Games" \
        "screenshot $OUT_DIR/replayed.png" >"$WORK/after.scn"
    "$LINUX_GAME/tidebreaker-sim" --replay "$WORK/wine.tbr" "$WORK/after.scn" >"$OUT_DIR/replayed.txt" 2>&1 ||
        fail "the Linux replay of the recording made under wine failed: $(cat "$OUT_DIR/replayed.txt")"
    grep -E '^(Score|Frames|Games)=' "$OUT_DIR/replayed.txt"
    n=$(compare -metric AE "$OUT_DIR/paused.png" "$OUT_DIR/replayed.png" null: 2>&1)
    [ "${n%% *}" = 0 ] || fail "the Linux replay ended on another picture than the window under wine ($n pixels differ)"
fi
exit $FAILED
