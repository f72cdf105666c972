#!/usr/bin/python3
"""Compares a cut job's weld output with the Shapely (GEOS) union of the same shapes.

    check_weld_union.py CASE_FILE

The case file holds one ring a line, its points as "x y" pairs in document units:
"in x y x y ..." for a ring of an input shape (each an area of its own) and
"out x y x y ..." for a ring of the weld output (an even-odd region). The check passes
when the symmetric difference of the two regions is at most 0.5 % of the union's area
and the bounds agree within one unit. Exit status 0 pass, 1 fail, 77 Shapely missing.
Debian: python3-shapely.
"""

import sys

try:
    from shapely.geometry import Polygon
    from shapely.ops import unary_union
    from shapely.validation import make_valid
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)

AREA_TOLERANCE = 0.005
BOUNDS_TOLERANCE = 1.0


def read_rings(path):
    rings = {"in": [], "out": []}
    with open(path, encoding="ascii") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            values = [float(v) for v in parts[1:]]
            points = list(zip(values[0::2], values[1::2]))
            if len(points) >= 3:
                rings[parts[0]].append(points)
    return rings


def even_odd(rings):
    region = None
    for ring in rings:
        piece = make_valid(Polygon(ring))
        region = piece if region is None else region.symmetric_difference(piece)
    return region


def main():
    rings = read_rings(sys.argv[1])
    if not rings["in"] or not rings["out"]:
        print("no input or no weld output")
        return 1
    expected = unary_union([make_valid(Polygon(r)) for r in rings["in"]])
    welded = even_odd(rings["out"])
    difference = expected.symmetric_difference(welded).area
    bounds = [abs(a - b) for a, b in zip(expected.bounds, welded.bounds)]
    print("union area %.3f, weld area %.3f, symmetric difference %.3f, bounds off by %.3f"
          % (expected.area, welded.area, difference, max(bounds)))
    ok = difference <= AREA_TOLERANCE * expected.area and max(bounds) <= BOUNDS_TOLERANCE
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
