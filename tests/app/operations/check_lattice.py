#!/usr/bin/python3
"""Checks lattice companions against Shapely: bars built here from the lattice formulas
(width, gap, angle, rotation, directions), centred on the object, then intersected with
the object (or, inverted, cut out of it) by Shapely (GEOS).

    check_lattice.py CASE_FILE

Blocks: "case NAME", "lattice WIDTH GAP ANGLE ROTATE INVERSE LINES" (inches, degrees,
0/1, bit set), one "ring x y ..." line per closed outline of the object and one
"res x y ..." line per closed outline the program built (even-odd, document units of
1/96 inch), then "end". Passes when the symmetric difference of the two areas is at most
1 % of the reference area. Exit status 0 pass, 1 fail, 77 Shapely missing.
Debian: python3-shapely.
"""

import math
import struct
import sys

try:
    from shapely.affinity import translate
    from shapely.geometry import Polygon
    from shapely.ops import unary_union
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)

UNITS = 96.0


def even_odd(rings):
    shape = None
    for r in rings:
        if len(r) < 3:
            continue
        p = Polygon(r).buffer(0)
        shape = p if shape is None else shape.symmetric_difference(p)
    return shape if shape is not None else Polygon()


def turn(points, cx, cy, degrees):
    """As the object transform turns a shape: y points down the page."""
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c) for x, y in points]


def bars(direction, x, y, w, h, width, gap, angle, rotate):
    big_w, big_h = w, h
    if angle != 0 or rotate != 0:
        d = struct.unpack("f", struct.pack("f", math.sqrt(w * w + h * h)))[0]
        big_w, big_h = w + 2 * d, h + 2 * d
    pitch = gap + width
    cx, cy = (x + big_w / 2) * UNITS, (y + big_h / 2) * UNITS
    out = []
    if direction == "v":
        for i in range(int(math.trunc(big_w / pitch + 1))):
            l, r = x + i * pitch, x + i * pitch + width
            ring = [(l, y), (r, y), (r, y + big_h), (l, y + big_h)]
            out.append([(px * UNITS, py * UNITS) for px, py in ring])
        out = [turn(r, cx, cy, angle) for r in out]
    else:
        for i in range(int(math.trunc(big_h / pitch + 1))):
            t, b = y + i * pitch, y + i * pitch + width
            ring = [(x, t), (x + big_w, t), (x + big_w, b), (x, b)]
            out.append([(px * UNITS, py * UNITS) for px, py in ring])
    out = [turn(r, cx, cy, rotate) for r in out]
    return unary_union([Polygon(r) for r in out])


def reference(obj, width, gap, angle, rotate, inverse, lines):
    left, top, right, bottom = obj.bounds
    x, y, w, h = left / UNITS, top / UNITS, (right - left) / UNITS, (bottom - top) / UNITS
    parts = []
    if lines & 2:
        parts.append(bars("v", x, y, w, h, width, gap, angle, rotate))
    if lines & 1:
        parts.append(bars("h", x, y, w, h, width, gap, angle, rotate))
    pattern = unary_union(parts)
    pl, pt, pr, pb = pattern.bounds
    pattern = translate(pattern, (left + right) / 2 - (pl + pr) / 2, (top + bottom) / 2 - (pt + pb) / 2)
    return obj.difference(pattern) if inverse else obj.intersection(pattern)


def main(path):
    failures, count = [], 0
    name, settings, rings, result = None, None, [], []
    with open(path, encoding="ascii") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "case":
                name, settings, rings, result = " ".join(words[1:]), None, [], []
            elif words[0] == "lattice":
                settings = [float(v) for v in words[1:5]] + [words[5] == "1", int(words[6])]
            elif words[0] in ("ring", "res"):
                v = [float(t) for t in words[1:]]
                (rings if words[0] == "ring" else result).append(list(zip(v[0::2], v[1::2])))
            elif words[0] == "end":
                count += 1
                ref = reference(even_odd(rings), *settings)
                got = even_odd(result)
                diff = ref.symmetric_difference(got).area
                share = diff / ref.area if ref.area > 0 else diff
                print(f"{name}: reference {ref.area:.1f}, built {got.area:.1f}, differing {100 * share:.3f} %")
                if not share <= 0.01:
                    failures.append(name)
    if failures or count == 0:
        print("failed:", ", ".join(failures) if failures else "no cases")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
