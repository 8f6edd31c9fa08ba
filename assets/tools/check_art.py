#!/usr/bin/env python3
"""Check the pictures in a folder against what the game relies on (sizes, masks, mirrors,
the faint sixth boss, the splash's white band). Prints the problems; exit status 1 if any.

    python3 assets/tools/check_art.py [assets/pictures]
"""
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pngio import read_png  # noqa: E402

SIZES = {}
for _n in ('ship', 'sub', 'crash', 'plane'):
    _s = {'ship': (53, 14), 'sub': (36, 10), 'crash': (37, 19), 'plane': (29, 12)}[_n]
    SIZES[_n + '_left.png'] = SIZES[_n + '_right.png'] = _s
SIZES['mine.png'] = (6, 6)
for _k in range(1, 7):
    SIZES['boss%d.png' % _k] = (70, 34)
for _k in range(4):
    SIZES['exp%d.png' % _k] = (67, 60)
for _k in range(1, 7):
    SIZES['mission%d.png' % _k] = (480, 360)
SIZES.update({'splash.png': (410, 360), 'title.png': (410, 360), 'final.png': (410, 360),
              'icon.png': (32, 32), 'icon_high.png': (32, 32), 'cursor.png': (32, 32),
              'highscore_bg.png': (300, 300)})

PURE = [n for n in SIZES if n.split('_')[0] in ('ship', 'sub', 'crash', 'plane')] + \
       ['mine.png', 'exp0.png', 'exp1.png', 'exp2.png', 'exp3.png', 'boss4.png']
SOFT = ['boss1.png', 'boss2.png', 'boss3.png', 'boss5.png']
OPAQUE = ['mission%d.png' % k for k in range(1, 7)] + ['splash.png', 'title.png', 'final.png', 'highscore_bg.png']
SOLID = ['ship_left.png', 'sub_left.png']


def _colour_type(path):
    with open(path, 'rb') as f:
        head = f.read(33)
    return struct.unpack('>IIBB', head[16:26])[3]


def _runs(flags):
    """Lengths of the runs of True in a list."""
    out, n = [], 0
    for f in flags + [False]:
        if f:
            n += 1
        elif n:
            out.append(n)
            n = 0
    return out


def check_ring(w, h, alpha):
    """The sixth boss: a faint, closed oval band at least two pixels thick along rows and columns."""
    problems = []
    ring = [[0 < alpha[y * w + x] for x in range(w)] for y in range(h)]
    if not any(any(r) for r in ring):
        return ['boss6: no outline at all']
    for y in range(h):
        if any(n < 2 for n in _runs(ring[y])):
            problems.append('boss6: row %d crosses the outline on a single pixel' % y)
    for x in range(w):
        if any(n < 2 for n in _runs([ring[y][x] for y in range(h)])):
            problems.append('boss6: column %d crosses the outline on a single pixel' % x)
    # one closed band: a single 4-connected piece, enclosing an inside cut off from the border
    cells = [(x, y) for y in range(h) for x in range(w) if ring[y][x]]
    seen, stack = {cells[0]}, [cells[0]]
    while stack:
        x, y = stack.pop()
        for p in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= p[0] < w and 0 <= p[1] < h and ring[p[1]][p[0]] and p not in seen:
                seen.add(p)
                stack.append(p)
    if len(seen) != len(cells):
        problems.append('boss6: the outline has gaps')
    outside = _flood_clear(w, h, lambda x, y: not ring[y][x])
    if not any(not ring[h // 2][x] and (x, h // 2) not in outside for x in range(w)):
        problems.append('boss6: the outline does not enclose its middle')
    return problems


def _flood_clear(w, h, clear):
    """Clear pixels reachable from the picture's border."""
    stack = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
    stack = [p for p in stack if clear(*p)]
    seen = set(stack)
    while stack:
        x, y = stack.pop()
        for p in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= p[0] < w and 0 <= p[1] < h and p not in seen and clear(*p):
                seen.add(p)
                stack.append(p)
    return seen


def _read_checked(folder, name, w0, h0, problems):
    """The picture's pixels when it is there, RGBA and w0 x h0; else None, and why in problems."""
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        problems.append('%s: missing' % name)
        return None
    if _colour_type(path) != 6:
        problems.append('%s: not RGBA (colour type 6)' % name)
    w, h, data = read_png(path)
    if (w, h) != (w0, h0):
        problems.append('%s: %dx%d, wanted %dx%d' % (name, w, h, w0, h0))
        return None
    return data


def check_icons(folder, sizes):
    """The desktop's icons: one square RGBA picture per size; the 32-pixel one is the window's icon."""
    problems = []
    for size in sizes:
        name = 'tidebreaker-%d.png' % size
        data = _read_checked(folder, name, size, size, problems)
        if data is None:
            continue
        window_icon = os.path.join(folder, os.pardir, 'pictures', 'icon.png')
        if size == 32 and os.path.exists(window_icon) and read_png(window_icon)[2] != data:
            problems.append('%s differs from the window icon pictures/icon.png' % name)
    return problems


def check(folder):
    problems = []
    pics = {}
    for name, (w0, h0) in sorted(SIZES.items()):
        data = _read_checked(folder, name, w0, h0, problems)
        if data is not None:
            pics[name] = data
    for left in [n for n in pics if n.endswith('_left.png')]:
        right = left.replace('_left', '_right')
        if right not in pics:
            continue
        w, h = SIZES[left]
        a, b = pics[left], pics[right]
        for y in range(h):
            for x in range(w):
                i, j = (y * w + x) * 4, (y * w + w - 1 - x) * 4
                if a[i:i + 4] != b[j:j + 4]:
                    problems.append('%s is not the mirror of %s (first at %d,%d)' % (right, left, x, y))
                    break
            else:
                continue
            break
    for name, data in pics.items():
        w, h = SIZES[name]
        alphas = data[3::4]
        if name in PURE and any(0 < a < 255 for a in alphas):
            problems.append('%s: partial alpha in a hard-edged sprite' % name)
        if name in SOFT and not any(0 < a < 255 for a in alphas):
            problems.append('%s: no soft edge pixels' % name)
        if name in PURE + SOFT:
            for i in range(w * h):
                if alphas[i] == 255 and data[i * 4:i * 4 + 3] == b'\0\0\0':
                    problems.append('%s: pure black opaque pixel at %d,%d' % (name, i % w, i // w))
                    break
        if name in OPAQUE and any(a != 255 for a in alphas):
            problems.append('%s: not fully opaque' % name)
    if 'boss6.png' in pics:
        data = pics['boss6.png']
        if any(data[i] for i in range(len(data)) if i % 4 != 3):
            problems.append('boss6: colour is not black everywhere')
        if any(a > 20 for a in data[3::4]):
            problems.append('boss6: alpha above 20')
        problems += check_ring(70, 34, data[3::4])
    if 'splash.png' in pics:
        data = pics['splash.png']
        for y in range(95, 196):
            row = data[y * 410 * 4:(y + 1) * 410 * 4]
            if any(v != 255 for v in row):
                problems.append('splash.png: row %d of the white band is not pure white' % y)
                break
    if 'cursor.png' in pics and pics['cursor.png'][3] != 255:
        problems.append('cursor.png: the hot spot (0,0) is not on the pointer')
    for name in SOLID:
        if name not in pics:
            continue
        w, h = SIZES[name]
        alphas = pics[name][3::4]
        outside = _flood_clear(w, h, lambda x, y: alphas[y * w + x] == 0)
        holes = sum(1 for i in range(w * h) if alphas[i] == 0 and (i % w, i // w) not in outside)
        if holes:
            problems.append('%s: %d transparent pixels inside the body' % (name, holes))
    return problems


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    found = check(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, os.pardir, 'pictures'))
    for p in found:
        print(p)
    sys.exit(1 if found else 0)
