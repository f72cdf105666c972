#!/usr/bin/env python3
"""Writes hit_points.txt: what lies under the pointer on a fixed page of shapes, as
shapely reads the same shapes. Run from this folder: python3 make_hit_points.py

The page, bottom to top (inches; one unit is 1/96 inch):
  A  square 2.25,2.25 .. 2.75,2.75 (behind the ring's hole)
  B  ring: square 1,1 .. 4,4 with the hole 2,2 .. 3,3 (even-odd)
  C  open 1-unit line from 5,1 to 8,1
  D  square 5,3 .. 7,5
  E  square 6,4 .. 8,6 (on top of D)
  F  square 1,5 .. 5,7
  G  hidden layer holding the square 1,5.5 .. 2.5,6.5
  H  locked layer holding the square 3,5.5 .. 4.5,6.5

The selection tool's search (flags 100): selected objects whose geometry is hit, then
the topmost object of the visible, unlocked layers whose bounds grown by 1 unit hold the
point and whose geometry is hit, then selected objects whose bounds hold the point. The
geometry is hit inside a closed shape (even-odd) or within 5 units of an open line.
Points within half a unit of an edge that decides the answer are left out.

Lines: "find <scenario> <x> <y> <letter or ->", scenario "none" (nothing selected) or
"DB" (D, then B selected); "node <x> <y> <node|segment> <distance in units>" for the
node tool's test on B alone selected.
"""

from shapely.geometry import LineString, Point, Polygon, box

U = 96.0
LINE_TOLERANCE = 5.0  # 4 units, plus the hit margin of 1 in hit mode 2
BOUNDS_TOLERANCE = 1.0
MARGIN = 0.5


def sq(x, y, w, h):
    return box(x * U, y * U, (x + w) * U, (y + h) * U)


SHAPES = [
    ("A", sq(2.25, 2.25, 0.5, 0.5), True),
    ("B", Polygon(sq(1, 1, 3, 3).exterior.coords, [sq(2, 2, 1, 1).exterior.coords]), True),
    ("C", LineString([(5 * U, 1 * U), (8 * U, 1 * U)]), True),
    ("D", sq(5, 3, 2, 2), True),
    ("E", sq(6, 4, 2, 2), True),
    ("F", sq(1, 5, 4, 2), True),
    ("G", sq(1, 5.5, 1.5, 1), False),  # hidden layer
    ("H", sq(3, 5.5, 1.5, 1), False),  # locked layer
]
BY_NAME = {name: (geom, searched) for name, geom, searched in SHAPES}


def grown_bounds(geom, d):
    x0, y0, x1, y1 = geom.bounds
    return box(x0 - d, y0 - d, x1 + d, y1 + d)


def geometry_hit(geom, p):
    if isinstance(geom, LineString):
        return geom.distance(p) <= LINE_TOLERANCE
    return geom.contains(p)


def near_edge(p):
    """True when the point lies too close to a boundary of any test it meets."""
    for _, geom, _ in SHAPES:
        edges = [geom.boundary, grown_bounds(geom, BOUNDS_TOLERANCE).boundary]
        # The unexpanded bounds count only for selected objects, and the line never is.
        if not isinstance(geom, LineString):
            edges.append(grown_bounds(geom, 0).boundary)
        if any(e.distance(p) < MARGIN for e in edges):
            return True
        if isinstance(geom, LineString) and abs(geom.distance(p) - LINE_TOLERANCE) < MARGIN:
            return True
    return False


def find(selected, p):
    for name in selected:
        if geometry_hit(BY_NAME[name][0], p):
            return name
    for name, geom, searched in reversed(SHAPES):
        if searched and grown_bounds(geom, BOUNDS_TOLERANCE).contains(p) and geometry_hit(geom, p):
            return name
    for name in selected:
        if grown_bounds(BY_NAME[name][0], 0).contains(p):
            return name
    return "-"


def main():
    lines = []
    # A grid over the whole page, a little off the inch lines, plus the points the
    # cases are about.
    points = [(x / 4 + 0.03, y / 4 + 0.02) for x in range(0, 36) for y in range(0, 32)]
    points += [(5.5, 1 + 3 / U), (5.5, 1 + 0.4 / U), (6.5, 1 - 0.25 / U), (7.5, 1 - 2 / U), (9.0, 1.0),
               (2.5, 2.1), (2.5, 2.5), (6.5, 4.5), (1.7, 6.0), (3.7, 6.0)]
    for scenario, selected in (("none", []), ("DB", ["D", "B"])):
        for x, y in points:
            p = Point(x * U, y * U)
            if near_edge(p):
                continue
            lines.append(f"find {scenario} {x!r} {y!r} {find(selected, p)}")
    # The node tool on the ring: a node 3 units away against an edge 1 unit away, and a
    # node 5 units away against an edge 2 units away.
    ring = BY_NAME["B"][0]
    corner = Point(1 * U, 1 * U)
    for dx, dy in ((1.0, (9.0 - 1.0) ** 0.5), (2.0, (25.0 - 4.0) ** 0.5)):
        p = Point(corner.x + dx, corner.y + dy)
        node_d = corner.distance(p)
        edge_d = ring.exterior.distance(p)
        kind = "node" if node_d <= 3.0 or node_d <= edge_d or node_d <= 4.0 else "segment"
        distance = node_d if kind == "node" else edge_d
        lines.append(f"node {p.x / U!r} {p.y / U!r} {kind} {distance!r}")
    with open("hit_points.txt", "w") as out:
        out.write("# Made by make_hit_points.py with shapely; see there for the page.\n")
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
