#!/usr/bin/env bash
# The Windows programs under wine, unpacked into a folder whose name has blanks and letters outside
# the ANSI code page ("Zoë 山田"): a game lost and a name confirmed is saved into data.dat there,
# and the next start reads it back.
# usage: tests/wine/unicode_folders.sh GAME_DIR   (build-windows/game)
set -u
game=$(cd "$1" && pwd)
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX=${WINEPREFIX:-$work/prefix} WINEDEBUG=-all LC_ALL=C.UTF-8

program="$work/Zoë 山田/Tidebreaker I"
mkdir -p "$program/sound"
cp "$game/tidebreaker-sim.exe" "$program/"
cp -r "$game/assets" "$program/"

lose_and_confirm='seed 5
wait 3500
click imgPlay
wait 3050
set Score 4321
set ShipLife 1
set ShipSpeed 0
set ShipX 200
frames 1
set Bombs(1).Active -1
set Bombs(1).X 226
set Bombs(1).Y 108
set Bombs(1).Drift 0
frames 1
expect picSplash.Visible -1
type Ann Lee
click Label7
expect frmHigh.Visible -1
print frmHigh.lblScore.Caption
close'
after_restart='expect HighScores(1).Name Ann Lee
expect HighScores(1).Score 4321
close'

for step in lose_and_confirm after_restart; do
    out=$(printf '%s\n' "${!step}" | wine "$program/tidebreaker-sim.exe" --dir "$program" 2>&1)
    status=$?
    if [ "$status" != 0 ]; then
        echo "FAIL $step: status $status, output:"
        echo "$out" | head -n 8
        fail=1
    fi
done
# The first record of the table as text: length 7, then "Ann Lee".
if [ "$(head -c 9 "$program/data.dat" 2>/dev/null | od -An -tx1)" != ' 07 00 41 6e 6e 20 4c 65 65' ]; then
    echo "FAIL $program/data.dat does not hold the entry"
    ls -la "$work"/*/ "$program"
    fail=1
fi
exit $fail
