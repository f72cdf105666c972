#!/usr/bin/env python3
"""Checks the cut preview's welded outline against shapely's union of its sources.

The case file holds one line per closed outline, in inches: "source x y x y ..." for
each object marked for welding and "weld x y x y ..." for each outline of the welded
result the preview draws (sub-paths of the result combine even-odd). The result must
cover the union of the sources: the symmetric difference stays below a small area.
Exit 77 without shapely.
"""
import sys

try:
    from shapely.geometry import Polygon
    from shapely.ops import unary_union
except ImportError:
    sys.exit(77)

AREA = 1e-4  # square inch


def ring(values):
    v = [float(x) for x in values]
    return Polygon(list(zip(v[0::2], v[1::2]))).buffer(0)


def main(path):
    sources, welds = [], None
    with open(path) as f:
        for line in f:
            word, *v = line.split()
            if word == "source":
                sources.append(ring(v))
            elif word == "weld":
                p = ring(v)
                welds = p if welds is None else welds.symmetric_difference(p)
    if not sources or welds is None:
        print("no sources or no welded outline")
        return 1
    union = unary_union(sources)
    diff = union.symmetric_difference(welds).area
    if diff > AREA:
        print(f"welded outline differs from the union by {diff:.6f} sq in "
              f"(union {union.area:.6f}, weld {welds.area:.6f})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
