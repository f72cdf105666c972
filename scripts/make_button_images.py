#!/usr/bin/env python3
"""Draws the pictures of the cut windows' picture buttons (32x32 RGBA PNG):
target mode (cross hairs in a ring), play (a triangle), pause (two bars), the
four zoom buttons (a magnifier with a plus, a minus or a square; four corners
for fitting) and the cut layer (a blade over a dashed cut line).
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


def near_segment(x, y, ax, ay, bx, by, half):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= half


def magnifier(x, y):
    d = math.hypot(x - 13, y - 13)
    return abs(d - 8.5) <= 1.4 or near_segment(x, y, 19.5, 19.5, 27, 27, 2)


def zoom_in(x, y):
    if magnifier(x, y):
        return INK
    sign = (abs(x - 13) <= 1 and abs(y - 13) <= 4.5) or (abs(y - 13) <= 1 and abs(x - 13) <= 4.5)
    return ACCENT if sign else None


def zoom_out(x, y):
    if magnifier(x, y):
        return INK
    return ACCENT if abs(y - 13) <= 1 and abs(x - 13) <= 4.5 else None


def zoom_select(x, y):
    if magnifier(x, y):
        return INK
    return ACCENT if abs(x - 13) <= 3.5 and abs(y - 13) <= 3.5 else None


def zoom_fit(x, y):
    # Four corner brackets around a small page.
    for cx, cy in ((4, 4), (28, 4), (4, 28), (28, 28)):
        sx, sy = (1 if cx < 16 else -1), (1 if cy < 16 else -1)
        if (abs(y - cy) <= 1 and 0 <= (x - cx) * sx <= 7) or (abs(x - cx) <= 1 and 0 <= (y - cy) * sy <= 7):
            return INK
    return ACCENT if 10 <= x <= 22 and 11 <= y <= 21 else None


def layer_cut(x, y):
    # A blade pointing down to the left, over a dashed line.
    if 26 <= y <= 28 and int(x) % 6 < 4 and 3 <= x <= 29:
        return ACCENT
    if near_segment(x, y, 9, 21, 24, 6, 2.2):
        return INK
    return INK if near_segment(x, y, 9, 21, 6.5, 24, 0.9) else None


SHAPES = {"targetmode": ring_and_cross, "play": triangle, "pause": two_bars, "zoomin": zoom_in,
          "zoomout": zoom_out, "zoomselect": zoom_select, "zoomfit": zoom_fit, "layer_cut": layer_cut}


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
