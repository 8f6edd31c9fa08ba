# The companion follows its keyword file: plays on, ignores a stale "close", and leaves on a new one.
source "$(dirname "$0")/companion_common.bash"

# Launched with "mission1" it keeps running; "close" ends it within a second, with status 0.
d=$(folder keywords mission1)
"$d/mp" 2>"$WORK/keywords.err" & pid=$!; PIDS+=("$pid")
sleep 1
alive "$pid" || fail "companion ended on its own while playing mission1"
say "$d" mission9
sleep 0.4
alive "$pid" || fail "an unknown keyword ended the companion"
say "$d" mission6
sleep 0.4
alive "$pid" || fail "a tune change ended the companion"
say "$d" close
ends_within "$pid" 1 || fail "companion still running one second after close"
wait "$pid"; rc=$?
[ "$rc" = 0 ] || fail "companion exited $rc after close: $(cat "$WORK/keywords.err")"

# A "close" already in the file when it starts belongs to an earlier game; a later one counts.
d=$(folder stale close)
"$d/mp" 2>/dev/null & pid=$!; PIDS+=("$pid")
sleep 1
alive "$pid" || fail "companion obeyed a close left from before its start"
say "$d" mission1
sleep 0.4
alive "$pid" || fail "companion ended on mission1"
say "$d" close
ends_within "$pid" 1 || fail "companion ignored a close written after its start"

# The same word rewritten is still a new order.
d=$(folder rewrite close)
"$d/mp" 2>/dev/null & pid=$!; PIDS+=("$pid")
sleep 0.5
alive "$pid" || fail "companion obeyed a stale close"
say "$d" close
ends_within "$pid" 1 || fail "companion ignored a rewritten close"

# A missing keyword file changes nothing; no sound device still runs and still obeys close.
d=$(folder nodevice mission1)
rm "$d/setup.txt"
SDL_AUDIODRIVER=nonexistent "$d/mp" 2>"$WORK/nodevice.err" & pid=$!; PIDS+=("$pid")
sleep 1
alive "$pid" || fail "companion without a device or keyword file ended: $(cat "$WORK/nodevice.err")"
say "$d" mission2
sleep 0.4
alive "$pid" || fail "companion without a device ended on mission2"
say "$d" close
ends_within "$pid" 1 || fail "companion without a device ignored close"
wait "$pid"; rc=$?
[ "$rc" = 0 ] || fail "companion without a device exited $rc: $(cat "$WORK/nodevice.err")"
echo "ok"
