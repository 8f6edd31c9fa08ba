#!/usr/bin/env bash
# A game lost and a name confirmed: the entry shows at place 1 of the high-score window and is
# there again when the program starts anew on the same folder. Checked with a writable program
# folder, with one the player cannot write (the table goes to the user's data folder: in
# tidebreaker-sim the one that stands in for it, player/data inside its folder, made beforehand
# here), and with one the player cannot write but whose data.dat is writable (the file is
# rewritten in place). The player's real data folder is never touched.
# The player is an ordinary user: as root, the game runs as nobody, since root writes anywhere.
set -u
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
fail=0

# The player runs a copy of the program in this test's own folder: the build may live where other
# users cannot enter (a checkout under /root or in a mode-700 folder). The sanitizer's suppressions
# come along for the same reason.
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
print frmHigh.lblScore.Caption
close'

after_restart='expect HighScores(1).Name Ann Lee
expect HighScores(1).Score 4321
wait 3500
click imgHS
print frmHigh.lblScore.Caption
close'

top_entry=$'frmHigh.lblScore.Caption=1: Ann Lee\r\nScore: 4321   Date: 12/12/2026\r'

# Runs a script as the player on the folder; checks the exit status and the list's first entry.
run() {  # case, folder, user data folder, script
    local out status
    out=$(printf '%s\n' "$4" | env XDG_DATA_HOME="$3" "${player[@]}" "$sim" --dir "$2" 2>&1)
    status=$?
    if [ "$status" != 0 ] || [ "$(head -n 2 <<<"$out")" != "$top_entry" ]; then
        echo "FAIL $1: status $status, output:"
        echo "$out" | head -n 8 | cat -A
        fail=1
    fi
}

# The first record of a file as text: length 7, then "Ann Lee".
holds_entry() { [ "$(head -c 9 "$1" 2>/dev/null | od -An -tx1)" = ' 07 00 41 6e 6e 20 4c 65 65' ]; }

for case in writable readonly readonly-file; do
    dir=$work/$case/game
    xdg=$work/$case/user-data
    mkdir -p "$dir/sound" "$dir/player/data" "$xdg"
    [ "$case" = readonly-file ] && head -c 540 /dev/zero > "$dir/data.dat"
    own "$work/$case"
    if [ "$case" != writable ]; then
        chmod 555 "$dir"
        [ -e "$dir/data.dat" ] && chmod 666 "$dir/data.dat"
    fi

    run "$case first run" "$dir" "$xdg" "$lose_and_confirm"
    run "$case after restart" "$dir" "$xdg" "$after_restart"

    case $case in
        writable | readonly-file) want=$dir/data.dat; other=$xdg/tidebreaker/data.dat ;;
        readonly) want=$dir/player/data/data.dat; other=$dir/data.dat ;;
    esac
    if ! holds_entry "$want"; then echo "FAIL $case: $want does not hold the entry"; fail=1; fi
    if [ -e "$other" ]; then echo "FAIL $case: $other should not exist"; fail=1; fi
    if [ -n "$(ls -A "$xdg")" ]; then echo "FAIL $case: the player's data folder got $(ls -A "$xdg")"; fail=1; fi
    if [ "$(stat -c %s "$want" 2>/dev/null)" != 540 ]; then echo "FAIL $case: $want is not 540 bytes"; fail=1; fi
done
exit $fail
