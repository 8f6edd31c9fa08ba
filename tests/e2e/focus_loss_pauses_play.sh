#!/usr/bin/env bash
# Under a window manager, where another program's window can take the keyboard: play pauses when
# the game's window loses it, shows "PAUSE" and stands still, stays paused when the keyboard comes
# back, and Esc resumes. With pause_on_focus_loss=false in the settings the game plays on.
source "$(dirname "$0")/lib/e2e.bash"
command -v xmessage >/dev/null || { fail "cannot run without xmessage (Debian package x11-utils)"; exit 1; }
export XDG_DATA_HOME=$WORK/data   # where the game keeps its recording
start_xvfb
start_wm

same() {  # A B: true when the two screenshots are equal in every pixel
    local n
    n=$(compare -metric AE "$OUT_DIR/$1.png" "$OUT_DIR/$2.png" null: 2>&1)
    [ "${n%% *}" = "0" ]
}
# "PAUSE" stands in black at the centre message's place.
shows_pause() {  # SHOT
    local dark
    dark=$(convert "$OUT_DIR/$1.png" -crop 80x24+106+152 +repage -colorspace gray -threshold 6% -negate -format '%[fx:mean]' info:)
    awk -v p="$dark" 'BEGIN { exit !(p > 0.08) }'
}
title_then_play() {
    wait_window || { fail "the game showed no window"; exit 1; }
    wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
    wait_pixel 30 170 '!#FFFFFF' 30 || fail "the title did not replace the splash"
    sleep 0.3
    xdotool windowactivate --sync "$WIN" 2>/dev/null
    xdotool mousemove --window "$WIN" 105 122 click 1
    wait_pixel 30 170 '#000000' 30 || { fail "Play did not show the mission card"; exit 1; }
    wait_pixel 30 170 '!#000000' 30 || { fail "the playfield did not follow the mission card"; exit 1; }
}
focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
other_shown() { OTHER=$(xdotool search --class Xmessage 2>/dev/null | head -1) && [ -n "$OTHER" ] && viewable "$OTHER"; }
elsewhere() {  # another program's window, clear of the game's, takes the keyboard
    setpriv --pdeathsig KILL xmessage -geometry +0+0 elsewhere >>"$OUT_DIR/xmessage.log" 2>&1 &
    PIDS+=($!)
    wait_for "xmessage's window" 20 other_shown || { fail "xmessage showed no window"; exit 1; }
    xdotool windowactivate --sync "$OTHER" 2>/dev/null
    wait_for "the keyboard on the other window" 10 focus_is "$OTHER" && return 0
    fail "the keyboard did not go to the other window (focus: $(xdotool getwindowfocus))"
    exit 1
}

# --- pause_on_focus_loss on, as by default ---
start_game
title_then_play
xdotool keydown --window "$WIN" Right
sleep 0.6
shot steering
xdotool keyup --window "$WIN" Right
elsewhere
wait_for "PAUSE with the keyboard elsewhere" 20 pause_shown away1 || fail "with the keyboard elsewhere the game shows no PAUSE"
sleep 1
shot away2
same away1 away2 || fail "with the keyboard elsewhere the game plays on"
xdotool windowactivate --sync "$WIN" 2>/dev/null
wait_for "the keyboard back on the game" 10 focus_is "$WIN" || fail "the keyboard did not come back to the game"
sleep 1
shot back
same away2 back || fail "the keyboard's return resumed the game"
xdotool key --window "$WIN" Escape
xdotool keydown --window "$WIN" Left
wait_for "the game to move after Esc" 20 changed_since back resumed || fail "Esc did not resume the game"
xdotool keyup --window "$WIN" Left
"$TB_WM_CLOSE" "$WIN"
wait_exit "$GAME_PID" 10 || fail "the game did not end after its close box"
stop_processes "${PIDS[@]:1}"   # the other window; openbox stays

# --- pause_on_focus_loss=false: the game plays on without the keyboard ---
mkdir -p "$XDG_CONFIG_HOME/tidebreaker"
printf 'pause_on_focus_loss=false\n' >"$XDG_CONFIG_HOME/tidebreaker/settings"
start_game
title_then_play
elsewhere
sleep 1.5
shot unpaused
shows_pause unpaused && fail "with pause_on_focus_loss=false the game paused"
"$TB_WM_CLOSE" "$WIN"
wait_exit "$GAME_PID" 10 || fail "the game did not end after its close box"
# What the game knew at its close, from its own recording.
printf '%s\n' "expect Paused 0" "expect Label1.Visible 0" >"$WORK/after.scn"
"$PROG/tidebreaker-sim" --replay "$XDG_DATA_HOME/tidebreaker/replays/last.tbr" "$WORK/after.scn" >"$OUT_DIR/replayed.txt" 2>&1 ||
    fail "with pause_on_focus_loss=false the game was held at its close: $(cat "$OUT_DIR/replayed.txt")"
grep -qx 'pause_on_focus_loss=false' "$XDG_CONFIG_HOME/tidebreaker/settings" || fail "the settings lost pause_on_focus_loss"
grep -i 'settings' "$OUT_DIR/game.log" && fail "the game complained about its settings"
exit $FAILED
