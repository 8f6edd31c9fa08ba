#!/usr/bin/env bash
# Where data.dat cannot take the table, two games are played and named all the same, the
# high-score window says under its list that the scores are not on disk, stderr says why once, and
# data.dat stays exactly as it was: a file the player cannot read (it may hold a table), a folder
# named data.dat, and a full disk at the save (file size limited, as a full disk refuses the write).
# The player is an ordinary user: as root, the game runs as nobody, since root reads any file.
set -u
work=$(mktemp -d)
trap 'chmod -R u+rwX "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
fail=0

# The player runs a copy of the program in this test's own folder (see scores_kept_across_restarts).
mkdir "$work/program"
cp "$1/tidebreaker-sim" "$work/program/"
cp -r "$1/assets" "$work/program/"
chmod -R a+rX "$work/program"
sim=$work/program/tidebreaker-sim
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]+) ]]; then
    cp "${BASH_REMATCH[1]}" "$work/lsan.supp" && chmod a+r "$work/lsan.supp"
    export LSAN_OPTIONS=${LSAN_OPTIONS/"${BASH_REMATCH[1]}"/$work/lsan.supp}
fi
if [ "$(id -u)" = 0 ]; then
    player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    own() { chown -R 65534:65534 "$@"; }
else
    player=()
    own() { :; }
fi

lose() {  # SCORE NAME: a game from the title to the name's confirmation
    printf '%s\n' 'click imgPlay' 'wait 3050' "set Score $1" 'set ShipLife 1' 'set ShipSpeed 0' 'set ShipX 200' \
        'frames 1' 'set Bombs(1).Active -1' 'set Bombs(1).X 226' 'set Bombs(1).Y 108' 'set Bombs(1).Drift 0' \
        'frames 1' 'expect picSplash.Visible -1' "type $2" 'click Label7' 'expect frmHigh.Visible -1'
}
session() {  # NOTE: two games, each ranked in the window's table and neither kept
    echo 'seed 5'
    echo 'wait 3500'
    lose 4321 'Ann Lee'
    echo 'expect HighScores(1).Name Ann Lee'
    echo "expect frmHigh.lblNotSaved.Caption $1"
    echo 'close frmHigh'
    lose 99 'Bo'
    echo 'expect HighScores(1).Name Bo'
    echo "expect frmHigh.lblNotSaved.Caption $1"
    echo 'close'
}

# case, what stderr says once, the window's note; the folder is prepared before each.
for case in unreadable folder full-disk; do
    dir=$work/$case
    mkdir -p "$dir/sound"
    limit=()
    case $case in
        unreadable)
            printf '\003\000Old' >"$dir/data.dat"
            chmod 200 "$dir/data.dat"
            said='cannot read .*data.dat' note='Scores cannot be kept!' ;;
        folder)
            mkdir "$dir/data.dat"
            said='cannot read .*data.dat' note='Scores cannot be kept!' ;;
        full-disk)
            printf '\003\000Old' >"$dir/data.dat"
            # Files may not grow past 100 bytes; the limit's signal ignored, the write fails as on a full disk.
            limit=(prlimit --fsize=100)
            said='cannot save .*data.dat' note='This score was not saved!' ;;
    esac
    own "$dir"
    before=$(stat -c '%F %s %Y %i %a' "$dir/data.dat")
    out=$(session "$note" | (trap '' XFSZ; "${player[@]}" "${limit[@]}" "$sim" --dir "$dir" 2>&1))
    status=$?
    [ "$status" = 0 ] || { echo "FAIL $case: status $status"; echo "$out" | head -n 20; fail=1; }
    [ "$(grep -c "^tidebreaker: $said" <<<"$out")" = "$([ "$case" = full-disk ] && echo 2 || echo 1)" ] ||
        { echo "FAIL $case: stderr does not say '$said' once a save (or once at all):"; echo "$out" | head; fail=1; }
    [ "$(stat -c '%F %s %Y %i %a' "$dir/data.dat")" = "$before" ] || { echo "FAIL $case: data.dat changed"; fail=1; }
    if [ -f "$dir/data.dat" ]; then
        chmod 600 "$dir/data.dat"
        [ "$(od -An -c "$dir/data.dat" | tr -s ' ')" = ' 003 \0 O l d' ] || { echo "FAIL $case: data.dat changed"; fail=1; }
    fi
    [ "$(ls -A "$dir" | tr '\n' ' ')" = "data.dat sound " ] || { echo "FAIL $case: left $(ls -A "$dir")"; fail=1; }
done
exit $fail
