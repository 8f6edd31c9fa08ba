#!/usr/bin/env bash
# scripts/install-deps says only what it does: it installs the missing packages of the asked group
# where it may (root, or sudo), and elsewhere names them and the command that installs them without
# claiming to install anything. Run on stand-ins for dpkg-query, id, sudo and apt-get on a PATH of
# its own, so nothing is ever installed and no real sudo is ever asked.
set -u
script=$2/../scripts/install-deps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

bin=$work/bin
mkdir "$bin"
for tool in bash grep cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
# dpkg-query: a package is installed when it is listed in $work/installed.
cat >"$bin/dpkg-query" <<'STAND_IN'
#!/bin/bash
pkg=${!#}
grep -qx "$pkg" "$WORK/installed" && echo -n 'install ok installed'
exit 0
STAND_IN
cat >"$bin/id" <<'STAND_IN'
#!/bin/bash
echo "$FAKE_UID"
STAND_IN
cat >"$bin/apt-get" <<'STAND_IN'
#!/bin/bash
echo "apt-get $*" >>"$WORK/calls"
STAND_IN
# sudo that works without a password: it runs the command and says so.
cat >"$work/sudo" <<'STAND_IN'
#!/bin/bash
[ "$1" = -n ] && shift
echo "sudo $*" >>"$WORK/calls"
[ "$1" = true ] || "$@"
STAND_IN
chmod +x "$bin"/* "$work/sudo"

run() {  # case uid sudo(yes|no) group: runs the script; sets OUT, ERR, STATUS, CALLS
    rm -f "$work/calls" "$bin/sudo"
    touch "$work/calls"
    [ "$3" = yes ] && ln -s "$work/sudo" "$bin/sudo"
    env -i PATH="$bin" WORK="$work" FAKE_UID="$2" bash "$script" $4 >"$work/out" 2>"$work/err" </dev/null
    STATUS=$?
    OUT=$(cat "$work/out") ERR=$(cat "$work/err") CALLS=$(cat "$work/calls")
}
check() {  # case condition message
    if ! eval "$2"; then
        echo "FAIL $1: $3"
        echo "  status $STATUS; stdout: $OUT"
        echo "  stderr: $ERR"
        echo "  calls: $CALLS"
        fail=1
    fi
}

# Nothing installed.
: >"$work/installed"
run "no root, no sudo" 1000 no play
check "no root, no sudo" '[ "$STATUS" = 1 ]' "should fail"
check "no root, no sudo" '[ -z "$CALLS" ]' "should call nothing"
check "no root, no sudo" '! grep -qi installing <<<"$OUT$ERR"' "claims to install"
check "no root, no sudo" 'grep -q "apt-get install .*libsdl2-dev.*xdg-utils" <<<"$ERR"' "does not say how to install the missing packages"

run "root, play" 0 no play
check "root, play" '[ "$STATUS" = 0 ]' "should succeed"
check "root, play" 'grep -q "^apt-get install .*libsdl2-dev.* xdg-utils$" <<<"$CALLS"' "did not install the play group"
check "root, play" '! grep -qE "xvfb|lintian|libgtest|pulseaudio|dpkg-dev" <<<"$CALLS"' "installed test or package tools for play"
check "root, play" 'grep -q "^install-deps: installing .*xdg-utils" <<<"$OUT"' "did not say what it installs"

run "root, test" 0 no test
check "root, test" 'grep -qE "^apt-get install .*xdg-utils.*dpkg-dev.*xvfb.*lintian.*pulseaudio-utils$" <<<"$CALLS"' "did not install all the groups"
check "root, test" 'grep -q " wine " <<<"$CALLS"' "did not install wine for the Windows tests"

run "root, windows" 0 no windows
check "root, windows" 'grep -q "^apt-get install .*xdg-utils.*g++-mingw-w64-x86-64-posix.*libz-mingw-w64-dev.* wine .*nsis zip$" <<<"$CALLS"' "did not install the Windows build's tools"
check "root, windows" '! grep -qE "lintian|libgtest" <<<"$CALLS"' "installed test tools for the Windows build"

run "sudo, package" 1000 yes package
check "sudo, package" '[ "$STATUS" = 0 ]' "should succeed"
check "sudo, package" 'grep -q "^sudo apt-get install .*xdg-utils.*dpkg-dev file$" <<<"$CALLS"' "did not install the package group with sudo"
check "sudo, package" '! grep -q xvfb <<<"$CALLS"' "installed test tools for the package"

# All but one installed: only that one is named; all installed: silence and no call.
grep -o '[a-z0-9.+-]*' "$script" | sort -u >"$work/installed"
sed -i '/^xdg-utils$/d' "$work/installed"
run "one missing" 1000 no play
check "one missing" '[ "$STATUS" = 1 ] && grep -q "missing: xdg-utils$" <<<"$ERR"' "should name only xdg-utils"
echo xdg-utils >>"$work/installed"
run "nothing missing" 1000 no test
check "nothing missing" '[ "$STATUS" = 0 ] && [ -z "$OUT$ERR$CALLS" ]' "should do and say nothing"
exit $fail
