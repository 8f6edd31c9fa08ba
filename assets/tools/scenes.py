"""The six mission backgrounds (480 x 360) and the sea-and-sky pieces they share.

Playfield geometry these pictures respect: the status line sits on plain sky at the top
(y 0..31), the sea surface lies at y ~113 where the warship floats (top 104, hull bottom 117),
submarines cruise at y 130..340 and the seabed fills the bottom rows. Only x 0..399 is seen in
play; the rest continues the scene.
"""
import math
import random

from raster import (Canvas, ellipse_pts, mix, shade, banded, bayer4, bayer8, fbm, noise,
                    vgrad, clamp)

W, H = 480, 360
SURFACE = 113          # waterline
SEABED = 342           # mean seabed height


# ---------------------------------------------------------------- sky

def sky(c, stops, bands=14, y1=SURFACE):
    c.rect(0, 0, c.w, y1 + 1, vgrad(0, y1, stops, bands))


def stars(c, seed, count, y0, y1, fade_to=None, bright=(255, 255, 240)):
    rnd = random.Random(seed)
    for _ in range(count):
        x, y = rnd.randrange(c.w), rnd.randrange(y0, y1)
        k = rnd.random()
        if fade_to is not None:
            k *= max(0.0, 1.0 - (y - y0) / float(fade_to - y0))
        if k < 0.08:
            continue
        c.plot(x, y, bright, cov=min(1.0, 0.25 + k))
        if k > 0.85:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.plot(x + dx, y + dy, bright, cov=0.35 * k)


def glow(c, cx, cy, r, col, strength=1.0, y_max=None, y_min=0):
    """Soft additive halo (sun, moon, fire)."""
    x0, x1 = max(0, int(cx - r)), min(c.w, int(cx + r) + 1)
    y0, y1 = max(y_min, int(cy - r)), min(c.h if y_max is None else y_max, int(cy + r) + 1)
    for y in range(y0, y1):
        for x in range(x0, x1):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
            if d < 1:
                k = (1 - d) ** 2 * strength
                c.plot(x, y, col, cov=k, mode='add')


def sun_disc(c, cx, cy, r, inner, outer, y_max=SURFACE):
    def paint(x, y):
        if y > y_max:
            return (0, 0, 0, 0)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
        return mix(inner, outer, d)
    c.circle(cx, cy, r, paint)


def puff_cloud(c, x, y, w, h, seed, light, mid, dark, opacity=1.0):
    """A cumulus cloud: a flat base with stacked puffs, lit from above, three dithered tones."""
    rnd = random.Random(seed)
    puffs = []
    n = max(3, int(w / (h * 0.7)))
    for i in range(n):
        px = x + w * (i + 0.5) / n + rnd.uniform(-3, 3)
        edge = 1 - abs(2 * (i + 0.5) / n - 1)
        r = h * (0.35 + 0.45 * edge) * rnd.uniform(0.8, 1.1)
        puffs.append((px, y + h - r * 0.9, r))
    for i in range(n // 2):
        px = x + w * rnd.uniform(0.25, 0.75)
        r = h * rnd.uniform(0.35, 0.5)
        puffs.append((px, y + h * 0.45, r))
    base = y + h

    def paint(px_, py_):
        t = (py_ + 0.5 - y) / float(h)
        return banded([(0, light), (0.55, mid), (1, dark)], 4, t, px_, py_)
    contours = [ellipse_pts(px, py, r, r * 0.9) for px, py, r in puffs]
    cov = c.coverage(contours)
    cov = {yy: v for yy, v in cov.items() if yy <= base}
    c._paint_rows(cov, paint, 'over', opacity)


def stratus(c, y0, y1, seed, cover, light, dark, xs=0.012, ys=0.09, opacity=1.0, tones=4):
    """Layered clouds from stretched noise: cover 0..1 is how much of the band they fill."""
    thr = 1.0 - cover
    for y in range(y0, y1):
        edge = min(1.0, (y - y0) / 6.0, (y1 - y) / 6.0)
        for x in range(c.w):
            n = fbm(x * xs, y * ys, seed, 4)
            v = (n - thr) / 0.12 * edge
            if v <= 0:
                continue
            if v + bayer4(x, y) * 0.6 < 0.3:
                continue
            lit = fbm(x * xs, (y - 3) * ys, seed, 4) - n
            t = clamp(0.5 - lit * 6 + (y - y0) / float(y1 - y0) * 0.4, 0, 1)
            col = banded([(0, light), (1, dark)], tones, t, x, y)
            c.plot(x, y, col, cov=min(1.0, v) * opacity)


def island(c, x0, x1, peak, seed, stops, y_base=SURFACE, rough=6.0):
    """A land mass sitting on the horizon; its ridge line is noise."""
    pts = [(x0, y_base + 1)]
    n = max(8, int((x1 - x0) / 3))
    for i in range(n + 1):
        t = i / float(n)
        x = x0 + (x1 - x0) * t
        hump = math.sin(math.pi * t) ** 0.7
        hgt = peak * hump * (0.75 + 0.5 * fbm(x * 0.05, seed, seed)) + rough * (noise(x * 0.3, seed) - 0.5) * hump
        pts.append((x, y_base - hgt))
    pts.append((x1, y_base + 1))
    top = y_base - peak * 1.3
    c.poly(pts, vgrad(top, y_base, stops, 6))
    return pts


# ---------------------------------------------------------------- sea

def sea(c, stops, rays=0.12, ray_col=(200, 240, 255), particles=(230, 250, 255), seed=1,
        surface_col=(230, 250, 255), bands=16, particle_count=420):
    """Water from the surface down to the seabed: dithered depth bands, light shafts, motes."""
    def paint(x, y):
        return banded(stops, bands, (y - SURFACE) / float(H - SURFACE), x, y, bayer8)
    c.rect(0, SURFACE, c.w, H - SURFACE, paint)
    # surface: a bright, gently broken waterline and a lighter band under it
    for x in range(c.w):
        wave = math.sin(x * 0.21) + 0.6 * math.sin(x * 0.077 + 1.3)
        ys = SURFACE + (1 if wave > 0.9 else 0)
        c.plot(x, ys, surface_col, cov=0.9)
        c.plot(x, ys + 1, surface_col, cov=0.35)
        if noise(x * 0.15, 3) > 0.62:
            c.plot(x, ys + 2, surface_col, cov=0.25)
    # light shafts slanting down from the surface, fading with depth
    if rays > 0:
        rnd = random.Random(seed)
        shafts = [(rnd.uniform(-60, c.w), rnd.uniform(8, 26), rnd.uniform(0.5, 1.0)) for _ in range(9)]
        for y in range(SURFACE + 3, SEABED):
            depth = (y - SURFACE) / float(SEABED - SURFACE)
            fade = (1 - depth) ** 1.6 * rays
            for x in range(c.w):
                s = 0.0
                xr = x - (y - SURFACE) * 0.35
                for sx, sw, sk in shafts:
                    d = abs(xr - sx) / sw
                    if d < 1:
                        s += (1 - d) * sk
                if s > 0:
                    k = s * fade
                    if k > bayer4(x, y) * 0.16:
                        c.plot(x, y, ray_col, cov=min(0.5, k), mode='add')
    # motes drifting in the water
    rnd = random.Random(seed + 7)
    for _ in range(particle_count):
        x, y = rnd.randrange(c.w), rnd.randrange(SURFACE + 8, SEABED)
        depth = (y - SURFACE) / float(SEABED - SURFACE)
        c.plot(x, y, particles, cov=(0.10 + 0.25 * rnd.random()) * (1.1 - depth))


def bubbles(c, x, y0, y1, seed, col=(220, 245, 255)):
    rnd = random.Random(seed)
    y = y1
    while y > y0:
        r = rnd.choice((0, 0, 1))
        bx = x + int(2 * math.sin(y * 0.2))
        if r:
            for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
                c.plot(bx + dx, y + dy, col, cov=0.5)
        else:
            c.plot(bx, y, col, cov=0.55)
        y -= rnd.randint(5, 12)


def fish_school(c, x, y, n, seed, col, size=1):
    rnd = random.Random(seed)
    for _ in range(n):
        fx, fy = x + rnd.randint(-18, 18), y + rnd.randint(-7, 7)
        c.rect(fx, fy, 2 + size, 1, col)
        c.plot(fx + 2 + size, fy - 1, col)
        c.plot(fx + 2 + size, fy + 1, col)


def seabed(c, seed, stops, rock_col, weed_col=None, weeds=14, rocks=10, y_mean=SEABED):
    """Undulating sand with rocks and swaying weeds; returns the ground height per column."""
    rnd = random.Random(seed)
    ground = [int(y_mean + 6 * fbm(x * 0.015, 0.5, seed, 3) - 3 + 3 * math.sin(x * 0.03 + seed))
              for x in range(c.w)]
    # weeds behind the rocks
    if weed_col:
        for _ in range(weeds):
            x = rnd.randrange(c.w)
            hgt = rnd.randint(10, 30)
            pts = [(x + 2.5 * math.sin(k * 0.5 + x) * k / 6.0, ground[min(x, c.w - 1)] + 2 - k * hgt / 8.0)
                   for k in range(9)]
            c.polyline(pts, weed_col, width=1.6)
            c.polyline(pts[:-2], shade(weed_col, 1.3), width=0.6)
    for x in range(c.w):
        for y in range(ground[x], H):
            t = (y - ground[x]) / 14.0
            col = banded(stops, 5, min(1.0, t), x, y)
            if noise(x * 0.4, y * 0.6, seed) > 0.72:
                col = shade(col, 0.85)
            c.set(x, y, col)
        c.plot(x, ground[x], shade(stops[0][1], 1.15))
    for _ in range(rocks):
        x = rnd.randrange(c.w)
        rw, rh = rnd.uniform(4, 11), rnd.uniform(3, 7)
        gy = ground[min(int(x), c.w - 1)] + 2
        top = tuple(min(255, v * 1.45 + 6) for v in rock_col)
        c.ellipse(x, gy, rw, rh, vgrad(gy - rh, gy + rh, [(0, top), (0.5, rock_col),
                                                           (1, shade(rock_col, 0.6))], 4))
    return ground


# ---------------------------------------------------------------- props on the horizon and seabed

def radio_mast(c, x, base, hgt, col, light):
    c.line(x - 4, base, x, base - hgt, col, width=1.0)
    c.line(x + 4, base, x, base - hgt, col, width=1.0)
    for k in range(1, 6):
        y = base - hgt * k / 6.0
        half = 4 * (1 - k / 6.0)
        c.line(x - half, y, x + half, y, col, width=0.8)
    c.circle(x, base - hgt - 1, 1.6, light)
    glow(c, x, base - hgt - 1, 8, light, 0.7)


def signal_arcs(c, x, y, col, count=4):
    for k in range(1, count + 1):
        r = 6 + k * 7
        for side in (-1, 1):
            a0 = -math.pi / 2 - 0.55 if side < 0 else -math.pi / 2 + 0.15
            pts = [(x + r * math.cos(a0 + 0.4 * i / 6), y + r * math.sin(a0 + 0.4 * i / 6)) for i in range(7)]
            c.polyline(pts, col, width=1.0, opacity=1.0 - k * 0.18)


def palm(c, x, base, hgt, trunk, leaf, lean=0.25):
    pts = [(x + lean * hgt * (k / 8.0) ** 1.5, base - hgt * k / 8.0) for k in range(9)]
    c.polyline(pts, trunk, width=2.2)
    for k in range(1, 8):
        c.plot(int(pts[k][0]), int(pts[k][1]), shade(trunk, 0.7))
    tx, ty = pts[-1]
    for a in (-2.9, -2.3, -1.7, -1.2, -0.6, -0.1):
        pts2 = []
        for i in range(7):
            t = i / 6.0
            pts2.append((tx + math.cos(a) * 13 * t, ty + math.sin(a) * 13 * t + 6 * t * t))
        c.polyline(pts2, leaf, width=2.0)
    c.circle(tx, ty + 1, 1.6, shade(trunk, 0.8))


def warship_silhouette(c, x, base, length, col, seed):
    """A distant warship on the horizon, facing left."""
    hull = [(x, base - 3), (x + length, base - 3), (x + length - 3, base + 1), (x + 4, base + 1)]
    c.poly(hull, col)
    c.rect(x + length * 0.3, base - 8, length * 0.25, 5, col)
    c.rect(x + length * 0.38, base - 12, length * 0.1, 4, col)
    c.rect(x + length * 0.6, base - 10, length * 0.08, 7, col)
    c.line(x + length * 0.45, base - 12, x + length * 0.45, base - 20, col, width=1.0)
    c.line(x + length * 0.15, base - 5, x - 2, base - 6.5, col, width=1.0)
    c.rect(x + length * 0.12, base - 6, length * 0.08, 3, col)


def smoke_column(c, x, base, hgt, seed, col, opacity=0.8):
    rnd = random.Random(seed)
    for k in range(14):
        t = k / 13.0
        r = 2.5 + t * 7
        c.circle(x + t * 18 + rnd.uniform(-2, 2), base - hgt * t, r, col, opacity=opacity * (1 - t * 0.6))


def wreck(c, x, ground_y, col, hi):
    hull = [(x, ground_y - 8), (x + 50, ground_y - 14), (x + 58, ground_y - 6), (x + 52, ground_y + 3),
            (x + 4, ground_y + 3)]
    c.poly(hull, vgrad(ground_y - 14, ground_y + 3, [(0, hi), (1, col)], 4))
    c.line(x + 26, ground_y - 11, x + 34, ground_y - 36, col, width=1.6)
    c.line(x + 28, ground_y - 26, x + 40, ground_y - 28, col, width=1.0)
    for k in range(4):
        c.circle(x + 12 + k * 9, ground_y - 5 - k * 1.3, 1.4, shade(col, 0.5))


def lightning(c, x, y0, y1, seed, col):
    rnd = random.Random(seed)
    pts, y, xx = [], y0, x
    while y < y1:
        pts.append((xx, y))
        y += rnd.uniform(5, 11)
        xx += rnd.uniform(-7, 7)
    pts.append((xx, y1))
    glow(c, x, (y0 + y1) / 2, (y1 - y0) * 0.7, (80, 90, 140), 0.5)
    c.polyline(pts, col, width=1.6)
    c.polyline(pts[2:5], col, width=1.0)


def rain(c, seed, y0, y1, col, count=500, opacity=0.35):
    rnd = random.Random(seed)
    for _ in range(count):
        x, y = rnd.randrange(c.w), rnd.randrange(y0, y1)
        ln = rnd.randint(4, 8)
        c.line(x, y, x - ln * 0.3, y + ln, col, width=0.6, opacity=opacity)


# ---------------------------------------------------------------- the six missions

def mission_signal():
    """The Signal: before dawn; a radio mast on a rocky islet sends its call over a cold sea."""
    c = Canvas(W, H, (0, 0, 0, 255))
    sky(c, [(0, (16, 24, 58)), (0.45, (40, 62, 112)), (0.75, (110, 110, 150)), (0.92, (226, 150, 128)),
            (1, (250, 196, 150))], bands=16)
    stars(c, 11, 140, 0, 70, fade_to=75)
    stratus(c, 52, 96, 12, 0.45, (250, 190, 170), (90, 80, 120), xs=0.01, ys=0.12, opacity=0.8)
    glow(c, 120, SURFACE + 4, 90, (255, 150, 90), 0.45, y_max=SURFACE + 1)
    island(c, 300, 470, 22, 3, [(0, (60, 60, 90)), (1, (26, 28, 46))])
    island(c, 20, 90, 8, 8, [(0, (80, 76, 110)), (1, (44, 44, 70))])
    radio_mast(c, 372, SURFACE - 17, 48, (30, 30, 46), (255, 70, 60))
    signal_arcs(c, 372, SURFACE - 66, (255, 120, 100))
    c.rect(356, SURFACE - 19, 9, 5, (34, 34, 52))
    c.plot(359, SURFACE - 17, (255, 220, 130))
    sea(c, [(0, (40, 92, 130)), (0.35, (22, 60, 98)), (0.75, (12, 32, 64)), (1, (8, 20, 44))],
        rays=0.10, ray_col=(180, 200, 255), seed=4, surface_col=(255, 210, 180))
    ground = seabed(c, 5, [(0, (92, 88, 96)), (1, (46, 44, 56))], (60, 64, 80), weed_col=(40, 76, 70))
    wreck(c, 300, ground[300] - 2, (34, 40, 52), (70, 80, 96))
    # the seabed cable the signal comes from
    c.polyline([(0, 352), (80, 349), (160, 353), (260, 350), (480, 354)], (26, 24, 30), width=1.5)
    bubbles(c, 328, 200, 330, 9)
    fish_school(c, 120, 220, 8, 3, (60, 110, 150))
    return c


def mission_peace():
    """Peace Sea: a clear, calm noon; fair-weather clouds, gulls, a bright turquoise sea."""
    c = Canvas(W, H, (0, 0, 0, 255))
    sky(c, [(0, (58, 128, 214)), (0.6, (118, 186, 240)), (1, (206, 236, 252))], bands=12)
    glow(c, 420, 18, 60, (255, 250, 210), 0.55)
    sun_disc(c, 420, 18, 9, (255, 255, 236), (255, 240, 170))
    puff_cloud(c, 30, 44, 90, 26, 1, (255, 255, 255), (226, 238, 250), (170, 196, 226))
    puff_cloud(c, 250, 60, 70, 20, 2, (255, 255, 255), (226, 238, 250), (170, 196, 226))
    puff_cloud(c, 150, 82, 130, 22, 3, (255, 255, 255), (230, 240, 250), (184, 206, 232))
    puff_cloud(c, 380, 86, 90, 18, 4, (255, 255, 255), (226, 238, 250), (170, 196, 226))
    for gx, gy in ((200, 40), (212, 46), (226, 38), (340, 50)):
        c.pline(gx - 3, gy - 1, gx, gy, (60, 70, 90))
        c.pline(gx, gy, gx + 3, gy - 1, (60, 70, 90))
    island(c, 40, 120, 10, 4, [(0, (110, 170, 150)), (1, (70, 130, 120))])
    c.rect(60, SURFACE - 7, 2, 4, (240, 240, 240))   # a little lighthouse far away
    c.plot(60, SURFACE - 8, (220, 60, 50))
    sea(c, [(0, (70, 196, 214)), (0.3, (30, 144, 180)), (0.7, (18, 90, 140)), (1, (12, 60, 104))],
        rays=0.22, ray_col=(210, 255, 250), seed=2, surface_col=(255, 255, 255))
    seabed(c, 6, [(0, (230, 210, 150)), (1, (170, 150, 100))], (130, 140, 140), weed_col=(50, 150, 90), weeds=18)
    fish_school(c, 90, 250, 10, 1, (255, 200, 80))
    fish_school(c, 330, 180, 7, 2, (120, 220, 230))
    for k, (sx, sy) in enumerate(((40, 351), (150, 354), (260, 349), (440, 352))):
        c.stamp(sx, sy, ['.pp.', 'pwwp', '.pp.'], {'p': (240, 150, 130), 'w': (255, 230, 210)})
    bubbles(c, 250, 160, 330, 5)
    return c


def mission_heaven():
    """Heaven Island: golden afternoon; sunbeams fall from pink clouds on a green island."""
    c = Canvas(W, H, (0, 0, 0, 255))
    sky(c, [(0, (96, 120, 200)), (0.45, (200, 150, 200)), (0.8, (255, 200, 160)), (1, (255, 236, 190))],
        bands=16)
    # sunbeams from behind the clouds
    for y in range(46, SURFACE):
        for x in range(c.w):
            a = math.atan2(y - 40, x - 245)
            s = 0.5 + 0.5 * math.sin(a * 18)
            if s > 0.8:
                c.plot(x, y, (255, 250, 220), cov=(s - 0.8) * 0.9 * (1 - (y - 46) / 75.0), mode='add')
    puff_cloud(c, 170, 26, 150, 28, 9, (255, 246, 240), (250, 200, 210), (200, 150, 190))
    puff_cloud(c, 20, 56, 80, 18, 10, (255, 246, 240), (250, 210, 210), (210, 160, 190))
    puff_cloud(c, 380, 48, 90, 20, 11, (255, 246, 240), (250, 210, 210), (210, 160, 190))
    # the island: cliffs, green hills, a waterfall, palms, a small temple on top
    pts = island(c, 250, 450, 56, 7, [(0, (110, 190, 90)), (0.6, (60, 140, 70)), (1, (40, 96, 60))], rough=8)
    c.poly([(260, SURFACE + 1), (272, SURFACE - 12), (430, SURFACE - 14), (445, SURFACE + 1)],
           vgrad(SURFACE - 14, SURFACE, [(0, (200, 170, 120)), (1, (150, 110, 80))], 4))
    c.rect(330, SURFACE - 44, 4, 34, vgrad(SURFACE - 44, SURFACE - 10, [(0, (255, 255, 255)), (1, (170, 220, 255))]))
    c.rect(352, SURFACE - 63, 14, 7, (250, 246, 230))
    c.poly([(349, SURFACE - 63), (359, SURFACE - 70), (369, SURFACE - 63)], (220, 120, 80))
    for k in range(4):
        c.rect(353 + k * 4, SURFACE - 62, 1, 6, (200, 190, 170))
    for px, ph, ln in ((280, 26, 0.3), (296, 20, -0.2), (410, 24, 0.25), (428, 18, -0.3)):
        palm(c, px, SURFACE - 12, ph, (130, 90, 60), (40, 130, 60), lean=ln)
    c.rect(250, SURFACE - 1, 200, 2, (255, 255, 255), opacity=0.6)
    sea(c, [(0, (80, 210, 200)), (0.3, (30, 160, 170)), (0.7, (20, 96, 130)), (1, (14, 60, 96))],
        rays=0.25, ray_col=(255, 250, 200), seed=3, surface_col=(255, 255, 230))
    ground = seabed(c, 7, [(0, (246, 226, 170)), (1, (190, 160, 110))], (150, 120, 130), weed_col=(60, 170, 110))
    # coral reef
    rnd = random.Random(33)
    for _ in range(16):
        x = rnd.randrange(0, c.w)
        col = rnd.choice([(250, 110, 130), (255, 170, 90), (200, 120, 220), (250, 230, 120)])
        gy = ground[x]
        for b in range(3):
            c.line(x, gy + 1, x + rnd.uniform(-6, 6), gy - rnd.uniform(6, 16), col, width=1.6)
        c.circle(x, gy - 2, 2.5, shade(col, 1.2))
    fish_school(c, 200, 230, 9, 4, (255, 140, 100))
    fish_school(c, 380, 290, 6, 5, (255, 230, 120))
    return c


def mission_eve():
    """Eve Battle: sunset over a fleet in action; smoke on the horizon, flak in the sky."""
    c = Canvas(W, H, (0, 0, 0, 255))
    sky(c, [(0, (50, 30, 80)), (0.35, (130, 50, 90)), (0.7, (230, 100, 60)), (0.9, (255, 170, 70)),
            (1, (255, 210, 110))], bands=16)
    glow(c, 190, SURFACE - 6, 110, (255, 150, 60), 0.55, y_max=SURFACE + 1)
    sun_disc(c, 190, SURFACE - 6, 22, (255, 240, 180), (255, 170, 80))
    stratus(c, 40, 100, 21, 0.5, (255, 170, 120), (90, 40, 70), xs=0.008, ys=0.14, opacity=0.9)
    for sx, sy in ((70, 44), (96, 36), (300, 40), (330, 52), (430, 34)):
        c.circle(sx, sy, 3, (60, 40, 50), opacity=0.85)
        c.plot(sx, sy, (255, 200, 120))
    smoke_column(c, 60, SURFACE - 6, 70, 5, (50, 36, 46))
    smoke_column(c, 420, SURFACE - 6, 60, 6, (50, 36, 46))
    warship_silhouette(c, 20, SURFACE - 2, 70, (40, 24, 40), 1)
    warship_silhouette(c, 380, SURFACE - 2, 80, (40, 24, 40), 2)
    warship_silhouette(c, 280, SURFACE - 1, 40, (70, 40, 60), 3)
    glow(c, 64, SURFACE - 8, 16, (255, 140, 40), 0.9)
    sea(c, [(0, (120, 80, 100)), (0.12, (50, 70, 100)), (0.55, (22, 40, 70)), (1, (10, 18, 40))],
        rays=0.10, ray_col=(255, 170, 100), seed=6, surface_col=(255, 200, 120))
    glow(c, 190, SURFACE, 120, (255, 120, 50), 0.3, y_min=SURFACE + 1)
    # sun glitter on the top of the water
    rnd = random.Random(8)
    for _ in range(90):
        x = int(rnd.gauss(190, 40))
        y = SURFACE + 2 + int(abs(rnd.gauss(0, 4)))
        c.rect(x, y, rnd.randint(2, 5), 1, (255, 190, 110), opacity=0.7)
    ground = seabed(c, 8, [(0, (110, 90, 90)), (1, (56, 46, 56))], (70, 60, 70), weed_col=(60, 70, 60))
    wreck(c, 60, ground[60] - 2, (40, 34, 44), (90, 70, 80))
    c.rect(250, ground[250] - 4, 22, 5, (60, 52, 60))          # a sunken gun turret
    c.line(250, ground[250] - 3, 236, ground[250] - 6, (60, 52, 60), width=1.5)
    bubbles(c, 90, 220, 330, 3)
    return c


def mission_dark():
    """Dark Attack: a stormy night; lightning, rain and an inky sea lit by glowing plankton."""
    c = Canvas(W, H, (0, 0, 0, 255))
    sky(c, [(0, (8, 10, 24)), (0.6, (20, 26, 50)), (1, (34, 44, 72))], bands=10)
    stars(c, 41, 70, 0, 40, fade_to=44, bright=(200, 210, 255))
    # moon behind thin cloud
    glow(c, 90, 26, 40, (120, 140, 200), 0.5)
    c.circle(90, 26, 9, (220, 226, 240))
    c.circle(94, 23, 8, (20, 26, 50))
    stratus(c, 34, 96, 51, 0.6, (70, 80, 110), (16, 18, 34), xs=0.01, ys=0.08)
    lightning(c, 330, 36, SURFACE - 2, 4, (230, 236, 255))
    rain(c, 5, 0, SURFACE, (150, 170, 220), count=420, opacity=0.28)
    island(c, 150, 230, 14, 9, [(0, (30, 34, 54)), (1, (14, 16, 30))])
    c.plot(200, SURFACE - 12, (255, 220, 120))
    sea(c, [(0, (24, 40, 70)), (0.25, (12, 24, 48)), (0.7, (6, 12, 30)), (1, (4, 8, 20))],
        rays=0.06, ray_col=(110, 140, 210), particles=(90, 200, 255), seed=9, surface_col=(160, 180, 230),
        particle_count=700)
    rnd = random.Random(19)
    for _ in range(45):                                        # glowing plankton
        px, py = rnd.randrange(W), rnd.randrange(SURFACE + 20, SEABED - 10)
        glow(c, px, py, 4, (60, 170, 230), 0.5)
        c.plot(px, py, (150, 230, 255), cov=0.8)
    seabed(c, 9, [(0, (40, 44, 60)), (1, (18, 20, 30))], (30, 34, 48), weed_col=(20, 44, 50))
    # a few jellyfish glowing faintly
    for jx, jy in ((80, 200), (260, 280), (420, 170)):
        c.ellipse(jx, jy, 4, 3, (120, 210, 255), opacity=0.35)
        for k in range(3):
            c.line(jx - 2 + k * 2, jy + 2, jx - 2 + k * 2, jy + 9, (120, 210, 255), width=0.6, opacity=0.3)
    return c


def mission_blood():
    """Blood Strike: a crimson sky under a dark sun; a burning volcano; the sea runs black-red."""
    c = Canvas(W, H, (0, 0, 0, 255))
    sky(c, [(0, (26, 6, 10)), (0.4, (80, 14, 20)), (0.8, (160, 36, 28)), (1, (210, 70, 36))], bands=14)
    glow(c, 300, 44, 50, (255, 60, 30), 0.6)
    c.circle(300, 44, 15, (255, 110, 60))
    c.circle(300, 44, 13, (40, 8, 12))                         # eclipsed sun
    stratus(c, 30, 100, 61, 0.55, (120, 30, 30), (30, 6, 10), xs=0.009, ys=0.1)
    # volcano with lava and an ash plume
    c.poly([(40, SURFACE + 1), (100, SURFACE - 46), (116, SURFACE - 46), (190, SURFACE + 1)],
           vgrad(SURFACE - 46, SURFACE, [(0, (40, 20, 24)), (1, (20, 8, 12))], 4))
    glow(c, 108, SURFACE - 48, 30, (255, 90, 30), 0.8)
    c.polyline([(104, SURFACE - 45), (98, SURFACE - 30), (92, SURFACE - 20), (80, SURFACE - 4)], (255, 120, 40), width=1.5)
    c.polyline([(112, SURFACE - 45), (120, SURFACE - 28), (134, SURFACE - 10)], (255, 90, 30), width=1.2)
    smoke_column(c, 108, SURFACE - 48, 44, 7, (30, 14, 16), opacity=0.9)
    # burning hulks on the horizon
    warship_silhouette(c, 360, SURFACE - 1, 60, (30, 10, 14), 5)
    glow(c, 390, SURFACE - 8, 14, (255, 110, 40), 1.0)
    rnd = random.Random(12)
    for _ in range(120):                                       # falling ash and sparks
        x, y = rnd.randrange(c.w), rnd.randrange(30, SURFACE)
        c.plot(x, y, (255, 140, 80) if rnd.random() < 0.3 else (60, 30, 30), cov=0.7)
    sea(c, [(0, (110, 26, 26)), (0.2, (60, 12, 18)), (0.6, (30, 6, 12)), (1, (16, 4, 8))],
        rays=0.05, ray_col=(255, 80, 60), particles=(255, 110, 80), seed=10, surface_col=(255, 130, 90),
        particle_count=300)
    ground = seabed(c, 10, [(0, (60, 24, 28)), (1, (24, 10, 14))], (40, 20, 24), weed_col=None, rocks=14)
    # glowing vents on the seabed
    for vx in (60, 210, 350):
        gy = ground[vx]
        c.poly([(vx - 6, gy + 2), (vx - 2, gy - 7), (vx + 2, gy - 7), (vx + 6, gy + 2)], (50, 22, 24))
        glow(c, vx, gy - 8, 10, (255, 80, 30), 0.7)
        bubbles(c, vx, 220, gy - 10, vx, col=(255, 140, 100))
    return c


MISSIONS = [mission_signal, mission_peace, mission_heaven, mission_eve, mission_dark, mission_blood]
