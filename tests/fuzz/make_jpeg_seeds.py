#!/usr/bin/python3
# Writes a small JPEG of several scans (progressive) with PIL for the JPEG fuzz
# target: the decoder's whole-picture coefficient buffer is only used for such files.
# usage: /usr/bin/python3 tests/fuzz/make_jpeg_seeds.py tests/fuzz/corpus
import os
import sys
from PIL import Image

out = sys.argv[1]
picture = Image.new("RGB", (16, 16), (255, 255, 255))
for y in range(16):
    for x in range(16):
        if (x + y) % 5 == 0:
            picture.putpixel((x, y), (200, 30, 30))
picture.save(os.path.join(out, "jpeg", "seed-progressive.jpg"), progressive=True, quality=70)
