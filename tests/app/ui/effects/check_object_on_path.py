#!/usr/bin/python3
"""Checks copies placed along a path with shapely.

The input file holds cases:
  case NAME MODE COUNT SPACING WIDTH START FOLLOW
      MODE 0: COUNT + 1 copies, one every WIDTH + SPACING inches from START + WIDTH / 2;
      MODE 1: as many copies as fit (path length // (WIDTH + SPACING)), spread evenly
      over the whole path from WIDTH / 2; FOLLOW 1: each copy turned to the path
  path x y x y ...      the path, flattened, in inches
  copy x y x y ...      the closed outline of one copy
  end
Each copy's centre lies on the path (shapely's project and distance), the centres
follow one another at the distances asked, and a copy's longest edge runs along the path's
direction there (FOLLOW 1) or along the page's axes (FOLLOW 0). Prints one line per
failure; exit 0 when every check held, 77 without shapely.
"""
import math
import sys

try:
    from shapely.geometry import LineString, Polygon
except ImportError:
    sys.exit(77)

# The placement walks the path flattened to a few hundredths of an inch.
ALONG = 0.02
ACROSS = 0.02
DEGREES = 2.0


def direction(line, d):
    a = line.interpolate(max(d - 0.01, 0))
    b = line.interpolate(min(d + 0.01, line.length))
    return math.degrees(math.atan2(b.y - a.y, b.x - a.x))


def edge_angle(points):
    best, angle = -1, 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = math.hypot(x1 - x0, y1 - y0)
        if n > best:
            best, angle = n, math.degrees(math.atan2(y1 - y0, x1 - x0))
    return angle


def off_by(a, b):
    """Difference of two directions modulo a half turn (an edge has two)."""
    d = (a - b) % 180.0
    return min(d, 180.0 - d)


def check(c, path, copies, failures):
    name, mode, count, spacing, width, start, follow = c
    line = LineString(path)
    if mode == 0:
        n, step, first = count + 1, width + spacing, start + width / 2
    else:
        n = int(line.length // (width + spacing))
        step, first = line.length / n, width / 2
    if len(copies) != n:
        failures.append("%s: %d copies, wanted %d (path %.4f in)" % (name, len(copies), n, line.length))
        return
    placed = []
    for pts in copies:
        centre = Polygon(pts).centroid
        d = line.project(centre)
        if line.distance(centre) > ACROSS:
            failures.append("%s: a centre %.4f in off the path" % (name, line.distance(centre)))
        placed.append((d, pts))
    placed.sort(key=lambda p: p[0])
    for i, (d, pts) in enumerate(placed):
        want = first + i * step
        if abs(d - want) > ALONG:
            failures.append("%s: copy %d at %.4f in along the path, wanted %.4f" % (name, i, d, want))
        turn = direction(line, d) if follow else 0.0
        if off_by(edge_angle(pts), turn) > DEGREES:
            failures.append("%s: copy %d turned %.2f deg, the path runs at %.2f" % (name, i, edge_angle(pts), turn))


def main(path):
    failures = []
    case, line, copies = None, [], []
    for text in open(path):
        f = text.split()
        if not f:
            continue
        if f[0] == "case":
            case = (f[1], int(f[2]), int(f[3]), float(f[4]), float(f[5]), float(f[6]), f[7] == "1")
            line, copies = [], []
        elif f[0] in ("path", "copy"):
            v = [float(x) for x in f[1:]]
            pts = list(zip(v[0::2], v[1::2]))
            if f[0] == "path":
                line = pts
            else:
                copies.append(pts)
        elif f[0] == "end":
            check(case, line, copies, failures)
    for text in failures:
        print(text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
