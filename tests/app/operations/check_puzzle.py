#!/usr/bin/python3
"""Checks puzzle cut lines with Shapely: the frame and the knob lines, noded together
and polygonized by Shapely (GEOS), must give the expected number of pieces, and the
pieces' areas must add up to the frame's.

    check_puzzle.py CASE_FILE

Blocks: "case NAME PIECES FRAME_AREA", then "frame x y ..." (the closed frame, curves
flattened) and one "line x y ..." per open knob line, then "end". Document units of 1/96
inch. Passes when every case has PIECES pieces, their areas add up to FRAME_AREA and to
the frame polygon's own area within 0.1 %, and no piece is smaller than a tenth of an
average piece (lines that cross each other would cut slivers). Exit 0 pass, 1 fail,
77 Shapely missing. Debian: python3-shapely.
"""

import sys

try:
    from shapely.geometry import LineString, Polygon
    from shapely.ops import polygonize, unary_union
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)


def pairs(words):
    v = [float(x) for x in words]
    return list(zip(v[0::2], v[1::2]))


def check(case):
    name, want, area = case["head"]
    frame = Polygon(case["frame"])
    lines = [LineString(case["frame"] + [case["frame"][0]])] + [LineString(l) for l in case["lines"]]
    pieces = list(polygonize(unary_union(lines)))
    ok = True
    if len(pieces) != want:
        print(f"{name}: {len(pieces)} pieces, expected {want}")
        ok = False
    total = sum(p.area for p in pieces)
    for label, ref in (("expected", area), ("frame polygon", frame.area)):
        if abs(total - ref) > 1e-3 * ref:
            print(f"{name}: pieces add up to {total:.3f}, {label} area {ref:.3f}")
            ok = False
    if pieces and min(p.area for p in pieces) < 0.1 * total / len(pieces):
        print(f"{name}: a sliver of area {min(p.area for p in pieces):.3f}")
        ok = False
    return ok


def main():
    cases, cur = [], None
    with open(sys.argv[1]) as f:
        for raw in f:
            w = raw.split()
            if not w:
                continue
            if w[0] == "case":
                cur = {"head": (w[1], int(w[2]), float(w[3])), "frame": [], "lines": []}
            elif w[0] == "frame":
                cur["frame"] = pairs(w[1:])
            elif w[0] == "line":
                cur["lines"].append(pairs(w[1:]))
            elif w[0] == "end":
                cases.append(cur)
    results = [check(c) for c in cases]
    print(f"{sum(results)} of {len(results)} cases agree with Shapely")
    return 0 if results and all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
