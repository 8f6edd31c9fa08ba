# The companion hears the music level on its standard input, as the game tells it: "level 0"
# before the first note keeps it silent from the first sample, a later level brings the music
# back, and "level 0" silences it again. SDL's disk driver records what it plays.
source "$(dirname "$0")/companion_common.bash"

d=$(folder level mission1)
mkfifo "$d/in"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$d/out.raw" "$d/mp" <"$d/in" 2>"$WORK/level.err" & pid=$!; PIDS+=("$pid")
exec 7>"$d/in"
echo "level 0" >&7
sleep 1
echo "level 100" >&7
sleep 1
echo "level 0" >&7
sleep 1
say "$d" close
ends_within "$pid" 2 || fail "companion still running after close"
exec 7>&-

# The loudest sample (mono 32-bit float at 44100 Hz) from second $1 to second $2 of the recording.
peak() {
    od -An -v -tf4 -w4 "$d/out.raw" | awk -v a="$1" -v b="$2" '
        NR > a * 44100 && NR <= b * 44100 { v = $1 < 0 ? -$1 : $1; if (v > m) m = v }
        END { printf "%.4f\n", m + 0 }'
}
[ -s "$d/out.raw" ] || fail "nothing recorded: $(cat "$WORK/level.err")"
quiet1=$(peak 0 0.8) loud=$(peak 1.3 1.8) quiet2=$(peak 2.4 2.8)
[ "$quiet1" = 0.0000 ] || fail "music heard at level 0 from the start (peak $quiet1)"
awk -v p="$loud" 'BEGIN { exit !(p > 0.05) }' || fail "no music at level 100 (peak $loud)"
[ "$quiet2" = 0.0000 ] || fail "music heard after level 0 (peak $quiet2)"
echo "ok"
