#!/usr/bin/python3
"""Checks a knockout with shapely.

The input file holds cases:
  case NAME GAP
  square x y ...   the back object's outline before, in inches
  circle x y ...   the front object's outline before
  back x y ...     a ring of the result's back pieces (rings of one word combine even-odd)
  front x y ...    a ring of the result's front piece
  end
The back pieces are the square less the circle grown by GAP (when GAP > 0), the front
piece is the part of the circle over the square (shrunk by -GAP when GAP < 0), and the
two do not overlap. Prints one line per failure; exit 0 when every check held, 77
without shapely.
"""
import sys

try:
    from shapely.geometry import Polygon
except ImportError:
    sys.exit(77)

# The boolean operations refit curves: a little area moves at every curved edge.
AREA = 0.004


def combine(rings):
    shape = None
    for ring in rings:
        if len(ring) < 3:
            continue
        p = Polygon(ring).buffer(0)
        shape = p if shape is None else shape.symmetric_difference(p)
    return shape


def check(name, gap, parts, failures):
    square, circle = combine(parts['square']), combine(parts['circle'])
    back, front = combine(parts['back']), combine(parts['front'])
    if back is None or front is None:
        failures.append('%s: no %s piece' % (name, 'back' if back is None else 'front'))
        return
    want_back = square.difference(circle.buffer(gap) if gap > 0 else circle)
    want_front = square.intersection(circle.buffer(gap) if gap < 0 else circle)
    for what, got, want in (('back', back, want_back), ('front', front, want_front)):
        off = got.symmetric_difference(want).area
        if off > AREA:
            failures.append('%s: the %s piece is %.4f sq in off (%.4f against %.4f)' %
                            (name, what, off, got.area, want.area))
    if back.intersection(front).area > AREA / 4:
        failures.append('%s: the pieces overlap by %.4f sq in' % (name, back.intersection(front).area))
    if gap > 0 and back.distance(front) < gap * 0.9:
        failures.append('%s: the gap is %.4f in, not %.4f' % (name, back.distance(front), gap))


def main():
    failures = []
    name, gap, parts = None, 0.0, {}
    for raw in open(sys.argv[1]):
        words = raw.split()
        if not words:
            continue
        if words[0] == 'case':
            name, gap = words[1], float(words[2])
            parts = {'square': [], 'circle': [], 'back': [], 'front': []}
        elif words[0] in ('square', 'circle', 'back', 'front'):
            v = [float(w) for w in words[1:]]
            parts[words[0]].append(list(zip(v[0::2], v[1::2])))
        elif words[0] == 'end':
            check(name, gap, parts, failures)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
