#!/usr/bin/env python3
"""Reads pictures with PIL and compares their colours with a reference drawing.

Usage: check_export_colours.py <reference.png> <picture>...  Each picture is laid on
white (its transparency) and cut to its ink, the pixels that are not near white; then
the colour at each of the sample places (fractions of the ink's box) is printed as
"name x y r g b" for the reference and every picture, one line each.
"""
import sys

from PIL import Image

SAMPLES = [(0.2, 0.2), (0.75, 0.2), (0.5, 0.8)]


def on_white(path):
    picture = Image.open(path)
    picture.load()
    if picture.mode in ("RGBA", "LA", "P", "PA"):
        picture = picture.convert("RGBA")
        white = Image.new("RGBA", picture.size, (255, 255, 255, 255))
        white.alpha_composite(picture)
        picture = white
    return picture.convert("RGB")


def ink_box(picture):
    width, height = picture.size
    pixels = picture.load()
    left, top, right, bottom = width, height, -1, -1
    for y in range(height):
        for x in range(width):
            r, g, b = pixels[x, y]
            if min(r, g, b) < 225:
                left, top = min(left, x), min(top, y)
                right, bottom = max(right, x), max(bottom, y)
    return left, top, right, bottom


def main():
    for path in sys.argv[1:]:
        picture = on_white(path)
        left, top, right, bottom = ink_box(picture)
        if right < 0:
            print(path, "no-ink")
            continue
        pixels = picture.load()
        for fx, fy in SAMPLES:
            x = int(left + fx * (right - left))
            y = int(top + fy * (bottom - top))
            print(path, fx, fy, *pixels[x, y])


main()
