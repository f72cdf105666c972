#!/usr/bin/env python3
"""Measures the width of a horizontal dark line in a picture, read with PIL: the ink
(darkness 0 to 1 a pixel) summed down one column between two rows.

usage: line_width_check.py <picture> <column> <first row> <last row>
Prints the width in pixels."""
import sys

from PIL import Image

path, x, y0, y1 = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
im = Image.open(path).convert("L")
print("%.3f" % sum((255 - im.getpixel((x, y))) / 255.0 for y in range(y0, y1 + 1)))
