#!/usr/bin/env bash
# A game played in the real window is recorded by itself, and its replay reaches the same state:
# a game lost with the space bar held, a name entered, a second game steered, clicked on and
# paused, then the close box. The simulated replay of the kept recording must end paused on the
# very picture the window showed, with the same table; the window's own replay must show it and
# stop on Esc, changing no file.
source "$(dirname "$0")/lib/e2e.bash"
export XDG_DATA_HOME=$WORK/data   # where the game keeps its recordings
replays=$XDG_DATA_HOME/tidebreaker/replays
start_xvfb
start_game
wait_window || { fail "the game showed no window"; exit 1; }
wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
wait_pixel 30 170 '!#FFFFFF' 30 || fail "the title did not replace the splash"
sleep 0.3

# White at both ends of the splash's band: the name entry after a game over.
name_entry() { [ "$(pixel 30 170)" = '#FFFFFF' ] && [ "$(pixel 370 170)" = '#FFFFFF' ]; }
play() {  # Play's click area, then the mission card, then the playfield
    xdotool mousemove --window "$WIN" 105 122 click 1
    wait_pixel 30 170 '#000000' 30 || { fail "Play did not show the mission card"; exit 1; }
    wait_pixel 30 170 '!#000000' 30 || { fail "the playfield did not follow the mission card"; exit 1; }
}

# The first game: standing still under the bombs with the space bar held.
play
xdotool keydown --window "$WIN" space
# Twice seen 0.3 s apart: the name entry stands, a flash does not.
game_over() { name_entry && sleep 0.3 && name_entry; }
over=0
wait_for "the name entry after the first game" 120 game_over && over=1
xdotool keyup --window "$WIN" space
[ "$over" = 1 ] || { fail "the first game did not end within two minutes"; exit 1; }
sleep 0.5
xdotool type --window "$WIN" --delay 50 Replay
xdotool key --window "$WIN" Return
wait_pixel 30 170 '!#FFFFFF' 30 || fail "the title did not follow the name entry"
# The table shows in its own window over the main one: its close box hides it.
for w in $(process_windows "$GAME_PID"); do
    [ "$w" != "$WIN" ] && viewable "$w" && "$TB_WM_CLOSE" "$w"
done
sleep 0.5

# The second game: steered, fired, clicked into, paused.
play
xdotool keydown --window "$WIN" Left
sleep 0.8
xdotool keyup --window "$WIN" Left
xdotool key --window "$WIN" space
xdotool mousemove --window "$WIN" 200 200 click 1
xdotool keydown --window "$WIN" Right
sleep 0.6
xdotool keyup --window "$WIN" Right
sleep 0.5
xdotool key --window "$WIN" Escape
wait_for "PAUSE after Escape" 20 pause_shown paused || fail "the window shows no PAUSE (dark share $(dark_share paused))"
sleep 0.5
shot paused
"$TB_WM_CLOSE" "$WIN"
wait_exit "$GAME_PID" 10 || fail "the game did not end after its close box"

ranked=0
[ "$(head -c 8 "$PROG/data.dat" | od -An -tx1 | tr -d ' ')" = 06005265706c6179 ] && ranked=1
[ -s "$replays/last.tbr" ] || { fail "no last.tbr in $replays: $(ls "$replays" 2>&1)"; exit 1; }
[ -e "$replays/current.tbr" ] && fail "current.tbr was left behind"
highs=$(ls "$replays" | grep -c '^high-.*\.tbr$')
[ "$highs" = "$ranked" ] || fail "$highs high-score recording(s) for a game that $([ $ranked = 1 ] || echo "did not enter" && echo "entered") the table"
echo "recording: $(stat -c %s "$replays/last.tbr") bytes; first game ranked: $ranked"
# A maintainer renewing tests/replays/ after a change of the game keeps this run's recording.
[ -z "${TB_KEEP_RECORDING:-}" ] || cp "$replays/last.tbr" "$TB_KEEP_RECORDING"

# The simulated replay, then what it ended on, and the table as data.dat holds it.
table=""
for i in $(seq 1 10); do table+=" HighScores($i).Name HighScores($i).Score HighScores($i).Date"; done
printf '%s\n' "check on" "expect Paused -1" "print Score Frames Games" "print$table" "screenshot $OUT_DIR/replayed.png" >"$WORK/after.scn"
"$PROG/tidebreaker-sim" --replay "$replays/last.tbr" "$WORK/after.scn" >"$OUT_DIR/replayed.txt" 2>&1 ||
    fail "the replay failed: $(cat "$OUT_DIR/replayed.txt")"
grep -E '^(Score|Frames|Games)=' "$OUT_DIR/replayed.txt"
if [ -s "$OUT_DIR/replayed.png" ]; then
    n=$(compare -metric AE "$OUT_DIR/paused.png" "$OUT_DIR/replayed.png" null: 2>&1)
    [ "${n%% *}" = 0 ] || fail "the replay ended on another picture than the window's ($n pixels differ)"
fi
mkdir -p "$WORK/reread"
cp "$PROG/data.dat" "$WORK/reread/"
echo "print$table" >"$WORK/table.scn"
"$PROG/tidebreaker-sim" --dir "$WORK/reread" "$WORK/table.scn" >"$OUT_DIR/file-table.txt" 2>&1
grep '^HighScores' "$OUT_DIR/replayed.txt" | diff - "$OUT_DIR/file-table.txt" >"$OUT_DIR/table.diff" ||
    fail "the replay's table is not data.dat's: $(cat "$OUT_DIR/table.diff")"

# The window's own replay, at the game's pace: it says in its title that it is a replay, shows the
# game, goes faster on the right arrow (its speed in the corner), and Esc stops it at once. It
# reads no file of the player's (a missing data.dat stays missing), records nothing, and keeps
# nothing of what the player does meanwhile (M, F11, --mute) in the settings.
rm "$PROG/data.dat"
cp "$replays/last.tbr" "$WORK/last-before.tbr"
settings=$XDG_CONFIG_HOME/tidebreaker/settings
settings_before=$(cat "$settings" 2>/dev/null)
start_game --replay "$replays/last.tbr" --mute
wait_window || { fail "the replay showed no window"; exit 1; }
says_replay() { [[ "$(xdotool getwindowname "$WIN")" == *"replay of last.tbr"* ]]; }
wait_for "the replay's title" 10 says_replay
[[ "$(xdotool getwindowname "$WIN")" == *"replay of last.tbr"* ]] || fail "the replay's title is '$(xdotool getwindowname "$WIN")'"
wait_pixel 30 170 '#FFFFFF' 30 || fail "the replay did not show the splash"
wait_pixel 30 170 '!#FFFFFF' 30 || fail "the replay did not go on to the title"
xdotool key --window "$WIN" m F11
sleep 0.5
xdotool key --window "$WIN" F11 Right
wait_pixel 360 343 '#000000' 20 || fail "the right arrow showed no speed in the corner"
xdotool key --window "$WIN" Escape
if wait_exit "$GAME_PID" 5; then
    [ "$EXIT_STATUS" = 0 ] || fail "the replay ended with status $EXIT_STATUS after Esc"
else
    fail "Esc did not stop the replay"
fi
[ -e "$PROG/data.dat" ] && fail "watching a replay made a data.dat"
cmp -s "$replays/last.tbr" "$WORK/last-before.tbr" || fail "watching a replay recorded it over last.tbr"
[ "$(ls "$replays" | grep -c '\.tbr$')" = $((1 + ranked)) ] || fail "watching a replay recorded something: $(ls "$replays")"
[ "$(cat "$settings" 2>/dev/null)" = "$settings_before" ] || fail "watching a replay changed the settings: $(cat "$settings")"

# A short run recorded into a file of our choosing (the splash, the title, the close box): its
# replay keeps the title after the recording's end, says across it that the recording is over,
# and ends at the close box.
start_game --record "$WORK/short.tbr"
wait_window || { fail "the game showed no window"; exit 1; }
wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
wait_pixel 30 170 '!#FFFFFF' 30 || fail "the title did not replace the splash"
sleep 0.5
shot short-title
"$TB_WM_CLOSE" "$WIN"
wait_exit "$GAME_PID" 10 || fail "the game did not end after its close box"
cmp -s "$replays/last.tbr" "$WORK/last-before.tbr" || fail "a run with --record replaced last.tbr"
start_game --replay "$WORK/short.tbr"
wait_window || { fail "the short replay showed no window"; exit 1; }
wait_pixel 30 170 '#FFFFFF' 30 || fail "the short replay did not show the splash"
wait_pixel 30 170 '!#FFFFFF' 30 || fail "the short replay did not go on to the title"
wait_pixel 5 180 '#000000' 30 || fail "the replay's end says nothing of the recording's end"
sleep 0.5
running "$GAME_PID" || { fail "the replay did not stay after the recording's end"; exit 1; }
shot short-end
convert "$OUT_DIR/short-title.png" -crop 400x120+0+0 +repage "$WORK/title-top.png"
convert "$OUT_DIR/short-end.png" -crop 400x120+0+0 +repage "$WORK/end-top.png"
n=$(compare -metric AE "$WORK/title-top.png" "$WORK/end-top.png" null: 2>&1)
[ "${n%% *}" = 0 ] || fail "the replay's last picture is not the recorded game's ($n pixels differ above the notice)"
[ "$(pixel 5 180)" = '#000000' ] && differs short-title short-end || fail "the replay's end says nothing of the recording's end"
"$TB_WM_CLOSE" "$WIN"
if wait_exit "$GAME_PID" 5; then
    [ "$EXIT_STATUS" = 0 ] || fail "the replay ended with status $EXIT_STATUS after its close box"
else
    fail "the close box did not end the replay"
fi
exit $FAILED
