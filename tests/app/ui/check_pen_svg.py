#!/usr/bin/python3
"""Prints the segments of every path in an SVG file as svgelements reads them, one a
line in user units: "M x y", "L x y", "C x1 y1 x2 y2 x y", "Z". Used to check the
pen tool's paths as another program reads the exported file."""
import sys

import svgelements

svg = svgelements.SVG.parse(sys.argv[1], reify=True)
for element in svg.elements():
    if not isinstance(element, svgelements.Path):
        continue
    print("PATH")
    for seg in element:
        if isinstance(seg, svgelements.Move):
            print("M %.6f %.6f" % (seg.end.x, seg.end.y))
        elif isinstance(seg, svgelements.Close):
            print("Z")
        elif isinstance(seg, svgelements.Line):
            print("L %.6f %.6f" % (seg.end.x, seg.end.y))
        elif isinstance(seg, svgelements.CubicBezier):
            print("C %.6f %.6f %.6f %.6f %.6f %.6f" % (seg.control1.x, seg.control1.y, seg.control2.x,
                                                       seg.control2.y, seg.end.x, seg.end.y))
        else:
            print("? " + type(seg).__name__)
