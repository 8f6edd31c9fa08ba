# What the checks of the Windows zip and installer share (tests/wine/zip_*.sh, installer_*.sh):
# the packages of a build, a wine prefix and an X server of the check's own, the real game started
# until its window shows and closed by Alt+F4, and tidebreaker-sim to keep a score or read a
# recording back. Each check works in OUTPUT_DIR/NAME (BUILD/wine-checks/NAME by hand), with a wine
# prefix of its own there, kept when it fails.
# Sourced by a check given GAME_DIR (build-windows/game) [TESTS_DIR OUTPUT_DIR], as make test gives
# them; the packages lie beside GAME_DIR (make windows-package, which make test runs).
set -u
game=$(cd "$1" && pwd)
build=$(dirname "$game")
output=${3:-$build/wine-checks}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/tidebreaker-$version-windows-x64.zip
setup=$build/tidebreaker-$version-windows-x64-setup.exe
FAILED=0
fail() { echo "FAIL $*"; FAILED=1; }
for package in "$zip" "$setup"; do
    if [ ! -f "$package" ] || [ "$package" -ot "$game/tidebreaker.exe" ]; then
        echo "FAIL $package is missing or older than the build: run make windows-package first"
        exit 1
    fi
done

work=$output/$(basename "$0" .sh)
rm -rf "$work"
mkdir -p "$work"
# A fresh prefix, as on a machine the game never saw; no Mono or Gecko asks, and the Start menu
# entry the installer makes lands in no menu of this machine's desktop.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" LC_ALL=C.UTF-8
XVFB_PID=
finish() {
    wineserver -k 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    if [ "$FAILED" = 0 ]; then rm -rf "$work"; else echo "kept $work"; fi
}
trap finish EXIT
wineboot -i >/dev/null 2>&1 && wineserver -w

# An X server of the check's own, on the first free display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

# The Unix path of a folder wine names by a variable of its own (LOCALAPPDATA, APPDATA).
wine_folder() { winepath -u "$(wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }

# The colour of the window's pixel at X Y, as #RRGGBB.
pixel() { import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1; }

# play_and_close EXE ARGS...: starts the game, waits for its window and for the title after the
# splash, closes it as a player does (Alt+F4) and returns the game's status; 124 when no title
# showed or it did not end.
play_and_close() {
    wine "$@" >"$work/game.log" 2>&1 &
    local pid=$! window= seen= _
    # (30, 170) lies in the splash's white band and in the title's sky.
    for _ in $(seq 300); do
        [ -n "$window" ] || window=$(xdotool search --name '^Tidebreaker I$' 2>/dev/null | head -n 1)
        if [ -n "$window" ]; then
            case $(pixel "$window" 30 170) in
            '#FFFFFF') seen=splash ;;
            '#000000' | '') ;;
            *) [ "$seen" = splash ] && { seen=title; break; } ;;
            esac
        fi
        sleep 0.3
    done
    if [ "$seen" != title ]; then
        kill "$pid" 2>/dev/null
        return 124
    fi
    for _ in $(seq 30); do
        kill -0 "$pid" 2>/dev/null || break
        xdotool windowfocus "$window" key alt+F4 2>/dev/null
        sleep 1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        return 124
    fi
    wait "$pid"
}

# lose_and_confirm FILE: writes a tidebreaker-sim script: a game lost with 4321 points and
# "Ann Lee" confirmed on the High Score window.
lose_and_confirm() {
    cat >"$1" <<'EOF'
seed 5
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
close
EOF
}

# recording_found_the_score TBR: the game that made the recording read Ann Lee's 4321 points at
# its start (a recording holds the high-score file as the game found it).
recording_found_the_score() {
    printf 'expect HighScores(1).Name Ann Lee\nexpect HighScores(1).Score 4321\n' >"$work/found.txt"
    wine "$game/tidebreaker-sim.exe" --replay "$1" "$work/found.txt" >"$work/replay.log" 2>&1
}
