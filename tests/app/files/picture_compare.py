#!/usr/bin/env python3
"""Compares pictures with a reference, read with PIL, over white.

usage: picture_compare.py <reference> <threshold> <picture>...
Prints one line a picture: <width>x<height> <share of pixels whose red, green or blue
differ from the reference's by more than the threshold>."""
import sys

import numpy as np
from PIL import Image


def load(path):
    im = Image.open(path).convert("RGBA")
    white = Image.new("RGBA", im.size, (255, 255, 255, 255))
    return np.asarray(Image.alpha_composite(white, im).convert("RGB"), dtype=np.int64)


ref = load(sys.argv[1])
threshold = int(sys.argv[2])
for path in sys.argv[3:]:
    got = load(path)
    if got.shape != ref.shape:
        print("%dx%d 1.0" % (got.shape[1], got.shape[0]))
        continue
    differing = (np.abs(got - ref).max(axis=2) > threshold).mean()
    print("%dx%d %.5f" % (got.shape[1], got.shape[0], differing))
