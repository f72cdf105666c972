#!/usr/bin/python3
"""Checks simplified outlines against their originals with shapely.

The input file holds cases:
  case NAME TOLERANCE NODES     tolerance in inches; NODES the simplified node count
  before x y x y ...            one line of the original, flattened, in inches
  after x y x y ...             one line of the simplified outline, flattened
  end
For each case: the Hausdorff distance between the original and the simplified lines
stays within the tolerance (plus the flattening's slack), and the node count is no
more than shapely's own simplification of the original keeps at that tolerance.
Prints one line per failure; exit 0 when every check held, 77 without shapely.
"""
import sys

try:
    from shapely.geometry import LineString, MultiLineString
except ImportError:
    sys.exit(77)

# The outlines are flattened to well under this before they are written.
SLACK = 0.002


def lines_of(rows):
    return MultiLineString([LineString(r) for r in rows if len(r) >= 2])


def main(path):
    failures = []
    name, tol, nodes, before, after = None, 0.0, 0, [], []
    for raw in open(path):
        words = raw.split()
        if not words:
            continue
        if words[0] == "case":
            name, tol, nodes, before, after = words[1], float(words[2]), int(words[3]), [], []
        elif words[0] in ("before", "after"):
            v = [float(w) for w in words[1:]]
            (before if words[0] == "before" else after).append(list(zip(v[0::2], v[1::2])))
        elif words[0] == "end":
            a, b = lines_of(before), lines_of(after)
            d = a.hausdorff_distance(b)
            if d > tol + SLACK:
                failures.append("%s: Hausdorff distance %.5f in above the tolerance %.5f in" % (name, d, tol))
            theirs = sum(len(LineString(r).simplify(tol, preserve_topology=False).coords) for r in before
                         if len(r) >= 2)
            if nodes > theirs:
                failures.append("%s: %d nodes where shapely's simplification keeps %d" % (name, nodes, theirs))
            print("%s: distance %.5f in, %d nodes (shapely %d)" % (name, d, nodes, theirs))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
