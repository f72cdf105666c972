#!/usr/bin/python3
"""Compares two sets of outlines with shapely. Input lines: "<set> <object> x y x y ..."
(one ring each; the rings of an object combine even-odd). Prints, per object of set A,
the symmetric difference with set B's object of the same number over A's area, and
exits 1 when any is 1e-4 or more or the object counts differ."""
import sys
from collections import defaultdict
from shapely.geometry import Polygon

rings = {'A': defaultdict(list), 'B': defaultdict(list)}
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) < 8:
        continue
    values = list(map(float, parts[2:]))
    rings[parts[0]][int(parts[1])].append(Polygon(list(zip(values[0::2], values[1::2]))).buffer(0))


def shape(ring_list):
    out = ring_list[0]
    for r in ring_list[1:]:
        out = out.symmetric_difference(r)
    return out


worst = 0.0
if sorted(rings['A']) != sorted(rings['B']):
    print('objects differ', sorted(rings['A']), sorted(rings['B']))
    sys.exit(1)
for key in sorted(rings['A']):
    a, b = shape(rings['A'][key]), shape(rings['B'][key])
    ratio = a.symmetric_difference(b).area / a.area
    print(key, '%.3g' % ratio)
    worst = max(worst, ratio)
sys.exit(0 if worst < 1e-4 else 1)
