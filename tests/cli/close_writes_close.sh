#!/usr/bin/env bash
# Closing the window on the splash, on the title and during play ends the program with status 0
# and leaves "close" for the music companion.
set -u
sim=$1/tidebreaker-sim
fail=0
for moment in "splash:wait 1000" "title:wait 3500" "play:wait 3500\nclick imgPlay\nwait 4000" "card:wait 3500\nclick imgPlay\nwait 1000"; do
    name=${moment%%:*}
    dir=$(mktemp -d)
    mkdir "$dir/sound"
    printf '%b\nclose\nexpect ShipX 12345\n' "${moment#*:}" | "$sim" --dir "$dir"
    status=$?
    bytes=$(od -An -c "$dir/sound/setup.txt" 2>/dev/null | tr -s ' ')
    if [ "$status" != 0 ]; then echo "FAIL $name: status $status"; fail=1; fi
    if [ "$bytes" != ' " c l o s e " \r \n' ]; then echo "FAIL $name: setup.txt holds '$bytes'"; fail=1; fi
    rm -rf "$dir"
done
exit $fail
