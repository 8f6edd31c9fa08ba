#!/usr/bin/env bash
# F12 in the real window at scale 2: the picture as the window shows it (800 x 720) and the game's
# own 400 x 360 land as PNG files in the pictures folder that user-dirs.dirs names, with one line on
# stderr; a second F12 adds two more and changes none before.
SCREEN_SIZE=1024x768
source "$(dirname "$0")/lib/e2e.bash"
pictures=$WORK/pictures
mkdir -p "$XDG_CONFIG_HOME"
printf 'XDG_PICTURES_DIR="%s"\n' "$pictures" >"$XDG_CONFIG_HOME/user-dirs.dirs"
start_xvfb
start_game --scale 2
wait_window || { fail "the game showed no window"; exit 1; }
wait_pixel 60 340 '#FFFFFF' 30 || fail "no splash"
wait_pixel 60 340 '!#FFFFFF' 30 || fail "the title did not replace the splash"
sleep 0.5

differences() {  # FILE SHOT: how many pixels of the PNG file differ from the screenshot's
    compare -metric AE "$1" "$OUT_DIR/$2.png" null: 2>&1
}
shots() { ls "$pictures/tidebreaker" 2>/dev/null | sort; }
# The line on stderr comes once both files are written whole.
told() { [ "$(grep -c '^tidebreaker: screenshot saved as ' "$OUT_DIR/game.log")" = "$1" ]; }

xdotool key --window "$WIN" F12
wait_for "the line saying F12's pictures are saved" 20 told 1 || fail "no line on stderr after F12: $(cat "$OUT_DIR/game.log")"
[ "$(shots | wc -l)" = 2 ] || fail "F12 saved $(shots | wc -l) files, not 2: $(shots)"
unscaled=$(shots | grep -v -- '-x2\.png$' | head -1)
scaled=$(shots | grep -- '-x2\.png$' | head -1)
# The title stands still: once the flash is over, the window shows what was saved.
shows_saved() { shot title && n=$(differences "$pictures/tidebreaker/$scaled" title) && [ "${n%% *}" = 0 ]; }
wait_for "the window to show the saved picture after the flash" 10 shows_saved ||
    fail "the picture at 2 ($scaled) is not the window's: $n pixels differ"
convert "$OUT_DIR/title.png" -sample 400x360 "$OUT_DIR/title1.png"
n=$(differences "$pictures/tidebreaker/$unscaled" title1)
[ -n "$unscaled" ] && [ "${n%% *}" = 0 ] || fail "the picture at 1 ($unscaled) is not the game's: $n pixels differ"
[ "$FAILED" = 0 ] || cp "$pictures"/tidebreaker/*.png "$OUT_DIR/"
grep -q "^tidebreaker: screenshot saved as $pictures/tidebreaker/$unscaled and, as shown, $scaled\$" "$OUT_DIR/game.log" ||
    fail "the line on stderr does not name the screenshot: $(cat "$OUT_DIR/game.log")"
sums=$(cd "$pictures/tidebreaker" && md5sum ./*)
xdotool key --window "$WIN" F12
wait_for "the line saying the second F12's pictures are saved" 20 told 2 || fail "no line on stderr after a second F12"
[ "$(shots | wc -l)" = 4 ] || fail "a second F12 left $(shots | wc -l) files, not 4: $(shots)"
(cd "$pictures/tidebreaker" && md5sum --quiet -c - <<<"$sums") || fail "a second F12 changed the first screenshot"
"$TB_WM_CLOSE" "$WIN"
wait_exit "$GAME_PID" 10 || fail "the game did not end after its close box"
exit $FAILED
