"""Minimal PNG reading and writing (8-bit RGBA / RGB), standard library only."""
import struct
import zlib

_SIG = b'\x89PNG\r\n\x1a\n'


def _chunk(kind, data):
    head = struct.pack('>I', len(data)) + kind + data
    return head + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)


def _filter_rows(data, w, h):
    """Pick per row the filter (None, Sub, Up) with the smallest byte sum: small files, no Paeth cost."""
    stride = w * 4
    out = bytearray()
    prev = bytes(stride)
    for y in range(h):
        cur = data[y * stride:(y + 1) * stride]
        sub = bytes((cur[i] - (cur[i - 4] if i >= 4 else 0)) & 255 for i in range(stride))
        up = bytes((cur[i] - prev[i]) & 255 for i in range(stride))
        best, best_cost = 0, None
        for kind, row in ((0, cur), (1, sub), (2, up)):
            cost = sum(b if b < 128 else 256 - b for b in row)
            if best_cost is None or cost < best_cost:
                best, best_cost, best_row = kind, cost, row
        out.append(best)
        out += best_row
        prev = cur
    return bytes(out)


def write_png(path, w, h, rgba):
    """Write w x h RGBA pixels (bytes, row-major, 4 bytes a pixel) as a colour-type-6 PNG."""
    assert len(rgba) == w * h * 4
    ihdr = struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)
    idat = zlib.compress(_filter_rows(bytes(rgba), w, h), 9)
    with open(path, 'wb') as f:
        f.write(_SIG + _chunk(b'IHDR', ihdr) + _chunk(b'IDAT', idat) + _chunk(b'IEND', b''))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Read an 8-bit RGB or RGBA PNG; returns (w, h, RGBA bytes)."""
    with open(path, 'rb') as f:
        blob = f.read()
    if blob[:8] != _SIG:
        raise ValueError('%s: not a PNG file' % path)
    pos, idat, hdr = 8, bytearray(), None
    while pos < len(blob):
        length, kind = struct.unpack('>I4s', blob[pos:pos + 8])
        data = blob[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            hdr = struct.unpack('>IIBBBBB', data)
        elif kind == b'IDAT':
            idat += data
        elif kind == b'IEND':
            break
    if hdr is None:
        raise ValueError('%s: no IHDR' % path)
    w, h, depth, ctype, _, _, interlace = hdr
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise ValueError('%s: only 8-bit non-interlaced RGB/RGBA is supported' % path)
    bpp = 4 if ctype == 6 else 3
    stride = w * bpp
    raw = zlib.decompress(bytes(idat))
    pix = bytearray(h * stride)
    prev = bytearray(stride)
    for y in range(h):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + left) & 255
            elif ftype == 2:
                line[i] = (line[i] + prev[i]) & 255
            elif ftype == 3:
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
            elif ftype == 4:
                ul = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], ul)) & 255
            elif ftype != 0:
                raise ValueError('%s: bad filter %d' % (path, ftype))
        pix[y * stride:(y + 1) * stride] = line
        prev = line
    if bpp == 3:
        out = bytearray(w * h * 4)
        for i in range(w * h):
            out[i * 4:i * 4 + 3] = pix[i * 3:i * 3 + 3]
            out[i * 4 + 3] = 255
        pix = out
    return w, h, bytes(pix)
