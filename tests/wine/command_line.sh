#!/usr/bin/env bash
# The Windows game under wine: a GUI program (no console window opens beside it) whose command
# line arrives whole in UTF-8, letters outside the ANSI code page included, and whose messages
# still reach the standard error it was given.
# usage: tests/wine/command_line.sh GAME_DIR   (build-windows/game)
set -u
game=$(cd "$1" && pwd)
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX=${WINEPREFIX:-$work/prefix} WINEDEBUG=-all LC_ALL=C.UTF-8

subsystem=$(x86_64-w64-mingw32-objdump -p "$game/tidebreaker.exe" | awk '$1 == "Subsystem" {print $2}')
if [ "$subsystem" != 00000002 ]; then echo "FAIL tidebreaker.exe's subsystem is $subsystem, not the GUI's"; fail=1; fi

wine "$game/tidebreaker.exe" --scale '山田Zoë' >"$work/out" 2>"$work/err"
status=$?
if [ "$status" != 2 ]; then echo "FAIL a bad scale gives status $status"; fail=1; fi
if ! grep -qF "tidebreaker: bad scale '山田Zoë'" "$work/err"; then
    echo "FAIL the refused argument is not named as given:"
    cat "$work/err"
    fail=1
fi
exit $fail
