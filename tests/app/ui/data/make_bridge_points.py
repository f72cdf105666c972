#!/usr/bin/env python3
"""Writes bridge_points.txt: sample points of the bridge warp and where its formulas
send them, computed here with numpy independently of the program.

Lines "map": top offset, bottom offset, width, height (inches), straight (0/1), the
selection bounds in inches (left, top, right, bottom), a source point and its image
in 1/96 inch. Lines "sync": top offset, width, height, bounds, straight, and the
bottom offset that keeps the two arcs concentric.
"""
import numpy as np

U = 96.0


def circle3(p1, p2, p3):
    # centre of the circle through three points from the perpendicular bisectors
    a = np.array([[p2[0] - p1[0], p2[1] - p1[1]], [p3[0] - p2[0], p3[1] - p2[1]]], dtype=float)
    b = 0.5 * np.array([p2[0] ** 2 - p1[0] ** 2 + p2[1] ** 2 - p1[1] ** 2,
                        p3[0] ** 2 - p2[0] ** 2 + p3[1] ** 2 - p2[1] ** 2])
    if abs(np.linalg.det(a)) < 1e-12:
        return None
    c = np.linalg.solve(a, b)
    return c, float(np.hypot(*(np.array(p2) - c)))


def frame(height, bounds):
    l, t, r, b = (v * U for v in bounds)
    g = (height - (bounds[3] - bounds[1])) * U / 2
    return l, t, r, b, t - g, b + g


def edge_y(x, edge, offset, l, r, straight):
    m = (r - l) / 2 + l
    p2 = np.array([m, edge - offset * U])
    circ = circle3((l, edge), p2, (r, edge))
    if circ is None:
        return edge
    if straight:
        # the two straight halves through the middle point
        end = l if x < m else r
        if x == m:
            return p2[1]
        s = (edge - p2[1]) / (end - m)
        return p2[1] + s * (x - m)
    c, rad = circ
    dx = x - c[0]
    if abs(dx) > rad:
        return edge
    h = np.sqrt(rad * rad - dx * dx)
    return c[1] - h if offset > 0 else c[1] + h


def bridge_map(top, bottom, width, height, straight, bounds, x, y):
    l, t, r, b, tp, bp = frame(height, bounds)
    cx, cy = (l + r) / 2, (t + b) / 2
    f = width / (bounds[2] - bounds[0])
    xp = x if f == 1 else f * (x - cx) + cx
    g = edge_y(xp, tp, top, l, r, straight)
    hh = edge_y(xp, bp, bottom, l, r, straight)
    j = (g + hh) / 2
    half = (b - t) / 2
    yp = j + ((cy - y) / half) * (g - j) if y < cy else j + ((y - cy) / half) * (hh - j)
    return xp, yp


def sync_bottom(top, height, bounds, straight):
    if straight:
        return top
    l, t, r, b, tp, bp = frame(height, bounds)
    m = (r - l) / 2 + l
    circ = circle3((l, tp), (m, tp - top * U), (r, tp))
    if circ is None:
        return 0.0
    c, _ = circ
    rp = np.hypot(l - c[0], bp - c[1])
    return (bp - (c[1] - rp if top >= 0 else c[1] + rp)) / U


CASES = [
    # name-less: top, bottom, width, height, straight, bounds
    (0.0, 0.0, 2.0, 1.0, 0, (1.0, 1.0, 3.0, 2.0)),   # unchanged
    (0.0, 0.0, 2.0, 2.0, 0, (1.0, 1.0, 3.0, 2.0)),   # one inch taller
    (0.0, 0.0, 4.0, 1.0, 0, (1.0, 1.0, 3.0, 2.0)),   # twice as wide
    (1.0, 0.0, 2.0, 1.0, 1, (1.0, 1.0, 3.0, 2.0)),   # straight, top raised
    (0.5, 0.3, 2.0, 1.0, 0, (1.0, 1.0, 3.0, 2.0)),   # two arches
    (-0.4, 0.2, 3.0, 1.5, 0, (0.5, 2.0, 3.5, 3.5)),  # a sag on top
]


def main():
    rows = []
    for top, bottom, width, height, straight, bounds in CASES:
        l, t, r, b = (v * U for v in bounds)
        xs = np.linspace(l, r, 9)
        ys = np.linspace(t, b, 5)
        for x in xs:
            for y in ys:
                ox, oy = bridge_map(top, bottom, width, height, straight, bounds, x, y)
                rows.append("map %.6f %.6f %.6f %.6f %d %.6f %.6f %.6f %.6f %.9f %.9f %.9f %.9f" %
                            (top, bottom, width, height, straight, *bounds, x, y, ox, oy))
    for top, width, height, straight, bounds in [
        (0.5, 2.0, 1.0, 0, (1.0, 1.0, 3.0, 2.0)),
        (1.0, 3.0, 2.0, 0, (0.5, 0.5, 3.5, 2.5)),
        (-0.3, 2.0, 1.0, 0, (1.0, 1.0, 3.0, 2.0)),
        (0.0, 2.0, 1.0, 0, (1.0, 1.0, 3.0, 2.0)),
        (0.7, 2.0, 1.0, 1, (1.0, 1.0, 3.0, 2.0)),
    ]:
        rows.append("sync %.6f %.6f %.6f %d %.6f %.6f %.6f %.6f %.9f" %
                    (top, width, height, straight, *bounds, sync_bottom(top, height, bounds, straight)))
    with open("bridge_points.txt", "w") as out:
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
