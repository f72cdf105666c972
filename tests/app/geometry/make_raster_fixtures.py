#!/usr/bin/python3
"""Writes data/raster_areas.txt: the areas GEOS (python3-shapely) gives the rings of the
raster tests' fill cases under their fill rule, so that the C++ tests need no python at run
time. The rings are made here as ShapeRaster_test.cpp makes them; run again after changing
them: /usr/bin/python3 <this file>."""

import math
import os

from shapely.geometry import LineString, Point
from shapely.ops import polygonize, unary_union

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "raster_areas.txt")


def square(x, y, side, inside_left=True):
    if inside_left:
        return [(x, y), (x, y + side), (x + side, y + side), (x + side, y)]
    return [(x, y), (x + side, y), (x + side, y + side), (x, y + side)]


def circle(cx, cy, r, n):
    return [(cx + r * math.cos(-2 * math.pi * i / n), cy + r * math.sin(-2 * math.pi * i / n)) for i in range(n)]


def star(cx, cy, r1, r2, points):
    ring = []
    for i in range(2 * points):
        a = math.pi * i / points * -1 - math.pi / 2
        r = r2 if i % 2 else r1
        ring.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return ring


def winding(rings, x, y):
    w = 0
    for ring in rings:
        for i in range(len(ring)):
            (ax, ay), (bx, by) = ring[i], ring[(i + 1) % len(ring)]
            if ay <= y < by or by <= y < ay:
                t = (y - ay) / (by - ay)
                if ax + t * (bx - ax) > x:
                    w += 1 if by > ay else -1
    return w


def area(rings, rule):
    lines = unary_union([LineString(r + [r[0]]) for r in rings])
    total = 0.0
    for face in polygonize(lines):
        p = face.representative_point()
        w = winding(rings, p.x, p.y)
        if (rule == 0 and w % 2) or (rule == 1 and w != 0):
            total += face.area
    return total


pentagram = [(50 + 40 * math.cos(-math.pi / 2 + 4 * math.pi * i / 5), 52 + 40 * math.sin(-math.pi / 2 + 4 * math.pi * i / 5))
             for i in range(5)]
CASES = [
    ("square", [square(10.3, 12.7, 40.2)], 1),
    ("circle", [circle(50.5, 48.3, 30.2, 96)], 1),
    ("star_with_hole", [star(50, 50, 45, 20, 5), square(42.5, 43.1, 12, False)], 1),
    ("self_crossing_odd_even", [pentagram], 0),
    ("self_crossing_non_zero", [pentagram], 1),
    ("sliver", [square(20.25, 5.5, 1.0), [(20.25, 5.5), (20.25, 90.5), (21.25, 90.5), (21.25, 5.5)]], 1),
    ("thirds", [[(10 + 1 / 3, 20 + 2 / 3), (30 + 2 / 3, 80 + 1 / 3), (80 + 1 / 3, 60 + 2 / 3), (70 + 2 / 3, 10 + 1 / 3)]], 1),
]

with open(OUT, "w") as f:
    for name, rings, rule in CASES:
        f.write("%s %.9f\n" % (name, area(rings, rule)))
