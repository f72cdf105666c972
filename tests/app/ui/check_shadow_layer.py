#!/usr/bin/python3
# Compares shadow layers with shapely's buffer. Input lines:
#   "shape NAME" then "ring x y x y ..." lines (document units, even-odd filled);
#   "compare RESULT BASE DISTANCE round|miter [solid]": RESULT must cover the area of
#   shapely's buffer of BASE (with solid, BASE with its holes filled) within 1 %.
# Prints one line per comparison; exit 0 when all agree, 1 when not, 77 without shapely.
import sys
from functools import reduce

try:
    from shapely.geometry import Polygon
    from shapely.ops import unary_union
except ImportError:
    sys.exit(77)


def main(path):
    shapes, compares, current = {}, [], None
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "shape":
                current = shapes.setdefault(words[1], [])
            elif words[0] == "ring":
                v = [float(t) for t in words[1:]]
                current.append(list(zip(v[0::2], v[1::2])))
            elif words[0] == "compare":
                compares.append(words[1:])
    if not compares:
        print("nothing to compare")
        return 1
    ok = True
    for c in compares:
        result, base, distance, join = c[0], c[1], float(c[2]), c[3]
        solid = len(c) > 4 and c[4] == "solid"
        rings = [Polygon(r).buffer(0) for r in shapes[base] if len(r) >= 3]
        if solid:
            source = unary_union(rings)
        else:
            source = reduce(lambda a, b: a.symmetric_difference(b), rings)
        style = 1 if join == "round" else 2
        expected = source.buffer(distance, join_style=style, mitre_limit=10.0)
        got = reduce(lambda a, b: a.symmetric_difference(b),
                     [Polygon(r).buffer(0) for r in shapes[result] if len(r) >= 3])
        ratio = abs(got.area - expected.area) / expected.area
        apart = got.symmetric_difference(expected).area / expected.area
        good = ratio <= 0.01 and apart <= 0.01
        ok = ok and good
        print("%s vs buffer(%s, %g, %s%s): area %.2f expected %.2f, apart %.4f %s"
              % (result, base, distance, join, " solid" if solid else "", got.area, expected.area, apart,
                 "ok" if good else "DIFFERS"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
