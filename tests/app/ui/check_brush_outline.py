#!/usr/bin/python3
# Compares a traced brush outline with shapely's reading of the same stroke: the
# buffer of the sampled polyline (round tip) or the union of the stamp squares (square
# tip). Input lines: "tip round|square SIZE", "points x y ...", "ring x y ..." (one per
# traced sub-path, document units). Exit 0 when area and bounds agree within a pixel,
# 1 when not, 77 without shapely.
import sys
from functools import reduce

try:
    from shapely.geometry import LineString, Point, Polygon, box
    from shapely.ops import unary_union
except ImportError:
    sys.exit(77)


def pairs(line):
    v = [float(t) for t in line.split()[1:]]
    return list(zip(v[0::2], v[1::2]))


def main(path):
    kind, size, points, rings, stamps = None, None, None, [], []
    with open(path) as f:
        for line in f:
            if line.startswith("tip"):
                _, kind, size = line.split()
                size = float(size)
            elif line.startswith("points"):
                points = pairs(line)
            elif line.startswith("stamps"):
                stamps = pairs(line)
            elif line.startswith("ring"):
                rings.append(Polygon(pairs(line)).buffer(0))
    h = size / 2
    if kind == "round":
        line = LineString(points) if len(points) > 1 else Point(points[0])
        want = line.buffer(h, resolution=64)
    else:
        want = unary_union([box(x - h, y - h, x + h, y + h) for x, y in stamps])
    got = reduce(lambda a, b: a.symmetric_difference(b), rings)
    da = abs(got.area - want.area)
    slack = want.length * 1.0  # one pixel along the whole outline
    db = max(abs(a - b) for a, b in zip(got.bounds, want.bounds))
    print("area %.1f want %.1f (slack %.1f), bounds off by %.3f" % (got.area, want.area, slack, db), got.bounds, want.bounds)
    return 0 if da <= slack and db <= 1.0 else 1


sys.exit(main(sys.argv[1]))
