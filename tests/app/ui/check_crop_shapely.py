#!/usr/bin/env python3
"""Checks the Crop tool's results against shapely's intersection.

The case file holds the crop rectangle ("rect l t r b", inches) and, for every object
of the page before the crop, its outlines ("before ID cropped x y x y ...", one line
per closed sub-path; cropped 1 when the crop works on it) and the outlines of that
object after the crop ("after ID x y ..."; none when it was deleted). Sub-paths of an
object combine even-odd. A cropped object must end as its intersection with the
rectangle, any other as it was: same area and bounds. Exit 77 without shapely.
"""
import sys

try:
    from shapely.geometry import Polygon, box
except ImportError:
    sys.exit(77)

AREA = 1e-6    # square inch
BOUNDS = 1e-4  # inch


def shape(rings):
    g = None
    for r in rings:
        p = Polygon(r).buffer(0)
        g = p if g is None else g.symmetric_difference(p)
    return g


def main(path):
    rect = None
    before, after, cropped = {}, {}, {}
    with open(path) as f:
        for line in f:
            word, *v = line.split()
            if word == "rect":
                rect = box(*[float(x) for x in v])
                continue
            key = int(v[0])
            if word == "before":
                cropped[key] = v[1] == "1"
                nums = [float(x) for x in v[2:]]
                before.setdefault(key, []).append(list(zip(nums[::2], nums[1::2])))
            elif word == "after":
                nums = [float(x) for x in v[1:]]
                after.setdefault(key, []).append(list(zip(nums[::2], nums[1::2])))
    bad = 0
    for key, rings in before.items():
        g = shape(rings)
        want = g.intersection(rect) if cropped[key] else g
        got = shape(after.get(key, []))
        wa = want.area
        ga = got.area if got is not None else 0.0
        ok = abs(wa - ga) <= AREA
        if ok and wa > AREA:
            ok = all(abs(a - b) <= BOUNDS for a, b in zip(want.bounds, got.bounds))
        print("object", key, "cropped" if cropped[key] else "kept", "area", wa, ga, "ok" if ok else "DIFFERS")
        bad += 0 if ok else 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
