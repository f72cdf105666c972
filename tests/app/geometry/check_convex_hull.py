#!/usr/bin/python3
"""Checks integer convex hulls against Shapely's (GEOS) convex_hull.

    check_convex_hull.py CASE_FILE

The case file holds blocks of three lines: "case NAME", "pts x y x y ..." (the input)
and "hull x y x y ..." (the hull, end point not repeated). The hull must have exactly
the corners of Shapely's hull (collinear points dropped, exact integer turns), in one
turning direction. Exit status 0 pass, 1 fail, 77 Shapely missing.
Debian: python3-shapely.
"""

import sys

try:
    from shapely.geometry import MultiPoint
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)


def pairs(values):
    v = [int(t) for t in values]
    return list(zip(v[0::2], v[1::2]))


def turn(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def corners(ring):
    """Drops repeated and collinear points of a closed ring (exact integers)."""
    pts = []
    for p in ring:
        if not pts or pts[-1] != p:
            pts.append(p)
    if len(pts) > 1 and pts[0] == pts[-1]:
        pts.pop()
    changed = True
    while changed and len(pts) > 2:
        changed = False
        for i in range(len(pts)):
            if turn(pts[i - 1], pts[i], pts[(i + 1) % len(pts)]) == 0:
                del pts[i]
                changed = True
                break
    return pts


def reference(pts):
    hull = MultiPoint([(float(x), float(y)) for x, y in pts]).convex_hull
    if hull.geom_type == "Point":
        return {(int(hull.x), int(hull.y))}
    if hull.geom_type == "LineString":
        c = [(int(x), int(y)) for x, y in hull.coords]
        return {c[0], c[-1]}
    return set(corners([(int(x), int(y)) for x, y in hull.exterior.coords]))


def main(path):
    failures, count, name, pts = [], 0, None, None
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
                hull = pairs(parts[1:])
                want = reference(pts)
                if set(hull) != want or len(hull) != len(set(hull)) and len(want) > 1:
                    failures.append(f"{name}: got {sorted(set(hull))[:8]}, Shapely {sorted(want)[:8]}")
                    continue
                if len(hull) >= 3:
                    signs = {turn(hull[i - 2], hull[i - 1], hull[i]) > 0 for i in range(len(hull))}
                    if len(signs) != 1 or any(turn(hull[i - 2], hull[i - 1], hull[i]) == 0 for i in range(len(hull))):
                        failures.append(f"{name}: corners do not turn one way")
    for line in failures:
        print(line)
    print(f"{count} hulls checked, {len(failures)} failed")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
