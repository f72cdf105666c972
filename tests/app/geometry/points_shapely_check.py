#!/usr/bin/env python3
"""Reads lines "x y x1 y1 x2 y2 foot_x foot_y distance along_x along_y along" and checks
them with shapely: the nearest point of the segment, the distance to it, and the point
at a length along it. Exit 0 agreed, 1 not, 77 shapely is not installed."""
import sys

try:
    from shapely.geometry import LineString, Point
    from shapely.ops import nearest_points
except ImportError:
    sys.exit(77)

bad = 0
for line in open(sys.argv[1]):
    v = [float(w) for w in line.split()]
    if len(v) != 12:
        continue
    x, y, x1, y1, x2, y2, fx, fy, d, ax, ay, along = v
    seg = LineString([(x1, y1), (x2, y2)])
    p = Point(x, y)
    foot = nearest_points(seg, p)[0]
    at = seg.interpolate(along)
    checks = [(foot.x, fx), (foot.y, fy), (seg.distance(p), d), (at.x, ax), (at.y, ay)]
    for theirs, ours in checks:
        if abs(theirs - ours) > 1e-9 * max(1.0, abs(theirs)):
            print("differs:", line.strip(), theirs, ours)
            bad += 1
sys.exit(1 if bad else 0)
