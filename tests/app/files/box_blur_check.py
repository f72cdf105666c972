#!/usr/bin/env python3
"""Blurs a raw 4-byte-per-pixel dump with three box passes (rows then columns each),
the widths from sigma as the shadow blur defines them, and prints the largest
difference from the program's blurred dump.

usage: box_blur_check.py <before.raw> <after.raw> <width> <height> <sigma>"""
import math
import sys

import numpy as np

before, after, w, h, sigma = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
n = 3
ideal = math.sqrt(12 * sigma * sigma / n + 1)
lower = int(ideal)
if lower % 2 == 0:
    lower -= 1
upper = lower + 2
m = int((12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4) + 0.5)
widths = [lower if i < m else upper for i in range(n)]


def box(a, r, axis):
    # The mean of the window [i - r, i + r] clipped to the line, truncated.
    a = np.moveaxis(a, axis, 0).astype(np.int64)
    length = a.shape[0]
    c = np.concatenate([np.zeros((1,) + a.shape[1:], np.int64), np.cumsum(a, axis=0)])
    lo = np.clip(np.arange(length) - r, 0, length)
    hi = np.clip(np.arange(length) + r + 1, 0, length)
    sums = c[hi] - c[lo]
    counts = (hi - lo).reshape((-1,) + (1,) * (a.ndim - 1))
    return np.moveaxis(sums // counts, 0, axis)


img = np.frombuffer(open(before, "rb").read(), np.uint8).reshape(h, w, 4).astype(np.int64)
for width in widths:
    r = (width - 1) // 2
    img = box(img, r, 1)
    img = box(img, r, 0)
got = np.frombuffer(open(after, "rb").read(), np.uint8).reshape(h, w, 4).astype(np.int64)
print(" ".join(str(x) for x in widths), int(np.abs(got - img).max()))
