#!/usr/bin/env python3
"""Writes cast_shadow_points.txt: sample points of the cast shadow and where its
formula sends them, computed here independently of the program.

Each line: the light x, y, z (inches), the selection bounds in inches (left, top,
right, bottom), a source point and its image, all points in 1/96 inch.

The selection stands on its bottom edge; the point light throws each point onto the
ground plane y = 0, and the hit point is seen in perspective from a distance F.
"""

U = 96.0


def cast(light, bounds, x, y):
    left, top, right, bottom = bounds
    cx = (left + right) / 2 * U
    b = bottom * U
    h = (bottom - top) * U
    q = (light[0] * U + cx, light[1] * U + h, -light[2] * U)
    p = (x, b - y, 0.0)
    # Ground through (-100, 0, -100), (100, 0, -100), (100, 0, 100): normal (0, 40000, 0).
    n = (0.0, 40000.0, 0.0)
    d = tuple(p[i] - q[i] for i in range(3))
    base = (100.0, 0.0, -100.0)
    t = -sum(n[i] * (q[i] - base[i]) for i in range(3)) / sum(n[i] * d[i] for i in range(3))
    s = tuple(q[i] + t * d[i] for i in range(3))
    f = 0.9 * h + 0.5 * h
    return ((s[0] - cx) * f / (s[2] + f) + cx, (s[1] - (b + h)) * f / (s[2] + f) + b + h)


def main():
    lights = [(2.0, 2.0, 1.0), (-1.5, 3.0, 2.0), (0.5, 0.25, -0.05)]
    selections = [(1.0, 1.0, 3.0, 2.0), (0.5, 2.0, 1.5, 4.0)]
    with open("cast_shadow_points.txt", "w") as out:
        for light in lights:
            for bounds in selections:
                left, top, right, bottom = bounds
                for i in range(5):
                    for j in range(5):
                        x = (left + (right - left) * i / 4) * U
                        y = (top + (bottom - top) * j / 4) * U
                        ox, oy = cast(light, bounds, x, y)
                        out.write(" ".join(repr(v) for v in (*light, *bounds, x, y, ox, oy)) + "\n")


if __name__ == "__main__":
    main()
