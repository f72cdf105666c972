#!/usr/bin/python3
"""Independent computation of the image effects, written from the filter formulas
(grey rules, level table, ordered and error-diffusion dithering, brightness and
contrast), on the picture as PIL reads it. Compares with the picture the program
wrote and prints "differing=N total=M maxdiff=K" over the R, G, B and alpha bytes.

  image_fx_reference.py SOURCE RESULT gray MODE LEVELS DITHER MATRIX PATTERN
  image_fx_reference.py SOURCE RESULT bright BRIGHTNESS CONTRAST
  image_fx_reference.py SOURCE RESULT bw THRESHOLD DITHER MATRIX PATTERN
  image_fx_reference.py SOURCE RESULT halftone TYPE KERNEL MATRIX PATTERN
  image_fx_reference.py SOURCE RESULT pilthreshold THRESHOLD   (PIL's own point())
  image_fx_reference.py SOURCE RESULT same                     (the two pictures equal)
  image_fx_reference.py SOURCE RESULT premultiplied            (RESULT is SOURCE premultiplied)
"""
import sys

import numpy as np
from PIL import Image

BAYER8 = [
    [1, 31, 4, 34, 53, 45, 62, 49], [21, 5, 24, 8, 55, 54, 57, 64], [3, 33, 2, 32, 11, 48, 37, 47],
    [23, 7, 22, 6, 27, 14, 62, 60], [50, 56, 10, 36, 9, 35, 17, 40], [41, 63, 26, 13, 25, 12, 30, 20],
    [52, 44, 51, 58, 16, 39, 15, 38], [43, 59, 42, 61, 29, 19, 28, 18]]
BAYER4 = [[1, 13, 4, 16], [9, 5, 12, 8], [3, 15, 2, 14], [11, 7, 10, 6]]
BAYER2 = [[1, 3], [4, 2]]
DOT4 = [[13, 5, 9, 16], [10, 1, 4, 8], [6, 2, 3, 12], [14, 11, 7, 15]]
DEG45_8 = [[32, 28, 20, 8, 1, 15, 25, 31], [27, 19, 7, 12, 11, 2, 16, 26], [18, 6, 13, 23, 22, 10, 3, 17],
           [5, 14, 24, 30, 29, 21, 9, 4], [1, 15, 25, 31, 32, 28, 20, 8], [11, 2, 16, 26, 27, 19, 7, 12],
           [22, 10, 3, 17, 18, 6, 13, 23], [29, 21, 9, 4, 5, 14, 24, 30]]
RANKS = {(1, 8): BAYER8, (1, 4): BAYER4, (1, 2): BAYER2, (0, 4): DOT4, (3, 8): DEG45_8}

# The published kernels: (row offset, column offset, weight).
FLOYD = [(0, 1, 7 / 16), (1, -1, 3 / 16), (1, 0, 5 / 16), (1, 1, 1 / 16)]
JARVIS = [(0, 1, 7 / 48), (0, 2, 5 / 48)] + [(1, d, w / 48) for d, w in zip(range(-2, 3), (3, 5, 7, 5, 3))] + \
         [(2, d, w / 48) for d, w in zip(range(-2, 3), (1, 3, 5, 3, 1))]
STUCKI = [(0, 1, 8 / 42), (0, 2, 4 / 42)] + [(1, d, w / 42) for d, w in zip(range(-2, 3), (2, 4, 8, 4, 2))] + \
         [(2, d, w / 42) for d, w in zip(range(-2, 3), (1, 2, 4, 2, 1))]
KERNELS = {2: FLOYD, 3: JARVIS, 4: STUCKI}


def level_table(levels):
    levels = min(max(levels, 2), 255)
    step = 255 // (levels - 1)
    return [min(255, step * int(i / step + 0.5)) for i in range(256)]


def dithered(value, rule, method, matrix, pattern):
    """value: 2-D int array of grey values; rule: list mapping 0..255 to the output."""
    h, w = value.shape
    out = np.zeros((h, w), dtype=np.int64)
    if method == 0:
        return np.array(rule)[value]
    if method == 1:
        ranks = RANKS[(pattern, matrix)]
        count = matrix * matrix // 2 + 1 if pattern == 3 else matrix * matrix + 1
        for y in range(h):
            for x in range(w):
                level = int(value[y, x] / 255.0 * (count - 1) + 0.5)
                t = 255 if ranks[y % matrix][x % matrix] <= level else 0
                out[y, x] = rule[t]
        return out
    kernel = KERNELS[method]
    errors = np.zeros((h, w), dtype=np.float32)
    for y in range(h):
        for x in range(w):
            s = np.float32(np.float32(value[y, x]) + errors[y, x])
            v = min(max(int(s), 0), 255)
            o = rule[v]
            out[y, x] = o
            e = v - o
            if e == 0:
                continue
            for dy, dx, weight in kernel:
                ty, tx = y + dy, x + dx
                if 0 <= tx < w and ty < h:
                    errors[ty, tx] = np.float32(float(errors[ty, tx]) + e * weight)
    return out


def grey_of(rgb, mode):
    r, g, b = (rgb[..., i].astype(np.int64) for i in range(3))
    if mode == 0:
        return (r + g + b) // 3
    if mode == 1:
        return np.maximum(np.maximum(r, g), b)
    if mode == 2:
        return np.minimum(np.minimum(r, g), b)
    if mode == 3:
        return (np.maximum(np.maximum(r, g), b) + np.minimum(np.minimum(r, g), b)) // 2
    if mode == 4:
        f = np.float32
        luma = (g.astype(f) * f(0.587) + r.astype(f) * f(0.299)) + b.astype(f) * f(0.114)
        return np.clip(luma.astype(np.int64), 0, 255)
    return [r, g, b][mode - 5]


def expected(source, effect, args):
    rgba = np.array(source.convert("RGBA"), dtype=np.int64)
    rgb, alpha = rgba[..., :3], rgba[..., 3]
    h, w = alpha.shape
    opaque = np.full((h, w), 255, dtype=np.int64)
    if effect == "gray":
        mode, levels, method, matrix, pattern = args
        table = level_table(levels)
        grey = grey_of(rgb, mode)
        level = dithered(grey, table, method, matrix, pattern) if mode == 0 else np.array(table)[grey]
        return np.dstack([level, level, level, alpha])
    if effect == "bright":
        brightness, contrast = args
        pivot = 127
        offset = int(np.floor(brightness * 0.01 * pivot))
        factor = (contrast + 100) * 0.01
        t = rgb + offset
        r = np.trunc(np.floor((t - pivot) * factor) + pivot).astype(np.int64)
        return np.dstack([np.clip(r, 0, 255), alpha])
    if effect == "bw":
        threshold, method, matrix, pattern = args
        rule = [255 if v > threshold else 0 for v in range(256)]
        level = dithered((rgb.sum(axis=-1)) // 3, rule, method, matrix, pattern)
        return np.dstack([level, level, level, opaque])
    if effect == "halftone":
        kind, _kernel, matrix, pattern = args
        grey = rgb.sum(axis=-1) // 3
        if kind == 0:
            rule = [255 if v > 128 else 0 for v in range(256)]
            level = dithered(grey, rule, 1, matrix, pattern)
        else:
            level = np.where(grey > 100, 255, 0)
        return np.dstack([level, level, level, opaque])
    if effect == "same":
        return rgba
    if effect == "premultiplied":
        return np.array(source.convert("RGBA").convert("RGBa"), dtype=np.int64)
    if effect == "pilgray":
        # The rules PIL has its own operations for: the largest and the smallest channel
        # (ImageChops.lighter and darker) and one channel alone.
        from PIL import ImageChops
        r, g, b = source.convert("RGB").split()
        channel = {1: lambda: ImageChops.lighter(ImageChops.lighter(r, g), b),
                   2: lambda: ImageChops.darker(ImageChops.darker(r, g), b),
                   5: lambda: r, 6: lambda: g, 7: lambda: b}[args[0]]()
        level = np.array(channel, dtype=np.int64)
        return np.dstack([level, level, level, alpha])
    if effect == "pilthreshold":
        threshold = args[0]
        level = np.array(source.convert("L").point(lambda v: 255 if v > threshold else 0), dtype=np.int64)
        return np.dstack([level, level, level, opaque])
    raise SystemExit("unknown effect " + effect)


def main():
    source = Image.open(sys.argv[1])
    result = np.array(Image.open(sys.argv[2]).convert("RGBA"), dtype=np.int64)
    want = expected(source, sys.argv[3], [int(a) for a in sys.argv[4:]])
    if want.shape != result.shape:
        print("differing=-1 total=0 maxdiff=-1 shape", want.shape, result.shape)
        return
    diff = np.abs(want - result)
    print("differing=%d total=%d maxdiff=%d" % (int((diff.max(axis=-1) > 0).sum()), diff.shape[0] * diff.shape[1],
                                               int(diff.max())))


main()
