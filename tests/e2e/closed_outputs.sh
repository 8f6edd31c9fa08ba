#!/usr/bin/env bash
# Started with its standard input, output and error closed, as some launchers start programs, the
# game finds them open on /dev/null: its first message to stderr (here that there is no sound
# device) lands there and not in the X connection, the splash and the title show, and SIGTERM
# ends it.
source "$(dirname "$0")/lib/e2e.bash"
export SDL_AUDIODRIVER=no-such-driver
start_xvfb
setpriv --pdeathsig TERM "$PROG/tidebreaker" <&- >&- 2>&- &
GAME_PID=$!
PIDS+=("$GAME_PID")
wait_window || { fail "the game showed no window"; exit 1; }
for fd in 0 1 2; do
    [ "$(readlink "/proc/$GAME_PID/fd/$fd")" = /dev/null ] ||
        fail "descriptor $fd of the game is $(readlink "/proc/$GAME_PID/fd/$fd"), not /dev/null"
done
# (30, 170): white in the splash's band, sky on the title.
wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
wait_pixel 30 170 '!#FFFFFF' 10 || fail "the title did not replace the splash"
kill -TERM "$GAME_PID"
wait_exit "$GAME_PID" 10 || fail "SIGTERM did not end the game"
exit $FAILED
