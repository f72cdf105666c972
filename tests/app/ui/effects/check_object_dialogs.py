#!/usr/bin/python3
"""Checks the shapes the object dialogs made against shapely (and pyclipper).

The input file holds cases:
  case NAME
  obj            (starts an object; its rings follow, in inches)
  ring x y x y ...
  overlap                        the objects overlap nowhere (touching is fine)
  rotated CX CY STEP             object 0 is the source, object k + 1 the source turned
                                 by k x STEP degrees about (CX, CY), the document's way
                                 (y grows downwards: a positive angle turns
                                 counterclockwise on the page)
  offset JOIN LIMIT DIST         object 0 is the source, object 1 its offset by DIST
                                 inches; JOIN miter, round or square (pyclipper)
  mirror AXIS VALUE KEEP         object 0 is the source, the others the result: their
                                 union is symmetric about the line x = VALUE (AXIS x)
                                 or y = VALUE (AXIS y) and is the source's part on the
                                 KEEP side (left, right, above, below; y grows
                                 downwards) joined to its reflection
  end
Prints one line per failure; exit 0 when every check held, 77 without shapely.
"""
import sys

try:
    from shapely.geometry import Polygon, MultiPolygon
    from shapely.ops import unary_union
    from shapely import affinity
except ImportError:
    sys.exit(77)


def polygon_of(rings):
    # Rings by even-odd: the union of the outer ones minus the holes, which is what
    # the symmetric difference of all rings gives.
    shape = None
    for r in rings:
        if len(set(r)) < 3:
            continue  # a slit or a point encloses nothing
        p = Polygon(r).buffer(0)
        shape = p if shape is None else shape.symmetric_difference(p)
    return shape if shape is not None else Polygon()


def pyclipper_offset(rings, dist):
    import pyclipper
    scale = 100000.0
    pco = pyclipper.PyclipperOffset()
    paths = [[(int(round(x * scale)), int(round(y * scale))) for x, y in r] for r in rings]
    # The rings as the mat fills them (even-odd), whichever way round each runs.
    paths = pyclipper.SimplifyPolygons(paths, pyclipper.PFT_EVENODD)
    pco.AddPaths(paths, pyclipper.JT_SQUARE, pyclipper.ET_CLOSEDPOLYGON)
    out = pco.Execute(dist * scale)
    return polygon_of([[(x / scale, y / scale) for x, y in p] for p in out])


def check(name, objs, command, failures):
    shapes = [polygon_of(o) for o in objs]
    word = command[0]
    if word == "overlap":
        for i in range(len(shapes)):
            for j in range(i + 1, len(shapes)):
                a = shapes[i].intersection(shapes[j]).area
                if a > 1e-6:
                    failures.append("%s: objects %d and %d overlap by %.6g" % (name, i, j, a))
    elif word == "rotated":
        cx, cy, step = (float(v) for v in command[1:4])
        source = shapes[0]
        for k, copy in enumerate(shapes[1:]):
            expected = affinity.rotate(source, -k * step, origin=(cx, cy))
            d = copy.symmetric_difference(expected).area
            if d > 1e-4 * max(source.area, 1e-9):
                failures.append("%s: copy %d differs from the turned source by %.6g" % (name, k, d))
    elif word == "offset":
        join, limit, dist = command[1], float(command[2]), float(command[3])
        source = shapes[0]
        if join == "square":
            try:
                expected = pyclipper_offset(objs[0], dist)
            except ImportError:
                sys.exit(77)
        elif join == "round":
            expected = source.buffer(dist, join_style=1, resolution=64)
        else:
            expected = source.buffer(dist, join_style=2, mitre_limit=limit)
        got = shapes[1]
        if expected.area <= 0:
            failures.append("%s: the expected offset is empty" % name)
            return
        ratio = abs(got.area - expected.area) / expected.area
        haus = got.hausdorff_distance(expected) if not got.is_empty else float("inf")
        if ratio > 0.005 or haus >= 0.01:
            failures.append("%s: area %.6g against %.6g (%.3f %%), Hausdorff %.5g" %
                            (name, got.area, expected.area, 100 * ratio, haus))
    elif word == "mirror":
        from shapely.geometry import box
        axis, value, keep = command[1], float(command[2]), command[3]
        source = shapes[0]
        union = unary_union(shapes[1:])
        if axis == "x":
            flip = lambda g: affinity.scale(g, xfact=-1, yfact=1, origin=(value, 0))
        else:
            flip = lambda g: affinity.scale(g, xfact=1, yfact=-1, origin=(0, value))
        far = 1e4
        side = {"left": box(-far, -far, value, far), "right": box(value, -far, far, far),
                "above": box(-far, -far, far, value), "below": box(-far, value, far, far)}[keep]
        half = source.intersection(side)
        expected = half.union(flip(half))
        if union.area <= 0:
            failures.append("%s: the result is empty" % name)
            return
        d = union.symmetric_difference(flip(union)).area
        if d > 1e-3 * union.area:
            failures.append("%s: the result and its reflection differ by %.6g of %.6g" % (name, d, union.area))
        e = union.symmetric_difference(expected).area
        if e > 1e-3 * union.area:
            failures.append("%s: the result differs from the kept half and its reflection by %.6g of %.6g" %
                            (name, e, union.area))
    else:
        failures.append("%s: unknown check %s" % (name, word))


def main():
    failures = []
    name, objs = "?", []
    with open(sys.argv[1]) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "case":
                name, objs = parts[1], []
            elif parts[0] == "obj":
                objs.append([])
            elif parts[0] == "ring":
                v = [float(x) for x in parts[1:]]
                objs[-1].append(list(zip(v[0::2], v[1::2])))
            elif parts[0] == "end":
                pass
            else:
                check(name, objs, parts, failures)
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
