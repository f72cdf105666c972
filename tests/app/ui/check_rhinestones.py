#!/usr/bin/python3
"""Checks placed rhinestones with Shapely (GEOS): every stone centre lies on the outline
it was placed along (or inside the shape when it was filled), and no two stones overlap.

    check_rhinestones.py CASE_FILE

Blocks: "case NAME FILL SIZE TOL" (FILL 0 along the outline, 1 filled; SIZE the stone
diameter and TOL the allowed distance, both in document units of 1/96 inch), one
"ring x y ..." line per closed outline (even-odd), one "stone cx cy" line per stone,
then "end". Passes when every case has stones, every centre lies within TOL of the
outline (FILL 0) or inside the shape grown by TOL (FILL 1), and every two centres are at
least SIZE apart (less 0.01). Exit 0 pass, 1 fail, 77 Shapely missing.
Debian: python3-shapely.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from case_blocks import pairs, read_blocks, run_cases  # noqa: E402

try:
    from shapely.geometry import Point, Polygon
    from shapely.strtree import STRtree
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)


def shape_of(rings):
    shape = None
    for r in rings:
        p = Polygon(r).buffer(0)
        shape = p if shape is None else shape.symmetric_difference(p)
    return shape


def check(case):
    name, fill, size, tol = case["head"]
    shape = shape_of(case["rings"])
    stones = [Point(x, y) for x, y in case["stones"]]
    ok = True
    if not stones:
        print(f"{name}: no stones")
        return False
    grown = shape.buffer(tol)
    for p in stones:
        if fill:
            if not grown.contains(p):
                print(f"{name}: stone at {p.x:.2f},{p.y:.2f} lies outside the shape")
                ok = False
        else:
            d = shape.boundary.distance(p)
            if d > tol:
                print(f"{name}: stone at {p.x:.2f},{p.y:.2f} is {d:.3f} from the outline")
                ok = False
    tree = STRtree(stones)
    closest = float("inf")
    for p in stones:
        for q in tree.query(p.buffer(size)):
            if q is not p:
                closest = min(closest, p.distance(q))
    if closest < size - 0.01:
        print(f"{name}: two stones only {closest:.3f} apart, less than the stone size {size:.3f}")
        ok = False
    return ok


def main():
    cases = []
    for block in read_blocks(sys.argv[1]):
        h = block["head"]
        cases.append({"head": (h[0], int(h[1]), float(h[2]), float(h[3])),
                      "rings": [pairs(r) for r in block.get("ring", [])],
                      "stones": [tuple(s[:2]) for s in block.get("stone", [])]})
    return run_cases(cases, check)


if __name__ == "__main__":
    sys.exit(main())
