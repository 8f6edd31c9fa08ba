#!/usr/bin/env bash
# The bot plays game after game for SECONDS of simulated time under the sanitizers, the game's
# invariants checked after every frame, and with them that play goes on: a game held with nothing
# to release it, or not held and yet running no frames, ends the run. Phases of plain play (long
# boss fights, lost games) alternate with phases where a boss with one hit point left is brought on
# every five seconds and the ship kept whole, so that missions, and whole games, are won after
# earlier games. Now and then the window loses the keyboard or is minimized for a while, on
# whatever screen shows: play pauses, and the bot resumes it as a player would, with Esc. Then a
# second run on the same folder must read back from data.dat exactly the table the first run ended
# with: no ranked score is lost. The run is recorded, and its replay, every frame checked again,
# must end in the same state. Files planted in the game's folder hold nothing up and get nothing
# written through.
# usage: bot_soak.sh GAME_DIR SECONDS [SEED]
set -u
sim=$1/tidebreaker-sim
seconds=$2
seed=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/sound"
fail=0
# What another user or a killed save may have left in the game's folder: the keyword file a link
# to a file of the player's (never written through), the temporary file of a save killed half way
# (removed at the start) and one that only looks like it (left alone).
echo "the player's own" > "$work/bashrc"
ln -s "$work/bashrc" "$work/data/sound/setup.txt"
for f in .data.dat-Ab3xYz .data.dat-Ab3xY; do
    : > "$work/data/$f"
    touch -d '1 hour ago' "$work/data/$f"
done

phase=$((seconds / 2 < 300 ? seconds / 2 : 300))
[ "$phase" -ge 5 ] || phase=5
table=""
for i in $(seq 1 10); do table+=" HighScores($i).Name HighScores($i).Score HighScores($i).Date"; done
# The final state as both the run and its replay print it.
final=$(printf '%s\n' "print Companion StageNumber Tick Frames Score ShipX ShipLife Ammo SubCount PlaneCount BombCount" \
    "print Games GamesLost GamesWon LaterMissionsWon MissionsWonAfterAWin" "print$table")
{
    echo "seed $seed"
    echo "check on"
    echo "bot on"
    for ((t = 0; t < seconds; t += 5)); do
        if [ $(((t / phase) % 2)) = 1 ]; then
            # Wherever the game is, a boss one strike from defeat, at a depth the bot can reach.
            printf '%s\n' "set BossActive -1" "set BossMaxLife 12" "set BossLife 1" "set BossY 200" \
                "set BossTargetY 200" "set ShipLife 20"
        fi
        if [ $((t % 35)) = 10 ]; then
            printf '%s\n' "unfocus" "wait 400" "activate" "wait 4600"
        elif [ $((t % 45)) = 20 ]; then
            printf '%s\n' "minimize" "wait 2500" "restore" "wait 2500"
        else
            echo "wait 5000"
        fi
    done
    echo "$final"
} > "$work/soak.scn"
{
    echo "check on"
    echo "$final"
} > "$work/replay.scn"
echo "print$table" > "$work/reread.scn"

start=$(date +%s)
"$sim" --dir "$work/data" --record "$work/soak.tbr" "$work/soak.scn" > "$work/soak.out" 2> "$work/soak.err"
status=$?
echo "soak of $seconds s simulated: status $status, $(($(date +%s) - start)) s wall"
grep -E '^(Companion|Tick|Frames|Games|GamesLost|GamesWon|LaterMissionsWon|MissionsWonAfterAWin)=' "$work/soak.out"
if [ "$status" != 0 ]; then
    echo "FAIL: the soak run ended with status $status"
    tail -n 40 "$work/soak.err"
    exit 1
fi

value() { sed -n "s/^$1=//p" "$work/soak.out"; }
games=$(value Games) lost=$(value GamesLost) won=$(value GamesWon)
later=$(value LaterMissionsWon) afterWin=$(value MissionsWonAfterAWin)
if [ "${games:-0}" -lt 2 ]; then
    echo "FAIL: only ${games:-0} game(s) began; the soak should play several"
    fail=1
elif [ $((${lost:-0} + ${won:-0})) -lt $((games - 1)) ]; then
    echo "FAIL: of $games games only $lost ended in a game over and $won in the ending"
    fail=1
fi
if [ "${later:-0}" -lt 1 ]; then
    echo "FAIL: no mission was won in a game after the first"
    fail=1
fi
if [ "$seconds" -ge 600 ] && [ "${afterWin:-0}" -lt 1 ]; then
    echo "FAIL: no game was won and followed by a game that won a mission"
    fail=1
fi

grep '^HighScores' "$work/soak.out" > "$work/table.mem"
if ! grep -q '^HighScores(1).Name=bot$' "$work/table.mem" || grep -q '^HighScores(1).Score=0$' "$work/table.mem"; then
    echo "FAIL: no game of the bot was ranked"
    cat "$work/table.mem"
    fail=1
fi
if [ "$(stat -c %s "$work/data/data.dat" 2> /dev/null)" != 540 ]; then
    echo "FAIL: data.dat is missing or not 540 bytes"
    fail=1
fi
if [ "$(cat "$work/bashrc")" != "the player's own" ] || [ ! -L "$work/data/sound/setup.txt" ]; then
    echo "FAIL: the keyword was written through the link planted in its place"
    fail=1
fi
if [ -e "$work/data/.data.dat-Ab3xYz" ] || [ ! -e "$work/data/.data.dat-Ab3xY" ]; then
    echo "FAIL: the stale temporary file is still there, or its look-alike is gone"
    fail=1
fi
if ! "$sim" --dir "$work/data" "$work/reread.scn" > "$work/table.file" 2> "$work/reread.err"; then
    echo "FAIL: the second run failed"
    cat "$work/reread.err"
    fail=1
elif ! diff -u "$work/table.mem" "$work/table.file"; then
    echo "FAIL: data.dat does not hold the table the game ended with"
    fail=1
fi

start=$(date +%s)
"$sim" --replay "$work/soak.tbr" "$work/replay.scn" > "$work/replay.out" 2> "$work/replay.err"
status=$?
echo "replay of its $(stat -c %s "$work/soak.tbr")-byte recording: status $status, $(($(date +%s) - start)) s wall"
if [ "$status" != 0 ]; then
    echo "FAIL: the replay of the soak's recording ended with status $status"
    tail -n 20 "$work/replay.err"
    fail=1
elif ! diff -u "$work/soak.out" "$work/replay.out"; then
    echo "FAIL: the replay did not reach the state the soak ended in"
    fail=1
fi

[ "$fail" = 0 ] && echo "soak passed"
exit "$fail"
