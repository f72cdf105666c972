#!/usr/bin/env python3
"""Blurs a raw 4-byte-per-pixel dump with three box passes (rows then columns each),
the widths from sigma as the shadow blur defines them, and prints the largest
difference from the program's blurred dump.

usage: box_blur_check.py <before.raw> <after.raw> <width> <height> <sigma>"""
import sys

import numpy as np

from box_blur import blur, box_widths

before, after, w, h, sigma = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
img = blur(np.frombuffer(open(before, "rb").read(), np.uint8).reshape(h, w, 4).astype(np.int64), sigma)
got = np.frombuffer(open(after, "rb").read(), np.uint8).reshape(h, w, 4).astype(np.int64)
print(" ".join(str(x) for x in box_widths(sigma)), int(np.abs(got - img).max()))
