#!/usr/bin/env python3
"""Writes the fixtures of formats that no Debian tool writes, from the BMP files that
make_fixtures.sh made with ImageMagick:
  wmf_picture.wmf  a placeable metafile that fills the rectangles of picture.png
  ska_picture.ska  the 8-bit picture in the SKA layout (9-byte header, 256 RGB entries, rows)
  raw_picture.dng  a linear (demosaiced) DNG of picture.png scaled by 4, 8-bit samples
"""
import struct


def read_bmp(name):
    b = open(name, 'rb').read()
    off = struct.unpack_from('<I', b, 10)[0]
    hsize, w, h, _, bpp = struct.unpack_from('<IiiHH', b, 14)
    palette = []
    if bpp <= 8:
        count = struct.unpack_from('<I', b, 46)[0] or (1 << bpp)
        for i in range(count):
            bl, g, r, _ = b[14 + hsize + 4 * i: 18 + hsize + 4 * i]
            palette.append((r, g, bl))
    stride = (w * bpp + 31) // 32 * 4
    rows = []
    for y in range(h):
        row = b[off + (h - 1 - y) * stride: off + (h - y) * stride]
        if bpp == 24:
            rows.append([(row[3 * x + 2], row[3 * x + 1], row[3 * x]) for x in range(w)])
        else:
            rows.append([row[x] for x in range(w)])
    return w, h, rows, palette


def write_wmf():
    records = []

    def rec(function, *words):
        records.append(struct.pack('<IH', 3 + len(words), function) +
                       b''.join(struct.pack('<h' if -32768 <= v < 32768 else '<H', v)
                                for v in words))

    def colour(r, g, b):
        v = r | (g << 8) | (b << 16)
        return [v & 0xFFFF, v >> 16]

    rec(0x020B, 0, 0)            # SetWindowOrg(y, x)
    rec(0x020C, 12, 16)          # SetWindowExt(y, x)
    rec(0x02FA, 5, 0, 0, *colour(0, 0, 0))  # CreatePenIndirect: null pen -> object 0
    rec(0x012D, 0)               # SelectObject(pen)
    for (left, top, right, bottom), c in [((0, 0, 16, 12), (255, 255, 255)),
                                          ((0, 0, 8, 6), (0xE0, 0, 0)),
                                          ((8, 0, 16, 6), (0, 0xC0, 0)),
                                          ((0, 6, 8, 12), (0, 0, 0xD0)),
                                          ((8, 6, 16, 12), (0xF0, 0xC0, 0x20)),
                                          ((5, 4, 11, 8), (0x80, 0x80, 0x80))]:
        rec(0x02FC, 0, *colour(*c), 0)   # CreateBrushIndirect -> object 1
        rec(0x012D, 1)                   # SelectObject(brush)
        rec(0x041B, bottom, right, top, left)  # Rectangle
        rec(0x01F0, 1)                   # DeleteObject(brush)
    rec(0x0000)                          # EOF
    body = b''.join(records)
    max_record = max(struct.unpack_from('<I', r)[0] for r in records)
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(body) // 2, 2, max_record, 0)
    placeable = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 16, 12, 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack('<H', placeable):
        checksum ^= word
    open('wmf_picture.wmf', 'wb').write(placeable + struct.pack('<H', checksum) + header + body)


def write_ska():
    w, h, rows, palette = read_bmp('bmp_8.bmp')
    palette = (palette + [(0, 0, 0)] * 256)[:256]
    out = struct.pack('<HHBI', w, h, 3, 0x01000000)
    out += b''.join(bytes(p) for p in palette)
    out += b''.join(bytes(r) for r in rows)
    open('ska_picture.ska', 'wb').write(out)


def write_dng():
    # LibRaw takes no raw picture smaller than 22 pixels on a side: the picture is scaled by 4.
    w, h, rows, _ = read_bmp('bmp_24.bmp')
    rows = [[p for p in row for _ in range(4)] for row in rows for _ in range(4)]
    w, h = w * 4, h * 4

    def linear(v):  # sRGB to linear light, 8-bit
        c = v / 255.0
        c = c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
        return round(c * 255)

    pixels = bytes(linear(c) for row in rows for p in row for c in p)
    xyz_to_srgb = [3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570]
    entries = []  # (tag, type, count, payload bytes)
    SHORT, LONG, ASCII, BYTE, RATIONAL, SRATIONAL = 3, 4, 2, 1, 5, 10

    def add(tag, typ, values):
        if typ == SHORT:
            data = b''.join(struct.pack('<H', v) for v in values)
        elif typ == LONG:
            data = b''.join(struct.pack('<I', v) for v in values)
        elif typ == BYTE:
            data = bytes(values)
        elif typ == ASCII:
            data = values.encode() + b'\0'
        elif typ == RATIONAL:
            data = b''.join(struct.pack('<II', n, d) for n, d in values)
        else:
            data = b''.join(struct.pack('<ii', n, d) for n, d in values)
        count = len(values) + 1 if typ == ASCII else len(values)
        entries.append((tag, typ, count, data))

    add(254, LONG, [0])
    add(256, SHORT, [w])
    add(257, SHORT, [h])
    add(258, SHORT, [8, 8, 8])
    add(259, SHORT, [1])
    add(262, SHORT, [34892])        # linear raw
    add(271, ASCII, 'Vantorel')
    add(272, ASCII, 'Test camera')
    add(273, LONG, [0])             # strip offset, patched below
    add(274, SHORT, [1])
    add(277, SHORT, [3])
    add(278, SHORT, [h])
    add(279, LONG, [len(pixels)])
    add(284, SHORT, [1])
    add(50706, BYTE, [1, 4, 0, 0])  # DNG version
    add(50707, BYTE, [1, 1, 0, 0])
    add(50708, ASCII, 'Vantorel Test camera')
    add(50717, SHORT, [255])        # white level
    add(50721, SRATIONAL, [(round(v * 10000), 10000) for v in xyz_to_srgb])
    add(50728, RATIONAL, [(1, 1), (1, 1), (1, 1)])  # as-shot neutral
    add(50778, SHORT, [21])         # D65
    entries.sort()
    ifd_size = 2 + 12 * len(entries) + 4
    extra_at = 8 + ifd_size
    extra = b''
    ifd = struct.pack('<H', len(entries))
    strip_entry = None
    for tag, typ, count, data in entries:
        if len(data) <= 4:
            ifd += struct.pack('<HHI', tag, typ, count) + data.ljust(4, b'\0')
        else:
            ifd += struct.pack('<HHII', tag, typ, count, extra_at + len(extra))
            extra += data + (b'\0' if len(data) % 2 else b'')
        if tag == 273:
            strip_entry = len(ifd) - 4
    ifd += struct.pack('<I', 0)
    strip_at = extra_at + len(extra)
    ifd = ifd[:strip_entry] + struct.pack('<I', strip_at) + ifd[strip_entry + 4:]
    open('raw_picture.dng', 'wb').write(b'II*\0' + struct.pack('<I', 8) + ifd + extra + pixels)


write_wmf()
write_ska()
write_dng()
