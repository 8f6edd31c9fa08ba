"""The six bosses, 70 x 34 each. Bosses 1, 2, 3 and 5 keep soft (anti-aliased) edges, boss 4 is
hard-edged, boss 6 is only a faint oval outline over black."""
import math

from raster import Canvas, ellipse_pts, ramp, vgrad
from pixfont import draw_text
from sprites import INK

W, H = 70, 34


def _radial(cx, cy, r, stops):
    return lambda x, y: ramp(stops, math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r)


def finish_soft(c):
    """Soft edges: a dark anti-aliased rim, partial alpha only on the outermost pixels."""
    c.outline(INK, diag=0.6)
    c.min_brightness()
    return c


def rivets(c, pts, col=(40, 44, 54), light=None):
    for x, y in pts:
        c.plot(x, y, col, mode='atop')
        if light:
            c.plot(x - 1, y - 1, light, mode='atop', cov=0.6)


# ---------------------------------------------------------------- 1: Sub-X 520, a big attack sub

def boss_subx():
    c = Canvas(W, H)
    steel = [(0, (150, 164, 184)), (0.3, (84, 96, 118)), (0.7, (46, 52, 68)), (1, (30, 34, 46))]
    # stern: cruciform fins and a shrouded propeller
    c.poly([(58, 17), (64, 7.5), (67, 7.5), (66, 17)], vgrad(7, 17, [(0, (110, 120, 140)), (1, (60, 66, 84))]))
    c.poly([(58, 23), (64, 31.5), (67, 31.5), (66, 22)], vgrad(22, 32, [(0, (60, 66, 84)), (1, (40, 44, 60))]))
    c.poly(ellipse_pts(65.5, 20, 3, 7.5), vgrad(12, 28, [(0, (200, 170, 90)), (1, (110, 84, 40))]))
    c.rect(65, 13, 1, 14, (240, 210, 120), mode='atop')
    # hull: blunt bow, long body tapering to the stern
    hull = ellipse_pts(12, 20, 11, 9, n=40, a0=math.pi / 2, a1=3 * math.pi / 2)
    hull += [(12, 11), (50, 11.5), (64, 17.5), (64, 22.5), (50, 29), (12, 29)]
    c.poly(hull, vgrad(11, 29, steel))
    # red underbelly and a white stripe along the side
    c.poly([(2, 24), (60, 24), (55, 29.5), (4, 29.5)], vgrad(24, 30, [(0, (170, 40, 40)), (1, (100, 20, 24))]),
           mode='atop')
    c.poly([(3, 21.5), (58, 21.5), (58, 22.6), (3, 22.6)], (210, 214, 222), mode='atop')
    # sail with dive planes, periscopes and a red warning light
    c.poly([(24, 11.5), (27, 4), (40, 4), (43, 11.5)], vgrad(4, 12, [(0, (160, 172, 190)), (1, (64, 72, 92))]))
    c.poly([(20, 7.5), (27, 6.5), (27, 8.5), (20, 8.8)], (70, 78, 98))
    c.rect(31, 1, 1, 3, (110, 118, 134))
    c.rect(35, 0, 1, 4, (110, 118, 134))
    c.circle(35.5, 0.8, 0.9, (255, 60, 50))
    for x in (29, 32, 35, 38):
        c.rect(x, 6, 2, 1, (150, 230, 255), mode='atop')
    # missile hatches on the deck
    for x in (45, 49, 53):
        c.poly([(x, 12.6), (x + 2.5, 12.6), (x + 2.5, 13.6), (x, 13.6)], (36, 40, 52), mode='atop')
    # bow: sonar dome glowing red, torpedo tubes
    c.circle(5, 19.5, 3.2, _radial(4.5, 18.5, 3.6, [(0, (255, 220, 200)), (0.4, (255, 80, 60)), (1, (130, 20, 20))]),
             mode='atop')
    for ty in (14.5, 25.5):
        c.circle(8.5, ty, 1.4, (20, 24, 32), mode='atop')
    # hull number
    draw_text(c, 31, 14, 'X520', (236, 240, 246), mode='atop')
    rivets(c, [(x, 12) for x in range(14, 24, 3)] + [(x, 27) for x in range(10, 52, 4)])
    # light along the top of the hull
    c.line(8, 11.8, 48, 12.2, (200, 214, 232), width=0.8, mode='atop')
    return finish_soft(c)


# ---------------------------------------------------------------- 2: Monster 571, a sea-monster craft

def boss_monster():
    c = Canvas(W, H)
    skin = [(0, (120, 200, 150)), (0.35, (40, 130, 100)), (0.75, (20, 80, 70)), (1, (14, 50, 50))]
    # tail fin
    c.poly([(56, 17), (68.5, 5), (66, 17), (68.5, 30), (56, 21)],
           vgrad(5, 30, [(0, (70, 170, 130)), (0.5, (30, 110, 90)), (1, (20, 70, 64))]))
    # dorsal spines
    for i, x in enumerate(range(18, 56, 6)):
        hgt = 8 - abs(i - 3) * 1.2
        c.poly([(x, 11.5), (x + 2.5, 11.5 - hgt), (x + 5, 11.5)],
               vgrad(11.5 - hgt, 11.5, [(0, (200, 90, 60)), (1, (120, 40, 40))]))
    # body
    body = [(12, 9), (30, 7.5), (48, 9.5), (60, 15), (60, 22), (48, 27), (30, 29.5), (14, 29)]
    c.poly(body, vgrad(7, 30, skin))
    # head and open jaws
    c.poly([(2, 11), (14, 8), (22, 11), (22, 18), (4, 17.5)], vgrad(8, 18, skin))
    c.poly([(3, 23), (22, 19), (22, 29), (12, 31), (5, 28)], vgrad(19, 31, [(0, (60, 140, 110)), (1, (14, 50, 50))]))
    c.poly([(4, 17.5), (22, 18), (22, 20), (4, 23)], vgrad(17, 23, [(0, (120, 10, 30)), (1, (60, 0, 16))]))
    for i in range(5):
        x = 5.5 + i * 3.4
        c.poly([(x, 17.6), (x + 2.2, 17.8), (x + 1.2, 20.4)], (240, 236, 210))
        c.poly([(x + 1.5, 22.4 - i * 0.35), (x + 3.5, 22.0 - i * 0.35), (x + 2.6, 19.8 - i * 0.3)], (240, 236, 210))
    # glowing eye
    c.circle(14.5, 12.5, 2.6, _radial(14.5, 12.5, 2.6, [(0, (255, 255, 180)), (0.5, (255, 200, 40)), (1, (200, 80, 10))]))
    c.circle(15.2, 12.5, 0.9, (40, 10, 10))
    # pectoral fin, gill slits and armour plates
    c.poly([(30, 22), (40, 25), (36, 32), (29, 27)], vgrad(22, 32, [(0, (60, 160, 120)), (1, (20, 80, 70))]))
    for x in (24, 27):
        c.line(x, 14, x - 1.5, 22, (14, 50, 44), width=1.0, mode='atop')
    for x in range(32, 58, 5):
        c.line(x, 9, x - 2, 27, (24, 90, 76), width=0.8, mode='atop')
    for k, x in enumerate(range(34, 56, 5)):
        c.plot(x, 17, (150, 255, 210), mode='atop')
    draw_text(c, 40, 14, '571', (190, 250, 220), mode='atop')
    c.line(14, 8.6, 48, 9.8, (170, 240, 200), width=0.8, mode='atop')
    return finish_soft(c)


# ---------------------------------------------------------------- 3: Water Plane M40, a submersible plane

def boss_waterplane():
    c = Canvas(W, H)
    white = [(0, (250, 252, 255)), (0.5, (200, 212, 228)), (1, (120, 136, 160))]
    # far wing (behind the fuselage)
    c.poly([(26, 14), (44, 14), (58, 4), (52, 4)], vgrad(4, 14, [(0, (150, 166, 190)), (1, (100, 116, 140))]))
    # tail fin and tail planes
    c.poly([(52, 14), (60, 2), (66, 2), (65, 15)], vgrad(2, 15, white))
    c.rect(60, 2, 6, 2, (240, 120, 40), mode='atop')
    c.poly([(54, 18), (68, 16), (68, 19), (56, 21)], vgrad(16, 21, white))
    # fuselage
    body = ellipse_pts(10, 18, 9, 5.5, n=30, a0=math.pi / 2, a1=3 * math.pi / 2)
    body += [(10, 12.5), (50, 13), (67, 16), (67, 19.5), (50, 23), (10, 23.5)]
    c.poly(body, vgrad(12.5, 23.5, white))
    # blue belly, orange cheat line
    c.poly([(1, 20), (66, 18.5), (60, 24), (6, 24)], vgrad(18, 24, [(0, (40, 90, 170)), (1, (20, 50, 110))]), mode='atop')
    c.poly([(2, 19), (66, 17.3), (66, 18.3), (2, 20.2)], (245, 130, 40), mode='atop')
    # canopy
    c.poly([(8, 13.5), (12, 9.5), (22, 9.5), (25, 13.2)],
           vgrad(9.5, 13.5, [(0, (220, 250, 255)), (0.5, (90, 170, 220)), (1, (30, 80, 140))]))
    c.line(11, 10.6, 16, 10.6, (255, 255, 255), width=0.8)
    # near wing, swept, over the fuselage
    c.poly([(24, 19), (44, 19), (54, 31), (46, 31.5)], vgrad(19, 32, [(0, (240, 244, 252)), (1, (140, 156, 180))]))
    c.poly([(46, 31.5), (54, 31), (53.5, 29.5), (45, 30)], (245, 130, 40), mode='atop')
    # float under the wing and the underwater propeller at the tail
    c.poly(ellipse_pts(34, 29, 9, 2.2), vgrad(27, 31, [(0, (230, 236, 246)), (1, (110, 124, 150))]))
    c.poly(ellipse_pts(67, 17.8, 1.5, 5.5), (200, 200, 150))
    # jet intake and exhaust glow
    c.poly(ellipse_pts(30, 16, 3.5, 2), (40, 50, 70))
    # squadron roundel
    c.circle(46, 15.6, 2.2, (30, 60, 140), mode='atop')
    c.circle(46, 15.6, 1.1, (245, 130, 40), mode='atop')
    return finish_soft(c)


# ---------------------------------------------------------------- 4: Sub UFO, a saucer (hard-edged)

def boss_ufo():
    c = Canvas(W, H)
    # dome
    c.poly(ellipse_pts(35, 14, 14, 11, n=60, a0=math.pi, a1=2 * math.pi),
           _radial(30, 7, 16, [(0, (220, 255, 240)), (0.4, (90, 220, 190)), (1, (20, 110, 110))]))
    # alien pilot silhouette in the dome
    c.circle(35, 9, 2.5, (40, 80, 60))
    c.poly([(31, 14), (33, 11), (37, 11), (39, 14)], (40, 80, 60))
    c.plot(34, 8, (250, 60, 60))
    c.plot(36, 8, (250, 60, 60))
    # saucer
    c.poly(ellipse_pts(35, 17.5, 33, 7.5, n=90),
           vgrad(10, 25, [(0, (236, 240, 248)), (0.4, (168, 176, 196)), (0.55, (120, 126, 146)),
                         (1, (70, 74, 92))]))
    c.poly(ellipse_pts(35, 17, 33, 1.0, n=60), (90, 96, 116), mode='atop')
    # rim lights
    cols = [(255, 80, 70), (255, 220, 70), (90, 255, 140), (90, 180, 255)]
    for i in range(9):
        x = 9 + i * 6.5
        c.rect(int(x), 19, 3, 2, cols[i % 4], mode='atop')
        c.plot(int(x), 19, (255, 255, 255), mode='atop')
    # underside: tractor port glowing
    c.poly(ellipse_pts(35, 25, 10, 4.5, n=40, a0=0, a1=math.pi),
           _radial(35, 25, 10, [(0, (230, 255, 200)), (0.6, (120, 230, 90)), (1, (40, 120, 50))]))
    # antenna
    c.rect(35, 1, 1, 3, (160, 168, 190))
    c.rect(34, 0, 3, 1, (255, 80, 70))
    c.binarize(0.5)
    c.outline(INK, diag=0.0)
    c.binarize(0.5)
    c.min_brightness()
    return c


# ---------------------------------------------------------------- 5: Crab-41, a crab-like walker sub

def boss_crab():
    c = Canvas(W, H)
    shell = [(0, (255, 170, 110)), (0.4, (220, 90, 50)), (1, (120, 36, 24))]
    leg = (170, 60, 40)
    # legs: three a side, jointed, reaching down
    for side in (-1, 1):
        for k in range(3):
            hx = 35 + side * (8 + k * 5)
            kx = 35 + side * (17 + k * 5)
            fx = 35 + side * (20 + k * 5.5)
            c.polyline([(hx, 20), (kx, 14.5 + k * 2.5), (fx, 32.5)], leg, width=2.2)
            c.polyline([(kx, 15 + k * 2.5), (fx, 31)], (230, 110, 70), width=0.7)
    # claws on raised arms
    for side in (-1, 1):
        ax = 35 + side * 14
        c.polyline([(35 + side * 10, 14), (ax, 9), (35 + side * 22, 7)], leg, width=3.0)
        cx = 35 + side * 27
        c.poly(ellipse_pts(cx, 7, 6, 4.5, n=30, a0=0, a1=2 * math.pi),
               vgrad(2, 12, shell))
        # pincer gap
        c.poly([(cx + side * 1.0, 7.5), (cx + side * 7.0, 5.0), (cx + side * 7.0, 9.5)], (0, 0, 0, 255), mode='erase')
        c.plot(cx - side * 2, 5, (255, 220, 190), mode='atop')
    # carapace
    c.poly(ellipse_pts(35, 17, 17, 8.5, n=70), vgrad(8.5, 25.5, shell))
    c.poly(ellipse_pts(35, 13.5, 12, 3.5, n=40), (255, 190, 140), mode='atop', opacity=0.35)
    # spots and a riveted band with a porthole and pilot
    for (sx, sy, r) in ((24, 15, 1.2), (45, 14, 1.4), (29, 21, 1.0), (42, 21, 1.1), (49, 18, 0.9)):
        c.circle(sx, sy, r, (150, 40, 30), mode='atop')
    c.poly([(19, 18.5), (51, 18.5), (50, 20), (20, 20)], (110, 110, 126), mode='atop')
    rivets(c, [(x, 19) for x in range(21, 50, 3)], (200, 204, 220))
    c.circle(35, 17, 3.6, (60, 64, 80))
    c.circle(35, 17, 2.7, _radial(34, 16, 3, [(0, (200, 250, 255)), (1, (40, 120, 170))]))
    # eyes on stalks
    for side in (-1, 1):
        ex = 35 + side * 5
        c.line(ex, 9.5, ex + side * 1.5, 4.5, (170, 60, 40), width=1.4)
        c.circle(ex + side * 1.5, 3.5, 2.2, (250, 250, 240))
        c.circle(ex + side * 1.8, 3.6, 1.0, (20, 20, 30))
    # propulsion pods under the shell, with the number
    c.poly(ellipse_pts(35, 25.5, 6, 2), (90, 96, 112))
    draw_text(c, 28, 21, '41', (255, 236, 200), mode='atop')
    return finish_soft(c)


# ---------------------------------------------------------------- 6: Hollow U, nearly invisible

def boss_hollow():
    """Black everywhere; alpha only on an oval ring, 1..6 (at most 20 is allowed). The ring is at least two pixels thick
    along every row and column so a charge moving two pixels a step cannot skip it."""
    c = Canvas(W, H)
    cx, cy, rx, ry = 35.0, 17.0, 34.6, 16.6
    for y in range(H):
        for x in range(W):
            u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            d = math.hypot(u, v)
            # the band's width in normalised units keeps it >= 2.5 px on the short axis
            if 1.0 - 2.8 / ry <= d <= 1.0:
                ang = math.atan2(v, u)
                # low alpha: the mask AND clears only the lowest bits of the sea beneath
                a = 3.5 + 1.5 * math.sin(ang * 3) + math.sin(ang * 7 + 1)
                a = max(1, min(6, int(round(a))))
                c.set(x, y, (0, 0, 0, a))
    return c


BOSSES = [boss_subx, boss_monster, boss_waterplane, boss_ufo, boss_crab, boss_hollow]
