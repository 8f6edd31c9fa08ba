"""The small moving pictures: warship, submarine, sinking submarine, plane, depth charge, explosions.

All are drawn facing left; the right-facing twins are exact mirrors made by make_art.
Masks of these are pure black and white, so every picture ends fully opaque or fully clear.
"""
import math
import random

from raster import Canvas, ellipse_pts, transform, mix, shade, ramp, vgrad, fbm

INK = (22, 26, 34)          # dark outline, never pure black


def finish_pure(c, outline=INK):
    """Hard-edged sprite: one-pixel outline, alpha 0 or 255, no pure black."""
    c.binarize(0.5)
    if outline:
        c.outline(outline, diag=0.0)
        c.binarize(0.5)
        c.fill_holes(shade(outline, 1.8))    # solid bodies: hit tests use every opaque pixel
    c.min_brightness()
    return c


# ---------------------------------------------------------------- the player's warship

def ship():
    c = Canvas(53, 14)
    hi, lt, mid, dk = (228, 232, 236), (192, 198, 206), (148, 156, 165), (98, 106, 116)
    boot, red, red_dk = (40, 44, 52), (176, 56, 46), (116, 34, 30)
    # hull, column by column: raised forecastle, raked bow on the left, square stern on the right
    for x in range(1, 52):
        top = 6 if x < 4 else 7 if x < 21 else 8
        bottom = {1: 6, 2: 7, 3: 8, 4: 9, 5: 10, 6: 10, 7: 11, 8: 11}.get(x, 12)
        if x >= 48:
            bottom = {48: 12, 49: 11, 50: 11, 51: 10}[x]
        for y in range(top, bottom + 1):
            if y == top:
                col = hi
            elif y <= 8:
                col = lt
            elif y == 9:
                col = mid
            elif y == 10:
                col = boot
            elif y == 11:
                col = red
            else:
                col = red_dk
            c.set(x, y, col)
    for x in range(8, 48, 4):
        c.set(x, 9, dk)                           # portholes
    c.set(4, 8, dk)                               # hawse pipe
    c.rect(21, 8, 1, 2, mid)                      # forecastle break
    # forward gun: turret with its barrel over the bow
    c.rect(9, 5, 4, 1, lt)
    c.rect(8, 6, 5, 1, mid)
    c.rect(3, 5, 6, 1, dk)
    # bridge: sloped front, window band, upper bridge
    c.rect(18, 1, 4, 1, lt)
    c.rect(17, 2, 5, 1, mid)
    c.rect(15, 3, 7, 1, lt)
    c.rect(15, 4, 7, 1, (64, 110, 160))
    for x in range(16, 22, 2):
        c.set(x, 4, (150, 200, 236))
    c.rect(14, 5, 8, 2, mid)
    c.rect(14, 5, 1, 2, lt)
    # mast with yard and a red pennant
    c.rect(24, 0, 1, 7, dk)
    c.rect(22, 2, 5, 1, dk)
    c.rect(25, 0, 2, 1, (226, 60, 48))
    # funnel, raked aft, with dark cap and red band
    c.rect(30, 2, 4, 1, (46, 50, 58))
    c.rect(29, 3, 5, 1, lt)
    c.rect(29, 4, 5, 1, (200, 60, 50))
    c.rect(29, 5, 5, 2, mid)
    c.set(29, 5, lt)
    # midship deckhouse, lifeboat
    c.rect(26, 7, 14, 1, mid)
    c.rect(35, 5, 4, 1, (232, 226, 204))
    c.rect(36, 6, 2, 1, dk)
    # aft gun pointing astern, depth-charge rack on the stern
    c.rect(41, 6, 4, 1, lt)
    c.rect(41, 7, 5, 1, mid)
    c.rect(45, 6, 5, 1, dk)
    c.rect(48, 7, 3, 1, (60, 100, 66))
    finish_pure(c)
    return c


# ---------------------------------------------------------------- submarines

SUB_TOP, SUB_MID, SUB_LOW = (150, 162, 150), (96, 108, 100), (60, 70, 66)
SUB_BELLY = (120, 46, 40)


def sub_shapes(damaged=False):
    """Vector parts of the submarine in local coordinates, bow at x=0, waterline axis y=0.
    Returns a list of (contours, paint-function-of-local-(u, v))."""
    body = ellipse_pts(4.5, 0, 4.5, 2.5, n=24, a0=math.pi / 2, a1=3 * math.pi / 2)
    body += [(4.5, -2.5), (25.0, -2.5), (33.0, -0.4), (33.0, 0.6), (24.0, 2.5), (4.5, 2.5)]
    sail = [(10.5, -2.2), (12.0, -5.8), (18.5, -5.8), (20.0, -2.2)]
    scope = [(15.0, -7.0), (16.0, -7.0), (16.0, -5.4), (15.0, -5.4)]
    fin = [(31.0, -0.5), (33.8, -3.4), (34.8, -3.4), (34.4, 0.0), (34.8, 3.6), (33.8, 3.6), (31.0, 1.0)]
    planes = [(12.0, -4.3), (9.6, -4.0), (12.0, -3.6)]

    def hull_paint(u, v):
        t = (v + 2.5) / 5.0
        if t > 0.62:
            return mix(SUB_BELLY, shade(SUB_BELLY, 0.7), (t - 0.62) / 0.38)
        return ramp([(0, SUB_TOP), (0.35, SUB_MID), (0.62, SUB_LOW)], t)

    def sail_paint(u, v):
        if u > 18.0:
            return SUB_LOW                      # shaded trailing edge
        return ramp([(0, (196, 206, 194)), (1, (120, 132, 122))], (v + 5.8) / 3.6)
    parts = [(fin, lambda u, v: (80, 88, 84)), (body, hull_paint), (sail, sail_paint),
             (scope, lambda u, v: (70, 76, 74)), (planes, lambda u, v: (84, 94, 88))]
    return parts


def draw_sub(c, ox, oy, angle=0.0):
    """Draw the submarine with its bow-axis origin at (ox, oy), rotated by angle (radians)."""
    ca, sa = math.cos(-angle), math.sin(-angle)
    for contour, paint in sub_shapes():
        pts = transform(contour, angle, (0, 0), move=(ox, oy))

        def p(x, y, paint=paint):
            # back to local coordinates so the shading follows the hull when tilted
            dx, dy = x + 0.5 - ox, y + 0.5 - oy
            return paint(dx * ca - dy * sa, dx * sa + dy * ca)
        c.poly(pts, p)


def sub():
    c = Canvas(36, 10)
    draw_sub(c, 1.0, 6.2)
    # propeller blades behind the fin, lit windows along the hull
    c.rect(34, 3, 1, 6, (200, 190, 120))
    for x in (8, 23, 27):
        c.plot(x, 6, (250, 220, 110), mode='atop')
    c.plot(14, 3, (250, 220, 110), mode='atop')
    # highlight along the deck
    c.pline(5, 4, 24, 4, (196, 206, 192), mode='atop')
    finish_pure(c)
    return c


def crash():
    c = Canvas(37, 19)
    tilt = -0.46
    draw_sub(c, 3.0, 15.5, tilt)
    rnd = random.Random(41)
    # scorch: darken the hull in patches, with holes
    def scorch(x, y, col):
        if col[3] > 0 and fbm(x * 0.35, y * 0.35, 7) > 0.55:
            k = 0.55
            return (col[0] * k, col[1] * k, col[2] * k, col[3])
        return None
    c.apply(scorch)
    for hx, hy in ((13, 12), (20, 9), (24, 6)):
        c.plot(hx, hy, (40, 30, 28), mode='atop')
    # fire on the sail
    c.poly([(13.0, 4.0), (15.5, 0.5), (16.0, 3.0), (18.0, 1.0), (18.5, 5.0), (16.0, 7.0), (13.5, 7.0)],
           vgrad(0, 7, [(0, (255, 240, 120)), (0.5, (255, 150, 40)), (1, (220, 60, 30))]))
    # smoke puffs drifting up from the stern, bubbles escaping
    for (sx, sy, r) in ((27.0, 3.0, 2.4), (30.5, 1.8, 1.8), (33.5, 2.8, 1.6)):
        c.circle(sx, sy, r, vgrad(sy - r, sy + r, [(0, (150, 150, 156)), (1, (88, 88, 96))]))
    for bx, by in ((6, 7), (9, 4), (4, 3), (11, 1)):
        c.plot(bx, by, (190, 226, 240))
        c.plot(bx + 1, by, (140, 190, 220))
    for _ in range(4):
        c.plot(rnd.randint(18, 30), rnd.randint(6, 12), (255, 200, 80), mode='atop')
    finish_pure(c)
    return c


# ---------------------------------------------------------------- plane

def plane():
    c = Canvas(29, 12)
    top, mid, low = (150, 160, 96), (104, 116, 66), (168, 172, 160)
    # tail fin and tailplane
    c.poly([(20.0, 6.0), (23.5, 1.0), (26.8, 1.0), (27.2, 6.5)],
           vgrad(1, 7, [(0, (140, 150, 90)), (1, mid)]))
    c.rect(24, 1, 3, 1, (210, 60, 50), mode='atop')
    # fuselage: rounded nose on the left, tapering to the tail
    body = ellipse_pts(5.5, 6.5, 3.5, 2.6, n=20, a0=math.pi / 2, a1=3 * math.pi / 2)
    body += [(5.5, 3.9), (16.0, 4.2), (27.6, 5.6), (27.6, 7.2), (16.0, 8.8), (5.5, 9.1)]
    c.poly(body, vgrad(4, 9, [(0, top), (0.45, mid), (0.55, low), (1, shade(low, 0.8))]))
    # yellow engine cowling and spinner
    c.poly(ellipse_pts(4.0, 6.5, 2.2, 2.4), (232, 196, 60), mode='atop')
    c.rect(1, 6, 2, 1, (220, 220, 220))
    # propeller disc (a pale streak)
    c.rect(1, 2, 1, 9, (196, 200, 204))
    # canopy
    c.poly([(9.0, 4.3), (10.5, 2.4), (14.5, 2.4), (15.8, 4.3)],
           vgrad(2, 5, [(0, (210, 240, 255)), (1, (80, 140, 190))]))
    # wing seen edge-on, with a bomb under it
    c.poly(ellipse_pts(13.5, 7.6, 5.5, 1.2), (78, 90, 50))
    c.poly(ellipse_pts(13.0, 9.7, 2.5, 0.9), (70, 72, 78))
    # roundel
    c.plot(20, 6, (230, 230, 230), mode='atop')
    c.plot(21, 6, (200, 50, 40), mode='atop')
    finish_pure(c)
    return c


# ---------------------------------------------------------------- depth charge

def mine():
    c = Canvas(6, 6)
    c.stamp(0, 0, ['.oooo.',
                   'ohbbbo',
                   'obbbbo',
                   'obbbdo',
                   'obddd.',
                   '.ooo..'],
            {'o': (18, 46, 24), 'b': (44, 108, 52), 'h': (150, 210, 140), 'd': (30, 74, 36)})
    c.set(5, 4, (18, 46, 24))
    c.set(4, 5, (18, 46, 24))
    return c


# ---------------------------------------------------------------- explosions

def _blob(c, cx, cy, r, seed, paint, wobble=0.25, n=40):
    rnd = random.Random(seed)
    phase = [rnd.random() * 6.28 for _ in range(3)]
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * (0.5 * math.sin(3 * a + phase[0]) + 0.3 * math.sin(5 * a + phase[1])
                          + 0.2 * math.sin(9 * a + phase[2]))
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a)))
    c.poly(pts, paint)


def _radial(cx, cy, r, stops):
    return lambda x, y: ramp(stops, math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r)


def explosion(stage):
    c = Canvas(67, 60)
    cx, cy = 33.5, 30.5
    rnd = random.Random(100 + stage)
    if stage == 0:
        # small flash: a white-hot star
        pts = []
        for i in range(16):
            a = 2 * math.pi * i / 16 + 0.2
            r = 11.0 if i % 2 == 0 else 4.0
            if i % 4 == 0:
                r = 15.0
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        c.poly(pts, _radial(cx, cy, 15, [(0, (255, 255, 240)), (0.3, (255, 240, 140)),
                                        (0.7, (255, 170, 50)), (1, (230, 90, 30))]))
        c.circle(cx, cy, 3.2, (255, 255, 255))
    elif stage == 1:
        # burst: ragged fireball with flying sparks and smoke curling at its edge
        for i in range(6):
            a = 2 * math.pi * i / 6 + rnd.random() * 0.6
            _blob(c, cx + 22 * math.cos(a), cy + 19 * math.sin(a), 5 + rnd.random() * 2, 20 + i,
                  _radial(cx, cy, 26, [(0, (130, 110, 100)), (1, (70, 56, 56))]), wobble=0.3, n=18)
        for i in range(14):
            a = rnd.random() * 6.283
            d = 21 + rnd.random() * 9
            x, y = cx + d * math.cos(a), cy + d * math.sin(a)
            c.line(cx + 12 * math.cos(a), cy + 12 * math.sin(a), x, y, (255, 190, 70), width=1.3)
            c.circle(x, y, 1.3, (255, 230, 140))
        _blob(c, cx, cy, 20, 5, _radial(cx, cy, 25, [(0, (255, 255, 230)), (0.3, (255, 236, 120)),
                                                   (0.6, (255, 150, 40)), (0.85, (220, 70, 28)),
                                                   (1, (150, 40, 30))]), wobble=0.3)
        c.circle(cx, cy, 6, (255, 255, 245))
    elif stage == 2:
        # the full white cloud: many puffs, shaded from the top-left
        puffs = [(cx, cy, 17)]
        for i in range(18):
            a = 2 * math.pi * i / 18 + rnd.random() * 0.3
            d = 12 + rnd.random() * 6
            puffs.append((cx + d * math.cos(a) * 1.05, cy + d * math.sin(a) * 0.9, 8 + rnd.random() * 5))
        for (px, py, r) in sorted(puffs, key=lambda p: p[1]):
            c.circle(px, py, r + 1, (176, 184, 200))
        for (px, py, r) in sorted(puffs, key=lambda p: p[1]):
            c.circle(px - 0.8, py - 0.8, r, _radial(px - r * 0.45, py - r * 0.45, r * 1.8,
                                                    [(0, (255, 255, 255)), (0.55, (246, 246, 250)),
                                                     (1, (200, 206, 220))]))
        c.circle(cx, cy + 2, 7, (255, 250, 220), opacity=0.5)
    else:
        # dark red embers: torn smoke and glowing bits drifting apart
        for i in range(9):
            a = 2 * math.pi * i / 9 + rnd.random() * 0.5
            d = 10 + rnd.random() * 12
            x, y = cx + d * math.cos(a), cy + d * math.sin(a) * 0.85
            r = 3.5 + rnd.random() * 4
            _blob(c, x, y, r, 60 + i, _radial(x, y, r, [(0, (150, 30, 20)), (0.7, (104, 18, 16)),
                                                      (1, (70, 14, 14))]), wobble=0.35, n=18)
        _blob(c, cx, cy, 7, 77, (96, 20, 16), wobble=0.4, n=20)
        for i in range(26):
            a = rnd.random() * 6.283
            d = 4 + rnd.random() * 26
            x, y = int(cx + d * math.cos(a)), int(cy + d * math.sin(a) * 0.85)
            c.plot(x, y, (255, 140, 40) if i % 3 == 0 else (200, 50, 24))
    finish_pure(c, outline=None)
    return c
