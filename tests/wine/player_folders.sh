#!/usr/bin/env bash
# The Windows programs under wine keep the player's files in the player's folders: settings under
# %APPDATA%\tidebreaker, and, for an installed copy (whose folder, in Program Files, is not the
# player's to write), the high scores under %LOCALAPPDATA%\tidebreaker, where a game lost and a
# name confirmed are saved and read back at the next start.
# usage: tests/wine/player_folders.sh GAME_DIR   (build-windows/game)
set -u
game=$(cd "$1" && pwd)
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX=${WINEPREFIX:-$work/prefix} WINEDEBUG=-all LC_ALL=C.UTF-8

program="$work/Program Files/Tidebreaker I"
mkdir -p "$program/sound"
cp "$game/tidebreaker.exe" "$game/tidebreaker-sim.exe" "$program/"
cp -r "$game/assets" "$program/"
: >"$program/installed"

# Wine's own answer for the two folders, in the game's spelling (forward slashes).
wine cmd /c 'echo %APPDATA%^|%LOCALAPPDATA%' >"$work/folders" 2>/dev/null
IFS='|' read -r roaming local < <(tr -d '\r' <"$work/folders" | tr '\\' /)
if [ -z "$roaming" ] || [ -z "$local" ]; then echo "FAIL wine names no APPDATA or LOCALAPPDATA"; exit 1; fi

files=$(wine "$program/tidebreaker.exe" --help 2>&1 | tr -d '\r')
for want in "settings     $roaming/tidebreaker/settings" "high scores  $local/tidebreaker/data.dat" \
    "  $local/tidebreaker/replays"; do
    if ! grep -qxF "  $want" <<<"$files" && ! grep -qxF "$want" <<<"$files"; then
        echo "FAIL --help does not say: $want"
        echo "$files" | tail -n 12
        fail=1
    fi
done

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
# The unix side of the player's local folder: drive C is the prefix's drive_c.
scores="$WINEPREFIX/drive_c${local#C:}/tidebreaker/data.dat"
if [ "$(head -c 9 "$scores" 2>/dev/null | od -An -tx1)" != ' 07 00 41 6e 6e 20 4c 65 65' ]; then
    echo "FAIL $scores does not hold the entry"
    fail=1
fi
if [ -e "$program/data.dat" ]; then echo "FAIL the installed copy's folder got a data.dat"; fail=1; fi
exit $fail
