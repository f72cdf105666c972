#!/usr/bin/python3
"""Prints the area of the symmetric difference of the closed outlines in two
files (one outline a line: "C" or "O", then x y pairs) and the perimeter of the
first, as shapely measures them."""
import sys

from shapely.geometry import Polygon
from shapely.ops import unary_union


def read(path):
    shapes, perimeter = [], 0.0
    for line in open(path):
        words = line.split()
        if not words or words[0] != 'C':
            continue
        values = [float(v) for v in words[1:]]
        polygon = Polygon(list(zip(values[0::2], values[1::2]))).buffer(0)
        shapes.append(polygon)
        perimeter += polygon.length
    return unary_union(shapes), perimeter


a, perimeter = read(sys.argv[1])
b, _ = read(sys.argv[2])
print('%.9f %.9f' % (a.symmetric_difference(b).area, perimeter))
