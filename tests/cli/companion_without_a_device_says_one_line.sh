# Without a sound device the companion says so in one line of its own: the sound libraries'
# complaints, at opening and at closing, stay off the player's terminal.
source "$(dirname "$0")/companion_common.bash"

d=$(folder nodevice mission1)
# ALSA with a configuration it cannot read: no device on any machine, and ALSA complains.
SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$WORK/no-such-alsa.conf" "$d/mp" 2>"$WORK/err" & mp=$!; PIDS+=("$mp")
sleep 1
alive "$mp" || fail "the companion without a device ended instead of waiting for its game"
say "$d" close
ends_within "$mp" 2 || fail "the companion ignored close"
lines=$(wc -l <"$WORK/err")
{ [ "$lines" = 1 ] && grep -q '^mp: no sound device' "$WORK/err"; } ||
    fail "wanted one line \"mp: no sound device ...\" on stderr, got: $(cat "$WORK/err")"
echo "ok: $(cat "$WORK/err")"
