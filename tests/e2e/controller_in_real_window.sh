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

# The title replaces the splash's white band at (30, 170); the controller comes in now.
wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
wait_pixel 30 170 '!#FFFFFF' 10 || fail "no title"
pad plug
sleep 0.5
pad press start
wait_pixel 30 170 '#000000' 10 || fail "Start on the title did not show the mission card"
wait_pixel 30 170 '!#000000' 10 || fail "the playfield did not follow the mission card"
sleep 0.6
shot play1

# Where the ship stands: the mean x of what differs from the mission's background in its rows.
ship_x() {
    paste -d' ' \
        <(convert "$OUT_DIR/$1.png" -alpha off -crop 398x14+1+105 +repage -depth 8 txt:- | tail -n +2 | grep -o '#[0-9A-F]\{6\}') \
        <(convert "$PROG/assets/pictures/mission1.png" -alpha off -crop 398x14+0+104 +repage -depth 8 txt:- | tail -n +2 | grep -o '#[0-9A-F]\{6\}') |
        awk '$1 != $2 { s += (NR - 1) % 398; n++ } END { print n ? int(s / n) : -1 }'
}
pad down right
sleep 1.2
pad up right
sleep 1.5
shot play2
a=$(ship_x play1) b=$(ship_x play2)
[ "$a" -ge 0 ] && [ "$b" -ge $((a + 40)) ] || fail "the d-pad did not steer right (ship at x $a, then $b)"

pad stick -30000
sleep 1.2
pad stick 0
sleep 1.5
shot play3
c=$(ship_x play3)
[ "$c" -ge 0 ] && [ "$c" -le $((b - 40)) ] || fail "the left stick did not steer left (ship at x $b, then $c)"

pad press start
sleep 0.5
shot paused1
dark() { convert "$OUT_DIR/$1.png" -crop 80x24+106+152 +repage -colorspace gray -threshold 6% -negate -format '%[fx:mean]' info:; }
awk -v p="$(dark paused1)" -v b="$(dark play3)" 'BEGIN { exit !(p > 0.08 && b < 0.02) }' ||
    fail "Start showed no PAUSE (dark share $(dark paused1) paused, $(dark play3) before)"
sleep 1
shot paused2
differs paused1 paused2 && fail "the playfield still changes while paused"
pad press start
sleep 0.5
shot resumed
differs paused2 resumed || fail "Start did not resume the game"

# Pulled out while steering right: nothing stays held, the ship coasts to a stop well short of the
# right edge (held on, it would run there within the wait). The bombs may end the game meanwhile:
# then the name entry covers the playfield and there is nothing to judge.
over() {  # the name entry's white band at both ends of row 170
    [ "$(convert "$OUT_DIR/$1.png" -format '%[hex:p{30,170}]%[hex:p{370,170}]' info:)" = FFFFFFFFFFFF ]
}
shot before_pull
pad down right
sleep 0.3
pad unplug
sleep 1.8
shot after1
sleep 0.4
shot after2
if over after1 || over after2; then
    echo "the game ended under the bombs before the ship could be judged after the pull-out"
else
    s=$(ship_x before_pull) p=$(ship_x after1) q=$(ship_x after2)
    [ "$p" -ge 0 ] && [ "$p" -le $((s + 120)) ] || fail "the ship ran on after its controller was pulled out (x $s, then $p)"
    [ $((p - q)) -le 3 ] && [ $((q - p)) -le 3 ] || fail "the ship still moves after its controller was pulled out (x $p, then $q)"
fi
running "$GAME_PID" || fail "the game ended: $(cat "$OUT_DIR/game.log")"
exec 7>&-
exit $FAILED
