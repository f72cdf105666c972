#!/usr/bin/python3
"""Writes data/pathengine_areas.txt: polygons with reference areas of their booleans,
unions, offsets (bevel, round and miter joins), fills of self-crossing rings and stroked
outlines of open polylines computed by GEOS (python3-shapely), so the C++ tests need no
python at run time. Run again after changing the cases: /usr/bin/python3 <this file>."""

import math
import os
import random

from shapely.geometry import LineString, Polygon, box
from shapely.ops import polygonize, unary_union

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "pathengine_areas.txt")


def star(rng, cx, cy, rmin, rmax, n):
    """Simple polygon: random radius per increasing angle around a centre."""
    pts = []
    for i in range(n):
        a = -2 * math.pi * i / n  # decreasing angle: inside on the left with y down
        r = rng.uniform(rmin, rmax)
        pts.append((round(cx + r * math.cos(a), 4), round(cy + r * math.sin(a), 4)))
    return pts


def circle(cx, cy, r, n):
    return [(round(cx + r * math.cos(-2 * math.pi * i / n), 4), round(cy + r * math.sin(-2 * math.pi * i / n), 4))
            for i in range(n)]


def winding(ring, x, y):
    """Winding number of the closed ring around (x, y)."""
    w = 0
    n = len(ring)
    for i in range(n):
        (ax, ay), (bx, by) = ring[i], ring[(i + 1) % n]
        cross = (bx - ax) * (y - ay) - (x - ax) * (by - ay)
        if ay <= y < by and cross > 0:
            w += 1
        elif by <= y < ay and cross < 0:
            w -= 1
    return w


def filled_areas(ring):
    """Even-odd and non-zero areas of a ring that may cross itself: the faces of the noded
    ring, each counted by the winding number at a point inside it."""
    faces = polygonize(unary_union(LineString(ring + [ring[0]])))
    even_odd = non_zero = 0.0
    for f in faces:
        p = f.representative_point()
        w = winding(ring, p.x, p.y)
        even_odd += f.area if w % 2 else 0.0
        non_zero += f.area if w != 0 else 0.0
    return even_odd, non_zero


def tolerance(*polys):
    # Grid rounding to 1/32 moves each vertex by at most 1/64 per coordinate; allow a quarter of that
    # along every perimeter (measured errors stay well below it).
    return sum(p.length for p in polys) / 128.0 + 1e-6


def main():
    rng = random.Random(20261217)
    lines = []

    def emit(name, op, area, tol, rings, extra=""):
        lines.append(f"case {name} {op} {area:.9f} {tol:.9f} {extra}".rstrip())
        for ring in rings:
            lines.append("ring " + " ".join(f"{x} {y}" for x, y in ring))
        lines.append("end")

    for k in range(12):
        a = star(rng, 50, 50, 15, 40, rng.randint(5, 40))
        b = star(rng, rng.uniform(30, 70), rng.uniform(30, 70), 10, 40, rng.randint(5, 40))
        pa, pb = Polygon(a), Polygon(b)
        tol = tolerance(pa, pb)
        emit(f"stars{k}", "union", pa.union(pb).area, tol, [a, b])
        emit(f"stars{k}", "intersection", pa.intersection(pb).area, tol, [a, b])
        emit(f"stars{k}", "difference", pa.difference(pb).area, tol, [a, b])
        emit(f"stars{k}", "xor", pa.symmetric_difference(pb).area, tol, [a, b])

    for k in range(4):
        rings = [circle(rng.uniform(0, 100), rng.uniform(0, 100), rng.uniform(5, 25), 64) for _ in range(25)]
        polys = [Polygon(r) for r in rings]
        emit(f"circles{k}", "nonzero", unary_union(polys).area, tolerance(*polys), rings)

    for k in range(6):
        a = star(rng, 50, 50, 20, 40, rng.randint(5, 30))
        pa = Polygon(a)
        for d in (2.0, -1.5):
            ref = pa.buffer(d, join_style=3)  # bevel joins, as join type 0
            emit(f"offset{k}", "bevel", ref.area, tolerance(pa) + abs(d), [a], f"{d}")

    # Round joins: the engine's quadratic joins are flat below a width of about 2.2 units (a bevel)
    # and lie between the bevel and the true arc above it, so both references are kept.
    # Miter joins with a limit of three widths, which GEOS takes as a ratio to the width.
    for k in range(6):
        a = star(rng, 50, 50, 20, 40, rng.randint(5, 30))
        pa = Polygon(a)
        for d in (2.0, -1.5, 4.0, -3.0):
            tol = tolerance(pa) + abs(d)
            emit(f"offset{k}", "round", pa.buffer(d, join_style=1).area, tol, [a],
                 f"{d} {pa.buffer(d, join_style=3).area:.9f}")
            emit(f"offset{k}", "miter", pa.buffer(d, join_style=2, mitre_limit=3.0).area, tol, [a], f"{d} {3 * abs(d)}")

    # Rings that cross themselves, filled under the even-odd and the non-zero rule.
    for k in range(10):
        ring = [(round(rng.uniform(0, 100), 4), round(rng.uniform(0, 100), 4)) for _ in range(rng.randint(5, 16))]
        even_odd, non_zero = filled_areas(ring)
        tol = LineString(ring + [ring[0]]).length / 128.0 + 1e-6
        emit(f"crossing{k}", "evenodd", even_odd, tol, [ring])
        emit(f"crossing{k}", "nonzero", non_zero, tol, [ring])

    # Outlines of open polylines: join 0 bevel, 1 round, 2 miter (limit four widths); cap 0 butt,
    # 1 square, 2 round.
    joins = {0: 3, 1: 1, 2: 2}
    caps = {0: 2, 1: 3, 2: 1}
    for k in range(6):
        line = [(round(rng.uniform(0, 100), 4), round(rng.uniform(0, 100), 4)) for _ in range(rng.randint(3, 7))]
        ls = LineString(line)
        for join in range(3):
            for cap in range(3):
                w = (1.5, 3.0)[(join + cap) % 2]
                ref = ls.buffer(w, cap_style=caps[cap], join_style=joins[join], mitre_limit=4.0)
                # At a sharp corner the inner offset lines cross at a shallow angle, where rounding
                # their ends to the grid moves the crossing along them: twice the usual tolerance.
                emit(f"stroke{k}", "outline", ref.area, ref.length / 64.0 + 1e-6, [line], f"{w} {join} {cap} {4 * w}")

    # A spike turning back by less than 1e-4 radians (a grid step wide over 400 units): the
    # engine's miter and round joins collapse to one straight edge across the tip, as a bevel
    # does, where GEOS draws the miter up to its limit or a round end. The reference takes GEOS's
    # join everywhere but at the tip (x beyond 410), and the bevel there; for round joins the
    # bevel everywhere is the lower bound. The GEOS area with its own tip is kept to show the
    # difference.
    spike = [(0.0, 0.0), (0.0, 20.0), (20.0, 20.0), (20.0, 10.03125), (420.0, 10.0), (20.0, 10.0), (20.0, 0.0)]
    ps = Polygon(spike)
    tip = box(410, -100, 500, 100)
    for d, join in ((2.0, 2), (3.0, 2), (3.0, 1)):
        bevel = ps.buffer(d, join_style=3)
        own = ps.buffer(d, join_style=join, mitre_limit=3.0)
        expected = own.difference(tip).area + bevel.intersection(tip).area
        low = expected if join == 2 else bevel.area
        tol = 2.0  # the spike's edges are long but straight: little moves with the grid
        emit("spike", "collapsed", expected, tol, [spike], f"{d} {join} {low:.9f} {own.area:.9f}")

    # The speed benchmark's inputs at a small size (bench/pathengine_bench.cpp): nested squares
    # sharing a corner, left-aligned bars each overlapping half of the one below, and the union
    # of scattered circles offset by 4 units with round joins (the bevel offset the lower bound).
    for n in (2, 12, 40):
        squares = [[(0.0, 0.0), (0.0, 3.0 * k), (3.0 * k, 3.0 * k), (3.0 * k, 0.0)] for k in range(1, n + 1)]
        united = unary_union([Polygon(r) for r in squares])
        emit(f"nested_squares{n}", "nonzero", united.area, tolerance(united), squares)
    for n in (3, 40):
        bars = []
        for k in range(n):
            y, w = 2.0 * k, 20.0 + (k * 37) % 200
            bars.append([(0.0, y), (0.0, y + 4), (w, y + 4), (w, y)])
        united = unary_union([Polygon(r) for r in bars])
        emit(f"bars{n}", "nonzero", united.area, tolerance(united), bars)
    crng = random.Random(1000)
    for n in (12, 30):
        side = 600 * math.sqrt(n / 1000.0)
        circles = []
        for _ in range(n):
            cx, cy, r = crng.uniform(0, side), crng.uniform(0, side), crng.uniform(10, 40)
            circles.append(circle(round(cx, 4), round(cy, 4), r, 64))
        united = unary_union([Polygon(r) for r in circles])
        emit(f"circles{n}", "nonzero", united.area, tolerance(united), circles)
        for d in (4.0, -3.0):
            tol = tolerance(united) + abs(d)
            emit(f"circles{n}", "unionround", united.buffer(d, join_style=1).area, tol, circles,
                 f"{d} {united.buffer(d, join_style=3).area:.9f}")

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("# Generated by make_pathengine_fixtures.py with GEOS; do not edit by hand.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
