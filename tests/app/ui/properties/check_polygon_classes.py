#!/usr/bin/python3
"""Checks polygon classes against Shapely's validity, convex hull and orientation.

    check_polygon_classes.py CASE_FILE

Each line: x0 y0 x1 y1 ... CLASS (integer corners, no three on a line). A valid
polygon whose area equals its hull's is convex: class 4 when Shapely calls its ring
counter-clockwise (positive cross products), else 5; any other is class 1.
Exit status 0 pass, 1 fail, 77 Shapely missing. Debian: python3-shapely.
"""

import sys

try:
    from shapely.geometry import LinearRing, Polygon
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)


def expected(pts):
    poly = Polygon(pts)
    if poly.is_valid and abs(poly.convex_hull.area - poly.area) < 1e-9:
        return 4 if LinearRing(pts).is_ccw else 5
    return 1


def main(path):
    count, failures = 0, []
    with open(path, encoding="ascii") as f:
        for line in f:
            v = [int(t) for t in line.split()]
            if not v:
                continue
            pts = list(zip(v[0:-1:2], v[1:-1:2]))
            count += 1
            want = expected(pts)
            if want != v[-1]:
                failures.append(f"{pts}: class {v[-1]}, Shapely says {want}")
    for line in failures[:20]:
        print(line)
    print(f"{count} polygons checked, {len(failures)} failed")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
