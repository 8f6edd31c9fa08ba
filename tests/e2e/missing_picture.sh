#!/usr/bin/env bash
# A missing picture stops the start-up with one message naming the file and its size, on stderr and
# on screen, in lines that fit a 1024-pixel screen. One key press ends the game with status 1;
# SIGTERM ends it while the message is up; nothing is left running. Both places the message can
# show are tried: SDL's message box on an X server with core fonts, the game's own window on one
# without them. The program lies deep in long folder names, as a player's may, so the message is long.
PROGRAM_FOLDER=games/a-folder-with-a-rather-long-name/tidebreaker-i-the-sea-battle-game
source "$(dirname "$0")/lib/e2e.bash"
CORE_FONTS=/usr/share/fonts/X11/misc
if [ ! -s "$CORE_FONTS/fonts.dir" ]; then
    fail "cannot run without X core fonts in $CORE_FONTS (Debian package xfonts-base); scripts/install-deps installs them"
    exit 1
fi
rm -f "$PROG/assets/pictures/boss3.png"

dialogs() {  # the shown dialog windows on our display: SDL's message box is one
    local w
    for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
        viewable "$w" && xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$w"
    done
}

dark_pixels() {  # WINDOW X Y W H: how many pixels of that part of the window are dark (text)
    import -window "$1" png:- 2>/dev/null | convert - -crop "$4x$5+$2+$3" +repage -colorspace gray \
        -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:
}

named_on_stderr() {  # the message on stderr names the picture and the size it must have
    grep -q "boss3.png.*it must be a 70 x 34 PNG" "$OUT_DIR/game.log" ||
        fail "stderr does not name boss3.png and its size: $(cat "$OUT_DIR/game.log")"
}

ends_with_status_1() {  # WHAT: the game ends with status 1 and leaves none of HELPERS running
    if wait_exit "$GAME_PID" 10; then
        [ "$EXIT_STATUS" = 1 ] || fail "$1: the game ended with status $EXIT_STATUS, not 1"
    else
        fail "$1: the game did not end"
    fi
    local p
    for _ in $(seq 20); do
        local alive=
        for p in $HELPERS; do running "$p" && alive=$p; done
        [ -z "$alive" ] && break
        sleep 0.1
    done
    [ -z "$alive" ] || fail "$1: process $alive the game started still runs: $(ps -o cmd= -p "$alive")"
    [ -z "$(dialogs)" ] || fail "$1: a message box is still shown"
}

# --- SDL's message box, on an X server with core fonts ---
start_xvfb "$CORE_FONTS"
for how in key SIGTERM; do
    start_game
    box=
    for _ in $(seq 600); do box=$(dialogs); [ -n "$box" ] && break; sleep 0.05; done
    if [ -z "$box" ]; then
        fail "no message box on an X server with core fonts: $(cat "$OUT_DIR/game.log")"
        break
    fi
    sleep 0.5
    box=$(dialogs)
    [ "$(wc -w <<<"$box")" = 1 ] || fail "$(wc -w <<<"$box") message boxes"
    box=${box%%$'\n'*}
    for w in $(process_windows "$GAME_PID"); do
        viewable "$w" && fail "the game's window shows beside the box"
    done
    HELPERS=$(descendants "$GAME_PID")
    import -window "$box" "$OUT_DIR/box-$how.png" 2>/dev/null
    read -r x w < <(xwininfo -id "$box" | awk '/Absolute upper-left X/ {x = $NF} /Width:/ {w = $NF} END {print x, w}')
    [ "$x" -ge 0 ] && [ $((x + w)) -le 1024 ] || fail "the box, $w pixels wide at x $x, does not fit a 1024-pixel screen"
    named_on_stderr
    if [ "$how" = key ]; then
        xdotool key --window "$box" Return
        ends_with_status_1 "Return in the box"
    else
        [ -n "$HELPERS" ] || fail "no helper process under the game while SDL's box shows"
        kill -TERM "$GAME_PID"
        ends_with_status_1 "SIGTERM during the box"
    fi
done
stop_xvfb

# --- the game's own window, on an X server without core fonts ---
start_xvfb built-ins
for how in key SIGTERM; do
    start_game
    wait_window || { fail "no window to show the message in"; break; }
    # Once SDL has found no box it can show, the message comes in dark text on light grey.
    wait_pixel 5 5 '#F0F0F0' 15 || fail "the window shows no message"
    shot "message-$how"
    [ "$(dark_pixels "$WIN" 0 0 400 360)" -gt 200 ] || fail "the window shows no message"
    [ "$(dark_pixels "$WIN" 386 0 14 360)" = 0 ] || fail "the message runs off the window's right edge"
    [ -z "$(dialogs)" ] || fail "a message box as well as the window"
    named_on_stderr
    HELPERS=$(descendants "$GAME_PID")
    if [ "$how" = key ]; then
        xdotool key --window "$WIN" Return
        ends_with_status_1 "Return in the window"
    else
        kill -TERM "$GAME_PID"
        ends_with_status_1 "SIGTERM during the window's message"
    fi
done
exit $FAILED
