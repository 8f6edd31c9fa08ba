#!/usr/bin/env bash
# tidebreaker-sim answers bad scripts with "line N: ..." and exit 2, a failed expect with exit 1,
# both programs a recording they cannot replay with exit 2, and the game without a display with a
# clear message and a non-zero exit instead of a crash.
set -u
game_dir=$1
sim=$game_dir/tidebreaker-sim
fail=0

check() {  # name, expected status, expected stderr pattern, script text
    local name=$1 want=$2 pattern=$3 script=$4 err status
    err=$(printf '%b' "$script" | "$sim" 2>&1 >/dev/null)
    status=$?
    if [ "$status" != "$want" ] || ! grep -qE -- "$pattern" <<<"$err"; then
        echo "FAIL $name: status $status (wanted $want), stderr: $err"
        fail=1
    fi
}

check unknown-command 2 '^line 2: unknown command jump' 'wait 10\njump 3\n'
check unknown-name 2 '^line 1: unknown name NoSuchThing' 'print NoSuchThing\n'
check unknown-field 2 '^line 1: ' 'print Subs(1).Colour\n'
check index-outside 2 '^line 1: index 31 outside Subs' 'expect Subs(31).X 0\n'
check bad-number 2 '^line 3: bad number' '# comment\n\nwait ten\n'
check bad-value 2 '^line 1: bad value for ShipX' 'set ShipX 99999\n'
check unknown-key 2 '^line 1: unknown key' 'tap shift\n'
check failed-expect 1 '^line 2: expect ShipX: wanted 5, got 0' 'print ShipX\nexpect ShipX 5\nexpect ShipY 0\n'
check all-held 0 '^$' 'expect ShipX 0\nexpect Tick 0\nwait 5\nexpect Tick 5\n'
check stops-at-error 2 '^line 1: unknown command' 'bogus\nexpect ShipX 5\n'
# A flag holds -1 or 0: a 1 would complement to -2 and then to 1, and a pause would never end.
check flag-refuses-one 2 '^line 1: bad value for Paused: 1 \(a flag holds -1 or 0\)' 'set Paused 1\n'
check flag-of-a-control 2 '^line 2: bad value for picDoor.Visible: 2 \(a flag holds -1 or 0\)' 'set picDoor.Visible 0\nset picDoor.Visible 2\n'
check flag-of-a-timer 2 '^line 1: bad value for Timer3.Enabled: 1 \(a flag holds -1 or 0\)' 'set Timer3.Enabled 1\n'
check flag-of-a-record 2 '^line 1: bad value for Subs\(4\).Active: true' 'set Subs(4).Active true\n'
check pause-key-flips-a-set-flag 0 '^$' 'set Paused -1\ntap esc\nexpect Paused 0\ntap esc\nexpect Paused -1\n'

# A missing script file and a missing --dir folder are named.
err=$("$sim" /nonexistent/script.scn 2>&1); status=$?
if [ "$status" != 2 ] || ! grep -q 'cannot read /nonexistent/script.scn' <<<"$err"; then
    echo "FAIL missing-script: $status $err"; fail=1
fi

# A recording that cannot be replayed is refused by both programs with the file and what is wrong,
# before anything starts; one that merely breaks off (a crash) replays up to its last whole moment.
rec=$2/replays/a_lost_game_then_a_paused_one.tbr
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 12 "$rec" >"$work/header-only.tbr"
head -c 4000 "$rec" >"$work/broken-off.tbr"
head -c 40 "$rec" >"$work/broken-at-start.tbr"
echo "wait 10" >"$work/text.tbr"
echo "print Frames" >"$work/after.scn"
for prog in tidebreaker-sim tidebreaker; do
    for c in "/nonexistent.tbr|/nonexistent.tbr: No such file" "$work/text.tbr|text.tbr: not a Tidebreaker recording" \
        "$work/header-only.tbr|header-only.tbr: the header breaks off" \
        "$work/broken-at-start.tbr|broken-at-start.tbr: it breaks off before its game showed anything"; do
        script=("$work/after.scn")
        [ "$prog" = tidebreaker ] && script=()
        err=$(env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 "$game_dir/$prog" --replay "${c%%|*}" "${script[@]}" 2>&1); status=$?
        # One line: a file that cannot be shown says so once, and only that.
        if [ "$status" != 2 ] || ! grep -q "^$prog: .*${c#*|}" <<<"$err" || [ "$(wc -l <<<"$err")" != 1 ]; then
            echo "FAIL $prog --replay ${c%%|*}: status $status, output: $err"; fail=1
        fi
    done
done
out=$("$sim" --replay "$work/broken-off.tbr" "$work/after.scn" 2>"$work/err"); status=$?
if [ "$status" != 0 ] || ! grep -q 'broken-off.tbr breaks off' "$work/err" || ! grep -q '^Frames=' <<<"$out"; then
    echo "FAIL broken-off replay: status $status, output: $out $(cat "$work/err")"; fail=1
fi

# The game without any display: a clear message, a non-zero exit, no crash.
# Leak checking stays with the simulated runs: system libraries loaded at run time cannot be
# named in suppressions.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= ASAN_OPTIONS=detect_leaks=0 timeout 20 "$game_dir/tidebreaker" 2>&1); status=$?
if [ "$status" = 0 ] || [ "$status" -ge 124 ] || ! grep -q 'display' <<<"$err"; then
    echo "FAIL no-display: status $status, output: $err"; fail=1
fi

exit $fail
