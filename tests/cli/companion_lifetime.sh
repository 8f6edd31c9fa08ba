# One companion per sound folder, and none outlives the game that started it.
source "$(dirname "$0")/companion_common.bash"

# A second companion for the same folder leaves at once; the first plays on.
d=$(folder single mission1)
"$d/mp" 2>/dev/null & first=$!; PIDS+=("$first")
# It holds its lock once one of its files is flock'ed.
for ((i = 0; i < 50; i++)); do grep -qs FLOCK /proc/"$first"/fdinfo/* && break; sleep 0.1; done
sleep 0.3
"$d/mp" 2>/dev/null & second=$!; PIDS+=("$second")
ends_within "$second" 1 || fail "a second companion for the same folder kept running"
wait "$second"; rc=$?
[ "$rc" = 0 ] || fail "the second companion exited $rc"
alive "$first" || fail "the first companion ended when a second one started"
# Another folder is another game: its companion runs alongside.
e=$(folder other mission2)
"$e/mp" 2>/dev/null & other=$!; PIDS+=("$other")
sleep 1
alive "$other" || fail "a companion for another folder did not run"
say "$d" close
say "$e" close
ends_within "$first" 1 || fail "first companion ignored close"
ends_within "$other" 1 || fail "other companion ignored close"

# Its game killed outright, the companion follows within a second.
d=$(folder orphan mission1)
bash -c '"$0" & wait' "$d/mp" 2>/dev/null & parent=$!; PIDS+=("$parent")
child=
for ((i = 0; i < 50; i++)); do child=$(pgrep -P "$parent"); [ -n "$child" ] && break; sleep 0.1; done
[ -n "$child" ] || fail "the companion did not start under its parent"
PIDS+=("$child")
sleep 0.5
alive "$child" || fail "the companion ended while its parent lived"
kill -9 "$parent"
ends_within "$child" 1 || fail "the companion outlived its killed parent by more than a second"
echo "ok"
