#!/usr/bin/env bash
# The Windows game under wine keeps the player's files in the player's folders: settings under
# %APPDATA%\tidebreaker, and, for an installed copy (whose folder, in Program Files, is not the
# player's to write), the high scores and recordings under %LOCALAPPDATA%\tidebreaker, as its
# --help says. (tidebreaker-sim keeps its player's folders in its own --dir.)
# usage: tests/wine/player_folders.sh GAME_DIR   (build-windows/game)
set -u
game=$(cd "$1" && pwd)
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX=${WINEPREFIX:-$work/prefix} WINEDEBUG=-all LC_ALL=C.UTF-8

program="$work/Program Files/Tidebreaker I"
mkdir -p "$program/sound"
cp "$game/tidebreaker.exe" "$program/"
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

exit $fail
