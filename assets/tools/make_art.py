#!/usr/bin/env python3
"""Regenerate every picture of the game into assets/pictures/ (deterministic output).

    python3 assets/tools/make_art.py

Every pixel is drawn here: no picture is read from anywhere else.
"""
import os
import struct
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import sprites      # noqa: E402
import bosses       # noqa: E402
import scenes       # noqa: E402
import screens      # noqa: E402
import check_art    # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'pictures')
# The desktop's icons (the hicolor theme's sizes), drawn from the window icon's own art.
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'icons')
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def jobs():
    """(file name, maker) for every picture; the right-facing sprites mirror the left ones."""
    pairs = [('ship', sprites.ship), ('sub', sprites.sub), ('crash', sprites.crash), ('plane', sprites.plane)]
    for name, make in pairs:
        yield name + '_left.png', make
        yield name + '_right.png', (lambda make=make: make().mirrored())
    yield 'mine.png', sprites.mine
    for k, make in enumerate(bosses.BOSSES):
        yield 'boss%d.png' % (k + 1), make
    for k in range(4):
        yield 'exp%d.png' % k, (lambda k=k: sprites.explosion(k))
    for k, make in enumerate(scenes.MISSIONS):
        yield 'mission%d.png' % (k + 1), make
    yield 'splash.png', screens.splash
    yield 'title.png', screens.title
    yield 'final.png', screens.final
    yield 'icon.png', screens.icon_main
    yield 'icon_high.png', screens.icon_high
    yield 'cursor.png', screens.cursor
    yield 'highscore_bg.png', screens.highscore_bg
    for size in ICON_SIZES:
        yield os.path.join(ICONS, 'tidebreaker-%d.png' % size), (lambda size=size: screens.icon_main(size))


def write_ico(path, sizes):
    """The Windows program's icon: the desktop icons' PNGs as they are, in one .ico file."""
    pngs = []
    for size in sizes:
        with open(os.path.join(ICONS, 'tidebreaker-%d.png' % size), 'rb') as f:
            pngs.append((size, f.read()))
    offset = 6 + 16 * len(pngs)
    entries, data = b'', b''
    for size, png in pngs:
        # 0 stands for 256 in the one-byte width and height.
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, len(pngs)) + entries + data)


def main(argv):
    only = set(argv[1:])
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(ICONS, exist_ok=True)
    for name, make in jobs():
        if only and os.path.basename(name) not in only:
            continue
        t = time.time()
        make().save(os.path.join(OUT, name))
        print('%-18s %5.1fs' % (os.path.basename(name), time.time() - t))
    write_ico(os.path.join(ICONS, 'tidebreaker.ico'), ICON_SIZES)
    problems = check_art.check(OUT) + check_art.check_icons(ICONS, ICON_SIZES)
    for p in problems:
        print('PROBLEM:', p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
