#!/usr/bin/env bash
# The Windows zip under wine, as a player meets it: it holds the folder "Tidebreaker I" with the
# game, its companion, pictures, sounds, page, fonts and texts in Windows' line endings (and no test
# program); unpacked into "Zoë 山田", a score kept there is read by the game started from there,
# which keeps its scores beside itself, not in the player's folders.
# usage: tests/wine/zip_unpacks_and_plays.sh GAME_DIR   (build-windows/game; make windows-package first)
source "$(dirname "$0")/lib/package.bash" "$1"

unzip -Z1 "$zip" >"$work/entries"
for want in tidebreaker.exe sound/mp.exe sound/hit.wav sound/explo.wav sound/boss.wav sound/BossFire.wav \
    assets/pictures/title.png page/index.html fonts/LiberationSans-Regular.ttf README.txt LICENSE.txt \
    licenses/SDL2.txt; do
    grep -qxF "Tidebreaker I/$want" "$work/entries" || fail "the zip lacks Tidebreaker I/$want"
done
for unwanted in unit_tests.exe tidebreaker-sim.exe installed data.dat; do
    grep -qxF "Tidebreaker I/$unwanted" "$work/entries" && fail "the zip holds $unwanted"
done
grep -v '^Tidebreaker I/' "$work/entries" && fail "the zip holds the entries above outside its folder"

mkdir "$work/Zoë 山田"
unzip -q "$zip" -d "$work/Zoë 山田" || fail "the zip does not unpack"
program="$work/Zoë 山田/Tidebreaker I"
for text in README.txt LICENSE.txt; do
    # Every line ends in CR LF, the last one too.
    if [ "$(grep -c $'\r$' "$program/$text")" != "$(wc -l <"$program/$text")" ] || [ -n "$(tail -c 1 "$program/$text")" ]; then
        fail "$text has lines that do not end in CR LF"
    fi
done

# A score kept in the unpacked folder (by tidebreaker-sim, the game's code on a simulated clock)...
lose_and_confirm "$work/lose.txt"
cp "$game/tidebreaker-sim.exe" "$program/"
wine "$program/tidebreaker-sim.exe" --dir "$program" "$work/lose.txt" >"$work/sim.log" 2>&1 ||
    fail "tidebreaker-sim did not keep a score in $program: $(head -n 5 "$work/sim.log")"
rm "$program/tidebreaker-sim.exe"
saved=$(md5sum <"$program/data.dat")

# ...is what the unpacked game finds at its start; it plays, closes, and keeps its files there.
play_and_close "$program/tidebreaker.exe" --mute
status=$?
[ "$status" = 0 ] || fail "the unpacked game ended with status $status (124: no window, or it did not end)"
local_folder=$(wine_folder LOCALAPPDATA)
recording_found_the_score "$local_folder/tidebreaker/replays/last.tbr" ||
    fail "the game did not find the score kept in its folder: $(head -n 3 "$work/replay.log")"
[ "$(md5sum <"$program/data.dat")" = "$saved" ] || fail "the game changed data.dat without a new score"
[ -e "$local_folder/tidebreaker/data.dat" ] && fail "the unpacked game keeps a data.dat in $local_folder/tidebreaker"
exit $FAILED
