#!/usr/bin/python3
"""Writes data/stroke_buffers.txt: open polylines with the buffers GEOS (python3-shapely)
makes of them at a half width with flat caps and mitre or round joins, plain and dashed, so
the stroke tests need no python at run time. Run again after changing the cases:
/usr/bin/python3 <this file>."""

import os

from shapely.geometry import LineString
from shapely.ops import substring, unary_union

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "stroke_buffers.txt")

# name, points, half width, join (1 round, 2 mitre as the stroker numbers them), dash array
CASES = [
    ("zigzag_mitre", [(10, 10), (60, 30), (20, 60), (80, 90)], 4.0, 2, []),
    ("zigzag_round", [(10, 10), (60, 30), (20, 60), (80, 90)], 8.0, 1, []),
    ("long_thin_mitre", [(0, 0), (200, 10), (400, -5), (600, 20)], 1.5, 2, []),
    ("square_turns_round", [(10, 10), (90, 10), (90, 90), (10, 90), (10, 30)], 6.0, 1, []),
    ("sharp_mitre", [(0, 0), (100, 0), (60, 40)], 3.0, 2, []),
    ("dashed_mitre", [(10, 10), (110, 10), (110, 90), (30, 120)], 3.0, 2, [(1, 20.0), (0, 8.0)]),
    ("dashed_round", [(0, 0), (150, 40), (300, 0)], 5.0, 1, [(1, 30.0), (0, 10.0), (1, 5.0), (0, 10.0)]),
]


def dashed(line, dashes):
    pieces = []
    pos = 0.0
    k = 0
    total = line.length
    while pos < total:
        on, length = dashes[k % len(dashes)]
        end = min(pos + length, total)
        if on and end > pos:
            pieces.append(substring(line, pos, end))
        pos = end
        k += 1
    return pieces


def main():
    with open(OUT, "w") as f:
        for name, pts, w, join, dashes in CASES:
            line = LineString(pts)
            style = {"cap_style": 2, "join_style": 1 if join == 1 else 2, "mitre_limit": 5.0, "resolution": 32}
            if dashes:
                geom = unary_union([p.buffer(w, **style) for p in dashed(line, dashes)])
            else:
                geom = line.buffer(w, **style)
            f.write("case %s %.6f %d %.9f\n" % (name, w, join, geom.area))
            f.write("line " + " ".join("%.6f %.6f" % p for p in pts) + "\n")
            if dashes:
                f.write("dash " + " ".join("%d %.6f" % d for d in dashes) + "\n")
            polys = list(geom.geoms) if hasattr(geom, "geoms") else [geom]
            for poly in polys:
                for ring in [poly.exterior] + list(poly.interiors):
                    f.write("ring " + " ".join("%.6f %.6f" % c for c in ring.coords) + "\n")
            f.write("end\n")


main()
