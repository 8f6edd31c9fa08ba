#!/usr/bin/env bash
# A game controller in the real window under Xvfb: plugged in while the title shows, Start plays,
# the d-pad and the left stick steer, Start pauses and resumes, and the controller pulled out
# leaves the ship coasting. SDL's virtual joystick stands in for the controller (tools/pad_player,
# the game itself with the controller driven from its standard input).
source "$(dirname "$0")/lib/e2e.bash"
[ -x "${TB_PAD_PLAYER:-}" ] || { fail "no pad_player (TB_PAD_PLAYER)"; exit 1; }
cp "$TB_PAD_PLAYER" "$PROG/pad_player"
start_xvfb
mkfifo "$WORK/pad"
setpriv --pdeathsig TERM "$PROG/pad_player" <"$WORK/pad" >"$OUT_DIR/game.log" 2>&1 &
GAME_PID=$!
PIDS+=("$GAME_PID")
exec 7>"$WORK/pad"
pad() { echo "$*" >&7; }
wait_window || { fail "the game showed no window"; exit 1; }

# The title replaces the splash's white band at (30, 170); the controller comes in now. A press
# is held until the game has seen it (pad_player), so no wait here guesses at the game's pace.
wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
wait_pixel 30 170 '!#FFFFFF' 30 || fail "no title"
pad plug
pad press start
wait_pixel 30 170 '#000000' 30 || fail "Start on the title did not show the mission card"
wait_pixel 30 170 '!#000000' 30 || fail "the playfield did not follow the mission card"
wait_for "the ship on the playfield" 20 ship_shown play1 || { fail "no ship on the playfield"; exit 1; }
a=$SHIP_X

pad down right
wait_for "the ship to go 40 px right under the d-pad" 30 ship_shown play2 $((a + 40)) ||
    fail "the d-pad did not steer right (ship at x $a, then $SHIP_X)"
pad up right
b=$SHIP_X
pad stick -30000
wait_for "the ship to go 40 px left under the stick" 30 ship_shown play3 0 $((b - 40)) ||
    fail "the left stick did not steer left (ship at x $b, then $SHIP_X)"
pad stick 0

pad press start
wait_for "PAUSE after Start" 20 pause_shown paused1 ||
    fail "Start showed no PAUSE (dark share $(dark_share paused1) paused, $(dark_share play3) before)"
awk -v b="$(dark_share play3)" 'BEGIN { exit !(b < 0.02) }' || fail "PAUSE's place was dark before the pause"
sleep 1
shot paused2
differs paused1 paused2 && fail "the playfield still changes while paused"
pad press start
wait_for "the playfield to move after Start" 20 changed_since paused2 resumed || fail "Start did not resume the game"

# Pulled out while steering right: nothing stays held, the ship coasts to a stop well short of the
# right edge (held on, it runs there and stops only at the edge). The bombs may end the game
# meanwhile: then the name entry covers the playfield and there is nothing to judge.
over() {  # the name entry's white band at both ends of row 170
    [ "$(convert "$OUT_DIR/$1.png" -format '%[hex:p{30,170}]%[hex:p{370,170}]' info:)" = FFFFFFFFFFFF ]
}
standing() {  # two screenshots 0.4 s apart show the ship (or the name entry) in one place
    shot after1 && sleep 0.4 && shot after2 || return 1
    { over after1 && over after2; } && return 0
    p=$(ship_x after1) q=$(ship_x after2)
    [ $((p - q)) -le 3 ] && [ $((q - p)) -le 3 ]
}
shot before_pull
pad down right
sleep 0.3
pad unplug
wait_for "the ship to stand still after the pull-out" 30 standing || fail "the ship still moves after its controller was pulled out (x $p, then $q)"
if over after1 || over after2; then
    echo "the game ended under the bombs before the ship could be judged after the pull-out"
else
    s=$(ship_x before_pull)
    [ "$p" -ge 0 ] && [ "$p" -le $((s + 120)) ] || fail "the ship ran on after its controller was pulled out (x $s, then $p)"
fi
running "$GAME_PID" || fail "the game ended: $(cat "$OUT_DIR/game.log")"
exec 7>&-
exit $FAILED
