#!/usr/bin/env bash
# The sound switch in the real window, heard from a sound server of our own (PulseAudio on a null
# sink, recorded): the game's mix plays, M silences it and is kept in the settings, M brings it
# back; minimized the game is silent, restored it sounds again; started with --mute it is silent
# from the start.
source "$(dirname "$0")/lib/e2e.bash"
for tool in pulseaudio:pulseaudio pactl:pulseaudio-utils parec:pulseaudio-utils od:coreutils; do
    command -v "${tool%%:*}" >/dev/null || { fail "needs ${tool%%:*} (Debian package ${tool#*:}); scripts/install-deps installs it"; exit 1; }
done
export HOME=$WORK/home SDL_AUDIODRIVER=pulseaudio
mkdir -p "$HOME"
setpriv --pdeathsig KILL pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
    --load="module-native-protocol-unix" --load="module-null-sink sink_name=recorder" >"$OUT_DIR/pulse.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { fail "PulseAudio did not start: $(cat "$OUT_DIR/pulse.log")"; exit 1; }
pactl set-default-sink recorder

# The loudness of what the sound server plays for the next second: RMS of 16-bit samples.
level() {
    timeout 1 parec -d recorder.monitor --raw --format=s16le --rate=8000 --channels=1 >"$OUT_DIR/$1.raw" 2>/dev/null
    od -An -v -td2 -w2 "$OUT_DIR/$1.raw" | awk '{ s += $1 * $1; n++ } END { print (n > 4000 ? int(sqrt(s / n)) : -1) }' |
        tee -a "$OUT_DIR/levels.txt"
}
sounding() { [ "$1" -gt 300 ]; }
silent() { [ "$1" -ge 0 ] && [ "$1" -lt 20 ]; }
# A change is heard once the game has made it and the sound server has played out what it held:
# the next second is listened to until it answers, not after a fixed time.
heard() { l=$(level "$1"); sounding "$l"; }
quiet() { l=$(level "$1"); silent "$l"; }
settings=$XDG_CONFIG_HOME/tidebreaker/settings

start_xvfb
start_wm
play() {  # starts a game from the title; waits for the playfield
    wait_pixel 30 170 '#FFFFFF' 30 || fail "no splash"
    wait_pixel 30 170 '!#FFFFFF' 30 || fail "no title"
    sleep 0.3
    xdotool mousemove --window "$WIN" 105 122 click 1
    wait_pixel 30 170 '#000000' 30 || fail "Play did not show the mission card"
    wait_pixel 30 170 '!#000000' 30 || fail "the playfield did not follow the mission card"
}
start_game
wait_window || { fail "the game showed no window"; exit 1; }
play
wait_for "sound while playing" 20 heard playing || fail "nothing heard while playing (RMS $l)"

xdotool windowactivate --sync "$WIN" key m
wait_for "M kept in the settings" 20 grep -qx 'muted=true' "$settings" ||
    fail "M was not kept in the settings: $(cat "$settings" 2>&1)"
wait_for "silence after M" 20 quiet muted || fail "still heard after M (RMS $l)"
xdotool key --window "$WIN" m
wait_for "the second M kept in the settings" 20 grep -qx 'muted=false' "$settings" ||
    fail "the second M was not kept in the settings"
wait_for "sound after M again" 20 heard unmuted || fail "nothing heard after M again (RMS $l)"

xdotool windowminimize --sync "$WIN"
wait_for "silence while minimized" 20 quiet minimized || fail "still heard while minimized (RMS $l)"
xdotool windowactivate --sync "$WIN"
wait_for "sound after the restore" 20 heard restored || fail "nothing heard after the restore (RMS $l)"

# A new start with --mute: silent, and kept.
stop_processes "$GAME_PID"
setpriv --pdeathsig TERM "$PROG/tidebreaker" --mute >"$OUT_DIR/game2.log" 2>&1 &
GAME_PID=$!
PIDS+=("$GAME_PID")
wait_window || { fail "the game showed no window with --mute"; exit 1; }
play
quiet started-muted || fail "heard after a start with --mute (RMS $l)"
grep -qx 'muted=true' "$settings" || fail "--mute was not kept in the settings"
echo "heard (RMS): $(tr '\n' ' ' <"$OUT_DIR/levels.txt")"
exit $FAILED
