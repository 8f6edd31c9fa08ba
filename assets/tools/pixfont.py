"""Hand-made proportional pixel font: 7-pixel capitals, lower case with 2-pixel descenders.

Each glyph is rows of '#' (ink) and '.' (empty); rows 0..6 stand on the baseline, rows 7..8 are
descenders. Text is drawn as a coverage mask so it can be filled with any paint.
"""
from raster import Canvas

_GLYPHS = """
A .###. #...# #...# ##### #...# #...# #...#
B ####. #...# #...# ####. #...# #...# ####.
C .###. #...# #.... #.... #.... #...# .###.
D ####. #...# #...# #...# #...# #...# ####.
E ##### #.... #.... ####. #.... #.... #####
F ##### #.... #.... ####. #.... #.... #....
G .###. #...# #.... #.### #...# #...# .####
H #...# #...# #...# ##### #...# #...# #...#
I ### .#. .#. .#. .#. .#. ###
J ..### ...#. ...#. ...#. #..#. #..#. .##..
K #...# #..#. #.#.. ##... #.#.. #..#. #...#
L #.... #.... #.... #.... #.... #.... #####
M #...# ##.## #.#.# #.#.# #...# #...# #...#
N #...# #...# ##..# #.#.# #..## #...# #...#
O .###. #...# #...# #...# #...# #...# .###.
P ####. #...# #...# ####. #.... #.... #....
Q .###. #...# #...# #...# #.#.# #..#. .##.#
R ####. #...# #...# ####. #.#.. #..#. #...#
S .#### #.... #.... .###. ....# ....# ####.
T ##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..
U #...# #...# #...# #...# #...# #...# .###.
V #...# #...# #...# #...# #...# .#.#. ..#..
W #...# #...# #...# #.#.# #.#.# #.#.# .#.#.
X #...# #...# .#.#. ..#.. .#.#. #...# #...#
Y #...# #...# .#.#. ..#.. ..#.. ..#.. ..#..
Z ##### ....# ...#. ..#.. .#... #.... #####
a ..... ..... .###. ....# .#### #...# .####
b #.... #.... ####. #...# #...# #...# ####.
c .... .... .### #... #... #... .###
d ....# ....# .#### #...# #...# #...# .####
e ..... ..... .###. #...# ##### #.... .###.
f ..## .#.. #### .#.. .#.. .#.. .#..
g ..... ..... .#### #...# #...# #...# .#### ....# .###.
h #.... #.... ####. #...# #...# #...# #...#
i # . # # # # #
j ..# ... ..# ..# ..# ..# ..# #.# .#.
k #... #... #..# #.#. ##.. #.#. #..#
l #. #. #. #. #. #. .#
m ..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#
n ..... ..... ####. #...# #...# #...# #...#
o ..... ..... .###. #...# #...# #...# .###.
p ..... ..... ####. #...# #...# #...# ####. #.... #....
q ..... ..... .#### #...# #...# #...# .#### ....# ....#
r .... .... #.## ##.. #... #... #...
s ..... ..... .#### #.... .###. ....# ####.
t .#.. .#.. #### .#.. .#.. .#.. ..##
u ..... ..... #...# #...# #...# #...# .####
v ..... ..... #...# #...# #...# .#.#. ..#..
w ..... ..... #...# #...# #.#.# #.#.# .#.#.
x ..... ..... #...# .#.#. ..#.. .#.#. #...#
y ..... ..... #...# #...# #...# #...# .#### ....# .###.
z ..... ..... ##### ...#. ..#.. .#... #####
0 .###. #...# #..## #.#.# ##..# #...# .###.
1 .#. ##. .#. .#. .#. .#. ###
2 .###. #...# ....# ...#. ..#.. .#... #####
3 ####. ....# ....# .###. ....# ....# ####.
4 ...#. ..##. .#.#. #..#. ##### ...#. ...#.
5 ##### #.... ####. ....# ....# #...# .###.
6 ..##. .#... #.... ####. #...# #...# .###.
7 ##### ....# ...#. ..#.. .#... .#... .#...
8 .###. #...# #...# .###. #...# #...# .###.
9 .###. #...# #...# .#### ....# ...#. .##..
! # # # # # . #
. . . . . . . #
, .. .. .. .. .. .# .# #.
: . . # . . # .
' # # . . . . .
- .... .... .... #### .... .... ....
? .###. #...# ....# ...#. ..#.. ..... ..#..
/ ....# ...#. ...#. ..#.. .#... .#... #....
+ ..... ..#.. ..#.. ##### ..#.. ..#.. .....
_ .... .... .... .... .... .... .... ####
( .# #. #. #. #. #. .#
) #. .# .# .# .# .# #.
| # # # # # # # #
= .... .... #### .... #### .... ....
"""

GLYPHS = {}
for _line in _GLYPHS.strip().splitlines():
    _ch, _rows = _line[0], _line[2:].split()
    GLYPHS[_ch] = _rows
GLYPHS[' '] = ['...'] * 7

HEIGHT = 9      # rows including descenders
BASELINE = 7    # rows above the baseline


def text_width(text, spacing=1):
    if not text:
        return 0
    return sum(len(GLYPHS.get(c, GLYPHS['?'])[0]) + spacing for c in text) - spacing


def text_mask(text, spacing=1):
    """Canvas (white, opaque where ink) of the text at 1x, HEIGHT rows tall."""
    c = Canvas(max(1, text_width(text, spacing)), HEIGHT)
    x = 0
    for ch in text:
        rows = GLYPHS.get(ch, GLYPHS['?'])
        for j, row in enumerate(rows):
            for i, v in enumerate(row):
                if v == '#':
                    c.set(x + i, j, (255, 255, 255, 255))
        x += len(rows[0]) + spacing
    return c


def scale2x(mask):
    """EPX / Scale2x on the alpha of a mask: doubles the size and rounds the diagonals."""
    w, h = mask.w, mask.h
    A = [1 if a >= 0.5 else 0 for a in mask.A]

    def at(x, y):
        return A[y * w + x] if 0 <= x < w and 0 <= y < h else 0
    out = Canvas(w * 2, h * 2)
    for y in range(h):
        for x in range(w):
            p, a, b, c, d = at(x, y), at(x, y - 1), at(x + 1, y), at(x - 1, y), at(x, y + 1)
            e = [p, p, p, p]
            if c == a and c != d and a != b:
                e[0] = a
            if a == b and a != c and b != d:
                e[1] = b
            if d == c and d != b and c != a:
                e[2] = c
            if b == d and b != a and d != c:
                e[3] = d
            for k, v in enumerate(e):
                if v:
                    out.set(x * 2 + (k & 1), y * 2 + (k >> 1), (255, 255, 255, 255))
    return out


def render(text, scale=1, smooth=False, spacing=1):
    """Text mask at an integer scale; smooth uses Scale2x steps for the powers of two."""
    m = text_mask(text, spacing)
    k = scale
    if smooth:
        while k % 2 == 0 and k > 1:
            m = scale2x(m)
            k //= 2
    if k > 1:
        m = m.scaled(k)
    return m


def draw_text(canvas, x, y, text, paint, scale=1, smooth=False, mode='over', spacing=1):
    """Draw text with its top-left at (x, y); paint is a colour or a function of canvas (x, y)."""
    m = render(text, scale, smooth, spacing)
    rows = {}
    for j in range(m.h):
        ty = y + j
        if not 0 <= ty < canvas.h:
            continue
        cov = [0.0] * canvas.w
        hit = False
        for i in range(m.w):
            tx = x + i
            if 0 <= tx < canvas.w and m.A[j * m.w + i] > 0:
                cov[tx] = m.A[j * m.w + i]
                hit = True
        if hit:
            rows[ty] = (0, cov)
    canvas._paint_rows(rows, paint, mode)
    return m.w


def styled_text(text, scale, paint, outline=None, shadow=None, smooth=True, spacing=1, thick=1):
    """A text sprite: filled with paint (a function of sprite-local x, y), outlined, with shadow."""
    m = render(text, scale, smooth, spacing)
    pad = thick + (2 if shadow else 0) + 1
    c = Canvas(m.w + pad * 2, m.h + pad * 2)
    draw_text_mask = Canvas(c.w, c.h)
    draw_text_mask.blit(m, pad, pad)
    fill_rows = {}
    for y in range(c.h):
        cov = [draw_text_mask.A[y * c.w + x] for x in range(c.w)]
        if any(cov):
            fill_rows[y] = (0, cov)
    c._paint_rows(fill_rows, paint, 'over')
    if outline:
        for _ in range(thick):
            c.outline(outline, diag=1.0)
    if shadow:
        col, dx, dy = shadow
        sh = Canvas(c.w, c.h)
        for i in range(c.w * c.h):
            if c.A[i] > 0:
                sh.A[i] = c.A[i]
                sh.R[i], sh.G[i], sh.B[i] = col[0], col[1], col[2]
        c.blit(sh.crop(-dx, -dy, c.w, c.h), 0, 0, 'behind')
    return c, pad
