#!/usr/bin/env bash
# A recording is read as a stream: a small file that unpacks to more than any game records (a
# decompression bomb) is refused by both programs in one line, at a small peak of memory, and a
# replay holds one answer at a time, so a recording of many answers costs the replay next to
# nothing beyond the game's own memory.
set -u
game_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export TB_GAME_DIR=$game_dir
# The sanitizer's quarantine would keep every freed buffer resident: the peaks here are of what
# the programs hold.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1"

python3 - <<'PY'
import os, subprocess, sys, zlib

game = os.environ["TB_GAME_DIR"]
sim = os.path.join(game, "tidebreaker-sim")
failed = False


def fail(message):
    global failed
    print("FAIL " + message)
    failed = True


def varint(n):
    out = bytearray()
    while n >= 0x80:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out.append(n)
    return bytes(out)


def peak_mb(argv, stdin=b""):
    """Runs a program to its end; its status, stderr and its own peak resident memory (MB)."""
    p = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    p.stdin.write(stdin)
    p.stdin.close()
    err = p.stderr.read()
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    return p.returncode, err.decode(errors="replace"), usage.ru_maxrss / 1024


def header(version):
    return b"TBREPLAY" + varint(1) + varint(len(version)) + version + varint(1)


# What a game made here records: the version to write into the crafted files.
subprocess.run([sim, "--record", "short.tbr"], input=b"seed 1\nwait 3000\n", stdout=subprocess.DEVNULL, check=True)
data = open("short.tbr", "rb").read()
version = data[10 : 10 + data[9]]
answers = zlib.decompress(data[len(header(version)) :])

# A bomb: 100 MB of zero bytes packed into some 100 KB.
z = zlib.compressobj(9)
bomb = bytearray(header(version))
chunk = bytes(1 << 20)
for _ in range(100):
    bomb += z.compress(chunk)
bomb += z.flush()
open("bomb.tbr", "wb").write(bomb)
print(f"bomb: {len(bomb)} bytes packed, 100 MB unpacked")
for argv in ([sim, "--replay", "bomb.tbr"], [os.path.join(game, "tidebreaker"), "--replay", "bomb.tbr"]):
    status, err, mb = peak_mb(argv)
    name = os.path.basename(argv[0])
    print(f"{name} refuses it at a peak of {mb:.0f} MB: {err.strip()}")
    if status != 2 or "longer than any game's recording" not in err or err.count("\n") != 1:
        fail(f"{name} did not refuse the bomb in one line with status 2 (status {status}): {err}")
    if mb > 300:
        fail(f"{name} took {mb:.0f} MB to refuse the bomb")

# The same short game with six million answers after its last wait, as many as some hours of play
# hold: the replay never reaches them, and holds none of them.
end = answers.rindex(b"\x65")
padded = answers[:end] + b"\x49" * 6_000_000 + answers[end:]
open("padded.tbr", "wb").write(header(version) + zlib.compress(bytes(padded), 9))
_, _, live = peak_mb([sim], b"seed 1\nwait 3000\nprint Tick\n")
status, err, mb = peak_mb([sim, "--replay", "padded.tbr"], b"print Tick\n")
print(f"the game alone: {live:.0f} MB; its replay with six million answers after its end: {mb:.0f} MB")
if status != 0:
    fail(f"the padded recording did not replay (status {status}): {err}")
if mb > live + 64:
    fail(f"the replay took {mb - live:.0f} MB more than the game alone")
sys.exit(1 if failed else 0)
PY
