"""The shadow blur as its description gives it, for the checking scripts: the three box
widths for a sigma, and one box pass."""
import math

import numpy as np


def box_widths(sigma, n=3):
    ideal = math.sqrt(12 * sigma * sigma / n + 1)
    lower = int(ideal)
    if lower % 2 == 0:
        lower -= 1
    upper = lower + 2
    m = int((12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4) + 0.5)
    return [lower if i < m else upper for i in range(n)]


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


def blur(img, sigma):
    for width in box_widths(sigma):
        r = (width - 1) // 2
        img = box(img, r, 1)
        img = box(img, r, 0)
    return img
