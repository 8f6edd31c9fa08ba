#!/usr/bin/env bash
# tidebreaker-sim --dir DIR keeps every file of a run inside DIR, also where the game would use the
# player's own folders (no sound/ folder, an installed copy): the player's music keyword file and
# scores, where a running game and its companion read them, are never touched.
set -u
sim=$1/tidebreaker-sim
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script='seed 5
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
frames 1
type Ann
click Label7
close'

# case: files the folder is given; then where the keyword file and the scores must be.
for case in "no-sound-folder::player/runtime/setup.txt:data.dat" \
    "installed:installed:player/runtime/setup.txt:player/data/data.dat"; do
    IFS=: read -r name given keyword scores <<<"$case"
    dir=$work/$name/dir
    outside=$work/$name/player
    mkdir -p "$dir" "$outside"
    [ -n "$given" ] && echo installed >"$dir/$given"
    out=$(printf '%s\n' "$script" | env HOME="$outside" XDG_RUNTIME_DIR="$outside/runtime" XDG_DATA_HOME="$outside/data" \
        XDG_CACHE_HOME="$outside/cache" XDG_CONFIG_HOME="$outside/config" "$sim" --dir "$dir" 2>&1)
    status=$?
    [ "$status" = 0 ] || { echo "FAIL $name: status $status: $out"; fail=1; }
    left=$(find "$outside" -mindepth 1 | sed "s|^$outside/||")
    [ -z "$left" ] || { echo "FAIL $name: the run made files outside its folder: $left"; fail=1; }
    [ "$(cat "$dir/$keyword" 2>/dev/null)" = $'"close"\r' ] ||
        { echo "FAIL $name: no \"close\" in $keyword; the folder holds: $(cd "$dir" && find . -type f)"; fail=1; }
    [ "$(head -c 5 "$dir/$scores" 2>/dev/null | od -An -tx1)" = ' 03 00 41 6e 6e' ] ||
        { echo "FAIL $name: $scores does not hold Ann; the folder holds: $(cd "$dir" && find . -type f)"; fail=1; }
done
exit $fail
