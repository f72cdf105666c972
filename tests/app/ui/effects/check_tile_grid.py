#!/usr/bin/python3
"""Checks a tile grid with shapely: the tiles cover the design, tile the grid's area
without overlapping, and each tile widened by the overlap reaches that far on every
side (into its neighbours, and past the grid's border too).

The input file holds, in document units:
  design L T R B          the design's bounds
  overlap OX OY           the overlaps asked, across and down
  tile l t r b L T R B    a tile, then the tile widened by the overlap
Prints one line per failure; exit 0 when every check held, 77 without shapely.
"""
import sys

try:
    from shapely.geometry import box
    from shapely.ops import unary_union
except ImportError:
    sys.exit(77)

SLACK = 1.5


def main(path):
    failures, tiles, wide = [], [], []
    design, ox, oy = None, 0.0, 0.0
    for text in open(path):
        f = text.split()
        if not f:
            continue
        v = [float(x) for x in f[1:]]
        if f[0] == "design":
            design = box(*v)
        elif f[0] == "overlap":
            ox, oy = v
        elif f[0] == "tile":
            tiles.append(box(*v[0:4]))
            wide.append(box(*v[4:8]))
    grid = unary_union(tiles)
    if design.difference(grid).area > SLACK * design.length:
        failures.append("the tiles leave %.1f square units of the design uncovered" % design.difference(grid).area)
    if abs(grid.area - sum(t.area for t in tiles)) > SLACK * grid.length:
        failures.append("the tiles overlap one another")
    for i, (t, w) in enumerate(zip(tiles, wide)):
        l, tp, r, b = t.bounds
        want = box(l - ox, tp - oy, r + ox, b + oy)
        if w.symmetric_difference(want).area > SLACK * want.length:
            failures.append("tile %d widened to %s, wanted %s" % (i, w.bounds, want.bounds))
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
