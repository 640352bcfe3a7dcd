#!/usr/bin/env python3
"""Compares two screenshots (8-bit RGB or RGBA PNGs, as the game writes them) in named
regions, and fails when a region differs by more than the tolerance.

    compare_png.py [--blocks N] A.png B.png NAME:X,Y,W,H [NAME:X,Y,W,H ...]

Regions are in pixels from the top-left. With --blocks N the pictures are compared as
averages of N x N pixel blocks: for screens of text, whose glyphs the browser build
draws with its own rasteriser (the same shapes, hinted differently), so that the
letters' edges average out while a missing or moved label still shows.

A region passes when its mean absolute difference per channel is at most 2 (of 255)
and at most 1% of its pixels (or blocks) differ by more than 64 in some channel: the
browser's software GL (SwiftShader) and the desktop's (llvmpipe) round and filter a
little differently; a missing, moved or wrongly coloured part of the picture differs
by more (a level 900 frames later, or a menu missing six of its labels, fails).
"""
import struct
import sys
import zlib

MEAN_LIMIT = 2.0
FAR = 64
FAR_SHARE_LIMIT = 0.01


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'{path}: not a PNG')
    pos, idat, width, height, channels = 8, b'', 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            channels = {2: 3, 6: 4}.get(colour)
            if depth != 8 or not channels or interlace:
                raise SystemExit(f'{path}: only 8-bit RGB or RGBA, not interlaced')
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def blocks(png, n):
    width, height, channels, rows = png
    out = []
    for by in range(height // n):
        line = bytearray()
        for bx in range(width // n):
            for c in range(3):
                total = sum(rows[y][x * channels + c] for y in range(by * n, by * n + n) for x in range(bx * n, bx * n + n))
                line.append(total // (n * n))
        out.append(bytes(line))
    return width // n, height // n, 3, out


def main():
    args = sys.argv[1:]
    block = 1
    if args and args[0] == '--blocks':
        block = int(args[1])
        args = args[2:]
    if len(args) < 3:
        raise SystemExit(__doc__)
    a, b = read_png(args[0]), read_png(args[1])
    if block > 1:
        a, b = blocks(a, block), blocks(b, block)
    if a[:2] != b[:2]:
        print(f'size differs: {a[0]}x{a[1]} and {b[0]}x{b[1]}')
        return 1
    failed = False
    for region in args[2:]:
        name, box = region.split(':')
        x0, y0, w, h = (int(v) // block for v in box.split(','))
        total, far, count = 0, 0, 0
        for y in range(y0, y0 + h):
            ra, rb = a[3][y], b[3][y]
            for x in range(x0, x0 + w):
                pa, pb = x * a[2], x * b[2]
                d = [abs(ra[pa + c] - rb[pb + c]) for c in range(3)]
                total += sum(d)
                far += max(d) > FAR
                count += 1
        mean, share = total / (3 * count), far / count
        ok = mean <= MEAN_LIMIT and share <= FAR_SHARE_LIMIT
        failed |= not ok
        print(f'{name}: mean difference {mean:.2f} of 255, {100 * share:.2f}% of pixels far off: '
              f'{"same" if ok else "DIFFERENT"}')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
