#!/usr/bin/env bash
# The install of this build into a staging root, as `make install DESTDIR=...` does it: the launcher
# reaches the game, the program folder is marked as an installed copy and holds the programs alone,
# pictures, sounds and page lie in the data folder under share, the page names the installed
# copyright, no test program and no made-up address is installed, the desktop entry, metainfo and
# manual page pass their validators, each icon has the size of its folder; and the uninstall
# removes exactly what the install put there, nothing else.
set -u
build=$(dirname "$1")
source_dir=$2/..
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream man:man-db identify:imagemagick; do
    command -v "${tool%%:*}" >/dev/null || { echo "FAIL: needs ${tool%%:*} (Debian package ${tool#*:}); scripts/install-deps installs it"; exit 1; }
done

# What was there before stays there.
p=$stage/usr/local
mkdir -p "$p/share/applications" "$p/bin"
echo other >"$p/share/applications/other.desktop"
echo other >"$p/bin/other"

DESTDIR=$stage cmake --install "$build" --prefix /usr/local >"$stage.log" 2>&1 || { cat "$stage.log"; rm -f "$stage.log"; exit 1; }
rm -f "$stage.log"
manifest=$build/install_manifest.txt
on_disk=$(cd "$stage" && find . \( -type f -o -type l \) ! -name other ! -name other.desktop | sed 's/^\.//' | sort)
[ "$on_disk" = "$(sort "$manifest")" ] || bad "the files on disk and the install manifest differ: $(diff <(echo "$on_disk") <(sort "$manifest"))"

[ "$(readlink -f "$p/bin/tidebreaker")" = "$p/lib/tidebreaker/tidebreaker" ] || bad "bin/tidebreaker does not lead to the game"
[ -L "$p/bin/tidebreaker" ] && [ "$(readlink "$p/bin/tidebreaker")" = ../lib/tidebreaker/tidebreaker ] ||
    bad "bin/tidebreaker is not a relative link to the program folder"
[ -x "$p/lib/tidebreaker/tidebreaker" ] && [ -x "$p/lib/tidebreaker/sound/mp" ] || bad "the game or its companion is not installed as a program"
[ -f "$p/lib/tidebreaker/installed" ] || bad "the program folder is not marked as an installed copy"
in_lib=$(cd "$p/lib/tidebreaker" && find . -type f | sort | tr '\n' ' ')
[ "$in_lib" = "./installed ./sound/mp ./tidebreaker " ] || bad "the program folder holds more than the programs: $in_lib"
for f in assets/pictures/title.png assets/pictures/cursor.png sound/explo.wav sound/BossFire.wav; do
    cmp -s "$p/share/tidebreaker/$f" "$1/$f" || bad "share/tidebreaker/$f differs from the build's"
done
# The page's word on the license leads to the copyright file installed with it.
license=$(grep -o 'href="[^"]*copyright"' "$p/share/tidebreaker/page/index.html" | sed 's/^href="//; s/"$//')
[ -n "$license" ] && [ "$(realpath -m "$p/share/tidebreaker/page/$license")" = "$p/share/doc/tidebreaker/copyright" ] ||
    bad "the page does not lead to the installed copyright file: '$license'"
made_up=$(grep -rIoE '[A-Za-z0-9._%+-]*[@.][A-Za-z0-9.-]*\.(example|invalid|test|localhost)\b' "$p/share" "$p/lib")
[ -z "$made_up" ] || bad "the install names made-up addresses: $made_up"
left=$(cd "$stage" && find . -name 'tidebreaker-sim' -o -name unit_tests -o -name render-tunes -o -name data.dat -o -name setup.txt)
[ -z "$left" ] || bad "installed what is not for players: $left"

desktop-file-validate "$p/share/applications/tidebreaker.desktop" || bad "the desktop entry does not validate"
metainfo=("$p"/share/metainfo/*.metainfo.xml)
report=$(appstreamcli validate --no-net "${metainfo[@]}" 2>&1) || bad "the metainfo does not validate: $report"
for tag in '<control>keyboard</control>' '<control>gamepad</control>' '<content_rating type="oars-1.1">' '<description>' \
    '<project_license>MIT</project_license>'; do
    grep -qF "$tag" "${metainfo[@]}" || bad "the metainfo lacks $tag"
done
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$p/share/man/man6/tidebreaker.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || bad "the manual page has warnings: $warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$p/share/man/man6/tidebreaker.6.gz" 2>/dev/null | col -b)
for words in OPTIONS CONTROLS FILES data.dat setup.txt instance.lock replays/ last.tbr --replay /usr/local/lib/tidebreaker \
    /usr/local/share/tidebreaker; do
    grep -qF -- "$words" <<<"$page" || bad "the manual page does not mention $words"
done
icons=0
for icon in "$p"/share/icons/hicolor/*/apps/tidebreaker.png; do
    dir=$(basename "$(dirname "$(dirname "$icon")")")
    [ "$(identify -format '%wx%h' "$icon")" = "$dir" ] || bad "$icon is not $dir"
    icons=$((icons + 1))
done
[ "$icons" -ge 4 ] || bad "only $icons icon sizes installed"

DESTDIR=$stage cmake -DMANIFEST="$manifest" -P "$source_dir/scripts/uninstall.cmake" >/dev/null || bad "the uninstall failed"
after=$(cd "$stage" && find . \( -type f -o -type l \) | sort)
[ "$after" = "$(printf '%s\n' ./usr/local/bin/other ./usr/local/share/applications/other.desktop)" ] ||
    bad "after the uninstall these remain: $after"
[ ! -e "$p/lib/tidebreaker" ] && [ ! -e "$p/share/tidebreaker" ] && [ ! -e "$p/share/doc/tidebreaker" ] ||
    bad "the game's own folders remain after the uninstall"
[ ! -e "$manifest" ] || bad "the uninstall left its manifest, so a second uninstall would not know it is done"
exit $fail
