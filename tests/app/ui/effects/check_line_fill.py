#!/usr/bin/python3
"""Checks the hatch lines of a line fill with shapely.

The input file holds cases:
  case NAME ANGLE SPACING HATCH KEEP
  shape x y x y ...     the closed outline of one filled object, in inches (y down)
  line x y x y ...      one sub-path of its line-fill companion
  end
Every two-point line runs (within the rounding of its ends) at ANGLE + k * 180 / (HATCH + 1) degrees (k = 0 .. HATCH,
counter-clockwise on the page), lies inside the shape, and the lines of one direction
stand SPACING apart, across the whole shape. With KEEP 1 the companion also holds the
outline. Prints one line per failure; exit 0 when every check held, 77 without shapely.
"""
import math
import sys

try:
    from shapely.geometry import LineString, Polygon
except ImportError:
    sys.exit(77)

DEGREES = 0.5
# The clipper rounds the ends of a cut line to a fine grid: a short line turns more.
GRID = 0.002
INSIDE = 0.003
ACROSS = 0.002


def off_by(a, b):
    d = (a - b) % 180.0
    return min(d, 180.0 - d)


def check(case, shape, lines, failures):
    name, angle, spacing, hatch, keep = case[0], float(case[1]), float(case[2]), int(case[3]), case[4] == '1'
    poly = Polygon(shape[0]).buffer(0)
    directions = [(angle + k * 180.0 / (hatch + 1)) % 180.0 for k in range(hatch + 1)]
    offsets = {d: [] for d in directions}
    outline = False
    for pts in lines:
        if len(pts) > 2:
            ring = Polygon(pts).buffer(0)
            if ring.is_valid and abs(ring.area - poly.area) < 1e-3 * max(poly.area, 1e-9):
                outline = True
            continue
        (x0, y0), (x1, y1) = pts
        seg = LineString(pts)
        if seg.length < 1e-6:
            continue
        heading = math.degrees(math.atan2(-(y1 - y0), x1 - x0)) % 180.0
        near = min(directions, key=lambda d: off_by(heading, d))
        if off_by(heading, near) > DEGREES + math.degrees(math.atan2(GRID, seg.length)):
            failures.append('%s: a line runs at %.2f degrees, none of %s' % (name, heading, directions))
            continue
        if seg.difference(poly.buffer(INSIDE)).length > 1e-6:
            failures.append('%s: a line leaves the shape' % name)
        # Offset of the line across its direction (normal in page terms).
        a = math.radians(near)
        nx, ny = -math.sin(a), -math.cos(a)
        offsets[near].append(((x0 + x1) / 2) * nx + ((y0 + y1) / 2) * ny)
    for d, found in offsets.items():
        found = sorted(found)
        distinct = [found[0]] if found else []
        for v in found[1:]:
            if v - distinct[-1] > ACROSS:
                distinct.append(v)
        if len(distinct) < 2:
            failures.append('%s: %d line(s) at %.1f degrees' % (name, len(distinct), d))
            continue
        for u, v in zip(distinct, distinct[1:]):
            if abs((v - u) - spacing) > ACROSS:
                failures.append('%s: lines at %.1f degrees stand %.4f apart, not %.4f' % (name, d, v - u, spacing))
                break
        # Across the whole shape: no more than one spacing left uncovered at each side.
        a = math.radians(d)
        nx, ny = -math.sin(a), -math.cos(a)
        across = [x * nx + y * ny for x, y in shape[0]]
        if distinct[0] - min(across) > spacing + ACROSS or max(across) - distinct[-1] > spacing + ACROSS:
            failures.append('%s: the lines at %.1f degrees leave a band of the shape empty' % (name, d))
    if keep != outline:
        failures.append('%s: the outline is %s the companion' % (name, 'missing from' if keep else 'in'))


def main():
    failures = []
    case, shape, lines = None, [], []
    for raw in open(sys.argv[1]):
        words = raw.split()
        if not words:
            continue
        if words[0] == 'case':
            case, shape, lines = words[1:], [], []
        elif words[0] in ('shape', 'line'):
            v = [float(w) for w in words[1:]]
            (shape if words[0] == 'shape' else lines).append(list(zip(v[0::2], v[1::2])))
        elif words[0] == 'end':
            if len(shape) != 1:
                failures.append('%s: %d shape outlines' % (case[0], len(shape)))
            elif not lines:
                failures.append('%s: no lines' % case[0])
            else:
                check(case, shape, lines, failures)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
