#!/usr/bin/env bash
# A game recorded by the Linux game replays under wine, in tidebreaker-sim.exe, with every frame
# checked by its script and ending on the very picture the Linux replay ends on. (The other way,
# a recording made in tidebreaker.exe's window replayed on Linux, is game_end_to_end.sh's.)
# usage: tests/wine/cross_replays.sh GAME_DIR TESTS_DIR OUTPUT_DIR
source "$(dirname "$0")/lib/wine.bash"
out=$3/cross_replays
rm -rf "$out"
mkdir -p "$out"
fail=0
[ -x "$LINUX_GAME/tidebreaker-sim" ] || { echo "FAIL: no Linux tidebreaker-sim in $LINUX_GAME"; exit 1; }
for tbr in "$TESTS_DIR"/replays/*.tbr; do
    name=$(basename "$tbr" .tbr)
    for side in linux windows; do
        { cat "$TESTS_DIR/replays/$name.scn"; echo "screenshot $out/$name.$side.png"; } >"$out/$name.$side.scn"
    done
    "$LINUX_GAME/tidebreaker-sim" --replay "$tbr" "$out/$name.linux.scn" >"$out/$name.linux.txt" 2>&1 ||
        { echo "FAIL $name does not replay on Linux:"; cat "$out/$name.linux.txt"; fail=1; continue; }
    wine "$WIN_GAME/tidebreaker-sim.exe" --replay "$tbr" "$out/$name.windows.scn" >"$out/$name.windows.txt" 2>&1 ||
        { echo "FAIL $name does not replay under wine:"; cat "$out/$name.windows.txt"; fail=1; continue; }
    n=$(compare -metric AE "$out/$name.linux.png" "$out/$name.windows.png" null: 2>&1)
    if [ "${n%% *}" != 0 ]; then
        echo "FAIL $name ends on another picture under wine ($n pixels differ; both kept in $out)"
        fail=1
    else
        echo "ok $name: the same final picture on Linux and under wine"
    fi
done
[ "$fail" = 0 ] && rm -rf "$out"
exit $fail
