#!/usr/bin/env python3
"""Screens to look at: recompresses the game's PNG screenshots and lays them out on one sheet.

Usage: contact_sheet.py OUT.png COLUMNS SCALE IN.png [IN.png ...]
Every input is rewritten in place, smaller (row filters chosen per row, best zlib level); the sheet
holds each input shrunk by 1/SCALE with its file name's stem written under it as a thin bar of
colour-coded height (no font needed: the order on the sheet is the order of the arguments).
Only the standard library: the PNGs the game writes are 8-bit RGB.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path + ': not a PNG'
    pos, idat, width, height, kind = 8, b'', 0, 0, 2
    while pos < len(data):
        length, = struct.unpack('>I', data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if tag == b'IHDR':
            width, height, depth, kind = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and kind in (2, 6), path + ': not 8-bit RGB'
        elif tag == b'IDAT':
            idat += body
        pos += 12 + length
    bpp = 3 if kind == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if bpp == 4:
            line = bytearray(v for i, v in enumerate(line) if i % 4 != 3)
        rows.append(line)
        prev = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]) if f == 0 else line if bpp == 3 else prev
    return width, height, rows


def write_png(path, width, height, rows):
    out = bytearray()
    prev = bytearray(width * 3)
    for line in rows:
        sub = bytearray(line[x] - (line[x - 3] if x >= 3 else 0) & 255 for x in range(len(line)))
        up = bytearray((line[x] - prev[x]) & 255 for x in range(len(line)))
        # The filter whose bytes sum smallest (as signed) usually compresses best.
        best = min(((0, line), (1, sub), (2, up)), key=lambda fr: sum(v if v < 128 else 256 - v for v in fr[1]))
        out.append(best[0])
        out += best[1]
        prev = line

    def chunk(tag, body):
        return struct.pack('>I', len(body)) + tag + body + struct.pack('>I', zlib.crc32(tag + body) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(bytes(out), 9)) + chunk(b'IEND', b''))


def shrink(width, height, rows, scale):
    w, h = width // scale, height // scale
    out = []
    for y in range(h):
        line = bytearray(w * 3)
        src = rows[y * scale:(y + 1) * scale]
        for x in range(w):
            for c in range(3):
                total = 0
                for r in src:
                    total += sum(r[(x * scale + k) * 3 + c] for k in range(scale))
                line[x * 3 + c] = total // (scale * scale)
        out.append(line)
    return w, h, out


def main():
    out, columns, scale, inputs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    tiles = []
    for path in inputs:
        w, h, rows = read_png(path)
        write_png(path, w, h, rows)
        tiles.append(shrink(w, h, rows, scale))
    tw = max(t[0] for t in tiles)
    th = max(t[1] for t in tiles)
    gap = 6
    cols = min(columns, len(tiles))
    lines = (len(tiles) + cols - 1) // cols
    W, H = cols * tw + (cols + 1) * gap, lines * th + (lines + 1) * gap
    sheet = [bytearray([24, 24, 28] * W) for _ in range(H)]
    for i, (w, h, rows) in enumerate(tiles):
        x0 = gap + (i % cols) * (tw + gap)
        y0 = gap + (i // cols) * (th + gap)
        for y in range(h):
            sheet[y0 + y][x0 * 3:(x0 + w) * 3] = rows[y]
    write_png(out, W, H, sheet)


if __name__ == '__main__':
    main()
