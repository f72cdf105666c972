#!/usr/bin/python3
# Checks an eraser stroke against shapely: for every object, its outline after the
# stroke must be the difference of its outline before with the stroke's traced outline.
# Input lines: "outline x y ..." (one or more rings), then per object "object NAME",
# "before x y ..." and "after x y ..." rings (document units). Closed objects are
# compared as areas; with "open" the object is a line and lengths are compared.
# Exit 0 when all agree within a pixel, 1 when not, 77 without shapely.
import sys
from functools import reduce

try:
    from shapely.geometry import LineString, Polygon
except ImportError:
    sys.exit(77)


def pairs(line):
    v = [float(t) for t in line.split()[1:]]
    return list(zip(v[0::2], v[1::2]))


def area(rings):
    polys = [Polygon(r).buffer(0) for r in rings if len(r) >= 3]
    return reduce(lambda a, b: a.symmetric_difference(b), polys) if polys else Polygon()


def main(path):
    outline, objects, lines = [], [], False
    with open(path) as f:
        for line in f:
            key = line.split()[0] if line.split() else ""
            if key == "open":
                lines = True
            elif key == "outline":
                outline.append(pairs(line))
            elif key == "object":
                objects.append({"name": line.split()[1], "before": [], "after": []})
            elif key in ("before", "after"):
                objects[-1][key].append(pairs(line))
    cut = area(outline)
    ok = True
    for o in objects:
        if lines:
            # The outline as a line loses what lies under the stroke.
            want = area(o["before"]).exterior.difference(cut).length
            got = sum(LineString(r).length for r in o["after"] if len(r) >= 2)
            print("%s: length %.1f want %.1f" % (o["name"], got, want))
            ok = ok and abs(got - want) <= 2.0 * len(o["after"])
            continue
        want = area(o["before"]).difference(cut)
        got = area(o["after"])
        wrong = got.symmetric_difference(want).area
        slack = want.length * 1.0
        print("%s: area %.1f want %.1f, differing %.1f (slack %.1f)" % (o["name"], got.area, want.area, wrong, slack))
        ok = ok and wrong <= slack
    return 0 if ok else 1


sys.exit(main(sys.argv[1]))
