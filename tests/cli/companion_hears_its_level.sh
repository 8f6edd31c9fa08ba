# The companion hears the music level on its standard input, as the game tells it: nothing sounds
# before the first level is told, however late it comes, "level 0" keeps it silent, a later level
# brings the music back, and "level 0" silences it again. SDL's disk driver records what it plays;
# each step waits for the recording to grow rather than for the clock, so a slow machine only
# makes it slower.
source "$(dirname "$0")/companion_common.bash"

d=$(folder level mission1)
mkfifo "$d/in"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$d/out.raw" "$d/mp" <"$d/in" 2>"$WORK/level.err" & pid=$!; PIDS+=("$pid")
exec 7>"$d/in"

rate=44100  # mono 32-bit float
recorded() { echo $(($(stat -c %s "$d/out.raw" 2>/dev/null || echo 0) / 4)); }
grown() {  # SECONDS WHAT: waits (60 s at most) until the recording holds SECONDS more than now
    local want=$(($(recorded) + ${1/./} * rate / 10)) start=$SECONDS
    while [ "$(recorded)" -lt "$want" ]; do
        alive "$pid" || fail "the companion ended while $2: $(cat "$WORK/level.err")"
        [ $((SECONDS - start)) -lt 60 ] || fail "gave up after 60 s waiting for $1 s more recording while $2"
        sleep 0.05
    done
}
grown 0.5 "told no level yet"
echo "level 0" >&7
grown 0.5 "told level 0"
told100=$(recorded)
echo "level 100" >&7
grown 1.0 "told level 100"
told0=$(recorded)
echo "level 0" >&7
grown 1.0 "told level 0 again"
end=$(recorded)
say "$d" close
ends_within "$pid" 2 || fail "companion still running after close"
exec 7>&-

peak() {  # FROM TO: the loudest sample from sample FROM up to TO
    od -An -v -tf4 -w4 "$d/out.raw" | awk -v a="$1" -v b="$2" '
        NR > a && NR <= b { v = $1 < 0 ? -$1 : $1; if (v > m) m = v }
        END { printf "%.4f\n", m + 0 }'
}
# A change is heard within the read's tenth of a second and the device's buffer: 0.4 s allowed.
settle=$((rate * 4 / 10))
quiet1=$(peak 0 "$told100") loud=$(peak $((told100 + settle)) "$told0") quiet2=$(peak $((told0 + settle)) "$end")
[ "$quiet1" = 0.0000 ] || fail "music heard before level 100 was told (peak $quiet1)"
awk -v p="$loud" 'BEGIN { exit !(p > 0.05) }' || fail "no music at level 100 (peak $loud)"
[ "$quiet2" = 0.0000 ] || fail "music heard after level 0 (peak $quiet2)"
echo "ok"
