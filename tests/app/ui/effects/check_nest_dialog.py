#!/usr/bin/python3
"""Judges what the nesting dialog did to a page, with Shapely (GEOS).

    check_nest_dialog.py CASE_FILE

The case file, inches, coordinates as flat "x y x y ..." lists:
  bin W H                 the bin, with its corner at the mat's corner
  spacing S               the gap asked for between parts
  part NAME placed|left   one part (an object, or a group as one), then its rings:
  before LEAF x y ...     a ring of one of its leaves before the dialog
  after LEAF x y ...      the same ring after OK
Each leaf is filled even-odd (a ring's hole is a hole); a part is the union of its
leaves. Placed parts must lie inside the bin, overlap no other placed part by more
than 1e-6 square inch, stay at least S - 0.01 from every other placed part and keep
their area; parts left out must not have moved.
Exit status 0 pass, 1 fail, 77 Shapely missing. Debian: python3-shapely.
"""

import sys

try:
    from shapely.geometry import Polygon
    from shapely.ops import unary_union
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)


def ring(values):
    v = [float(t) for t in values]
    return Polygon(list(zip(v[0::2], v[1::2]))).buffer(0)


def shape(leaves):
    filled = []
    for rings in leaves.values():
        p = rings[0]
        for r in rings[1:]:
            p = p.symmetric_difference(r)
        filled.append(p)
    return unary_union(filled)


def main(path):
    parts = []
    width = height = spacing = 0.0
    with open(path) as f:
        for raw in f:
            w = raw.split()
            if not w:
                continue
            if w[0] == "bin":
                width, height = float(w[1]), float(w[2])
            elif w[0] == "spacing":
                spacing = float(w[1])
            elif w[0] == "part":
                parts.append({"name": w[1], "placed": w[2] == "placed", "before": {}, "after": {}})
            else:
                parts[-1][w[0]].setdefault(w[1], []).append(ring(w[2:]))
    failures = []
    box = Polygon([(0, 0), (width, 0), (width, height), (0, height)]).buffer(1e-6)
    placed = []
    for p in parts:
        before, after = shape(p["before"]), shape(p["after"])
        if not p["placed"]:
            if before.symmetric_difference(after).area > 1e-9:
                failures.append(f"{p['name']} was left out but moved")
            continue
        if abs(before.area - after.area) > 1e-6 * max(1.0, before.area):
            failures.append(f"{p['name']}: area {after.area:.6f} instead of {before.area:.6f}")
        if not box.contains(after):
            failures.append(f"{p['name']} leaves the bin")
        placed.append((p["name"], after))
    for i in range(len(placed)):
        for j in range(i + 1, len(placed)):
            (a, pa), (b, pb) = placed[i], placed[j]
            overlap = pa.intersection(pb).area
            if overlap > 1e-6:
                failures.append(f"{a} and {b} overlap by {overlap:.6f}")
            elif pa.distance(pb) < spacing - 0.01:
                failures.append(f"{a} and {b} only {pa.distance(pb):.4f} apart")
    if not placed:
        failures.append("nothing was placed")
    print(f"{len(placed)} of {len(parts)} parts placed")
    for line in failures:
        print("FAIL", line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
