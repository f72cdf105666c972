#!/usr/bin/env python3
"""Builds the picture an export with a drop shadow should give for one axis-aligned
rectangle, from the shadow's own description, and prints how far the written PNG
(read with PIL) is from it.

The model: a white page; the rectangle moved by the shadow offset, filled with the
shadow colour at full strength, every covered pixel given the shadow alpha, blurred by
three box passes whose widths come from the blur sigma, laid over the page; then the
rectangle itself in its colour at its opacity.

usage: shadow_check.py <png> <dpi> <left> <top> <right> <bottom> <dx> <dy> <alpha>
                       <sigma> <shadow r,g,b> <object r,g,b> <object opacity> <slack>
Lengths in inches, colours 0-255. Pixels within <slack> pixels of the rectangle's
edges are left out of the comparison (a resampled picture blurs its own border).
Prints: <max difference> <pixels compared> <mean shadow-only darkening>"""
import sys

import numpy as np
from PIL import Image

from box_blur import blur

a = sys.argv[1:]
path = a[0]
dpi, left, top, right, bottom, dx, dy, alpha, sigma = map(float, a[1:10])
shadow_rgb = [int(v) for v in a[10].split(",")]
object_rgb = [int(v) for v in a[11].split(",")]
opacity = float(a[12])
slack = int(a[13])

got = np.asarray(Image.open(path).convert("RGBA"), dtype=np.int64)
h, w = got.shape[:2]


def px(v):
    return int(round(v * dpi))


# The shadow layer, premultiplied.
a8 = int(alpha * 255)
layer = np.zeros((h, w, 4), np.int64)
sl, st, sr, sb = px(left + dx), px(top + dy), px(right + dx), px(bottom + dy)
layer[max(st, 0):max(sb, 0), max(sl, 0):max(sr, 0)] = [c * a8 // 255 for c in shadow_rgb] + [a8]
layer = blur(layer, sigma)

page = np.full((h, w, 3), 255.0)
page = layer[:, :, :3] + page * (255 - layer[:, :, 3:4]) / 255.0
ol, ot, orr, ob = px(left), px(top), px(right), px(bottom)
inside = np.zeros((h, w), bool)
inside[ot:ob, ol:orr] = True
page[inside] = np.array(object_rgb) * opacity + page[inside] * (1 - opacity)

keep = np.ones((h, w), bool)
if slack:
    edge = np.zeros((h, w), bool)
    edge[max(ot - slack, 0):ob + slack, max(ol - slack, 0):orr + slack] = True
    edge[ot + slack:ob - slack, ol + slack:orr - slack] = False
    keep &= ~edge
diff = np.abs(got[:, :, :3] - np.round(page))[keep]
only = np.zeros((h, w), bool)
only[max(st, 0):max(sb, 0), max(sl, 0):max(sr, 0)] = True
only &= ~inside
darkening = float((255 - got[:, :, :3][only]).mean()) if only.any() else 0.0
print("%d %d %.1f" % (int(diff.max()), int(keep.sum()), darkening))
