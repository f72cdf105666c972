#!/usr/bin/python3
"""Checks hull rings with Shapely (GEOS): each must be a valid (simple) polygon that
covers its input points.

    check_hull_rings.py CASE_FILE

The case file holds blocks of three lines: "case NAME", "pts x y x y ..." (the points
the hull was built from) and "hull x y x y ..." (the closed ring, first point repeated).
A point counts as covered within 1e-6 of the ring. Exit status 0 pass, 1 fail,
77 Shapely missing. Debian: python3-shapely.
"""

import sys

try:
    from shapely.geometry import MultiPoint, Polygon
    from shapely.validation import explain_validity
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)


def pairs(values):
    v = [float(t) for t in values]
    return list(zip(v[0::2], v[1::2]))


def main(path):
    failures = []
    count = 0
    name, pts = None, None
    with open(path, encoding="ascii") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "case":
                name = " ".join(parts[1:])
            elif parts[0] == "pts":
                pts = pairs(parts[1:])
            elif parts[0] == "hull":
                count += 1
                ring = pairs(parts[1:])
                poly = Polygon(ring)
                if not poly.is_valid:
                    failures.append(f"{name}: not simple ({explain_validity(poly)})")
                    continue
                outside = MultiPoint(pts).difference(poly.buffer(1e-6))
                if not outside.is_empty:
                    failures.append(f"{name}: {len(getattr(outside, 'geoms', [outside]))} points outside")
    for line in failures[:20]:
        print(line)
    print(f"{count - len(failures)} of {count} hulls simple and enclosing")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
