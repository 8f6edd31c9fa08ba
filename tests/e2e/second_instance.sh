#!/usr/bin/env bash
# A second game of the same user ends at once, before any window shows; the first plays on.
source "$(dirname "$0")/lib/e2e.bash"
start_xvfb
start_game
first=$GAME_PID
wait_window || { fail "no window for the first game"; exit 1; }

"$WORK/tidebreaker" >"$OUT_DIR/second.log" 2>&1 &
second=$!
PIDS+=("$second")
if wait_exit "$second" 3; then
    [ "$EXIT_STATUS" = 0 ] || fail "the second instance ended with status $EXIT_STATUS"
else
    fail "the second instance is still running"
fi
count=$(xdotool search --name '^Tidebreaker I$' | wc -l)
[ "$count" = 1 ] || fail "$count windows named 'Tidebreaker I'"
kill -0 "$first" 2>/dev/null || fail "the first game ended"
exit $FAILED
