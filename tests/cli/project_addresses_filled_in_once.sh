#!/usr/bin/env bash
# The project's addresses are named in one place, packaging/CMakeLists.txt. Filled in there (here
# with the reserved test domain), the home page and the screenshots (docs/, the game at scale 2)
# reach the metainfo, which still validates, and the home page and the mail address reach the
# package's fields, its changelog (a well-formed Debian one) and its copyright. Left empty, as
# today, the metainfo names no home page and no screenshot.
set -u
source_dir=$2/..
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }
for tool in appstreamcli:appstream identify:imagemagick dpkg-parsechangelog:dpkg-dev; do
    command -v "${tool%%:*}" >/dev/null || { echo "FAIL: needs ${tool%%:*} (Debian package ${tool#*:}); scripts/install-deps installs it"; exit 1; }
done

home=https://tidebreaker.test
contact=crew@tidebreaker.test
cmake -S "$source_dir" -B "$build" -DTIDEBREAKER_TESTS=OFF -DTIDEBREAKER_HOMEPAGE=$home -DTIDEBREAKER_CONTACT=$contact \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
metainfo=("$build"/packaging/*.metainfo.xml)
grep -qF "<url type=\"homepage\">$home/</url>" "${metainfo[@]}" || bad "the metainfo lacks the home page"
for shot in play title; do
    size=$(identify -format 'width="%w" height="%h"' "$source_dir/docs/screenshot-$shot.png")
    grep -qF "<image type=\"source\" $size>$home/screenshot-$shot.png</image>" "${metainfo[@]}" ||
        bad "the metainfo lacks docs/screenshot-$shot.png ($size) at the home page"
done
[[ $size == 'width="800" height="720"' ]] || bad "the screenshots are not the game at scale 2: $size"
report=$(appstreamcli validate --no-net "${metainfo[@]}" 2>&1) || bad "the metainfo does not validate: $report"

maintainer="The Tidebreaker I developers <$contact>"
grep -qxF "set(CPACK_PACKAGE_CONTACT \"$maintainer\")" "$build/CPackConfig.cmake" || bad "the package's Maintainer is not $maintainer"
grep -qxF "set(CPACK_PACKAGE_HOMEPAGE_URL \"$home/\")" "$build/CPackConfig.cmake" || bad "the package names no Homepage"
[ "$(dpkg-parsechangelog -l "$build/packaging/doc/changelog" -SMaintainer 2>&1)" = "$maintainer" ] ||
    bad "the changelog is not signed by $maintainer: $(dpkg-parsechangelog -l "$build/packaging/doc/changelog" 2>&1 | head -5)"
grep -qxF "Upstream-Contact: $maintainer" "$build/packaging/doc/copyright" || bad "the copyright names no Upstream-Contact"

# The tree's own build, configured with nothing filled in.
for f in "$1"/../packaging/*.metainfo.xml; do
    grep -qE '<url|<screenshot' "$f" && bad "$f names a home page or a screenshot that does not exist yet"
done
exit $fail
