"""A small software rasteriser for pixel art: RGBA canvas, anti-aliased polygons and ellipses,
gradients, ordered dithering, outlines, mirroring and scaling.

Colours are (r, g, b) or (r, g, b, a) with channels 0..255. A "paint" is either a colour or a
function (x, y) -> colour, evaluated at each covered pixel (for gradients and textures).
"""
import math

from pngio import write_png, read_png

BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
BAYER8 = [[0, 32, 8, 40, 2, 34, 10, 42], [48, 16, 56, 24, 50, 18, 58, 26],
          [12, 44, 4, 36, 14, 46, 6, 38], [60, 28, 52, 20, 62, 30, 54, 22],
          [3, 35, 11, 43, 1, 33, 9, 41], [51, 19, 59, 27, 49, 17, 57, 25],
          [15, 47, 7, 39, 13, 45, 5, 37], [63, 31, 55, 23, 61, 29, 53, 21]]


def bayer4(x, y):
    return (BAYER4[y & 3][x & 3] + 0.5) / 16.0


def bayer8(x, y):
    return (BAYER8[y & 7][x & 7] + 0.5) / 64.0


def clamp(v, lo=0.0, hi=255.0):
    return lo if v < lo else hi if v > hi else v


def mix(c0, c1, t):
    """Linear blend of two colours (3 or 4 channels; a missing alpha counts as 255)."""
    if len(c0) != len(c1):
        c0 = tuple(c0) + (255,) * (4 - len(c0))
        c1 = tuple(c1) + (255,) * (4 - len(c1))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def shade(c, k):
    """Scale a colour's brightness: k < 1 darkens, k > 1 lightens towards white."""
    if k <= 1:
        return tuple(v * k for v in c[:3]) + tuple(c[3:])
    t = min(1.0, k - 1)
    return tuple(v + (255 - v) * t for v in c[:3]) + tuple(c[3:])


def ramp(stops, t):
    """Colour at t on a list of (t, colour) stops sorted by t."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 1.0)
    return stops[-1][1]


def banded(stops, bands, t, x, y, matrix=bayer4):
    """Colour at t quantised to a number of bands, with ordered dithering between bands."""
    q = t * (bands - 1) + matrix(x, y) - 0.5
    q = math.floor(q + 0.5)
    q = 0 if q < 0 else bands - 1 if q > bands - 1 else q
    return ramp(stops, q / (bands - 1))


def vgrad(y0, y1, stops, bands=None):
    """Paint: vertical gradient from y0 to y1; dithered bands when bands is given."""
    span = float(y1 - y0) or 1.0
    if bands:
        return lambda x, y: banded(stops, bands, (y + 0.5 - y0) / span, x, y)
    return lambda x, y: ramp(stops, (y + 0.5 - y0) / span)


def hgrad(x0, x1, stops):
    span = float(x1 - x0) or 1.0
    return lambda x, y: ramp(stops, (x + 0.5 - x0) / span)


# ---------------------------------------------------------------- value noise (deterministic)

def _hash2(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, seed=0):
    """Smooth value noise in 0..1."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    a = _hash2(ix, iy, seed)
    b = _hash2(ix + 1, iy, seed)
    c = _hash2(ix, iy + 1, seed)
    d = _hash2(ix + 1, iy + 1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy


def fbm(x, y, seed=0, octaves=4):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += noise(x, y, seed + o * 101) * amp
        norm += amp
        amp *= 0.5
        x *= 2.0
        y *= 2.0
    return total / norm


# ---------------------------------------------------------------- geometry helpers

def ellipse_pts(cx, cy, rx, ry, n=None, a0=0.0, a1=2 * math.pi):
    """Points on an ellipse (a closed polygon when a0..a1 is a full turn)."""
    if n is None:
        n = max(12, int((rx + ry) * 2.2))
    full = abs(a1 - a0 - 2 * math.pi) < 1e-9
    count = n if full else n + 1
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / n), cy + ry * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(count)]


def transform(pts, angle=0.0, origin=(0, 0), scale=(1.0, 1.0), move=(0, 0)):
    """Scale and rotate points about origin, then move them."""
    ca, sa = math.cos(angle), math.sin(angle)
    ox, oy = origin
    out = []
    for x, y in pts:
        x, y = (x - ox) * scale[0], (y - oy) * scale[1]
        out.append((ox + x * ca - y * sa + move[0], oy + x * sa + y * ca + move[1]))
    return out


def line_pts(x0, y0, x1, y1, width):
    """A quad for a straight stroke of the given width."""
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / ln * width / 2, dx / ln * width / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def rounded_rect_pts(x, y, w, h, r):
    if r <= 0:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    pts = []
    for cx, cy, a in ((x + w - r, y + r, -math.pi / 2), (x + w - r, y + h - r, 0.0),
                      (x + r, y + h - r, math.pi / 2), (x + r, y + r, math.pi)):
        pts += ellipse_pts(cx, cy, r, r, n=8, a0=a, a1=a + math.pi / 2)
    return pts


# ---------------------------------------------------------------- the canvas

class Canvas:
    """RGBA picture with float channels (alpha 0..1) and straight (non-premultiplied) colour."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        n = w * h
        a = fill[3] / 255.0 if len(fill) > 3 else 1.0
        self.R = [float(fill[0])] * n
        self.G = [float(fill[1])] * n
        self.B = [float(fill[2])] * n
        self.A = [a] * n

    # -- pixel access
    def copy(self):
        c = Canvas(self.w, self.h)
        c.R, c.G, c.B, c.A = self.R[:], self.G[:], self.B[:], self.A[:]
        return c

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        i = y * self.w + x
        return (self.R[i], self.G[i], self.B[i], self.A[i] * 255.0)

    def alpha(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.A[y * self.w + x]
        return 0.0

    def set(self, x, y, col):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = y * self.w + x
            self.R[i], self.G[i], self.B[i] = float(col[0]), float(col[1]), float(col[2])
            self.A[i] = col[3] / 255.0 if len(col) > 3 else 1.0

    def _blend(self, i, r, g, b, a, mode):
        """Combine one source pixel (alpha a, coverage already applied) into pixel i."""
        if a <= 0.0:
            return
        R, G, B, A = self.R, self.G, self.B, self.A
        da = A[i]
        if mode == 'over':
            oa = a + da * (1.0 - a)
            k = a / oa
            R[i] += (r - R[i]) * k
            G[i] += (g - G[i]) * k
            B[i] += (b - B[i]) * k
            A[i] = oa
        elif mode == 'atop':          # paint only onto what is already there
            if da <= 0.0:
                return
            R[i] += (r - R[i]) * a
            G[i] += (g - G[i]) * a
            B[i] += (b - B[i]) * a
        elif mode == 'behind':        # paint under what is already there
            oa = da + a * (1.0 - da)
            k = a * (1.0 - da) / oa
            R[i] += (r - R[i]) * k
            G[i] += (g - G[i]) * k
            B[i] += (b - B[i]) * k
            A[i] = oa
        elif mode == 'add':           # light: adds to the colour
            R[i] = min(255.0, R[i] + r * a)
            G[i] = min(255.0, G[i] + g * a)
            B[i] = min(255.0, B[i] + b * a)
            if da < a:
                A[i] = a
        elif mode == 'mul':           # shadow: multiplies the colour
            R[i] *= 1.0 - a + a * r / 255.0
            G[i] *= 1.0 - a + a * g / 255.0
            B[i] *= 1.0 - a + a * b / 255.0
        elif mode == 'erase':
            A[i] = da * (1.0 - a)
        else:
            raise ValueError(mode)

    def plot(self, x, y, col, cov=1.0, mode='over'):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            a = (col[3] / 255.0 if len(col) > 3 else 1.0) * cov
            self._blend(y * self.w + x, col[0], col[1], col[2], a, mode)

    # -- coverage-based filling
    def _paint_rows(self, rows, paint, mode, opacity=1.0):
        """rows: {y: (x0, [coverage...])}; paint each covered pixel."""
        fn = paint if callable(paint) else None
        if fn is None:
            pr, pg, pb = paint[0], paint[1], paint[2]
            pa = paint[3] / 255.0 if len(paint) > 3 else 1.0
        w = self.w
        for y, (x0, cov) in rows.items():
            base = y * w
            for j, c in enumerate(cov):
                if c <= 0.0:
                    continue
                x = x0 + j
                if fn is not None:
                    col = fn(x, y)
                    pr, pg, pb = col[0], col[1], col[2]
                    pa = col[3] / 255.0 if len(col) > 3 else 1.0
                self._blend(base + x, pr, pg, pb, pa * (c if c < 1.0 else 1.0) * opacity, mode)

    def coverage(self, contours, aa=True, sub=4):
        """Coverage of a set of closed contours (non-zero winding), clipped to the canvas."""
        if contours and not isinstance(contours[0][0], (tuple, list)):
            contours = [contours]
        edges = []
        miny, maxy, minx, maxx = 1e9, -1e9, 1e9, -1e9
        for pts in contours:
            n = len(pts)
            for k in range(n):
                x0, y0 = pts[k]
                x1, y1 = pts[(k + 1) % n]
                minx, maxx = min(minx, x0), max(maxx, x0)
                miny, maxy = min(miny, y0), max(maxy, y0)
                if y0 == y1:
                    continue
                d = 1
                if y0 > y1:
                    x0, y0, x1, y1, d = x1, y1, x0, y0, -1
                edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), d))
        if not edges:
            return {}
        ya = max(0, int(math.floor(miny)))
        yb = min(self.h, int(math.ceil(maxy)) + 1)
        xa = max(0, int(math.floor(minx)))
        xb = min(self.w, int(math.ceil(maxx)) + 1)
        if xa >= xb or ya >= yb:
            return {}
        width = xb - xa
        samples = [(k + 0.5) / sub for k in range(sub)] if aa else [0.5]
        weight = 1.0 / len(samples)
        rows = {}
        for py in range(ya, yb):
            active = [e for e in edges if e[0] < py + 1 and e[1] > py]
            if not active:
                continue
            row = [0.0] * width
            hit = False
            for s in samples:
                sy = py + s
                xs = [(e[2] + (sy - e[0]) * e[3], e[4]) for e in active if e[0] <= sy < e[1]]
                if not xs:
                    continue
                xs.sort()
                wind = 0
                start = 0.0
                for x, d in xs:
                    before = wind
                    wind += d
                    if before == 0 and wind != 0:
                        start = x
                    elif before != 0 and wind == 0:
                        hit = True
                        _add_span(row, start - xa, x - xa, weight, aa)
            if hit:
                rows[py] = (xa, row)
        return rows

    def poly(self, contours, paint, aa=True, mode='over', opacity=1.0):
        self._paint_rows(self.coverage(contours, aa), paint, mode, opacity)

    def ellipse(self, cx, cy, rx, ry, paint, aa=True, mode='over', angle=0.0, opacity=1.0):
        pts = ellipse_pts(cx, cy, rx, ry)
        if angle:
            pts = transform(pts, angle, (cx, cy))
        self.poly(pts, paint, aa, mode, opacity)

    def circle(self, cx, cy, r, paint, aa=True, mode='over', opacity=1.0):
        self.ellipse(cx, cy, r, r, paint, aa, mode, opacity=opacity)

    def line(self, x0, y0, x1, y1, paint, width=1.0, aa=True, mode='over', caps=False, opacity=1.0):
        contours = [line_pts(x0, y0, x1, y1, width)]
        if caps:
            contours.append(ellipse_pts(x0, y0, width / 2, width / 2, n=12))
            contours.append(ellipse_pts(x1, y1, width / 2, width / 2, n=12))
        self.poly(contours, paint, aa, mode, opacity)

    def polyline(self, pts, paint, width=1.0, aa=True, mode='over', opacity=1.0):
        contours = []
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            contours.append(line_pts(x0, y0, x1, y1, width))
            contours.append(ellipse_pts(x1, y1, width / 2, width / 2, n=10))
        self.poly(contours, paint, aa, mode, opacity)

    def rect(self, x, y, w, h, paint, mode='over', opacity=1.0):
        """Whole-pixel rectangle."""
        x0, y0 = max(0, int(x)), max(0, int(y))
        x1, y1 = min(self.w, int(x + w)), min(self.h, int(y + h))
        if x1 <= x0:
            return
        rows = {yy: (x0, [1.0] * (x1 - x0)) for yy in range(y0, y1)}
        self._paint_rows(rows, paint, mode, opacity)

    def fill(self, paint, mode='over'):
        self.rect(0, 0, self.w, self.h, paint, mode)

    def pline(self, x0, y0, x1, y1, col, mode='over'):
        """One-pixel Bresenham line, no smoothing."""
        x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.plot(x0, y0, col, 1.0, mode)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def stamp(self, x, y, rows, palette, mode='over'):
        """Hand-placed pixels: rows of characters, each a key of palette ('.' or ' ' is empty)."""
        for j, line in enumerate(rows):
            for i, ch in enumerate(line):
                if ch in '. ':
                    continue
                self.plot(x + i, y + j, palette[ch], 1.0, mode)

    def apply(self, fn, x0=0, y0=0, x1=None, y1=None):
        """fn(x, y, (r, g, b, a255)) -> colour or None; rewrites pixels in place."""
        x1 = self.w if x1 is None else min(self.w, x1)
        y1 = self.h if y1 is None else min(self.h, y1)
        for y in range(max(0, y0), y1):
            for x in range(max(0, x0), x1):
                col = fn(x, y, self.get(x, y))
                if col is not None:
                    self.set(x, y, col)

    # -- whole-picture operations
    def blit(self, src, x, y, mode='over', opacity=1.0):
        for sy in range(src.h):
            ty = y + sy
            if not 0 <= ty < self.h:
                continue
            for sx in range(src.w):
                tx = x + sx
                if not 0 <= tx < self.w:
                    continue
                i = sy * src.w + sx
                a = src.A[i] * opacity
                if a > 0:
                    self._blend(ty * self.w + tx, src.R[i], src.G[i], src.B[i], a, mode)

    def crop(self, x, y, w, h):
        c = Canvas(w, h)
        c.blit(self, -x, -y, 'over')
        return c

    def mirrored(self):
        c = Canvas(self.w, self.h)
        w = self.w
        for y in range(self.h):
            for x in range(w):
                i, j = y * w + x, y * w + (w - 1 - x)
                c.R[j], c.G[j], c.B[j], c.A[j] = self.R[i], self.G[i], self.B[i], self.A[i]
        return c

    def scaled(self, k):
        c = Canvas(self.w * k, self.h * k)
        for y in range(c.h):
            for x in range(c.w):
                i = (y // k) * self.w + x // k
                j = y * c.w + x
                c.R[j], c.G[j], c.B[j], c.A[j] = self.R[i], self.G[i], self.B[i], self.A[i]
        return c

    def dilated_alpha(self, diag=0.7):
        """Alpha grown by one pixel (diagonal neighbours weighted by diag)."""
        w, h, A = self.w, self.h, self.A
        out = A[:]
        for y in range(h):
            for x in range(w):
                m = A[y * w + x]
                for dx, dy, k in ((1, 0, 1.0), (-1, 0, 1.0), (0, 1, 1.0), (0, -1, 1.0),
                                  (1, 1, diag), (-1, 1, diag), (1, -1, diag), (-1, -1, diag)):
                    if k <= 0:
                        continue
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < w and 0 <= yy < h:
                        v = A[yy * w + xx] * k
                        if v > m:
                            m = v
                out[y * w + x] = m
        return out

    def outline(self, col, diag=0.7):
        """Draw a one-pixel outline of colour col around (outside) the opaque shape."""
        grown = self.dilated_alpha(diag)
        w = self.w
        for i in range(w * self.h):
            extra = grown[i]
            if extra > self.A[i]:
                self._blend(i, col[0], col[1], col[2], extra, 'behind')

    def inner_edge(self, dx, dy, col, strength=1.0, mode='atop'):
        """Tint the opaque pixels whose neighbour at (x+dx, y+dy) is (more) transparent:
        rim light from one side, or a dark edge on the other."""
        w, h = self.w, self.h
        A = self.A[:]
        for y in range(h):
            for x in range(w):
                a = A[y * w + x]
                if a <= 0:
                    continue
                xx, yy = x + dx, y + dy
                na = A[yy * w + xx] if 0 <= xx < w and 0 <= yy < h else 0.0
                if na < a:
                    k = (a - na) * strength
                    self._blend(y * w + x, col[0], col[1], col[2], k * (col[3] / 255.0 if len(col) > 3 else 1.0), mode)

    def fill_holes(self, col):
        """Fill clear pixels that the border cannot reach (gaps enclosed by the shape)."""
        w, h = self.w, self.h
        stack = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
        stack = [p for p in stack if self.A[p[1] * w + p[0]] == 0]
        seen = set(stack)
        while stack:
            x, y = stack.pop()
            for p in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if 0 <= p[0] < w and 0 <= p[1] < h and p not in seen and self.A[p[1] * w + p[0]] == 0:
                    seen.add(p)
                    stack.append(p)
        for y in range(h):
            for x in range(w):
                if self.A[y * w + x] == 0 and (x, y) not in seen:
                    self.set(x, y, col)

    def binarize(self, threshold=0.5):
        """Make every pixel fully opaque or fully transparent (pure black-and-white mask)."""
        for i in range(self.w * self.h):
            self.A[i] = 1.0 if self.A[i] >= threshold else 0.0

    def min_brightness(self, floor_col=(16, 18, 24)):
        """Opaque sprite colours never drop to pure black (black reads as a hole in the colour layer)."""
        for i in range(self.w * self.h):
            if self.A[i] > 0 and self.R[i] + self.G[i] + self.B[i] < sum(floor_col):
                self.R[i] = max(self.R[i], floor_col[0])
                self.G[i] = max(self.G[i], floor_col[1])
                self.B[i] = max(self.B[i], floor_col[2])

    def opaque_bg(self, col):
        """Flatten onto a solid colour (for full pictures)."""
        for i in range(self.w * self.h):
            a = self.A[i]
            if a < 1.0:
                self.R[i] = col[0] + (self.R[i] - col[0]) * a
                self.G[i] = col[1] + (self.G[i] - col[1]) * a
                self.B[i] = col[2] + (self.B[i] - col[2]) * a
                self.A[i] = 1.0

    def to_bytes(self):
        out = bytearray(self.w * self.h * 4)
        for i in range(self.w * self.h):
            a = int(self.A[i] * 255.0 + 0.5)
            a = 0 if a < 0 else 255 if a > 255 else a
            if a:
                out[i * 4] = int(clamp(self.R[i]) + 0.5)
                out[i * 4 + 1] = int(clamp(self.G[i]) + 0.5)
                out[i * 4 + 2] = int(clamp(self.B[i]) + 0.5)
            out[i * 4 + 3] = a
        return bytes(out)

    def save(self, path):
        write_png(path, self.w, self.h, self.to_bytes())

    @staticmethod
    def load(path):
        w, h, data = read_png(path)
        c = Canvas(w, h)
        for i in range(w * h):
            c.R[i], c.G[i], c.B[i] = float(data[i * 4]), float(data[i * 4 + 1]), float(data[i * 4 + 2])
            c.A[i] = data[i * 4 + 3] / 255.0
        return c


def _add_span(row, xa, xb, weight, aa):
    """Add coverage of the horizontal interval [xa, xb) (row-relative pixel units) to row."""
    n = len(row)
    if xb <= xa:
        return
    if not aa:
        i0 = int(math.ceil(xa - 0.5))
        i1 = int(math.ceil(xb - 0.5))
        for i in range(max(0, i0), min(n, i1)):
            row[i] += weight
        return
    if xa < 0:
        xa = 0.0
    if xb > n:
        xb = float(n)
    if xb <= xa:
        return
    i0, i1 = int(xa), int(xb)
    if i0 == i1:
        row[i0] += (xb - xa) * weight
        return
    row[i0] += (i0 + 1 - xa) * weight
    for i in range(i0 + 1, min(i1, n)):
        row[i] += weight
    if i1 < n:
        row[i1] += (xb - i1) * weight
