#!/usr/bin/python3
"""Checks pierce points with shapely.

The input file holds cases:
  case NAME SPACING
  outline x y x y ...   the object's closed outline, in inches
  pierce x y x y ...    one run of pierce points, in order
  end
Every point lies on the outline, the first where the outline starts, and each next one
SPACING further along it (shapely's project), as many as the outline's length holds.
Prints one line per failure; exit 0 when every check held, 77 without shapely.
"""
import math
import sys

try:
    from shapely.geometry import LineString, Point
except ImportError:
    sys.exit(77)

# The points are placed on the outline flattened to a unit (1/96 in): on a curve they
# stand up to that far inside.
ON = 1.05 / 96
ALONG = 0.01


def check(name, spacing, outlines, runs, failures):
    if len(outlines) != len(runs):
        failures.append('%s: %d outlines, %d runs of points' % (name, len(outlines), len(runs)))
        return
    for ring, run in zip(outlines, runs):
        line = LineString(ring)
        want = int(line.length / spacing + 1e-9) + 1
        if abs(len(run) - want) > 1:
            failures.append('%s: %d points on an outline of %.3f in, not %d' % (name, len(run), line.length, want))
        for k, (x, y) in enumerate(run):
            p = Point(x, y)
            if line.distance(p) > ON:
                failures.append('%s: point %d is %.4f in off the outline' % (name, k, line.distance(p)))
                break
            if abs(line.project(p) - k * spacing) > ALONG:
                failures.append('%s: point %d is %.4f in along the outline, not %.4f' %
                                (name, k, line.project(p), k * spacing))
                break


def main():
    failures = []
    name, spacing, outlines, runs = None, 0.0, [], []
    for raw in open(sys.argv[1]):
        words = raw.split()
        if not words:
            continue
        if words[0] == 'case':
            name, spacing, outlines, runs = words[1], float(words[2]), [], []
        elif words[0] in ('outline', 'pierce'):
            v = [float(w) for w in words[1:]]
            (outlines if words[0] == 'outline' else runs).append(list(zip(v[0::2], v[1::2])))
        elif words[0] == 'end':
            check(name, spacing, outlines, runs, failures)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
