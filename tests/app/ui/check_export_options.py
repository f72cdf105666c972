#!/usr/bin/env python3
"""Reads an exported picture with PIL and prints what its options change.

Usage: check_export_options.py <picture> [RRGGBB]  Prints one line:
"width height dpi_x dpi_y ink corner_r corner_g corner_b corner_a black greys [share]" where ink
is the fraction of pixels that are neither white nor transparent, the corner is the
top-left pixel as RGBA, black the fraction of opaque near-black pixels (a shadow's) and
greys the number of distinct neutral grey levels (a blurred shadow has many). With a
colour, share is the fraction of opaque pixels within 12 of it in each channel.
"""
import sys

import numpy as np
from PIL import Image


def main(path, colour=None):
    picture = Image.open(path)
    picture.load()
    dpi = picture.info.get("dpi", (0, 0))
    rgba = picture.convert("RGBA")
    width, height = rgba.size
    # The pixels as one array: a Python loop over a large picture took a second.
    px = np.asarray(rgba, dtype=np.int32).reshape(-1, 4)
    r, g, b, a = px[:, 0], px[:, 1], px[:, 2], px[:, 3]
    ink = int(np.count_nonzero((a > 16) & ((r < 240) | (g < 240) | (b < 240))))
    black = int(np.count_nonzero((a > 16) & (np.maximum(np.maximum(r, g), b) < 60)))
    grey = (a == 255) & (r == g) & (g == b) & (r > 0) & (r < 255)
    greys = np.unique(r[grey])
    want = None if colour is None else tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    share = 0
    if want:
        share = int(np.count_nonzero((a == 255) & (np.abs(r - want[0]) <= 12) & (np.abs(g - want[1]) <= 12) &
                                     (np.abs(b - want[2]) <= 12)))
    corner = rgba.getpixel((0, 0))
    extra = [share / float(width * height)] if want else []
    print(width, height, round(float(dpi[0]), 2), round(float(dpi[1]), 2), ink / float(width * height), *corner,
          black / float(width * height), len(greys), *extra)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
