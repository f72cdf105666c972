#!/usr/bin/python3
"""Compares the crop of outlines to the sheet with the Shapely (GEOS) intersection of
the same outlines with the closed sheet rectangle, its border included.

    check_crop_to_sheet.py CASE_FILE

"sheet l t r b", then per case "case NAME", its outline "in x y ..." (a closed ring)
and the crop's pieces "out x y ..." (open lines). Each case passes when the pieces'
length equals the intersection's within 0.01 unit and neither lies more than 0.01 unit
from the other. Exit status 0 pass, 1 fail, 77 Shapely missing.
"""

import sys

try:
    from shapely.geometry import LineString, box
    from shapely.ops import unary_union
except ImportError:
    sys.exit(77)

TOLERANCE = 0.01


def main():
    sheet, cases = None, []
    for text in open(sys.argv[1], encoding="ascii"):
        f = text.split()
        if not f:
            continue
        if f[0] == "sheet":
            sheet = box(*[float(v) for v in f[1:5]])
        elif f[0] == "case":
            cases.append({"name": " ".join(f[1:]), "in": [], "out": []})
        else:
            v = [float(x) for x in f[1:]]
            pts = list(zip(v[0::2], v[1::2]))
            if f[0] == "in" and pts:
                pts.append(pts[0])
            if len(pts) >= 2:
                cases[-1][f[0]].append(LineString(pts))
    ok = True
    for c in cases:
        want = unary_union(c["in"]).intersection(sheet)
        got = unary_union(c["out"]) if c["out"] else LineString()
        problem = None
        if abs(got.length - want.length) > TOLERANCE:
            problem = "%.3f units of line kept, %.3f lie on the sheet" % (got.length, want.length)
        elif not want.is_empty and got.hausdorff_distance(want) > TOLERANCE:
            problem = "%.3f units from the part on the sheet" % got.hausdorff_distance(want)
        if problem:
            print("%s: %s" % (c["name"], problem))
            ok = False
    return 0 if ok else 1


sys.exit(main())
