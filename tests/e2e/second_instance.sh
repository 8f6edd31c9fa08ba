#!/usr/bin/env bash
# A second game of the same user ends at once, before any window shows; the first plays on.
source "$(dirname "$0")/lib/e2e.bash"
start_xvfb
start_game
first=$GAME_PID
wait_window || { fail "no window for the first game"; exit 1; }

start_program "$OUT_DIR/second.log"
second=$STARTED
if wait_exit "$second" 10; then
    [ "$EXIT_STATUS" = 0 ] || fail "the second instance ended with status $EXIT_STATUS"
else
    fail "the second instance is still running"
fi
# Every window on the display is the first game's.
for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    viewable "$w" || continue
    owner=$(xprop -id "$w" _NET_WM_PID | awk '{print $3}')
    [ "$owner" = "$first" ] || fail "window $w on the display belongs to process ${owner:-unknown}, not the first game"
done
running "$first" || fail "the first game ended"
exit $FAILED
