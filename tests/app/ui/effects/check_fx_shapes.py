#!/usr/bin/python3
"""Measures the shadows and extrusions a test wrote with shapely, independently of
the program's own geometry code.

The input (JSON): {"shapes": {name: [object, ...]}, "checks": [check, ...]}; each
object is a list of rings, lists of [x, y] in inches, filled by the even-odd rule;
a shape is the union of its objects. Prints one number per check:
- {"op": "symdiff", "a": A, "b": B, "dx": .., "dy": ..}: area of A xor (B moved)
  divided by the area of B moved;
- {"op": "distance", "a": A, "b": B}: the least distance between A and B;
- {"op": "overlap", "a": A, "b": B}: the area A and B share;
- {"op": "area", "a": A};
- {"op": "gap", "a": A, "b": B, "dx": .., "dy": .., "d": ..}: area of A xor (B moved
  less B grown by d with mitred corners) divided by the area of the latter;
- {"op": "extrude", "a": A, "rect": [l, t, r, b], "x": .., "y": .., "depth": ..,
  "perspective": bool}: the convex hull of the rectangle and its back face, moved by
  the extrusion mapping (parallel: p + (x, y) * depth; with perspective, towards the
  vanishing point v = centre + (x, y): (v * depth + p) / (1 + depth)), then prints
  "areaDifference hausdorff" against A, both in inches (areas in square inches).
"""
import json
import sys

from shapely import affinity
from shapely.geometry import MultiPoint, Polygon
from shapely.ops import unary_union


def object_of(rings):
    geom = Polygon()
    for ring in rings:
        if len(ring) < 3:
            continue
        poly = Polygon(ring).buffer(0)
        geom = geom.symmetric_difference(poly)
    return geom


def shape_of(objects):
    return unary_union([object_of(rings) for rings in objects])


def back_face(rect, x, y, depth, perspective):
    l, t, r, b = rect
    corners = [(l, t), (r, t), (r, b), (l, b)]
    if not perspective:
        return [(px + x * depth, py + y * depth) for px, py in corners]
    vx = (l + r) / 2 + x
    vy = (t + b) / 2 + y
    return [((vx * depth + px) / (1 + depth), (vy * depth + py) / (1 + depth)) for px, py in corners]


def main():
    data = json.load(open(sys.argv[1]))
    shapes = {name: shape_of(rings) for name, rings in data["shapes"].items()}
    for check in data["checks"]:
        op = check["op"]
        a = shapes[check["a"]]
        if op == "symdiff":
            b = affinity.translate(shapes[check["b"]], check.get("dx", 0), check.get("dy", 0))
            print("%.9f" % (a.symmetric_difference(b).area / b.area))
        elif op == "distance":
            print("%.9f" % a.distance(shapes[check["b"]]))
        elif op == "overlap":
            print("%.9f" % a.intersection(shapes[check["b"]]).area)
        elif op == "gap":
            b = shapes[check["b"]]
            expected = affinity.translate(b, check["dx"], check["dy"]).difference(
                b.buffer(check["d"], join_style=2, mitre_limit=8.0))
            print("%.9f" % (a.symmetric_difference(expected).area / expected.area))
        elif op == "area":
            print("%.9f" % a.area)
        elif op == "extrude":
            rect = check["rect"]
            l, t, r, b = rect
            front = [(l, t), (r, t), (r, b), (l, b)]
            back = back_face(rect, check["x"], check["y"], check["depth"], check["perspective"])
            hull = MultiPoint(front + back).convex_hull
            print("%.9f %.9f" % (abs(a.area - hull.area), a.hausdorff_distance(hull)))
        else:
            raise SystemExit("unknown check " + op)


if __name__ == "__main__":
    main()
