#!/usr/bin/env python3
"""Judges a traced result against the shapes its picture was drawn with.

The case file, in inches: "rect x0 y0 x1 y1" and "disc cx cy r" for the picture's
known shapes, "run y x0 x1" for each run of ink pixels of the result drawn back at 96
pixels to the inch (a run is 1/96 inch high, from y), "rim w" when the result is to be
the band of width w along the inside of the shapes' edges, and "expect share pieces" with
the largest share of the shapes' area the result may differ by (their symmetric
difference) and the number of separate pieces of ink it must have. Exit 77 without
shapely.
"""
import sys

try:
    from shapely.geometry import Point, box
    from shapely.ops import unary_union
except ImportError:
    sys.exit(77)

ROW = 1.0 / 96.0


def main(path):
    known, runs, expect, rim = [], [], None, None
    with open(path) as f:
        for line in f:
            word, *v = line.split()
            v = [float(x) for x in v]
            if word == "rect":
                known.append(box(v[0], v[1], v[2], v[3]))
            elif word == "disc":
                known.append(Point(v[0], v[1]).buffer(v[2], 64))
            elif word == "run":
                runs.append(box(v[1], v[0], v[2], v[0] + ROW))
            elif word == "rim":
                rim = v[0]
            elif word == "expect":
                expect = (v[0], int(v[1]))
    if not known or expect is None:
        print("no known shapes or no expectation")
        return 1
    shapes = unary_union(known)
    if rim is not None:
        shapes = shapes.difference(shapes.buffer(-rim))
    # Rows meet along their edges; a hair's overlap makes them one piece whatever the
    # rounding of their coordinates.
    ink = unary_union(runs).buffer(1e-6) if runs else None
    share = (shapes.symmetric_difference(ink).area if ink else shapes.area) / shapes.area
    pieces = 0 if ink is None else len(getattr(ink, "geoms", [ink]))
    print("share %.4f pieces %d (expected at most %.4f, %d)" % (share, pieces, expect[0], expect[1]))
    return 0 if share <= expect[0] and pieces == expect[1] else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
