#!/usr/bin/python3
"""Compares what an erase left of a shape with the Shapely (GEOS) difference.

    check_erase_difference.py CASE_FILE

The case file holds one ring a line, its points as "x y" pairs in document units:
"target ...", "cutter ..." and "out ..." for the rings of the erased shape, of the
eraser's outline and of what the erase left (each an even-odd region). The check passes
when the symmetric difference of the left region and target minus cutter is at most
0.5 % of the target's area. Exit status 0 pass, 1 fail, 77 Shapely missing.
Debian: python3-shapely.
"""

import sys

try:
    from shapely.geometry import Polygon
    from shapely.validation import make_valid
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)

AREA_TOLERANCE = 0.005


def even_odd(rings):
    region = Polygon()
    for ring in rings:
        region = region.symmetric_difference(make_valid(Polygon(ring)))
    return region


def main():
    rings = {"target": [], "cutter": [], "out": []}
    with open(sys.argv[1], encoding="ascii") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 7:
                values = [float(v) for v in parts[1:]]
                rings[parts[0]].append(list(zip(values[0::2], values[1::2])))
    target = even_odd(rings["target"])
    expected = target.difference(even_odd(rings["cutter"]))
    left = even_odd(rings["out"])
    difference = expected.symmetric_difference(left).area
    print("expected area %.3f, left %.3f, symmetric difference %.3f" % (expected.area, left.area, difference))
    return 0 if target.area > 0 and difference <= AREA_TOLERANCE * target.area else 1


if __name__ == "__main__":
    sys.exit(main())
