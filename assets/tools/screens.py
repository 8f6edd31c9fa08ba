"""Full-screen pictures (splash, title, ending, high-score backdrop) and the small icons.

Screens are 410 x 360 but the window shows about 400 x 360, so everything that matters is
centred on x = 200. The title's captions sit exactly on the click areas of the title screen.
"""
import math
import random

from raster import (Canvas, ellipse_pts, rounded_rect_pts, transform, mix, shade, ramp, banded,
                    vgrad, hgrad, fbm, bayer4)
import pixfont
from sprites import INK
from scenes import glow, stars, puff_cloud, stratus

SW, SH = 410, 360
CENTER = 200

# click areas of the title screen (x, y, w, h)
BUTTONS = [('Play', (68, 110, 75, 25)), ('HighScore', (228, 110, 131, 29)),
           ('Website', (60, 152, 121, 29)), ('Quit', (218, 156, 83, 29))]

# the plain white band of the splash, where the progress bar and the name entry are drawn
SPLASH_WHITE = (92, 199)


# ---------------------------------------------------------------- the logo

def logo():
    """'Tidebreaker I' in gold letters with a navy rim and a drop shadow."""
    def paint(x, y):
        return banded([(0, (255, 250, 200)), (0.35, (255, 214, 90)), (0.7, (240, 150, 40)),
                       (1, (190, 80, 30))], 6, (y - 3) / 30.0, x, y)
    text, pad = pixfont.styled_text('Tidebreaker I', 4, paint, outline=(20, 34, 70),
                                    shadow=((10, 16, 36, 200), 3, 3), thick=2)
    # a glint across the top of every letter
    for x in range(text.w):
        for y in range(text.h - 1):
            i = y * text.w + x
            if text.A[i] > 0 and text.R[i] > 200 and y > 0 and text.A[i - text.w] > 0 and text.R[i - text.w] < 100:
                text._blend(i, 255, 255, 255, 0.9, 'over')
                break
    return text


def place_logo(c, y):
    lg = logo()
    c.blit(lg, CENTER - lg.w // 2, y)
    return lg


# ---------------------------------------------------------------- ships for the screens

def warship(c, x, base, length, facing=1, lights=False, flags=False):
    """A side view of a warship whose waterline is at y = base; facing 1 = bow on the right.
    Drawn on its own layer, outlined, then laid on the picture."""
    L = float(length)
    layer = Canvas(c.w, c.h)

    def X(u):                       # u: 0 = stern, 1 = bow
        return x + (u * L if facing > 0 else (1 - u) * L)

    def P(pts):
        return [(X(u), base + v * L) for u, v in pts]

    def box(u0, v0, u1, v1, paint, mode='over'):
        layer.poly(P([(u0, v0), (u1, v0), (u1, v1), (u0, v1)]), paint, mode=mode)

    def grey(v0, v1, k=1.0):
        return vgrad(base + v0 * L, base + v1 * L, [(0, shade((236, 240, 244), k)), (0.45, shade((182, 190, 200), k)),
                                                    (1, shade((118, 126, 138), k))])
    steel = (90, 98, 110)
    win = (255, 226, 130) if lights else (60, 110, 160)
    # mast, yard, radar and ensign
    mx = 0.57
    layer.line(X(mx), base - L * 0.17, X(mx), base - L * 0.34, steel, width=max(1.2, L / 130))
    layer.line(X(mx - 0.045), base - L * 0.27, X(mx + 0.045), base - L * 0.27, steel, width=1.0)
    box(mx - 0.035, -0.305, mx + 0.035, -0.295, (130, 138, 150))
    layer.poly(P([(mx, -0.34), (mx - 0.07, -0.33), (mx - 0.065, -0.315), (mx, -0.32)]),
               hgrad(X(mx - 0.07), X(mx), [(0, (230, 60, 50)), (1, (180, 30, 30))]))
    # funnel, raked aft, with a black cap and a red band
    layer.poly(P([(0.37, -0.11), (0.385, -0.205), (0.45, -0.205), (0.46, -0.11)]), grey(-0.205, -0.11))
    box(0.383, -0.205, 0.452, -0.19, (40, 44, 52))
    box(0.38, -0.17, 0.455, -0.155, (200, 56, 48))
    # main deckhouse and the bridge with its sloped front
    layer.poly(P([(0.28, -0.06), (0.29, -0.12), (0.64, -0.12), (0.67, -0.06)]), grey(-0.12, -0.06))
    layer.poly(P([(0.49, -0.12), (0.50, -0.175), (0.62, -0.175), (0.66, -0.12)]), grey(-0.175, -0.12, 1.05))
    box(0.53, -0.19, 0.61, -0.175, (206, 212, 220))
    box(0.51, -0.163, 0.64, -0.148, (40, 60, 90))
    for k in range(7):
        u = 0.515 + k * 0.017
        box(u, -0.161, u + 0.011, -0.150, win)
    for k in range(5):
        u = 0.31 + k * 0.06
        box(u, -0.098, u + 0.02, -0.085, win)
    # lifeboats
    for u in (0.30, 0.47):
        layer.poly(ellipse_pts(X(u + 0.04), base - L * 0.125, L * 0.035, L * 0.012), (250, 130, 40))
    # guns: forward turret pointing over the bow, aft turret astern
    for u, d in ((0.80, 1), (0.15, -1)):
        layer.line(X(u), base - L * 0.085, X(u + d * 0.11), base - L * 0.09, steel, width=max(1.4, L / 100))
        layer.poly(P([(u - 0.045, -0.065), (u - 0.035, -0.095), (u + 0.035, -0.095), (u + 0.05, -0.065)]),
                   grey(-0.095, -0.065))
    # hull: square stern, sheer rising to a raked bow
    hull = P([(0.0, -0.058), (0.55, -0.06), (0.85, -0.075), (1.0, -0.105), (0.93, 0.03), (0.02, 0.03)])
    layer.poly(hull, vgrad(base - L * 0.1, base + L * 0.03,
                           [(0, (220, 226, 234)), (0.5, (160, 168, 180)), (0.72, (120, 128, 140)),
                            (0.73, (40, 44, 52)), (0.8, (40, 44, 52)), (0.81, (170, 52, 44)), (1, (110, 30, 28))]))
    layer.polyline(P([(0.0, -0.058), (0.55, -0.06), (0.85, -0.075), (1.0, -0.105)]), (250, 252, 255), width=1.0)
    for k in range(16):
        u = 0.06 + k * 0.05
        layer.circle(X(u), base - L * 0.03, max(0.8, L / 320), win if lights else (70, 76, 88))
    # hull number on the bow
    number = 'P17' if L < 200 else 'D01'
    nx = X(0.86) - (pixpx(number) if facing > 0 else 0)
    pixfont.draw_text(layer, int(nx), int(base - L * 0.07), number, (40, 44, 60), mode='atop')
    layer.outline((24, 32, 52), diag=0.6)
    c.blit(layer, 0, 0)
    if flags:
        # dressed overall: signal flags from the bow to the masthead and down to the stern
        cols = [(230, 50, 40), (250, 220, 60), (40, 90, 200), (255, 255, 255), (40, 160, 80)]
        for a, b in (((1.0, -0.105), (mx, -0.34)), ((mx, -0.34), (0.0, -0.058))):
            c.line(X(a[0]), base + a[1] * L, X(b[0]), base + b[1] * L, (50, 50, 60), width=0.7)
            n = 12
            for k in range(n):
                t = (k + 0.5) / n
                fx = X(a[0] + (b[0] - a[0]) * t)
                fy = base + (a[1] + (b[1] - a[1]) * t) * L
                c.poly([(fx - 2.4, fy), (fx + 2.4, fy), (fx, fy + 5.5)], cols[k % len(cols)])
    return hull


def pixpx(text):
    return pixfont.text_width(text)


def sea_strip(c, y0, y1, stops, foam=(255, 255, 255), seed=1):
    """Open sea seen from the side, waves with lit crests, for the screens."""
    def paint(x, y):
        return banded(stops, 8, (y - y0) / float(y1 - y0), x, y)
    c.rect(0, y0, c.w, y1 - y0, paint)
    rnd = random.Random(seed)
    for row in range(6):
        yy = y0 + 4 + row * row * 3
        if yy >= y1:
            break
        for x in range(0, c.w, 1):
            v = math.sin(x * (0.09 - row * 0.01) + row * 1.7 + math.sin(x * 0.031) * 2)
            if v > 0.82:
                c.plot(x, yy + int(v * 2), foam, cov=0.8 - row * 0.1)
    for x in range(c.w):
        c.plot(x, y0, foam, cov=0.85)


def patrol_scene(c, y0):
    """The bottom of the splash and title: a patrol boat under way on a bright sea."""
    sea_top = y0 + 86
    c.rect(0, y0, c.w, sea_top - y0 + 5, vgrad(y0, sea_top, [(0, (120, 180, 236)), (1, (220, 240, 252))], 10))
    puff_cloud(c, 14, y0 + 18, 80, 20, 21, (255, 255, 255), (232, 242, 252), (184, 206, 232))
    puff_cloud(c, 290, y0 + 10, 100, 24, 22, (255, 255, 255), (232, 242, 252), (184, 206, 232))
    c.poly([(300, sea_top + 5), (330, sea_top - 8), (360, sea_top - 4), (400, sea_top - 12), (410, sea_top + 5)],
           vgrad(sea_top - 16, sea_top, [(0, (120, 160, 170)), (1, (90, 130, 150))], 4))
    for gx, gy in ((120, y0 + 28), (134, y0 + 22), (146, y0 + 32)):
        c.pline(gx - 3, gy - 1, gx, gy, (60, 70, 90))
        c.pline(gx, gy, gx + 3, gy - 1, (60, 70, 90))
    warship(c, CENTER - 85, sea_top + 5, 170, facing=1)
    sea_strip(c, sea_top + 4, c.h, [(0, (60, 150, 200)), (0.5, (30, 100, 160)), (1, (16, 60, 110))])
    # bow wave and wake
    c.ellipse(CENTER + 80, sea_top + 5, 10, 2.5, (255, 255, 255), opacity=0.9)
    for k in range(6):
        c.ellipse(CENTER - 92 - k * 12, sea_top + 5 + k * 0.5, 8 - k, 1.6, (255, 255, 255), opacity=0.8 - k * 0.1)


# ---------------------------------------------------------------- splash

def splash():
    c = Canvas(SW, SH, (255, 255, 255, 255))
    top, bottom = SPLASH_WHITE
    c.rect(0, 0, SW, top, vgrad(0, top, [(0, (14, 30, 76)), (1, (40, 90, 160))], 10))
    stars(c, 5, 40, 0, top - 10, bright=(200, 220, 255))
    place_logo(c, 22)
    c.rect(0, top - 3, SW, 3, (230, 170, 60))
    patrol_scene(c, bottom + 1)
    c.rect(0, bottom + 1, SW, 3, (230, 170, 60))
    c.rect(0, top, SW, bottom - top + 1, (255, 255, 255))
    return c


# ---------------------------------------------------------------- title

def icon_play(c, x, y):
    c.poly([(x + 3, y + 2), (x + 14, y + 8), (x + 3, y + 14)],
           vgrad(y + 2, y + 14, [(0, (160, 255, 140)), (1, (40, 160, 60))]))
    c.polyline([(x + 3, y + 2), (x + 14, y + 8)], (230, 255, 220), width=0.8)


def icon_trophy(c, x, y, s=1.0):
    gold = [(0, (255, 246, 180)), (0.4, (255, 200, 60)), (1, (180, 110, 20))]
    for side in (-1, 1):
        ring = ellipse_pts(x + 8 + side * 5.3 * s, y + 4.5 * s, 2.0 * s, 2.4 * s)
        c.polyline(ring + [ring[0]], (230, 160, 40), width=1.3 * s)
    c.poly(ellipse_pts(x + 8, y + 2 * s, 6 * s, 7 * s, n=24, a0=0, a1=math.pi) + [(x + 8 - 6 * s, y + 1.5 * s), (x + 8 + 6 * s, y + 1.5 * s)],
           vgrad(y, y + 9 * s, gold))
    c.rect(x + 7 * s, y + 9 * s, 2 * s, 3 * s, (200, 140, 30))
    c.poly(rounded_rect_pts(x + 4 * s, y + 12 * s, 8 * s, 3 * s, 0.5), vgrad(y + 12 * s, y + 15 * s, gold))
    c.circle(x + 6 * s, y + 3 * s, 1.1 * s, (255, 255, 230))


def icon_globe(c, x, y):
    cx, cy = x + 8, y + 8
    c.circle(cx, cy, 6.8, lambda px, py: ramp([(0, (150, 220, 255)), (1, (30, 90, 180))],
                                             math.hypot(px - cx + 2.5, py - cy + 2.5) / 10))
    c.poly([(cx - 4, cy - 4), (cx, cy - 5), (cx + 1, cy - 1), (cx - 2, cy + 1), (cx - 4, cy)], (80, 190, 90), mode='atop')
    c.poly([(cx + 1, cy + 2), (cx + 5, cy + 1), (cx + 3, cy + 5)], (80, 190, 90), mode='atop')
    for e in (ellipse_pts(cx, cy, 3.2, 6.8), ellipse_pts(cx, cy, 6.8, 2.4)):
        c.polyline(e + [e[0]], (220, 240, 255), width=0.6, opacity=0.8)
    c.polyline(ellipse_pts(cx, cy, 6.8, 6.8) + [(cx + 6.8, cy)], (20, 50, 110), width=1.0)


def icon_quit(c, x, y):
    c.circle(x + 8, y + 8, 7, vgrad(y + 1, y + 15, [(0, (255, 130, 110)), (1, (170, 30, 30))]))
    c.line(x + 5, y + 5, x + 11, y + 11, (255, 255, 255), width=2.0)
    c.line(x + 11, y + 5, x + 5, y + 11, (255, 255, 255), width=2.0)


ICONS = {'Play': icon_play, 'HighScore': icon_trophy, 'Website': icon_globe, 'Quit': icon_quit}


def button(c, name, rect):
    x, y, w, h = rect
    # plate: dark glassy navy with a bevel, exactly the click area
    c.poly(rounded_rect_pts(x, y, w, h, 4), vgrad(y, y + h, [(0, (40, 70, 130, 235)), (1, (14, 28, 64, 235))]))
    c.polyline(rounded_rect_pts(x + 0.5, y + 0.5, w - 1, h - 1, 3.5) + [(x + w - 4, y + 0.5)],
               (150, 190, 240), width=1.0, opacity=0.9)
    c.line(x + 3, y + h - 1.5, x + w - 3, y + h - 1.5, (8, 14, 34), width=1.0)
    # icon and caption, centred as a group inside the plate
    tw = pixfont.text_width(name) * 2
    group = 16 + 4 + tw
    gx = x + (w - group) // 2
    ICONS[name](c, gx, y + (h - 16) // 2)
    ty = y + (h - 14) // 2 - 1
    pixfont.draw_text(c, gx + 21, ty + 1, name, (10, 16, 36), scale=2, smooth=True)
    pixfont.draw_text(c, gx + 20, ty, name, vgrad(ty, ty + 14, [(0, (255, 255, 255)), (1, (200, 220, 255))]),
                      scale=2, smooth=True)
    assert group <= w - 4, name


# the controls, as the title's bottom line shows them: (keys, what they do); '<' and '>' are arrows
CONTROLS = [(['<', '>'], 'steer'), (['Space'], 'depth charge'), (['Esc'], 'pause'), (['F11'], 'fullscreen'),
            (['M'], 'sound')]


def keycap(c, x, y, label):
    """A small light key with its label, 11 pixels tall; returns its width."""
    w = 11 if label in '<>' else pixfont.text_width(label) + 6
    c.poly(rounded_rect_pts(x, y, w, 11, 2), vgrad(y, y + 11, [(0, (250, 252, 255)), (1, (186, 198, 220))]))
    c.polyline(rounded_rect_pts(x + 0.5, y + 0.5, w - 1, 10, 1.5) + [(x + w - 2, y + 0.5)], (40, 56, 96), width=1.0)
    c.line(x + 2, y + 10, x + w - 2, y + 10, (120, 134, 164), width=1.0)
    ink = (16, 26, 56)
    if label == '<':
        c.poly([(x + 7.5, y + 2.5), (x + 7.5, y + 8.5), (x + 3, y + 5.5)], ink)
    elif label == '>':
        c.poly([(x + 3.5, y + 2.5), (x + 3.5, y + 8.5), (x + 8, y + 5.5)], ink)
    else:
        pixfont.draw_text(c, x + 3, y + 2, label, ink)
    return w


def controls_line(c, y):
    """One line at the bottom of the title: each key as a key cap, what it does beside it."""
    gap_key, gap_word, gap_item = 2, 4, 9
    widths = []
    for keys, words in CONTROLS:
        keys_w = sum(11 if k in '<>' else pixfont.text_width(k) + 6 for k in keys) + gap_key * (len(keys) - 1)
        widths.append(keys_w + gap_word + pixfont.text_width(words))
    total = sum(widths) + gap_item * (len(widths) - 1)
    x = CENTER - total // 2
    plate = (x - 5, y - 3, total + 10, 17)
    c.poly(rounded_rect_pts(*plate, 5), (6, 16, 40, 200))
    c.polyline(rounded_rect_pts(plate[0] + 0.5, plate[1] + 0.5, plate[2] - 1, plate[3] - 1, 4.5) + [(plate[0] + 5, plate[1] + 0.5)],
               (110, 150, 210), width=1.0, opacity=0.7)
    for (keys, words), w in zip(CONTROLS, widths):
        kx = x
        for k in keys:
            kx += keycap(c, kx, y, k) + gap_key
        kx += gap_word - gap_key
        pixfont.draw_text(c, kx, y + 2, words, (255, 255, 255))
        x += w + gap_item
    assert plate[0] >= 2 and plate[0] + plate[2] <= 398, plate


def title():
    c = Canvas(SW, SH, (0, 0, 0, 255))
    c.rect(0, 0, SW, 200, vgrad(0, 200, [(0, (14, 30, 76)), (0.55, (40, 90, 160)), (1, (110, 170, 226))], 14))
    stars(c, 6, 60, 0, 90, fade_to=100, bright=(200, 220, 255))
    stratus(c, 90, 150, 31, 0.35, (200, 220, 250), (90, 120, 180), xs=0.012, ys=0.12, opacity=0.5)
    place_logo(c, 22)
    for name, rect in BUTTONS:
        button(c, name, rect)
    patrol_scene(c, 200)
    controls_line(c, 341)
    return c


# ---------------------------------------------------------------- ending

def firework(c, cx, cy, r, col, seed):
    rnd = random.Random(seed)
    glow(c, cx, cy, r * 1.3, col, 0.35)
    n = 22
    for k in range(n):
        a = 2 * math.pi * k / n + rnd.uniform(-0.05, 0.05)
        rr = r * rnd.uniform(0.75, 1.0)
        for s in range(5):
            t = 0.35 + s * 0.16
            px, py = cx + math.cos(a) * rr * t, cy + math.sin(a) * rr * t + t * t * 3
            c.plot(int(px), int(py), mix(col, (255, 255, 255), 0.5 if s == 4 else 0.0), cov=0.45 + 0.13 * s)
    c.circle(cx, cy, 1.5, (255, 255, 240))


def ribbon(c, text, cy):
    tw = pixfont.text_width(text) * 2
    w = tw + 40
    x0 = CENTER - w // 2
    red = [(0, (240, 90, 70)), (1, (150, 30, 30))]
    for side in (-1, 1):
        ex = x0 - 14 if side < 0 else x0 + w - 6
        pts = [(ex, cy - 4), (ex + 20, cy - 4), (ex + 20, cy + 18), (ex, cy + 18), (ex + (8 if side < 0 else 12), cy + 7)]
        c.poly(pts, vgrad(cy - 4, cy + 18, [(0, (170, 40, 36)), (1, (100, 20, 24))]))
    c.poly([(x0, cy - 8), (x0 + w, cy - 8), (x0 + w, cy + 14), (x0, cy + 14)], vgrad(cy - 8, cy + 14, red))
    c.line(x0, cy - 6.5, x0 + w, cy - 6.5, (255, 200, 170), width=1.0)
    c.line(x0, cy + 12.5, x0 + w, cy + 12.5, (110, 20, 24), width=1.0)
    pixfont.draw_text(c, CENTER - tw // 2 + 1, cy - 3, text, (90, 10, 14), scale=2, smooth=True)
    pixfont.draw_text(c, CENTER - tw // 2, cy - 4, text,
                      vgrad(cy - 4, cy + 10, [(0, (255, 255, 220)), (1, (255, 210, 120))]), scale=2, smooth=True)


def final():
    c = Canvas(SW, SH, (0, 0, 0, 255))
    c.rect(0, 0, SW, 262, vgrad(0, 262, [(0, (8, 10, 40)), (0.6, (40, 30, 90)), (1, (160, 80, 110))], 14))
    stars(c, 77, 120, 0, 180, fade_to=200)
    for (fx, fy, r, col, s) in ((70, 110, 34, (255, 90, 80), 1), (330, 96, 40, (120, 220, 255), 2),
                                (205, 150, 26, (255, 220, 90), 3), (130, 190, 20, (150, 255, 140), 4),
                                (300, 180, 22, (255, 140, 230), 5)):
        firework(c, fx, fy, r, col, s)
    # a rising rocket trail
    c.line(378, 250, 370, 205, (255, 200, 120), width=1.0, opacity=0.7)
    ribbon(c, 'All missions completed!', 36)
    glow(c, 60, 262, 60, (255, 140, 90), 0.35, y_max=263)
    warship(c, CENTER - 125, 267, 250, facing=1, lights=True, flags=True)
    sea_strip(c, 266, SH, [(0, (50, 60, 120)), (0.5, (24, 34, 80)), (1, (10, 16, 44))], foam=(255, 200, 200))
    # reflections of the fireworks on the water
    rnd = random.Random(3)
    for fx, col in ((70, (255, 90, 80)), (330, (120, 220, 255)), (205, (255, 220, 90))):
        for k in range(10):
            y = 272 + k * 8 + rnd.randint(0, 3)
            c.rect(fx - 8 + rnd.randint(-6, 6), y, rnd.randint(4, 14), 1, col, opacity=0.55 - k * 0.04)
    return c


# ---------------------------------------------------------------- high-score backdrop

def highscore_bg():
    c = Canvas(300, 300, (0, 0, 0, 255))
    c.rect(0, 0, 300, 300, vgrad(0, 300, [(0, (6, 10, 34)), (0.7, (14, 26, 70)), (1, (30, 50, 110))], 12))
    # faint nebula
    for y in range(300):
        for x in range(300):
            n = fbm(x * 0.015, y * 0.02, 91, 4)
            if n > 0.55:
                col = (70, 60, 150) if fbm(x * 0.01, y * 0.01, 3, 2) > 0.5 else (40, 90, 160)
                k = (n - 0.55) * 0.9
                if k > bayer4(x, y) * 0.2:
                    c.plot(x, y, col, cov=min(0.25, k))
    rnd = random.Random(17)
    text_box = (12, 12, 177, 281)
    for _ in range(260):
        x, y = rnd.randrange(300), rnd.randrange(300)
        k = rnd.random()
        inside = text_box[0] - 2 <= x <= text_box[2] + 2 and text_box[1] - 2 <= y <= text_box[3] + 2
        if inside:
            k *= 0.45          # keep the list of names readable
        c.plot(x, y, (255, 255, 240), cov=0.2 + 0.8 * k)
        if k > 0.9:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.plot(x + dx, y + dy, (200, 220, 255), cov=0.5)
    # a planet rising at the bottom right corner of the visible part
    c.circle(170, 318, 40, lambda x, y: ramp([(0, (120, 150, 220)), (1, (20, 30, 80))],
                                            math.hypot(x - 150, y - 290) / 70))
    return c


# ---------------------------------------------------------------- icons and cursor

def icon_main(size=32):
    """The game's icon: the window's own at 32 pixels, and the same drawing at any size for the desktop."""
    k = size / 32.0
    c = Canvas(size, size)

    def at(pts):
        return [(x * k, y * k) for x, y in pts]
    c.circle(16 * k, 16 * k, 15.5 * k, (30, 40, 70))
    c.circle(16 * k, 16 * k, 14.2 * k, vgrad(2 * k, 30 * k, [(0, (90, 170, 240)), (0.55, (200, 230, 255)),
                                                          (0.56, (40, 120, 200)), (1, (16, 50, 110))]))
    # the warship, bow to the right
    c.poly(at([(5, 16), (27, 16), (25, 19.5), (7, 19.5)]),
           vgrad(16 * k, 20 * k, [(0, (220, 226, 234)), (1, (120, 128, 140))]))
    c.poly(at([(11, 16), (12, 12), (19, 12), (20, 16)]), (190, 198, 208))
    c.poly(at([(14, 12), (14.5, 9), (18, 9), (18, 12)]), (170, 178, 190))
    if size == 32:
        c.rect(16, 4, 1, 6, (70, 76, 90))
    else:
        c.poly(at([(16, 4), (17, 4), (17, 10), (16, 10)]), (70, 76, 90))
    c.poly(at([(17, 4), (21, 5), (17, 6)]), (230, 60, 50))
    c.line(21 * k, 15 * k, 27 * k, 14 * k, (90, 98, 110), width=1.2 * k)
    # a depth charge sinking below, with its glint
    c.circle(12 * k, 25 * k, 2.4 * k, (40, 110, 50))
    if size == 32:
        c.plot(11, 24, (170, 230, 160))
    else:
        c.circle(11.5 * k, 24.5 * k, 0.5 * k, (170, 230, 160))
    c.polyline(ellipse_pts(16 * k, 16 * k, 15 * k, 15 * k) + [(31 * k, 16 * k)], (240, 190, 70), width=1.2 * k)
    c.min_brightness()
    return c


def icon_high():
    c = Canvas(32, 32)
    c.circle(16, 16, 15.5, (60, 40, 20))
    c.circle(16, 16, 14.2, vgrad(2, 30, [(0, (40, 50, 120)), (1, (14, 18, 60))]))
    icon_trophy(c, 6.5, 6, 1.2)
    for sx, sy in ((6, 9), (26, 8), (25, 22)):
        c.plot(sx, sy, (255, 255, 220))
        c.plot(sx - 1, sy, (255, 255, 220), cov=0.5)
        c.plot(sx + 1, sy, (255, 255, 220), cov=0.5)
        c.plot(sx, sy - 1, (255, 255, 220), cov=0.5)
        c.plot(sx, sy + 1, (255, 255, 220), cov=0.5)
    c.polyline(ellipse_pts(16, 16, 15, 15) + [(31, 16)], (240, 190, 70), width=1.2)
    c.min_brightness()
    return c


def cursor():
    """A gloved hand pointing up-left; the fingertip is the hot spot at (0, 0)."""
    c = Canvas(32, 32)
    glove = [(0, (255, 255, 255)), (1, (196, 206, 222))]

    def rot(pts):
        # drawn pointing straight up with the fingertip at the origin, then turned 45 degrees
        return [(x + 1.3, y + 1.3) for x, y in transform(pts, -math.pi / 4, (0, 0), scale=(1.3, 1.3))]
    finger = rot([(-1.7, 1.4), (-1.1, 0.2), (0, -0.2), (1.1, 0.2), (1.7, 1.4), (1.7, 11), (-1.7, 11)])
    fist = rot(rounded_rect_pts(-2.0, 7.5, 10.5, 9.5, 2.6))
    thumb = rot([(-1.5, 9.5), (-5.2, 7.6), (-6.4, 8.8), (-4.0, 12.8), (-1.5, 14.5)])
    cuff = rot(rounded_rect_pts(-2.4, 16.2, 11.3, 3.6, 1.0))
    for part in (thumb, fist, finger):
        c.poly(part, vgrad(0, 32, glove))
    c.poly(cuff, vgrad(16, 32, [(0, (255, 214, 90)), (1, (206, 136, 34))]))
    # creases between the curled fingers and at the thumb
    for k in range(1, 3):
        p = rot([(1.7 + k * 2.3, 8.0), (1.7 + k * 2.3, 11.5)])
        c.line(p[0][0], p[0][1], p[1][0], p[1][1], (140, 150, 172), width=0.9, mode='atop')
    p = rot([(1.7, 7.6), (1.7, 12.0)])
    c.line(p[0][0], p[0][1], p[1][0], p[1][1], (140, 150, 172), width=0.9, mode='atop')
    c.binarize(0.5)
    c.outline(INK, diag=1.0)
    c.binarize(0.5)
    c.set(0, 0, INK)
    c.min_brightness()
    return c
