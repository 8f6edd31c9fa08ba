#!/usr/bin/env bash
# tidebreaker's command line: --help and --version answer and end, anything it does not understand
# gets the usage on stderr and status 2, and a damaged settings file costs one line, not the start.
set -u
game_dir=$1
tests_dir=$2
game=$game_dir/tidebreaker
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The player's own settings stay out of it; no display, so a start that gets past the command line
# ends at once with status 1.
export XDG_CONFIG_HOME=$work/config ASAN_OPTIONS=detect_leaks=0
run() { env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= timeout 20 "$game" "$@"; }

version=$(sed -n 's/^project(Tidebreaker VERSION \([0-9.]*\).*/\1/p' "$tests_dir/../CMakeLists.txt")

check() {  # name, expected status, stdout pattern, stderr pattern, arguments...
    local name=$1 want=$2 outpat=$3 errpat=$4 status
    shift 4
    run "$@" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" != "$want" ] || ! grep -qE -- "$outpat" <<<"$(cat "$work/out")" ||
        ! grep -qE -- "$errpat" <<<"$(cat "$work/err")"; then
        echo "FAIL $name: status $status (wanted $want)"
        echo "  stdout: $(head -c 600 "$work/out")"
        echo "  stderr: $(head -c 600 "$work/err")"
        fail=1
    fi
}

usage='^Usage: tidebreaker'
check help 0 "--scale N.*--fullscreen|--fullscreen" '^$' --help
check help-names-options 0 '--windowed' '^$' --help
check help-names-settings 0 "settings +$work/config/tidebreaker/settings\$" '^$' --help
check help-names-scores 0 "high scores +/.*data\.dat\$" '^$' --help
check help-wins-over-later-errors 0 "$usage" '^$' --help --bogus
check version 0 "^tidebreaker $version\$" '^$' --version
check unknown-option 2 '^$' "unknown option '--bogus'" --bogus
check unknown-option-usage 2 '^$' "$usage" --bogus
check stray-argument 2 '^$' "unknown option 'play'" play
check scale-zero 2 '^$' "bad scale '0'" --scale 0
check scale-nine 2 '^$' "bad scale '9'" --scale 9
check scale-word 2 '^$' "bad scale 'two'" --scale two
check scale-sign 2 '^$' "bad scale '\+2'" --scale +2
check scale-missing 2 '^$' '--scale needs a number' --scale
check scale-equals-bad 2 '^$' "bad scale '12'" --scale=12
check scale-usage 2 '^$' "$usage" --scale 0
# Good options get past the command line to the missing display, in every form getopt_long takes.
check good-options 1 '^$' 'no display' --scale 3 --fullscreen --windowed --mute --scale=8
recording=$tests_dir/replays/a_lost_game_then_a_paused_one.tbr
check scale-auto 1 '^$' 'no display' --scale auto
check scale-equals-auto 1 '^$' 'no display' --scale=auto
check replay-equals 1 '^$' 'no display' "--replay=$recording"
check record-equals 1 '^$' 'no display' "--record=$work/run.tbr"
check end-of-options 1 '^$' 'no display' --mute --
check abbreviated 1 '^$' 'no display' --full --mu --sc 2
check argument-after-end 2 '^$' "unknown option 'play'" -- play
check ambiguous 2 '^$' "ambiguous option '--re'" --re "$recording"
check value-not-taken 2 '^$' '--mute takes no value' --mute=yes
check help-value-not-taken 2 '^$' '--help takes no value' --help=me
check short-unknown 2 '^$' "unknown option '-x'" -x
check record-missing 2 '^$' '--record needs a file' --record
check record-empty 2 '^$' '--record needs a file' --record=
check record-and-replay 2 '^$' '--record and --replay cannot go together' --record "$work/run.tbr" "--replay=$recording"
# A bad option is refused before anything is written.
[ -e "$work/config/tidebreaker/settings" ] && { echo "FAIL a refused command line wrote settings"; fail=1; }

# --record FILE: a start that cannot run leaves FILE as it was and makes nothing beside it; a FILE
# that could never be written is refused before anything starts.
mkdir "$work/rec"
echo "an earlier recording" >"$work/rec/kept.tbr"
check record-without-display 1 '^$' 'no display' --record "$work/rec/kept.tbr"
[ "$(cat "$work/rec/kept.tbr")" = "an earlier recording" ] || { echo "FAIL a start that could not run emptied --record's file"; fail=1; }
[ "$(ls -A "$work/rec")" = kept.tbr ] || { echo "FAIL a start that could not run left $(ls -A "$work/rec")"; fail=1; }
check record-into-no-folder 2 '^$' "cannot write $work/rec/none/x.tbr: No such file" --record "$work/rec/none/x.tbr"
check record-into-a-folder 2 '^$' "cannot write $work/rec: not a regular file" --record "$work/rec"

# A damaged settings file: one line naming it, and the start goes on (here to the missing display).
mkdir -p "$work/config/tidebreaker"
printf 'scale=3\nfullscreen=perhaps\n' >"$work/config/tidebreaker/settings"
check damaged-settings 1 '^$' "settings is damaged; using the default settings" --scale 2
[ "$(grep -c 'settings' "$work/err")" = 1 ] || { echo "FAIL damaged settings gave $(grep -c settings "$work/err") lines"; fail=1; }
# A folder in the file's place cannot be read: one line too.
rm -f "$work/config/tidebreaker/settings"
mkdir "$work/config/tidebreaker/settings"
check settings-folder 1 '^$' "cannot read .*settings" --windowed

exit $fail
