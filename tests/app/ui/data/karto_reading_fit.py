#!/usr/bin/python3
"""Least-squares similarity fit (scale, turn, shift) of designed marks onto read ones.

Arguments: pairs of designed and read points as dx dy rx ry ...; then, after "--",
points to map. Prints each mapped point as "x y" on its own line.
"""
import sys

import numpy as np

args = sys.argv[1:]
cut = args.index("--")
pairs = np.array([float(a) for a in args[:cut]]).reshape(-1, 4)
queries = np.array([float(a) for a in args[cut + 1:]]).reshape(-1, 2)
# x' = a x - b y + c, y' = b x + a y + d
rows, rhs = [], []
for dx, dy, rx, ry in pairs:
    rows.append([dx, -dy, 1, 0])
    rhs.append(rx)
    rows.append([dy, dx, 0, 1])
    rhs.append(ry)
a, b, c, d = np.linalg.lstsq(np.array(rows), np.array(rhs), rcond=None)[0]
for x, y in queries:
    print(f"{a * x - b * y + c:.6f} {b * x + a * y + d:.6f}")
