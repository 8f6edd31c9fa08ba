#!/usr/bin/env bash
# The Windows installer under wine, silent (/S) as an administrator's script runs it: it puts what
# the zip holds, the `installed` marker and its uninstaller into Program Files, an entry in the
# Start menu and one in Add/Remove Programs; the installed game starts, finds its scores in
# %LOCALAPPDATA%\tidebreaker and writes nothing beside itself; the silent uninstall leaves nothing
# but the player's scores and settings, which it keeps as they were.
# usage: tests/wine/installer_installs_and_uninstalls.sh GAME_DIR   (build-windows/game; make windows-package first)
source "$(dirname "$0")/lib/package.bash" "$1"

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tidebreaker I'
drive_c=$WINEPREFIX/drive_c
program="$drive_c/Program Files/Tidebreaker I"
menu_entry="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tidebreaker I.lnk"
listing() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort); }

wine "$setup" /S >"$work/setup.log" 2>&1
status=$?
wineserver -w
[ "$status" = 0 ] || fail "the silent install ended with status $status"
[ -f "$program/tidebreaker.exe" ] || { fail "nothing installed into $program"; exit 1; }
# What the zip holds, the marker and the uninstaller.
unzip -Z1 "$zip" | sed -n 's|^Tidebreaker I/\(.\)|./\1|p' | sed 's|/$||' >"$work/want"
printf '%s\n' ./installed ./uninstall.exe >>"$work/want"
LC_ALL=C sort -o "$work/want" "$work/want"
listing "$program" >"$work/installed"
diff "$work/want" "$work/installed" >"$work/diff" || fail "Program Files holds other than the zip, the marker and the uninstaller: $(cat "$work/diff")"
[ -f "$menu_entry" ] || fail "no Start menu entry $menu_entry"
wine reg query "$key" >"$work/registry" 2>/dev/null || fail "no $key in the registry"
for value in "DisplayName    REG_SZ    Tidebreaker I" "DisplayVersion    REG_SZ    $version" \
    'UninstallString    REG_SZ    "C:\Program Files\Tidebreaker I\uninstall.exe"'; do
    tr -d '\r' <"$work/registry" | grep -qF "$value" || fail "Add/Remove Programs lacks: $value"
done

# The player's scores, kept before (by tidebreaker-sim) where the installed game keeps them.
local_folder=$(wine_folder LOCALAPPDATA)
roaming_folder=$(wine_folder APPDATA)
lose_and_confirm "$work/lose.txt"
mkdir "$work/sim"
wine "$game/tidebreaker-sim.exe" --dir "$work/sim" "$work/lose.txt" >"$work/sim.log" 2>&1 ||
    fail "tidebreaker-sim did not keep a score: $(head -n 5 "$work/sim.log")"
mkdir -p "$local_folder/tidebreaker"
cp "$work/sim/data.dat" "$local_folder/tidebreaker/data.dat"

play_and_close 'C:\Program Files\Tidebreaker I\tidebreaker.exe' --mute
status=$?
[ "$status" = 0 ] || fail "the installed game ended with status $status (124: no title, or it did not end)"
recording_found_the_score "$local_folder/tidebreaker/replays/last.tbr" ||
    fail "the installed game did not find the scores in $local_folder/tidebreaker: $(head -n 3 "$work/replay.log")"
grep -qx 'muted=true' "$roaming_folder/tidebreaker/settings" 2>/dev/null ||
    fail "the installed game kept no settings in $roaming_folder/tidebreaker"
listing "$program" | diff "$work/installed" - >"$work/diff" || fail "the installed game wrote beside itself: $(cat "$work/diff")"

# The silent uninstall: the player's files stay as they were, nothing else of the game does.
players_files() { (cd "$local_folder/tidebreaker" && find . -type f -exec md5sum {} + | LC_ALL=C sort) 2>/dev/null
                  (cd "$roaming_folder/tidebreaker" && find . -type f -exec md5sum {} + | LC_ALL=C sort) 2>/dev/null; }
players_files >"$work/players-before"
wine "$program/uninstall.exe" /S >"$work/uninstall.log" 2>&1
status=$?
# The uninstaller goes on from a copy of itself in the temporary folder: wait until it is done.
wineserver -w
[ "$status" = 0 ] || fail "the silent uninstall ended with status $status"
[ -e "$program" ] && fail "the uninstall left $(listing "$program" | tr '\n' ' ')in $program"
[ -e "$menu_entry" ] && fail "the uninstall left the Start menu entry"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall left $key"
players_files | diff "$work/players-before" - >"$work/diff" || fail "the uninstall changed the player's files: $(cat "$work/diff")"
grep -q data.dat "$work/players-before" || fail "no scores to keep in $local_folder/tidebreaker"
exit $FAILED
