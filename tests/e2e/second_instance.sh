#!/usr/bin/env bash
# A second game of the same user ends at once, before any window shows, and says why on stderr;
# the first plays on.
source "$(dirname "$0")/lib/e2e.bash"
start_xvfb
start_game
first=$GAME_PID
wait_window || { fail "no window for the first game"; exit 1; }

setpriv --pdeathsig TERM "$PROG/tidebreaker" >"$OUT_DIR/second.out" 2>"$OUT_DIR/second.err" &
second=$!
PIDS+=("$second")
if wait_exit "$second" 10; then
    [ "$EXIT_STATUS" = 0 ] || fail "the second instance ended with status $EXIT_STATUS"
else
    fail "the second instance is still running"
fi
[ "$(cat "$OUT_DIR/second.err")" = "tidebreaker: the game is already running" ] ||
    fail "the second start did not say on stderr that the game is already running: '$(cat "$OUT_DIR/second.err")'"
[ -s "$OUT_DIR/second.out" ] && fail "the second start wrote to stdout: $(cat "$OUT_DIR/second.out")"
[ -e "$XDG_RUNTIME_DIR/tidebreaker/instance.lock" ] || fail "no instance lock in the player's runtime folder"
# Every window on the display is the first game's.
for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    viewable "$w" || continue
    owner=$(xprop -id "$w" _NET_WM_PID | awk '{print $3}')
    [ "$owner" = "$first" ] || fail "window $w on the display belongs to process ${owner:-unknown}, not the first game"
done
running "$first" || fail "the first game ended"
exit $FAILED
