#!/usr/bin/env bash
# The unit tests cross-built for Windows (unit_tests.exe), run under wine.
# usage: tests/wine/lib/unit_tests.sh GAME_DIR   (build-windows/game)
set -u
exe=$1/unit_tests.exe
[ -f "$exe" ] || { echo "FAIL: no $exe; make windows builds it"; exit 1; }
cd "$1" && exec wine unit_tests.exe
