#!/usr/bin/python3
"""Checks a project's 240 x 240 page preview with PIL against the page drawn here from
its outlines. Input: the PNG and a file of polygons, one a line: "V x y x y ..." for a
visible object, "H ..." for a hidden one. The visible outlines, fitted into the mat's
white area (10 to 230, aspect kept, centred), are filled; the preview's ink (pixels
far from white) must match within 5 % of that area, a hidden object must leave its
place blank, and the mat must be there around the area (its colour in the corners, the band
along the sides). Exit 0 when all hold."""
import sys
from PIL import Image, ImageDraw

image = Image.open(sys.argv[1]).convert('RGB')
assert image.size == (240, 240), image.size
shapes = {'V': [], 'H': []}
for line in open(sys.argv[2]):
    parts = line.split()
    if parts:
        values = list(map(float, parts[1:]))
        shapes[parts[0]].append(list(zip(values[0::2], values[1::2])))

xs = [x for poly in shapes['V'] for x, _ in poly]
ys = [y for poly in shapes['V'] for _, y in poly]
w, h = max(xs) - min(xs), max(ys) - min(ys)
scale = min(220 / w, 220 / h)
ox = 10 + (220 - w * scale) / 2 - min(xs) * scale
oy = 10 + (220 - h * scale) / 2 - min(ys) * scale


def place(poly):
    return [(ox + x * scale, oy + y * scale) for x, y in poly]


reference = Image.new('L', (240, 240), 0)
draw = ImageDraw.Draw(reference)
for poly in shapes['V']:
    draw.polygon(place(poly), fill=255)
hidden = Image.new('L', (240, 240), 0)
for poly in shapes['H']:
    ImageDraw.Draw(hidden).polygon(place(poly), fill=255)


def ink(p):
    return max(255 - c for c in p) > 60


differing = inked = hidden_ink = 0
for y in range(10, 230):
    for x in range(10, 230):
        a = ink(image.getpixel((x, y)))
        b = reference.getpixel((x, y)) > 0
        inked += a
        differing += a != b
        if hidden.getpixel((x, y)) and a:
            hidden_ink += 1
fraction = differing / (220 * 220)
mat = image.getpixel((0, 0)), image.getpixel((5, 120)), image.getpixel((120, 5))
print('differing %.4f inked %d hidden %d mat %s' % (fraction, inked, hidden_ink, mat))
ok = fraction < 0.05 and inked > 500 and hidden_ink == 0
ok = ok and mat[0] == (255, 248, 219) and mat[1] == (195, 218, 234) and mat[2] == (195, 218, 234)
sys.exit(0 if ok else 1)
