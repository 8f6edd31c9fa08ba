# The companion of an installed game: its own folder is the program's and is never written; it
# reads the keyword file the game names, and one companion plays per folder of keyword files, so
# two players of one installed copy each hear their own music.
source "$(dirname "$0")/companion_common.bash"

program=$WORK/program
mkdir -p "$program"
cp "$MP" "$program/mp"
chmod 555 "$program"
mkdir -p "$WORK/ann" "$WORK/bob"
say "$WORK/ann" mission1
say "$WORK/bob" mission2

"$program/mp" "$WORK/ann/setup.txt" 2>"$WORK/ann.err" & ann=$!; PIDS+=("$ann")
for ((i = 0; i < 50; i++)); do grep -qs FLOCK /proc/"$ann"/fdinfo/* && break; sleep 0.1; done
sleep 0.3
alive "$ann" || fail "the companion ended with its keyword file elsewhere: $(cat "$WORK/ann.err")"

# The same player's second companion leaves at once; another player's plays alongside.
"$program/mp" "$WORK/ann/setup.txt" 2>/dev/null & again=$!; PIDS+=("$again")
ends_within "$again" 1 || fail "a second companion for the same keyword file kept running"
"$program/mp" "$WORK/bob/setup.txt" 2>"$WORK/bob.err" & bob=$!; PIDS+=("$bob")
sleep 1
alive "$bob" || fail "another player's companion did not play beside the first: $(cat "$WORK/bob.err")"
alive "$ann" || fail "the first companion ended when others started"

# Each follows its own file: a "close" for one player ends that player's companion only.
say "$WORK/ann" close
ends_within "$ann" 1 || fail "the companion ignored close in the keyword file it was given"
alive "$bob" || fail "a close for one player ended the other's companion"
say "$WORK/bob" close
ends_within "$bob" 1 || fail "the other companion ignored its close"

[ "$(ls -A "$program")" = mp ] || fail "the companion wrote into its own folder: $(ls -A "$program")"
echo "ok"
