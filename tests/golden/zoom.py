#!/usr/bin/env python3
# Looks closely at a palette PNG (a shot or a reference): crops a rectangle and
# scales it up for the eye, or prints its colour numbers as hex digits, one
# character per pixel. Only the standard library, so it runs anywhere.
#
#   zoom.py png SHOT.png X1 Y1 X2 Y2 [SCALE] -o OUT.png   # crop, enlarge, grid every 8 px
#   zoom.py dump SHOT.png X1 Y1 X2 Y2                     # colour numbers, rows of hex digits
#   zoom.py diff A.png B.png                              # count and list differing pixels
import argparse
import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, palette [(r, g, b)], rows [[index]])."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, palette = 8, b"", []
    width = height = depth = ctype = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if ctype != 3 or interlace:
                sys.exit(f"{path}: not a plain palette PNG")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        filt, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        bpp = max(1, depth // 8)
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        per = 8 // depth if depth < 8 else 1
        mask = (1 << depth) - 1
        if depth == 8:
            rows.append(list(line[:width]))
        else:
            rows.append([(line[x // per] >> (8 - depth * (x % per + 1))) & mask for x in range(width)])
    return width, height, palette, rows


def write_rgb_png(path, width, height, pixels):
    """pixels: rows of (r, g, b)."""
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("mode", choices=["png", "dump", "diff"])
    ap.add_argument("file")
    ap.add_argument("rest", nargs="*")
    ap.add_argument("-o", "--out", default="zoom.png")
    a = ap.parse_args()
    w, h, pal, rows = read_png(a.file)
    if a.mode == "diff":
        w2, h2, _, rows2 = read_png(a.rest[0])
        if (w, h) != (w2, h2):
            sys.exit(f"sizes differ: {w}x{h} vs {w2}x{h2}")
        diffs = [(x, y, rows[y][x], rows2[y][x]) for y in range(h) for x in range(w) if rows[y][x] != rows2[y][x]]
        print(f"{len(diffs)} pixels differ")
        for d in diffs[:40]:
            print("(%d, %d): %d vs %d" % d)
        return
    x1, y1, x2, y2 = (int(v) for v in a.rest[:4])
    x2, y2 = min(x2, w - 1), min(y2, h - 1)
    if a.mode == "dump":
        print("      " + "".join(str(x % 10) for x in range(x1, x2 + 1)))
        for y in range(y1, y2 + 1):
            print("%5d " % y + "".join("%x" % rows[y][x] for x in range(x1, x2 + 1)))
        return
    scale = int(a.rest[4]) if len(a.rest) > 4 else 8
    out = []
    for y in range(y1, y2 + 1):
        line = []
        for x in range(x1, x2 + 1):
            c = pal[rows[y][x]]
            line += [c] * (scale - 1) + [(96, 96, 96) if x % 8 == 7 else c]
        for k in range(scale):
            if k == scale - 1 and y % 8 == 7:
                out.append([(96, 96, 96)] * len(line))
            else:
                out.append(line)
    write_rgb_png(a.out, len(out[0]), len(out), out)
    print(f"{a.out}: ({x1}, {y1})-({x2}, {y2}) x{scale}")


if __name__ == "__main__":
    main()
