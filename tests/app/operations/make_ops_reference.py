#!/usr/bin/python3
"""Writes data/ops_reference.txt: areas of boolean operations and offsets on random and
degenerate polygon pairs, computed by two independent tools: Shapely (GEOS) and
pyclipper. Debian: python3-shapely, python3-pyclipper. Run again after changing the cases:

    /usr/bin/python3 tests/app/operations/make_ops_reference.py

Operands are even-odd regions of one or more rings, in document units with at most two
decimals, so that the clipper's integer grid (100 per unit) holds them exactly.
"""

import math
import os
import random

import pyclipper
from shapely.geometry import Polygon
from shapely.ops import unary_union
from shapely.validation import make_valid

SCALE = 100

random.seed(20261217)


def rnd(v):
    return round(v, 2)


def star(cx, cy, radius, n):
    """A simple star-shaped ring: random radii at increasing angles."""
    angles = sorted(random.uniform(0, 2 * math.pi) for _ in range(n))
    return [(rnd(cx + radius * random.uniform(0.3, 1.0) * math.cos(a)),
             rnd(cy + radius * random.uniform(0.3, 1.0) * math.sin(a))) for a in angles]


def rect(l, t, r, b):
    return [(l, t), (r, t), (r, b), (l, b)]


def cases():
    out = []
    for i in range(40):
        a = [star(random.uniform(0, 20), random.uniform(0, 20), random.uniform(3, 15), random.randint(3, 12))]
        b = [star(random.uniform(0, 20), random.uniform(0, 20), random.uniform(3, 15), random.randint(3, 12))]
        out.append(("random_%d" % i, a, b, True))
    out += [
        ("identical_squares", [rect(0, 0, 10, 10)], [rect(0, 0, 10, 10)], True),
        ("shared_edge", [rect(0, 0, 10, 10)], [rect(10, 0, 20, 10)], True),
        ("shared_corner", [rect(0, 0, 10, 10)], [rect(10, 10, 20, 20)], True),
        ("collinear_overlapping_edges", [rect(0, 0, 10, 10)], [rect(5, 10, 15, 20)], True),
        ("contained", [rect(0, 0, 30, 30)], [rect(10, 10, 20, 20)], True),
        ("disjoint", [rect(0, 0, 5, 5)], [rect(50, 50, 60, 55)], True),
        ("sliver", [rect(0, 0, 100, 0.02)], [rect(50, -5, 60, 5)], True),
        ("tiny", [rect(0, 0, 0.05, 0.05)], [rect(0.02, 0.02, 0.07, 0.07)], True),
        ("far_away", [rect(1e5, 1e5, 1e5 + 10, 1e5 + 10)], [rect(1e5 + 5, 1e5 + 5, 1e5 + 15, 1e5 + 15)], True),
        ("with_hole", [rect(0, 0, 30, 30), rect(10, 10, 20, 20)], [rect(15, 15, 40, 25)], True),
        ("duplicate_vertices", [[(0, 0), (10, 0), (10, 0), (10, 10), (0, 10), (0, 0)]], [rect(5, 5, 15, 15)], True),
        ("zero_area", [[(0, 0), (10, 0), (20, 0)]], [rect(5, -5, 15, 5)], True),
        ("touching_spike", [[(0, 0), (10, 0), (10, 10), (5, 10), (5, 20), (5, 10), (0, 10)]],
         [rect(2, 15, 8, 25)], False),
        ("bow_tie", [[(0, 0), (10, 10), (10, 0), (0, 10)]], [rect(2, 2, 8, 8)], True),
        ("pentagram", [[(rnd(10 + 10 * math.cos(math.pi / 2 + k * 4 * math.pi / 5)),
                         rnd(10 + 10 * math.sin(math.pi / 2 + k * 4 * math.pi / 5))) for k in range(5)]],
         [rect(8, 8, 12, 12)], False),
    ]
    return out


def areal(geometry):
    """Only the parts of a geometry that enclose area: a closed outline of no area
    (all its points on one line) is no region."""
    if geometry.geom_type in ("Polygon", "MultiPolygon"):
        return geometry
    if geometry.geom_type == "GeometryCollection":
        return unary_union([g for g in geometry.geoms if g.geom_type in ("Polygon", "MultiPolygon")] or [Polygon()])
    return Polygon()


def shapely_region(rings):
    """The even-odd region of the rings."""
    region = None
    for ring in rings:
        poly = areal(make_valid(Polygon(ring))) if len(ring) >= 3 else Polygon()
        region = poly if region is None else region.symmetric_difference(poly)
    return region if region is not None else Polygon()


def clipper_paths(rings):
    paths = [[(int(round(x * SCALE)), int(round(y * SCALE))) for x, y in ring] for ring in rings]
    return pyclipper.SimplifyPolygons(paths, pyclipper.PFT_EVENODD)


def clipper_area(paths):
    return abs(sum(pyclipper.Area(p) for p in paths)) / (SCALE * SCALE)


CLIP_TYPES = {
    "union": pyclipper.CT_UNION,
    "intersection": pyclipper.CT_INTERSECTION,
    "a_minus_b": pyclipper.CT_DIFFERENCE,
    "xor": pyclipper.CT_XOR,
}


def boolean(a, b, op):
    pc = pyclipper.Pyclipper()
    pa, pb = clipper_paths(a), clipper_paths(b)
    if pa:
        pc.AddPaths(pa, pyclipper.PT_SUBJECT, True)
    if pb:
        pc.AddPaths(pb, pyclipper.PT_CLIP, True)
    try:
        res = pc.Execute(CLIP_TYPES[op], pyclipper.PFT_EVENODD, pyclipper.PFT_EVENODD)
    except pyclipper.ClipperException:
        res = []
    return clipper_area(res)


def shapely_boolean(a, b, op):
    sa, sb = shapely_region(a), shapely_region(b)
    if op == "union":
        return unary_union([sa, sb]).area
    if op == "intersection":
        return sa.intersection(sb).area
    if op == "a_minus_b":
        return sa.difference(sb).area
    return sa.symmetric_difference(sb).area


JOINS = {"round": (pyclipper.JT_ROUND, 1), "miter": (pyclipper.JT_MITER, 2), "square": (pyclipper.JT_SQUARE, 0)}


def offset(a, join, distance):
    paths = pyclipper.CleanPolygons(clipper_paths(a), 1.415)
    pco = pyclipper.PyclipperOffset(10.0, 0.25)
    pco.AddPaths(paths, JOINS[join][0], pyclipper.ET_CLOSEDPOLYGON)
    tree = pco.Execute2(distance * SCALE)
    return clipper_area(pyclipper.ClosedPathsFromPolyTree(tree))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ["# name, then rings of a and b (count, x y ...), then per operation:",
             "# op name shapely_area pyclipper_area (shapely '-' where it does not model the input)",
             "# offset join distance shapely_area pyclipper_area (shapely only for round joins)"]
    for name, a, b, shapely_ok in cases():
        lines.append("case %s" % name)
        for tag, rings in (("a", a), ("b", b)):
            for ring in rings:
                lines.append("%s %d %s" % (tag, len(ring), " ".join("%.2f %.2f" % p for p in ring)))
        for op in CLIP_TYPES:
            s = "%.6f" % shapely_boolean(a, b, op) if shapely_ok else "-"
            lines.append("op %s %s %.6f" % (op, s, boolean(a, b, op)))
        for join in JOINS:
            for distance in (1.5, -0.75):
                s = "-"
                if join == "round" and shapely_ok:
                    s = "%.6f" % shapely_region(a).buffer(distance, resolution=256).area
                lines.append("offset %s %g %s %.6f" % (join, distance, s, offset(a, join, distance)))
        lines.append("end")
    with open(os.path.join(here, "data", "ops_reference.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
