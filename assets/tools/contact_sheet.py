#!/usr/bin/env python3
"""One PNG to look over all the art the way the game uses it.

    python3 assets/tools/contact_sheet.py OUT.png

Shows every sprite as the game derives it (colour picture and mask side by side, enlarged),
every mission background with a frame composed on it as the game composes one
((background AND masks) OR colours), and every screen picture and icon.
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import Canvas  # noqa: E402
import pixfont  # noqa: E402
import screens  # noqa: E402

PICS = os.path.join(HERE, os.pardir, 'pictures')
BG = (52, 56, 66)


def load(name):
    return Canvas.load(os.path.join(PICS, name))


def derive(sprite):
    """The pair the game makes from an RGBA sprite: colour = RGB x alpha, mask grey = 255 - alpha."""
    colour, mask = Canvas(sprite.w, sprite.h, (0, 0, 0, 255)), Canvas(sprite.w, sprite.h, (255, 255, 255, 255))
    for i in range(sprite.w * sprite.h):
        a = int(sprite.A[i] * 255 + 0.5)
        colour.R[i] = float(int(sprite.R[i] + 0.5) * a // 255)
        colour.G[i] = float(int(sprite.G[i] + 0.5) * a // 255)
        colour.B[i] = float(int(sprite.B[i] + 0.5) * a // 255)
        mask.R[i] = mask.G[i] = mask.B[i] = float(255 - a)
    return colour, mask


def bitop(dst, src, x, y, op):
    """BitBlt with SRCAND / SRCPAINT on whole 8-bit channels, clipped to dst."""
    for sy in range(src.h):
        ty = y + sy
        if not 0 <= ty < dst.h:
            continue
        for sx in range(src.w):
            tx = x + sx
            if not 0 <= tx < dst.w:
                continue
            i, j = sy * src.w + sx, ty * dst.w + tx
            for ch in ('R', 'G', 'B'):
                a, b = int(getattr(dst, ch)[j]), int(getattr(src, ch)[i])
                getattr(dst, ch)[j] = float(a & b if op == 'and' else a | b)


class Frame:
    """The three layers of a frame and their combination on the background."""

    def __init__(self, background):
        self.bg = background
        self.colour = Canvas(400, 360, (0, 0, 0, 255))
        self.collide = Canvas(400, 360, (255, 255, 255, 255))
        self.masks = Canvas(400, 360, (255, 255, 255, 255))

    def sprite(self, pair, x, y, layer, cut=True):
        colour, mask = pair
        bitop(self.collide if layer == 'collide' else self.masks, mask, x, y, 'and')
        if cut:
            bitop(self.colour, mask, x, y, 'and')
        bitop(self.colour, colour, x, y, 'or')

    def dot(self, x, y, w, h, col):
        self.masks.rect(x, y, w, h, col)

    def compose(self):
        out = self.bg.copy()
        bitop(out, self.collide, 0, 0, 'and')
        bitop(out, self.masks, 0, 0, 'and')
        bitop(out, self.colour, 0, 0, 'or')
        return out


def status_line(c, pairs):
    """Stand-ins for the status boxes, to see how they sit on the sky."""
    for x, y, w, h in ((174, 2, 59, 11), (328, 3, 59, 11), (142, 18, 123, 13)):
        c.rect(x, y, w, h, (255, 255, 255))
    for x, y, w, h in ((174, 2, 59, 11), (328, 3, 59, 11)):
        c.rect(x, y, w, 1, (128, 128, 128))
        c.rect(x, y, 1, h, (128, 128, 128))
    c.rect(328, 3, 45, 11, (37, 126, 168))
    c.rect(142, 18, 80, 12, (17, 106, 148))
    pixfont.draw_text(c, 199, 3, '1250', (0, 0, 0))
    pixfont.draw_text(c, 189, 19, 'Boss', (0, 0, 0))
    for i in range(5):
        bitop(c, pairs['mine.png'][1], 28 + 7 * i, 5, 'and')
        bitop(c, pairs['mine.png'][0], 28 + 7 * i, 5, 'or')


def play_frame(k, pairs):
    f = Frame(load('mission%d.png' % k))
    f.sprite(pairs['ship_right.png' if k % 2 else 'ship_left.png'], 150 + 20 * k, 104, 'collide', cut=False)
    f.sprite(pairs['plane_left.png'], 250, 40 + 6 * k, 'masks')
    f.sprite(pairs['plane_right.png'], 60, 70, 'masks')
    for bx, by in ((262, 70), (265, 90)):
        f.dot(bx, by + 6 * k, 2, 2, (0, 0, 0))
    f.sprite(pairs['mine.png'], 175 + 20 * k, 140, 'masks')
    f.sprite(pairs['crash_left.png'], 40, 150, 'masks')
    f.sprite(pairs['sub_left.png'], 300, 170, 'collide')
    f.sprite(pairs['sub_right.png'], 90, 240, 'collide')
    f.sprite(pairs['sub_left.png'], 330, 300, 'collide')
    f.sprite(pairs['boss%d.png' % k], 160, 262, 'collide')
    for sx, sy in ((190, 250), (196, 238), (202, 226)):
        f.dot(sx, sy, 2, 3, (255, 0, 0))
    exp = pairs['exp%d.png' % ((k - 1) % 4)]
    bitop(f.masks, exp[1], 250, 190, 'and')
    bitop(f.colour, exp[0], 250, 190, 'or')
    out = f.compose()
    status_line(out, pairs)
    for y in range(0, 360, 2):
        out.set(400, y, (255, 0, 255))      # only x < 400 is seen in play
    return out


def label(c, x, y, text, col=(230, 234, 240)):
    pixfont.draw_text(c, x, y, text, col)


def main(out_path):
    names = sorted(n for n in os.listdir(PICS) if n.endswith('.png'))
    sprites = [n for n in names if n.split('.')[0].rstrip('0123456789').split('_')[0]
               in ('ship', 'sub', 'crash', 'plane', 'mine', 'boss', 'exp')]
    pairs = {n: derive(load(n)) for n in sprites}
    sheet = Canvas(1500, 2560, BG + (255,))
    # sprites: colour and mask, enlarged
    x, y, row_h = 10, 10, 0
    label(sheet, x, y, 'Sprites: colour picture | mask (as derived by the game)', (255, 220, 120))
    y += 14
    for n in sprites:
        colour, mask = pairs[n]
        k = 4 if colour.w < 40 else 3 if colour.w < 60 else 2
        w = colour.w * k * 2 + 6
        if x + w > sheet.w - 10:
            x, y, row_h = 10, y + row_h + 16, 0
        label(sheet, x, y, n)
        sheet.blit(colour.scaled(k), x, y + 10)
        sheet.blit(mask.scaled(k), x + colour.w * k + 6, y + 10)
        x += w + 14
        row_h = max(row_h, colour.h * k + 10)
    y += row_h + 24
    # frames composed on each background
    label(sheet, 10, y, 'Missions: a frame composed on each background (magenta marks x = 400)', (255, 220, 120))
    y += 14
    for k in range(1, 7):
        fx = 10 + ((k - 1) % 3) * 490
        fy = y + ((k - 1) // 3) * 380
        label(sheet, fx, fy, 'mission%d.png' % k)
        sheet.blit(play_frame(k, pairs), fx, fy + 10)
    y += 2 * 380 + 14
    # screens
    label(sheet, 10, y, 'Screens (title also with its click areas), icons, cursor', (255, 220, 120))
    y += 14
    x = 10
    for n in ('splash.png', 'title.png', 'final.png'):
        label(sheet, x, y, n)
        sheet.blit(load(n), x, y + 10)
        x += 420
    y += 380
    title = load('title.png')
    for _, (bx, by, bw, bh) in screens.BUTTONS:
        for i in range(bw):
            if i % 2 == 0:
                title.set(bx + i, by, (255, 0, 255))
                title.set(bx + i, by + bh - 1, (255, 0, 255))
        for j in range(bh):
            if j % 2 == 0:
                title.set(bx, by + j, (255, 0, 255))
                title.set(bx + bw - 1, by + j, (255, 0, 255))
    label(sheet, 10, y, 'title.png + click areas')
    sheet.blit(title, 10, y + 10)
    label(sheet, 430, y, 'highscore_bg.png (window shows 188 x 299, text box dotted)')
    hs = load('highscore_bg.png')
    for i in range(165):
        if i % 3 == 0:
            hs.set(12 + i, 12, (255, 255, 255))
            hs.set(12 + i, 280, (255, 255, 255))
    sheet.blit(hs, 430, y + 10)
    x = 750
    for n in ('icon.png', 'icon_high.png', 'cursor.png'):
        im = load(n)
        label(sheet, x, y, n)
        sheet.blit(im.scaled(4), x, y + 10)
        sheet.blit(im, x, y + 150)
        x += 150
    sheet.opaque_bg(BG)
    sheet.crop(0, 0, sheet.w, y + 380).save(out_path)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: contact_sheet.py OUT.png')
    main(sys.argv[1])
