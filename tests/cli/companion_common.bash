# Helpers for the companion checks: a fresh sound folder per case, process polling, cleanup.
set -u
GAME_DIR=$1
MP="$GAME_DIR/sound/mp"
[ -x "$MP" ] || { echo "FAIL: no companion at $MP" >&2; exit 1; }
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    local p
    for p in "${PIDS[@]}"; do kill -9 "$p" 2>/dev/null; done
    chmod -R u+w "$WORK" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A folder of its own with a copy of the companion and a keyword file holding $2.
folder() {
    local d="$WORK/$1"
    mkdir -p "$d"
    cp "$MP" "$d/mp"
    printf '"%s"\r\n' "$2" > "$d/setup.txt"
    echo "$d"
}
say() { printf '"%s"\r\n' "$2" > "$1/setup.txt"; }

# Running and not a zombie.
alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}
# Waits up to $2 seconds (in tenths) for $1 to end.
ends_within() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do alive "$1" || return 0; sleep 0.1; done
    ! alive "$1"
}
