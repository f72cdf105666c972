#!/usr/bin/python3
"""Reads the SVG hp2xx drew of a test cut and says, in plotter units, the side of the
square (the closed path), the length of each cross stroke (the two-point paths) and
how far each stroke's middle lies from the square's centre."""
import re
import sys

text = open(sys.argv[1]).read()
paths = []
for d in re.findall(r'<path d="([^"]*)"', text):
    nums = [float(v) for v in re.findall(r"-?[0-9]+(?:\.[0-9]+)?", d)]
    paths.append(list(zip(nums[0::2], nums[1::2])))
squares = [p for p in paths if len(p) == 5 and p[0] == p[-1]]
strokes = [p for p in paths if len(p) == 2]
if len(squares) != 1 or len(strokes) != 2:
    print("unexpected paths: %d squares, %d strokes" % (len(squares), len(strokes)))
    sys.exit(0)
sq = squares[0]
xs = [x for x, _ in sq]
ys = [y for _, y in sq]
width, height = max(xs) - min(xs), max(ys) - min(ys)
scale = width / 400.0
cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
out = ["square %.1f x %.1f" % (width / scale, height / scale)]
for (x0, y0), (x1, y1) in strokes:
    length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5 / scale
    off = (((x0 + x1) / 2 - cx) ** 2 + ((y0 + y1) / 2 - cy) ** 2) ** 0.5 / scale
    kind = "across" if abs(y1 - y0) < 1e-6 else "down" if abs(x1 - x0) < 1e-6 else "slanted"
    out.append("%s %.1f off %.1f" % (kind, length, off))
print("; ".join(out))
