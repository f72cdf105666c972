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

from PIL import Image


def main(path, colour=None):
    picture = Image.open(path)
    picture.load()
    dpi = picture.info.get("dpi", (0, 0))
    rgba = picture.convert("RGBA")
    width, height = rgba.size
    ink = 0
    black = 0
    greys = set()
    want = None if colour is None else tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    share = 0
    for r, g, b, a in rgba.getdata():
        if a > 16 and (r < 240 or g < 240 or b < 240):
            ink += 1
        if a > 16 and max(r, g, b) < 60:
            black += 1
        if a == 255 and r == g == b and 0 < r < 255:
            greys.add(r)
        if want and a == 255 and abs(r - want[0]) <= 12 and abs(g - want[1]) <= 12 and abs(b - want[2]) <= 12:
            share += 1
    corner = rgba.getpixel((0, 0))
    extra = [share / float(width * height)] if want else []
    print(width, height, round(float(dpi[0]), 2), round(float(dpi[1]), 2), ink / float(width * height), *corner,
          black / float(width * height), len(greys), *extra)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
