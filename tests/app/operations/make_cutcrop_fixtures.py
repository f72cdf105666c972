#!/usr/bin/python3
"""Writes data/cutcrop_reference.txt: polygons with the areas and outline lengths of
their intersection with a rectangle, and rings with the areas of the two parts a
straight cut leaves, computed by GEOS (python3-shapely), so the C++ tests need no
python at run time. Run again after changing the cases: /usr/bin/python3 <this file>."""

import math
import os
import random

from shapely.geometry import LineString, Polygon, box
from shapely.ops import split

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "cutcrop_reference.txt")


def star(rng, cx, cy, rmin, rmax, n):
    pts = []
    for i in range(n):
        a = -2 * math.pi * i / n
        r = rng.uniform(rmin, rmax)
        pts.append((round(cx + r * math.cos(a), 3), round(cy + r * math.sin(a), 3)))
    return pts


def ring_text(pts):
    return "poly " + " ".join("%r %r" % p for p in pts)


def main():
    rng = random.Random(41)
    lines = []
    crops = [
        ("square_corner", [[(0, 0), (200, 0), (200, 200), (0, 200)]], (100, 50, 300, 150)),
        ("square_inside", [[(50, 50), (150, 50), (150, 150), (50, 150)]], (0, 0, 300, 300)),
        ("square_around", [[(0, 0), (400, 0), (400, 400), (0, 400)]], (100, 100, 200, 200)),
        ("square_with_hole", [[(0, 0), (300, 0), (300, 300), (0, 300)],
                              [(100, 100), (100, 200), (200, 200), (200, 100)]], (50, 150, 250, 400)),
    ]
    for k in range(6):
        crops.append(("star%d" % k, [star(rng, 200, 200, 60, 180, 40)],
                      (rng.uniform(50, 200), rng.uniform(50, 200), rng.uniform(220, 380), rng.uniform(220, 380))))
    for name, rings, r in crops:
        poly = Polygon(rings[0], rings[1:])
        rect = box(*r)
        lines.append("crop " + name)
        for ring in rings:
            lines.append(ring_text(ring))
        lines.append("rect %r %r %r %r" % r)
        lines.append("inter %.6f" % poly.intersection(rect).area)
        lines.append("outline %.6f" % poly.boundary.intersection(rect).length)
        lines.append("end")

    knives = [
        ("ring_slanted", [(0, 0), (400, 0), (400, 300), (0, 300)], [(100, 100), (100, 200), (300, 200), (300, 100)],
         (-50, 20, 450, 260)),
        ("ring_vertical", [(0, 0), (400, 0), (400, 300), (0, 300)], [(100, 100), (100, 200), (300, 200), (300, 100)],
         (150, -40, 150, 340)),
        ("ring_horizontal", [(0, 0), (400, 0), (400, 300), (0, 300)], [(100, 100), (100, 200), (300, 200), (300, 100)],
         (-30, 150, 430, 150)),
        ("ring_through_vertex", [(0, 0), (400, 0), (400, 300), (0, 300)],
         [(100, 100), (100, 200), (300, 200), (300, 100)], (-100, -100, 500, 500)),
    ]
    for name, outer, inner, seg in knives:
        poly = Polygon(outer, [inner])
        parts = split(poly, LineString([(seg[0], seg[1]), (seg[2], seg[3])]))
        areas = sorted(g.area for g in parts.geoms)
        lines.append("knife " + name)
        lines.append(ring_text(outer))
        lines.append(ring_text(inner))
        lines.append("line %r %r %r %r" % seg)
        lines.append("parts " + " ".join("%.6f" % a for a in areas))
        lines.append("end")
    # Shapes under a tenth of a unit, which the knife must keep: a tiny square cut in
    # two, and a ring whose tiny hole lies wholly on one side of the cut.
    small = [
        ("tiny_square_cut", [(10, 10), (10.05, 10), (10.05, 10.05), (10, 10.05)], None, (10.02, 9, 10.02, 11)),
        ("tiny_triangle_cut", [(20, 20), (20.08, 20), (20.04, 20.06)], None, (19, 20.03, 21, 20.03)),
        ("ring_with_tiny_hole", [(0, 0), (400, 0), (400, 300), (0, 300)],
         [(100, 100), (100, 100.05), (100.05, 100.05), (100.05, 100)], (250, -40, 250, 340)),
    ]
    for name, outer, inner, seg in small:
        poly = Polygon(outer, [inner] if inner else [])
        parts = split(poly, LineString([(seg[0], seg[1]), (seg[2], seg[3])]))
        areas = sorted(g.area for g in parts.geoms)
        lines.append("knife_small " + name)
        lines.append(ring_text(outer))
        if inner:
            lines.append(ring_text(inner))
        lines.append("line %r %r %r %r" % seg)
        lines.append("parts " + " ".join("%.12g" % a for a in areas))
        lines.append("end")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


main()
