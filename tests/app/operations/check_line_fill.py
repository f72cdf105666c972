#!/usr/bin/python3
"""Checks line-fill hatches against Shapely: the same parallel lines, built here from
the line-fill formulas, intersected with the object by Shapely (GEOS).

    check_line_fill.py CASE_FILE

Blocks: "case NAME", "fill SPACING_INCHES ANGLE CROSSHATCH", one "ring x y ..." line per
closed outline of the object (even-odd, document units of 1/96 inch) and one
"seg x0 y0 x1 y1" line per hatch segment the program built, then "end". Passes when the
total lengths agree within 0.5 % and every segment lies inside the object (within
0.5 units). Exit status 0 pass, 1 fail, 77 Shapely missing. Debian: python3-shapely.
"""

import math
import sys

try:
    from shapely.geometry import LineString, MultiLineString, Polygon
except ImportError:
    print("python3-shapely is not installed")
    sys.exit(77)


def area_of(rings):
    shape = None
    for r in rings:
        p = Polygon(r).buffer(0)
        shape = p if shape is None else shape.symmetric_difference(p)
    return shape


def reference_length(shape, spacing, angle, crosshatch):
    left, top, right, bottom = shape.bounds
    side = math.hypot(right - left, bottom - top) + 40.0
    cx, cy = (left + right) / 2, (top + bottom) / 2
    step = spacing * 96.0
    passes = crosshatch + 1
    turn_step = 180.0 / passes if crosshatch else 0.0
    total = 0.0
    for k in range(passes):
        a = math.radians(angle + k * turn_step)
        c, s = math.cos(a), math.sin(a)
        sq_top = cy - side / 2
        y = sq_top + math.trunc((side - math.trunc(side / step) * step) * 0.5)
        lines = []
        while y < cy + side / 2:
            ends = []
            for x in (cx - side / 2, cx + side / 2):
                ends.append((cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c))
            lines.append(ends)
            y += step
        total += MultiLineString(lines).intersection(shape).length
    return total


def main(path):
    failures, count = [], 0
    name, fill, rings, segs = None, None, [], []
    with open(path, encoding="ascii") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            key, vals = parts[0], parts[1:]
            if key == "case":
                name, rings, segs = " ".join(vals), [], []
            elif key == "fill":
                fill = (float(vals[0]), float(vals[1]), int(vals[2]))
            elif key == "ring":
                v = [float(t) for t in vals]
                rings.append(list(zip(v[0::2], v[1::2])))
            elif key == "seg":
                v = [float(t) for t in vals]
                segs.append(((v[0], v[1]), (v[2], v[3])))
            elif key == "end":
                count += 1
                shape = area_of(rings)
                want = reference_length(shape, *fill)
                got = sum(math.dist(a, b) for a, b in segs)
                if want <= 0 or abs(got - want) > 0.005 * want:
                    failures.append(f"{name}: length {got:.3f}, Shapely {want:.3f}")
                grown = shape.buffer(0.5)
                outside = sum(1 for a, b in segs if not grown.contains(LineString([a, b])))
                if outside:
                    failures.append(f"{name}: {outside} of {len(segs)} segments leave the object")
    for line in failures:
        print(line)
    print(f"{count} hatches checked, {len(failures)} failed")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
