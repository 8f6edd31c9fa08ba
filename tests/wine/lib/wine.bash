# Shared steps of the tests/wine scripts that need more than one program: the Windows program
# folder (argument 1), the tests' folder (2), where a failed test keeps what it saw (3), and the
# Linux build's programs beside them (TB_LINUX_GAME, which CTest sets; build-test/game otherwise).
# The wine prefix is WINEPREFIX's (CTest makes one in the build folder), else one of the test's own.
set -u
WIN_GAME=$(cd "$1" && pwd)
TESTS_DIR=$(cd "${2:-$(dirname "$0")/..}" && pwd)
LINUX_GAME=${TB_LINUX_GAME:-$WIN_GAME/../../build-test/game}
export WINEDEBUG=-all WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}
if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX=$(mktemp -d)/prefix
    bash "$TESTS_DIR/wine/lib/make_prefix.sh" "$WINEPREFIX" >/dev/null || exit 1
fi
