#!/usr/bin/env python3
"""Draws the pictures of the cut windows' picture buttons (32x32 RGBA PNG):
target mode (cross hairs in a ring), play (a triangle) and pause (two bars).
Each pixel is sampled 4x4 times for smooth edges. Run from the repository root."""
import math
import struct
import zlib

SIZE = 32
SUB = 4
INK = (40, 40, 40)
ACCENT = (200, 40, 40)


def ring_and_cross(x, y):
    d = math.hypot(x - 16, y - 16)
    if abs(d - 10) <= 1.5:
        return ACCENT
    if d <= 2:
        return ACCENT
    hair = (abs(x - 16) <= 1 and 4 <= abs(y - 16) <= 15) or (abs(y - 16) <= 1 and 4 <= abs(x - 16) <= 15)
    return INK if hair else None


def triangle(x, y):
    # Pointing right: from (9, 6) and (9, 26) to (26, 16).
    if x < 9 or x > 26:
        return None
    half = 10 * (26 - x) / 17
    return INK if abs(y - 16) <= half else None


def two_bars(x, y):
    inside = 6 <= y <= 26 and (8 <= x <= 14 or 18 <= x <= 24)
    return INK if inside else None


SHAPES = {"targetmode": ring_and_cross, "play": triangle, "pause": two_bars}


def render(shape):
    data = bytearray()
    for py in range(SIZE):
        data.append(0)  # no filter on this row
        for px in range(SIZE):
            hits = []
            for sy in range(SUB):
                for sx in range(SUB):
                    c = shape(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)
                    if c:
                        hits.append(c)
            if not hits:
                data += bytes(4)
                continue
            r, g, b = (sum(c[i] for c in hits) // len(hits) for i in range(3))
            data += bytes((r, g, b, 255 * len(hits) // (SUB * SUB)))
    return bytes(data)


def encode(pixels):
    def part(tag, body):
        sealed = tag + body
        return struct.pack(">I", len(body)) + sealed + struct.pack(">I", zlib.crc32(sealed) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"".join((b"\x89PNG\r\n\x1a\n", part(b"IHDR", header), part(b"IDAT", zlib.compress(pixels, 9)),
                     part(b"IEND", b"")))


if __name__ == "__main__":
    for name, shape in SHAPES.items():
        # The windows ask for "<name>.icns"; the bundle lookup adds ".png".
        with open(f"resources/images/{name}.icns.png", "wb") as out:
            out.write(encode(render(shape)))
