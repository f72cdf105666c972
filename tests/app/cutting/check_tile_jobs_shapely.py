#!/usr/bin/python3
# Reads the jobs of a cut in tiles ("design", "active", "job", "tile" and "ring" lines,
# in 1/96 inch) and checks with shapely that each job's rings lie inside its tile
# widened by the overlap, and that together the jobs cover the design clipped to the
# active tiles within 0.5 % of its area. Exit 0 agreed, 1 not, 77 shapely is missing.
import sys

try:
    from shapely.geometry import Polygon, box
    from shapely.ops import unary_union
except ImportError:
    sys.exit(77)


def numbers(fields):
    return [float(v) for v in fields]


def main():
    design, active, jobs = None, [], []
    for line in open(sys.argv[1]):
        f = line.split()
        if not f:
            continue
        if f[0] == "design":
            v = numbers(f[1:])
            design = Polygon(list(zip(v[0::2], v[1::2])))
        elif f[0] == "active":
            active.append(box(*numbers(f[1:5])))
        elif f[0] == "job":
            jobs.append({"name": " ".join(f[1:]), "tile": None, "rings": []})
        elif f[0] == "tile":
            jobs[-1]["tile"] = box(*numbers(f[1:5]))
        elif f[0] == "ring":
            v = numbers(f[1:])
            jobs[-1]["rings"].append(Polygon(list(zip(v[0::2], v[1::2]))).buffer(0))
    ok = design is not None and jobs
    pieces = []
    for job in jobs:
        if not job["rings"]:
            print("%s: no geometry" % job["name"])
            ok = False
            continue
        piece = unary_union(job["rings"])
        outside = piece.difference(job["tile"].buffer(0.5)).area
        if outside > 1e-6:
            print("%s: %g square units outside its widened tile" % (job["name"], outside))
            ok = False
        pieces.append(piece)
    if ok:
        want = design.intersection(unary_union(active))
        got = unary_union(pieces)
        miss = want.symmetric_difference(got).area
        if miss > 0.005 * want.area:
            print("the jobs differ from the design on the active tiles by %g of %g" % (miss, want.area))
            ok = False
    return 0 if ok else 1


sys.exit(main())
