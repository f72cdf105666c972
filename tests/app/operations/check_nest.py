#!/usr/bin/python3
"""Judges nesting results with Shapely (GEOS), independently of the clipper.

    check_nest.py CASE_FILE

Blocks of the case file (coordinates as flat "x y x y ..." lists after the keyword):
  buffer NAME DIST      then "poly ..." and "grown ...": the grown outline must match
                        poly.buffer(DIST, join_style=2, mitre_limit=10) in area (0.1 per
                        unit of perimeter at most) and Hausdorff distance (0.1).
  outer NAME            then "a ...", "b ..." (B with its reference point first) and one
                        "ring ..." per polygon: sampled reference positions strictly inside
                        overlap A, positions outside do not.
  inner NAME            then "a ..." (the sheet), "b ..." and "ring ..." lines: sampled
                        positions inside the rings keep B within the sheet.
  same NAME TOL         then "ring ..." lines and "want ..." lines: the two regions differ
                        by at most TOL times the wanted area (symmetric difference).
  layout NAME SPACING   then "sheet ..." and per part "part ..." (a ring, inches) with
                        further "more ..." rings after it, all filled even-odd: no overlap, every pair at
                        least SPACING - 0.01 apart, every part inside the sheet; prints the
                        utilisation.
  hull NAME             then "ring ..." (the outline hull) and "outline ..." lines: the ring is a
                        valid (simple) polygon that holds every outline (0.01 units of slack).
Exit status 0 pass, 1 fail, 77 Shapely missing. Debian: python3-shapely.
"""

import random
import sys

try:
    from shapely.affinity import translate
    from shapely.geometry import Point, Polygon
    from shapely.ops import unary_union
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)


def pairs(values):
    v = [float(t) for t in values]
    return list(zip(v[0::2], v[1::2]))


def samples(region, count, rng, inside):
    minx, miny, maxx, maxy = region.bounds
    pad = max(maxx - minx, maxy - miny) * 0.3 + 1
    out = []
    tries = 0
    while len(out) < count and tries < count * 200:
        tries += 1
        p = Point(rng.uniform(minx - pad, maxx + pad), rng.uniform(miny - pad, maxy + pad))
        d = region.exterior.distance(p) if region.geom_type == "Polygon" else region.boundary.distance(p)
        if d < 0.3:
            continue
        if region.contains(p) == inside:
            out.append(p)
    return out


def check_buffer(name, dist, lines, failures):
    poly = Polygon(pairs(lines["poly"][0]))
    grown = Polygon(pairs(lines["grown"][0]))
    want = poly.buffer(dist, join_style=2, mitre_limit=10)
    h = grown.hausdorff_distance(want)
    da = abs(grown.area - want.area)
    if h > 0.1 or da > 0.1 * want.length:
        failures.append(f"{name}: hausdorff {h:.4f}, area {grown.area:.3f} against {want.area:.3f}")
    else:
        print(f"{name}: hausdorff {h:.4f}, area difference {da:.4f}")


def check_outer(name, lines, failures, rng):
    a = Polygon(pairs(lines["a"][0]))
    bpts = pairs(lines["b"][0])
    b = Polygon(bpts)
    b0 = bpts[0]
    rings = [Polygon(pairs(r)) for r in lines.get("ring", [])]
    region = unary_union(rings)
    bad = 0
    for inside in (True, False):
        for p in samples(region, 60, rng, inside):
            moved = translate(b, p.x - b0[0], p.y - b0[1])
            overlap = moved.intersection(a).area
            if inside and overlap <= 1e-9:
                bad += 1
                failures.append(f"{name}: inside position {p.x:.3f},{p.y:.3f} does not overlap")
            if not inside and overlap > 1e-6:
                bad += 1
                failures.append(f"{name}: outside position {p.x:.3f},{p.y:.3f} overlaps by {overlap:.6f}")
            if bad > 5:
                return


def check_inner(name, lines, failures, rng):
    sheet = Polygon(pairs(lines["a"][0]))
    bpts = pairs(lines["b"][0])
    b = Polygon(bpts)
    b0 = bpts[0]
    rings = [Polygon(pairs(r)) for r in lines.get("ring", [])]
    if not rings:
        failures.append(f"{name}: no inner polygon")
        return
    region = unary_union(rings)
    grown = sheet.buffer(1e-3)
    for p in samples(region, 80, rng, True):
        moved = translate(b, p.x - b0[0], p.y - b0[1])
        if not grown.contains(moved):
            failures.append(f"{name}: position {p.x:.3f},{p.y:.3f} leaves the sheet")
            return


def check_same(name, tol, lines, failures):
    got = unary_union([Polygon(pairs(r)).buffer(0) for r in lines.get("ring", [])])
    want = unary_union([Polygon(pairs(r)).buffer(0) for r in lines.get("want", [])])
    diff = got.symmetric_difference(want).area
    if want.area <= 0 or diff > tol * want.area:
        failures.append(f"{name}: regions differ by {diff:.4f} of {want.area:.4f}")
    else:
        print(f"{name}: regions differ by {diff:.4f} of {want.area:.4f}")


def check_layout(name, spacing, parts, sheet, failures):
    sheet = Polygon(pairs(sheet)).buffer(1e-6)
    polys = []
    for first, more in parts:
        p = Polygon(pairs(first)).buffer(0)
        for ring in more:
            p = p.symmetric_difference(Polygon(pairs(ring)).buffer(0))
        polys.append(p)
    for i, p in enumerate(polys):
        if not sheet.contains(p):
            failures.append(f"{name}: part {i} leaves the sheet")
    for i in range(len(polys)):
        for j in range(i + 1, len(polys)):
            inter = polys[i].intersection(polys[j]).area
            dist = polys[i].distance(polys[j])
            if inter >= 1e-6:
                failures.append(f"{name}: parts {i} and {j} overlap by {inter:.6f}")
            elif dist < spacing - 0.01:
                failures.append(f"{name}: parts {i} and {j} only {dist:.4f} apart")
    if polys:
        total = sum(p.area for p in polys)
        minx, miny, maxx, maxy = unary_union(polys).bounds
        box = (maxx - minx) * (maxy - miny)
        print(f"{name}: {len(polys)} parts, utilisation {total / box if box else 0:.3f}")


def check_hull(name, lines, failures):
    hull = Polygon(pairs(lines["ring"][0]))
    if not hull.is_valid:
        failures.append(f"{name}: the hull is not a simple polygon")
        return
    grown = hull.buffer(0.01)
    for k, ring in enumerate(lines.get("outline", [])):
        outline = Polygon(pairs(ring))
        if not grown.contains(outline.exterior):
            left = outline.buffer(0).difference(hull).area
            failures.append(f"{name}: outline {k} leaves the hull by {left:.4f}")
            return
    print(f"{name}: {len(hull.exterior.coords)} points, area {hull.area:.1f}")


def main(path):
    rng = random.Random(7)
    failures = []
    blocks = []
    with open(path) as f:
        for raw in f:
            words = raw.split()
            if not words:
                continue
            if words[0] in ("buffer", "outer", "inner", "same", "layout", "hull"):
                blocks.append((words, {}, []))
            elif words[0] == "part":
                blocks[-1][2].append((words[1:], []))
            elif words[0] == "more":
                blocks[-1][2][-1][1].append(words[1:])
            else:
                blocks[-1][1].setdefault(words[0], []).append(words[1:])
    for head, lines, parts in blocks:
        kind, name = head[0], head[1]
        if kind == "buffer":
            check_buffer(name, float(head[2]), lines, failures)
        elif kind == "outer":
            check_outer(name, lines, failures, rng)
        elif kind == "inner":
            check_inner(name, lines, failures, rng)
        elif kind == "hull":
            check_hull(name, lines, failures)
        elif kind == "same":
            check_same(name, float(head[2]), lines, failures)
        else:
            check_layout(name, float(head[2]), parts, lines["sheet"][0], failures)
    for line in failures:
        print("FAIL", line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
