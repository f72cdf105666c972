#!/usr/bin/env python3
"""Draws the five boolean-operation menu pictures (32x32 PNG): two overlapping
circles, the part each operation keeps filled. Run from the repository root."""
import struct
import zlib

SIZE = 32
A = (12.0, 16.0, 8.0)
B = (20.0, 16.0, 8.0)
KEEP = {
    "union": lambda a, b: a or b,
    "intersect": lambda a, b: a and b,
    "exclude": lambda a, b: a != b,
    "minusab": lambda a, b: b and not a,
    "minusba": lambda a, b: a and not b,
}


def inside(c, x, y):
    return (x - c[0]) ** 2 + (y - c[1]) ** 2 <= c[2] ** 2


def on_edge(c, x, y):
    d = ((x - c[0]) ** 2 + (y - c[1]) ** 2) ** 0.5
    return abs(d - c[2]) < 0.6


def png(rows):
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


for name, keep in KEEP.items():
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            x, y = px + 0.5, py + 0.5
            if on_edge(A, x, y) or on_edge(B, x, y):
                row += [30, 30, 30, 255]
            elif keep(inside(A, x, y), inside(B, x, y)):
                row += [50, 90, 180, 255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    with open(f"resources/menus/images/bool_{name}.png", "wb") as out:
        out.write(png(rows))
