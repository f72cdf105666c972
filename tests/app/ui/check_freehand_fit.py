#!/usr/bin/python3
# Reads "samples" and "fit" lines (x y pairs in document units) and a tolerance, and
# checks with shapely that the fitted path lies within the tolerance of the samples:
# exit 0 when it does, 1 when not, 77 when shapely is missing.
import sys

try:
    from shapely.geometry import LineString
except ImportError:
    sys.exit(77)


def points(line):
    v = [float(t) for t in line.split()[1:]]
    return list(zip(v[0::2], v[1::2]))


def main(path):
    samples = fit = None
    tol = None
    with open(path) as f:
        for line in f:
            if line.startswith("samples"):
                samples = points(line)
            elif line.startswith("fit"):
                fit = points(line)
            elif line.startswith("tol"):
                tol = float(line.split()[1])
    d = LineString(samples).hausdorff_distance(LineString(fit))
    print("hausdorff %.4f tolerance %.4f" % (d, tol))
    return 0 if d <= tol else 1


sys.exit(main(sys.argv[1]))
