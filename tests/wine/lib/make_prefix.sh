#!/usr/bin/env bash
# A wine prefix of the tests' own (never the player's ~/.wine), made quietly: no Mono or Gecko
# installer asks anything, and no menu entries or file types land in the player's folders.
# A prefix made before is kept: making one costs half a minute.
# usage: tests/wine/lib/make_prefix.sh PREFIX
set -u
prefix=$1
command -v wine >/dev/null || { echo "FAIL: no wine (Debian package wine); scripts/install-deps installs it"; exit 1; }
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$prefix/system.reg" ]; then
    rm -rf "$prefix"
    mkdir -p "$prefix"
    wineboot --init >"$prefix.log" 2>&1 || { echo "FAIL: wineboot could not make $prefix:"; cat "$prefix.log"; exit 1; }
fi
# Returns once the prefix is written and its wineserver has ended.
wineserver -w
[ -f "$prefix/system.reg" ] || { echo "FAIL: no wine prefix in $prefix:"; cat "$prefix.log"; exit 1; }
echo "wine prefix: $prefix ($(wine --version))"
