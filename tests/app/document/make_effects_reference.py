#!/usr/bin/python3
"""Writes data/effects_reference.txt: dash pieces and rhinestone placements on random
polylines and polygons, measured with Shapely (GEOS). Debian: python3-shapely. Run
again after changing the cases:

    /usr/bin/python3 tests/app/document/make_effects_reference.py

Dash pieces are Shapely substrings of each line at the pattern's on-intervals. Stones
are placed by walking the outline with Shapely's interpolate and refusing a stone whose
distance to an earlier one is under the pitch; fill rows are Shapely intersections of
horizontal lines with the polygon. The union area of all stone discs shows that no two
stones overlap. Coordinates have two decimals, so the clipper's grid (100 per unit)
holds them exactly; row heights and crossings are rounded to that grid as it does.
"""

import math
import os
import random

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import substring, unary_union

random.seed(20261217)
UNITS_PER_MM = 96.0 / 25.4


def rnd(v):
    return round(v, 2)


def random_polyline(n, closed):
    pts = [(rnd(random.uniform(0, 200)), rnd(random.uniform(0, 200))) for _ in range(n)]
    if closed:
        pts.append(pts[0])
    return pts


def star(cx, cy, radius, n):
    angles = sorted(random.uniform(0, 2 * math.pi) for _ in range(n))
    return [(rnd(cx + radius * random.uniform(0.5, 1.0) * math.cos(a)),
             rnd(cy + radius * random.uniform(0.5, 1.0) * math.sin(a))) for a in angles]


# ---------------------------------------------------------------- dashes

def dash_intervals(length, pattern):
    """On-intervals of one sub-path; the pattern restarts with a full dash."""
    out, pos, i = [], 0.0, 0
    while pos < length:
        end = pos + pattern[i]
        if i % 2 == 0:
            out.append((pos, min(end, length)))
        pos, i = end, (i + 1) % len(pattern)
    return out


def near_boundary(length, pattern):
    pos, i = 0.0, 0
    while pos < length + 1:
        if abs(pos - length) < 0.01:
            return True
        pos, i = pos + pattern[i], (i + 1) % len(pattern)
    return False


def dash_case(out, name, paths, pattern):
    lines = [LineString(p) for p in paths]
    if any(near_boundary(l.length, pattern) for l in lines):
        return False
    pieces = []
    for line in lines:
        for s, e in dash_intervals(line.length, pattern):
            if e - s <= 0:
                continue
            piece = substring(line, s, e)
            c = list(piece.coords)
            pieces.append((c[0], c[-1], piece.length))
    out.append("dash %s" % name)
    out.append("pattern %d %s" % (len(pattern), " ".join("%.2f" % v for v in pattern)))
    for p in paths:
        out.append("path %d %s" % (len(p), " ".join("%.2f %.2f" % xy for xy in p)))
    out.append("pieces %d" % len(pieces))
    for a, b, length in pieces:
        out.append("piece %.6f %.6f %.6f %.6f %.6f" % (a[0], a[1], b[0], b[1], length))
    out.append("end")
    return True


# ---------------------------------------------------------------- stones

class Placer:
    def __init__(self, size, spacing):
        self.radius = size * UNITS_PER_MM / 2
        self.pitch = (size + spacing) * UNITS_PER_MM
        self.main = []

    def try_add(self, stones, check_main, p):
        for q in stones + (self.main if check_main and stones is not self.main else []):
            if p.distance(q) < self.pitch - 0.01:
                return False
        stones.append(p)
        return True

    def walk(self, ring, stones, check_main, adjust):
        line = LineString(ring)
        self.try_add(stones, check_main, Point(ring[0]))
        used, from_stone, t, start = 0.0, 0.0, self.pitch, 0.0
        for a, b in zip(ring, ring[1:]):
            seg = LineString([a, b]).length
            if seg > 0:
                want = adjust + t
                while want <= from_stone + seg:
                    if self.try_add(stones, check_main, line.interpolate(start + want - from_stone)):
                        used += want
                        from_stone -= want
                        t = self.pitch
                    else:
                        t += 0.1
                    want = adjust + t
            from_stone += seg
            start += seg
        return used

    def auto_adjust(self, ring, mode, percent):
        n = int(2 * self.pitch)
        s = percent / 100.0 * self.pitch / n
        cands = []
        if mode in (0, 1):
            cands += [-s * k for k in range(n)]
        if mode == 0:
            cands += [s * k for k in range(1, n + 1)]
        if mode == 2:
            cands += [s * k for k in range(n)]
        length = LineString(ring).length
        best, best_misfit = 0.0, float("inf")
        for c in cands:
            trial = []
            used = self.walk(ring, trial, True, c)
            misfit = abs(length - used - (c + self.pitch))
            if misfit < best_misfit:
                best, best_misfit = c, misfit
            if misfit < 1.0:
                break
        return best

    def fill(self, rings):
        poly = Polygon(rings[0], rings[1:])
        left, top, right, bottom = poly.bounds
        height = bottom - top
        rows = int(height / self.pitch)
        step = (height - 4 - self.pitch * rows) / rows + self.pitch if rows > 0 else 0
        for k in range(rows + 1):
            y = round(top + 2 + k * step, 2)
            cut = poly.intersection(LineString([(right + 48, y), (left - 48, y)]))
            segs = [cut] if cut.geom_type == "LineString" else list(getattr(cut, "geoms", []))
            for seg in sorted((g for g in segs if g.geom_type == "LineString" and not g.is_empty),
                              key=lambda g: -g.bounds[0]):
                x0, x1 = round(seg.bounds[0], 2), round(seg.bounds[2], 2)
                d = x1 - x0
                m = int(d / self.pitch)
                st = (d - self.pitch * m) / m + self.pitch if m > 0 else 0
                for j in range(m + 1):
                    self.try_add(self.main, False, Point(x0 + j * st, y))


def stone_case(out, name, rings, size, spacing, fill, aa, mode, percent):
    placer = Placer(size, spacing)
    closed = [r + [r[0]] for r in rings]
    if fill:
        placer.fill(closed)
    else:
        for ring in closed:
            adjust = placer.auto_adjust(ring, mode, percent) if aa else 0.0
            placer.walk(ring, placer.main, False, adjust)
    discs = unary_union([p.buffer(placer.radius, 256) for p in placer.main])
    out.append("stones %s" % name)
    out.append("settings %.2f %.2f %d %d %d %d" % (size, spacing, fill, aa, mode, percent))
    for r in rings:
        out.append("path %d %s" % (len(r), " ".join("%.2f %.2f" % xy for xy in r)))
    out.append("count %d" % len(placer.main))
    out.append("area %.6f" % discs.area)
    out.append("end")


def main():
    out = ["# dash <name> / pattern / path (open polylines) / pieces / piece start end length / end",
           "# stones <name> / settings size spacing fill aa mode range / path (closed rings) / count / "
           "area of the union of the stone discs / end"]
    made = 0
    while made < 30:
        n = random.randint(2, 8)
        pattern = [rnd(random.uniform(1, 20)) for _ in range(random.choice([2, 2, 4, 6]))]
        paths = [random_polyline(n, random.random() < 0.4) for _ in range(random.randint(1, 2))]
        if dash_case(out, "random_%d" % made, paths, pattern):
            made += 1
    for i in range(10):
        ring = star(100, 100, random.uniform(30, 90), random.randint(3, 10))
        stone_case(out, "outline_%d" % i, [ring], random.choice([1.5, 2.0, 3.0]), random.choice([1.0, 2.0]),
                   0, 0, 0, 30)
    for i in range(6):
        ring = star(100, 100, random.uniform(30, 90), random.randint(3, 10))
        stone_case(out, "adjusted_%d" % i, [ring], 1.5, 2.0, 0, 1, i % 3, 30)
    for i in range(8):
        ring = star(100, 100, random.uniform(20, 90), random.randint(3, 10))
        stone_case(out, "fill_%d" % i, [ring], random.choice([1.5, 3.0]), random.choice([0.5, 2.0]), 1, 0, 0, 30)
    stone_case(out, "fill_with_hole", [[(0, 0), (120, 0), (120, 90), (0, 90)], [(30, 20), (90, 20), (90, 70), (30, 70)]],
               2.0, 1.0, 1, 0, 0, 30)
    stone_case(out, "two_outlines", [[(0, 0), (120, 0), (120, 90), (0, 90)], [(10, 10), (90, 30), (50, 70)]],
               1.5, 2.0, 0, 0, 0, 30)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "data", "effects_reference.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
