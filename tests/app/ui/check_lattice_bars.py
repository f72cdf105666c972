#!/usr/bin/python3
"""Measures the bars of a lattice with Shapely: they must lie inside the object, and
the bars away from the object's sides must have the expected width, with the expected
gaps between neighbours (vertical bars, document units of 1/96 inch).

    check_lattice_bars.py CASE_FILE

Lines: "expect WIDTH GAP" (units), one "object x y ..." line per closed outline of the
object and one "bar x y ..." line per closed outline of the lattice (even-odd).
Exit status 0 pass, 1 fail, 77 Shapely missing. Debian: python3-shapely.
"""

import sys

try:
    from shapely.geometry import Polygon
    from shapely.ops import unary_union
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)


def even_odd(rings):
    shape = None
    for r in rings:
        p = Polygon(r).buffer(0)
        shape = p if shape is None else shape.symmetric_difference(p)
    return shape


def main(path):
    width = gap = None
    obj, bars = [], []
    with open(path, encoding="ascii") as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "expect":
                width, gap = float(w[1]), float(w[2])
            else:
                v = [float(t) for t in w[1:]]
                (obj if w[0] == "object" else bars).append(list(zip(v[0::2], v[1::2])))
    shape = even_odd(obj)
    lattice = unary_union([Polygon(r).buffer(0) for r in bars])
    outside = lattice.difference(shape).area
    parts = sorted(getattr(lattice, "geoms", [lattice]), key=lambda p: p.bounds[0])
    left, _, right, _ = shape.bounds
    ok = outside < 1.0
    print(f"{len(parts)} bars, {outside:.3f} square units outside the object")
    for i, p in enumerate(parts):
        x0, _, x1, _ = p.bounds
        if x0 > left + 0.5 and x1 < right - 0.5:
            print(f"bar {i}: width {x1 - x0:.3f} (expected {width:.3f})")
            ok = ok and abs((x1 - x0) - width) <= 0.3
        if i:
            g = x0 - parts[i - 1].bounds[2]
            print(f"gap before bar {i}: {g:.3f} (expected {gap:.3f})")
            ok = ok and abs(g - gap) <= 0.3
    ok = ok and len(parts) >= 3
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
