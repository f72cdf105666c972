#!/usr/bin/python3
"""Checks jigsaw patterns with shapely: the cut lines cut the frame into exact pieces.

The input file holds cases:
  case NAME COLUMNS ROWS          the grid asked
  cut x y x y ...                 one line of the pattern (the frame is the closed one
                                  of largest area), flattened, in inches
  end
For each case: the lines, noded and polygonized, give COLUMNS x ROWS pieces whose
union equals the frame (area within 1e-6 square inch) and of which no two overlap
(every pairwise intersection of zero area). Prints one line per failure; exit 0 when
every check held, 77 without shapely.
"""
import sys

try:
    from shapely.geometry import LineString, Polygon
    from shapely.ops import polygonize, unary_union
except ImportError:
    sys.exit(77)


def check(name, columns, rows, lines, failures):
    closed = [pts for pts in lines if len(pts) >= 4 and pts[0] == pts[-1]]
    if not closed:
        failures.append("%s: no closed frame" % name)
        return
    frame = max((Polygon(pts) for pts in closed), key=lambda p: p.area)
    noded = unary_union([LineString(pts) for pts in lines if len(pts) >= 2])
    pieces = [p for p in polygonize(noded) if p.area > 1e-9]
    if len(pieces) != columns * rows:
        failures.append("%s: %d pieces, wanted %d x %d" % (name, len(pieces), columns, rows))
    union = unary_union(pieces)
    if abs(union.area - frame.area) > 1e-6 or union.symmetric_difference(frame).area > 1e-6:
        failures.append("%s: pieces cover %.9f of a frame of %.9f" % (name, union.area, frame.area))
    for i, p in enumerate(pieces):
        for j in range(i + 1, len(pieces)):
            q = pieces[j]
            if not p.envelope.intersects(q.envelope):
                continue
            a = p.intersection(q).area
            if a > 1e-9:
                failures.append("%s: pieces %d and %d overlap by %.3g" % (name, i, j, a))


def main(path):
    failures = []
    name, columns, rows, lines = None, 0, 0, []
    for text in open(path):
        f = text.split()
        if not f:
            continue
        if f[0] == "case":
            name, columns, rows, lines = f[1], int(f[2]), int(f[3]), []
        elif f[0] == "cut":
            v = [float(x) for x in f[1:]]
            lines.append(list(zip(v[0::2], v[1::2])))
        elif f[0] == "end":
            check(name, columns, rows, lines, failures)
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
