#!/usr/bin/python3
# Writes small seeds written by PIL for the picture fuzz targets: BMP files of a
# hairline, a one-pixel circle and a ring for the first-generation tracer's reader
# (1-bit, 8-bit palette of two colours, 24-bit), and a JPEG of several scans (progressive).
# usage: /usr/bin/python3 tests/fuzz/make_picture_seeds.py tests/fuzz/corpus
import math
import os
import struct
import sys
from PIL import Image

out = sys.argv[1]


def drawn(mode, w, h, ink, paper, inside):
    picture = Image.new(mode, (w, h), paper)
    for y in range(h):
        for x in range(w):
            if inside(x, y):
                picture.putpixel((x, y), ink)
    return picture


bmp = os.path.join(out, "trace_bmp")
drawn("1", 6, 16, 0, 1, lambda x, y: x == y // 3).save(os.path.join(bmp, "seed-steep-hairline-1bit.bmp"))
circle = drawn("L", 13, 13, 0, 255, lambda x, y: abs(math.hypot(x - 6, y - 6) - 5) < 0.5)
# PIL writes every 8-bit picture with 256 palette entries: this one is written by hand
# with the two it uses, as the header's count of colours allows.
w, h = circle.size
stride = (w + 3) & ~3
rows = b"".join(bytes(0 if circle.getpixel((x, y)) == 0 else 1 for x in range(w)) + bytes(stride - w)
                for y in reversed(range(h)))
palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(rows), 2835, 2835, 2, 2)
offset = 14 + len(info) + len(palette)
with open(os.path.join(bmp, "seed-circle-hairline-palette.bmp"), "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + info + palette + rows)
drawn("RGB", 10, 10, (20, 40, 60), (250, 250, 250),
      lambda x, y: 2 <= math.hypot(x - 4.5, y - 4.5) <= 4.5).save(os.path.join(bmp, "seed-ring-24bit.bmp"))

jpeg = os.path.join(out, "jpeg")
drawn("RGB", 16, 16, (200, 30, 30), (255, 255, 255), lambda x, y: (x + y) % 5 == 0).save(
    os.path.join(jpeg, "seed-progressive.jpg"), progressive=True, quality=70)
