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

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from case_blocks import pairs, read_blocks, run_cases  # noqa: E402

try:
    from shapely.geometry import LineString, Polygon
    from shapely.ops import polygonize, unary_union
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)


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
    cases = []
    for block in read_blocks(sys.argv[1]):
        h = block["head"]
        cases.append({"head": (h[0], int(h[1]), float(h[2])), "frame": pairs(block["frame"][0]),
                      "lines": [pairs(l) for l in block.get("line", [])]})
    return run_cases(cases, check)


if __name__ == "__main__":
    sys.exit(main())
