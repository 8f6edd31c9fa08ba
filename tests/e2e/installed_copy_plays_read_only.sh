#!/usr/bin/env bash
# The installed game as a player meets it: installed into a prefix of its own, made read-only, and
# played through its launcher by an ordinary user (as root: nobody; otherwise whoever runs the
# test) with a PulseAudio of that user's own on a null sink. The window opens with its pictures from
# the data folder, Website opens the installed page (and what the opener prints stays off the
# game's terminal), the music companion plays (its stream recorded, above silence), a lost game's
# name lands in the player's data folder,
# the keyword file and the lock live in the player's runtime folder, nothing is written into the
# installed copy, and closing the window leaves no process of the game behind.
E2E_BUDGET=585  # CTest gives this test 600 s
source "$(dirname "$0")/lib/e2e.bash"
for tool in pulseaudio:pulseaudio pactl:pulseaudio-utils parec:pulseaudio-utils cmake:cmake od:coreutils; do
    command -v "${tool%%:*}" >/dev/null || { fail "needs ${tool%%:*} (Debian package ${tool#*:}); scripts/install-deps installs it"; exit 1; }
done

# The player reaches the prefix and its own folders in this test's folder, which it cannot write.
chmod 755 "$WORK"
prefix=$WORK/prefix
home=$WORK/home
run=$WORK/run
trap 'chmod -R u+w "$prefix" 2>/dev/null; cleanup' EXIT
cmake --install "$(dirname "$GAME_DIR")" --prefix "$prefix" >"$OUT_DIR/install.log" 2>&1 ||
    { fail "the install failed: $(cat "$OUT_DIR/install.log")"; exit 1; }
chmod -R a-w "$prefix"
before=$(cd "$prefix" && find . -printf '%p %s %m\n' | sort)

mkdir -p "$home" "$run" "$WORK/bin"
chmod 700 "$home" "$run"
# The player's page opener: notes what it was asked to open and talks as a browser does.
printf '#!/bin/sh\necho "$1" >"$HOME/opened"\necho "Gtk-Message: opened"\necho "dbus: no session bus" >&2\n' >"$WORK/bin/xdg-open"
chmod 755 "$WORK/bin" "$WORK/bin/xdg-open"
if [ "$(id -u)" = 0 ]; then
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown 65534:65534 "$home" "$run"
else
    as=()
fi
# The player's own session: its home and runtime folder, nothing of the build's test folders, and
# the sound through PulseAudio.
player=("${as[@]}" env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u LSAN_OPTIONS
    HOME="$home" XDG_RUNTIME_DIR="$run" SDL_AUDIODRIVER=pulseaudio PATH="$WORK/bin:$PATH")

"${player[@]}" setpriv --pdeathsig KILL pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
    --load="module-native-protocol-unix" --load="module-null-sink sink_name=recorder" >"$OUT_DIR/pulse.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do "${player[@]}" pactl info >/dev/null 2>&1 && break; sleep 0.1; done
"${player[@]}" pactl info >/dev/null 2>&1 || { fail "PulseAudio did not start: $(cat "$OUT_DIR/pulse.log")"; exit 1; }

start_xvfb
"${player[@]}" "$prefix/bin/tidebreaker" >"$OUT_DIR/game.log" 2>&1 &
GAME_PID=$!
PIDS+=("$GAME_PID")
wait_window || { fail "the installed game showed no window: $(cat "$OUT_DIR/game.log")"; exit 1; }
wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
wait_pixel 30 170 '!#FFFFFF' 30 || fail "the title did not replace the splash"
sleep 0.3

xdotool mousemove --window "$WIN" 120 166 click 1
wait_for "the page opener" 20 test -s "$home/opened"
[ "$(cat "$home/opened" 2>/dev/null)" = "$prefix/share/tidebreaker/page/index.html" ] && [ -f "$prefix/share/tidebreaker/page/index.html" ] ||
    fail "Website did not open the installed page: '$(cat "$home/opened" 2>/dev/null)'"
sleep 0.5
grep -E 'Gtk-Message|dbus' "$OUT_DIR/game.log" && fail "the page opener's output reached the game's terminal"

# White at both ends of the splash's band: the name entry after a game over (the playfield is
# never white at both).
name_entry() { [ "$(pixel 30 170)" = '#FFFFFF' ] && [ "$(pixel 370 170)" = '#FFFFFF' ]; }
keyword() { od -An -c "$run/tidebreaker/setup.txt" 2>/dev/null | tr -s ' '; }
data=$home/.local/share/tidebreaker/data.dat

# A game ends when bombs have sunk the ship; holding the space bar while not moving sinks a
# submarine now and then, so the score is rarely 0. A game of score 0 does not enter the table:
# then the next game is played.
games=0
while [ "$games" -lt 4 ]; do
    games=$((games + 1))
    xdotool mousemove --window "$WIN" 105 122 click 1
    wait_pixel 30 170 '#000000' 30 || { fail "Play did not show the mission card"; break; }
    companion=
    companion_up() { companion=$(pgrep -P "$GAME_PID" -x mp); }
    wait_for "the music companion" 20 companion_up || { fail "no music companion under the game"; break; }
    PIDS+=("$companion")
    if [ "$games" = 1 ]; then
        [ "$(tr '\0' ' ' <"/proc/$companion/cmdline")" = "$prefix/lib/tidebreaker/sound/mp $run/tidebreaker/setup.txt " ] ||
            fail "the companion was not told where the keyword file is: $(tr '\0' ' ' <"/proc/$companion/cmdline")"
        [ "$(keyword)" = ' " m i s s i o n 1 " \r \n' ] || fail "the keyword file holds '$(keyword)', not \"mission1\" CR LF"
        # The companion's own stream, recorded from the sound server: the mission's tune, not silence.
        stream=
        stream_up() {
            stream=$("${player[@]}" pactl list sink-inputs 2>/dev/null |
                awk -v pid="\"$companion\"" '/^Sink Input #/ { n = substr($3, 2) } $1 == "application.process.id" && $3 == pid { print n }')
            [ -n "$stream" ]
        }
        if ! wait_for "the companion's stream on the sound server" 20 stream_up; then
            fail "the companion plays no stream on the sound server: $(cat "$OUT_DIR/game.log")"
        else
            "${player[@]}" timeout 2 parec --monitor-stream="$stream" --raw --format=s16le --rate=8000 --channels=1 >"$OUT_DIR/music.raw"
            level=$(od -An -v -td2 -w2 "$OUT_DIR/music.raw" | awk '{ s += $1 * $1; n++ } END { print n ? int(sqrt(s / n)) : 0 }')
            echo "music level (RMS of 16-bit samples): $level over $(($(stat -c %s "$OUT_DIR/music.raw") / 2)) samples"
            [ "$level" -gt 300 ] || fail "the companion's music is silent (RMS $level)"
        fi
    fi
    wait_pixel 30 170 '!#000000' 30 || { fail "the playfield did not follow the mission card"; break; }
    xdotool keydown --window "$WIN" space
    # Twice seen 0.3 s apart: the name entry stands, a flash does not.
    game_over() { name_entry && sleep 0.3 && name_entry; }
    over=0
    wait_for "the name entry after game $games" 150 game_over && over=1
    xdotool keyup --window "$WIN" space
    [ "$over" = 1 ] || { fail "the game did not end within two minutes"; shot no-game-over; break; }
    [ "$(keyword)" = ' " c l o s e " \r \n' ] || fail "the keyword file holds '$(keyword)' after the game over"
    companion_gone() { ! running "$companion"; }
    wait_for "the companion to end after the game over" 10 companion_gone ||
        fail "the companion plays on after the game over"
    sleep 0.5
    xdotool type --window "$WIN" --delay 50 Sailor
    xdotool key --window "$WIN" Return
    # The table is saved before the title comes back.
    wait_pixel 30 170 '!#FFFFFF' 30 || { fail "the title did not follow the name entry"; break; }
    shot "after-game-$games"
    # The first record of the table: the name's length, then the name.
    if [ "$(head -c 8 "$data" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 06005361696c6f72 ]; then break; fi
    [ -s "$data" ] && fail "data.dat holds something else than the name: $(od -An -c "$data" | head -2)"
    echo "game $games ended with no score to enter; playing another"
    sleep 0.5
done
[ "$(stat -c %s "$data" 2>/dev/null)" = 540 ] && [ "$(head -c 8 "$data" | od -An -tx1 | tr -d ' ')" = 06005361696c6f72 ] ||
    fail "no lost game's name in the player's data folder after $games games"
echo "the name entered the table after $games game(s)"
[ -e "$run/tidebreaker/instance.lock" ] || fail "no instance lock in the player's runtime folder"

"$TB_WM_CLOSE" "$WIN"
if wait_exit "$GAME_PID" 10; then
    [ "$EXIT_STATUS" = 0 ] || fail "the game ended with status $EXIT_STATUS after its close box"
else
    fail "the game did not end after its close box"
fi
sleep 0.5
for exe in /proc/[0-9]*/exe; do
    case $(readlink "$exe" 2>/dev/null) in "$prefix"/*) fail "a process of the game outlived it: ${exe%/exe} $(readlink "$exe")" ;; esac
done
[ "$(cd "$prefix" && find . -printf '%p %s %m\n' | sort)" = "$before" ] || fail "the installed copy changed while it was played"
exit $FAILED
