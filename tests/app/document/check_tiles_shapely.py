#!/usr/bin/python3
# Reads a tile layout case file ("step", "extent", "cover" and "tile" lines, in units)
# and checks each step with shapely: no two tiles overlap with positive area, every
# tile lies inside the extent, and the tiles together cover exactly the cover rectangle.
# Exit 0 agreed, 1 a step failed, 77 shapely is missing.
import sys

try:
    from shapely.geometry import box
    from shapely.ops import unary_union
except ImportError:
    sys.exit(77)


def check(name, extent, cover, tiles):
    errors = []
    ext = box(*extent)
    polys = [box(*t) for t in tiles]
    for i, p in enumerate(polys):
        # covers, not contains: a tile of zero size may lie on the extent's border.
        if not ext.covers(p):
            errors.append("tile %d %s outside the extent %s" % (i, tiles[i], extent))
    for i in range(len(polys)):
        for j in range(i + 1, len(polys)):
            if not polys[i].intersects(polys[j]):
                continue
            a = polys[i].intersection(polys[j]).area
            if a > 0:
                errors.append("tiles %d %s and %d %s overlap by %g" % (i, tiles[i], j, tiles[j], a))
    total = sum(p.area for p in polys)
    want = box(*cover)
    union = unary_union(polys) if polys else box(0, 0, 0, 0)
    if abs(total - want.area) > 1e-6:
        errors.append("tiles' area %g, the cover's %g" % (total, want.area))
    if polys and union.symmetric_difference(want).area > 1e-6:
        errors.append("the tiles do not cover %s" % (cover,))
    for e in errors:
        print("%s: %s" % (name, e))
    return not errors


def main():
    ok = True
    name, extent, cover, tiles = None, None, None, []
    steps = 0
    for line in open(sys.argv[1]):
        f = line.split()
        if not f:
            continue
        if f[0] == "step":
            if name is not None:
                ok = check(name, extent, cover, tiles) and ok
                steps += 1
            name, tiles = " ".join(f[1:]), []
        elif f[0] == "extent":
            extent = tuple(int(v) for v in f[1:5])
        elif f[0] == "cover":
            cover = tuple(int(v) for v in f[1:5])
        elif f[0] == "tile":
            tiles.append(tuple(int(v) for v in f[1:5]))
    if name is not None:
        ok = check(name, extent, cover, tiles) and ok
        steps += 1
    print("checked %d steps" % steps)
    return 0 if ok and steps > 0 else 1


sys.exit(main())
