#!/usr/bin/python3
# Writes data/curve_bounds.txt: cubic curves and their exact bounding boxes as an
# independent SVG library computes them. Run by hand when the case list changes;
# the C++ tests only read the file.
import os
import random

from svgelements import CubicBezier, Path

CASES = [
    ((0, 0), (0, 100), (100, 100), (100, 0)),   # arch: y extreme inside
    ((0, 0), (100, 0), (0, 100), (100, 100)),   # s-curve within its ends
    ((10, 10), (-40, 60), (160, -50), (50, 90)),  # extremes on both axes
    ((0, 0), (30, 0), (60, 0), (90, 0)),        # straight, degenerate derivative
    ((5, 5), (5, 5), (5, 5), (5, 5)),           # a point
    ((0, 0), (100, 100), (0, 100), (100, 0)),   # loop
]


def main():
    rng = random.Random(20261217)
    cases = list(CASES)
    for _ in range(40):
        cases.append(tuple((round(rng.uniform(-500, 500), 3), round(rng.uniform(-500, 500), 3)) for _ in range(4)))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "curve_bounds.txt")
    with open(out, "w") as f:
        f.write("# x0 y0 x1 y1 x2 y2 x3 y3 left top right bottom\n")
        for p in cases:
            path = Path(CubicBezier(complex(*p[0]), complex(*p[1]), complex(*p[2]), complex(*p[3])))
            left, top, right, bottom = path.bbox()
            coords = " ".join(repr(float(v)) for pt in p for v in pt)
            f.write("%s %r %r %r %r\n" % (coords, left, top, right, bottom))


if __name__ == "__main__":
    main()
