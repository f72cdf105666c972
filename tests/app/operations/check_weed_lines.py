#!/usr/bin/python3
"""Checks weed-line pieces against Shapely: the same straight line across the box,
cut by Shapely (GEOS) the way the line's type says, compared with the pieces the
program built.

    check_weed_lines.py CASE_FILE

Blocks: "case NAME TYPE h|v COORD PIECES" (type 0 normal, 1 invert, 3 detail; COORD the
line's position in document units of 1/96 inch; PIECES the expected count), "box l t r b",
then per object "object N" (N its ring count) followed by one "ring x y ..." line per closed outline
(even-odd), then "piece x0 y0 x1 y1" per piece, then "end".

What each type must give, built here independently:
  normal (0): the line minus, for every object, the span between its first and last
              crossing (the object with its holes filled);
  invert (1): the line inside the objects' material;
  detail (3): the line outside the objects' material (holes included).
PIECES -1 stands for as many as Shapely's cut has.
Passes when every case has the expected number of pieces, the pieces differ from the
expected set by less than 0.05 units of length, and (types 0, 3) no piece runs inside any
object's interior, (type 1) none outside the objects, beyond 1e-4 units of rounding. Exit 0 pass, 1 fail, 77 Shapely missing.
Debian: python3-shapely.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from case_blocks import pairs, read_blocks, run_cases  # noqa: E402

try:
    from shapely.geometry import LineString, MultiLineString, Polygon, box
    from shapely.ops import linemerge, unary_union
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)

TOL = 0.05
# No length of a waste line may lie inside an object (nor of an invert line outside one)
# beyond rounding: the pieces' ends are on the same flattened outlines.
EDGE = 1e-4


def split_objects(block):
    """The rings of each "object" line's object: the writer puts an "object" marker
    line before its rings, recorded here as the ring counts per object."""
    counts = [int(c[0]) for c in block.get("object", [])]
    rings, out = block.get("ring", []), []
    for n in counts:
        out.append(rings[:n])
        rings = rings[n:]
    return out


def material(rings):
    shape = None
    for r in rings:
        p = Polygon(r).buffer(0)
        shape = p if shape is None else shape.symmetric_difference(p)
    return shape


def check(case):
    name, kind, horiz, coord, want = case["head"]
    l, t, r, b = case["box"]
    if horiz:
        line = LineString([(l, coord), (r, coord)])
    else:
        line = LineString([(coord, t), (coord, b)])
    mats = [material(o) for o in case["objects"]]
    if kind == 1:
        expected = line.intersection(unary_union(mats))
    elif kind == 3:
        expected = line.difference(unary_union(mats))
    else:
        spans = []
        for o in case["objects"]:
            filled = unary_union([Polygon(rg).buffer(0) for rg in o])
            cut = line.intersection(filled)
            if cut.is_empty:
                continue
            x0, y0, x1, y1 = cut.bounds
            if x1 - x0 + y1 - y0 < 1e-9:
                continue  # the line only touches the object: it runs on past it
            spans.append(box(x0 - 1e-9, y0 - 1e-9, x1 + 1e-9, y1 + 1e-9))
        expected = line.difference(unary_union(spans)) if spans else line
    pieces = [LineString([(p[0], p[1]), (p[2], p[3])]) for p in case["pieces"]]
    got = MultiLineString(pieces) if pieces else LineString()
    ok = True
    if want < 0:  # as many as Shapely's cut has, pieces that meet end to end joined
        parts = [g for g in getattr(expected, "geoms", [expected]) if g.geom_type == "LineString" and g.length > 1e-6]
        merged = linemerge(parts) if parts else LineString()
        want = len(getattr(merged, "geoms", [merged])) if parts else 0
    if len(pieces) != want:
        print(f"{name}: {len(pieces)} pieces, expected {want}")
        ok = False
    diff = got.symmetric_difference(expected).length if pieces else expected.length
    if diff > TOL:
        print(f"{name}: pieces differ from Shapely's by length {diff:.4f}")
        ok = False
    if kind in (0, 3):
        for m in mats:
            inside = got.intersection(m.buffer(-EDGE)).length if pieces else 0.0
            if inside > EDGE:
                print(f"{name}: {inside:.4f} units of weed line run inside an object")
                ok = False
    elif pieces:
        outside = got.difference(unary_union(mats).buffer(EDGE)).length
        if outside > EDGE:
            print(f"{name}: {outside:.4f} units of the inside line run outside the objects")
            ok = False
    return ok


def main():
    cases = []
    for block in read_blocks(sys.argv[1]):
        h = block["head"]
        cases.append({"head": (h[0], int(h[1]), h[2] == "h", float(h[3]), int(h[4])),
                      "box": block["box"][0],
                      "objects": [[pairs(r) for r in rings] for rings in split_objects(block)],
                      "pieces": block.get("piece", [])})
    return run_cases(cases, check)


if __name__ == "__main__":
    sys.exit(main())
