#!/usr/bin/env python3
"""Draws the footer's pictures as SVG and renders them with rsvg-convert into
resources/images: the four node-conversion buttons and the four zoom buttons,
32x32 each. Run from the repository root."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sidebar_icons import OUT, render  # noqa: E402
from make_quickbar_icons import INK, RED, BLUE, PAPER, line, poly, rect, circle  # noqa: E402


def path(d, colour=INK, width=2):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def node(x, y, fill):
    return rect(x - 3, y - 3, 6, 6, INK, fill, 1.2)


def handle(x1, y1, x2, y2):
    return line(x1, y1, x2, y2, BLUE, 1.2) + circle(x2, y2, 2, BLUE, BLUE, 1)


# The node sits at (16, 18); each type shows the path through it and its handles.
NODES = {
    "nodeconvert_corner.icns": poly([(4, 26), (16, 18), (28, 26)]) + node(16, 18, RED),
    "nodeconvert_cusp.icns": path("M4 26 Q10 10 16 18 Q22 10 28 26") + handle(16, 18, 10, 8)
    + handle(16, 18, 22, 8) + node(16, 18, RED),
    "nodeconvert_smooth.icns": path("M4 26 C8 14 12 14 16 14 C22 14 26 18 28 26") + handle(16, 14, 9, 14)
    + handle(16, 14, 26, 14) + node(16, 14, RED),
    "nodeconvert_symmetric.icns": path("M4 26 C8 14 10 14 16 14 C22 14 24 14 28 26") + handle(16, 14, 8, 14)
    + handle(16, 14, 24, 14) + node(16, 14, RED),
}


def lens(inner):
    return circle(13, 13, 8, INK, PAPER, 2.5) + line(19, 19, 28, 28, INK, 4) + inner


ZOOM = {
    "footer_zoomin.icns": lens(line(9, 13, 17, 13, INK, 2) + line(13, 9, 13, 17, INK, 2)),
    "footer_zoomout.icns": lens(line(9, 13, 17, 13, INK, 2)),
    "footer_zoomselect.icns": rect(3, 3, 18, 14, BLUE, "none", 1.5) + lens(""),
    "footer_zoompage.icns": rect(4, 3, 16, 21, INK, PAPER, 1.5) + lens(""),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, body in {**NODES, **ZOOM}.items():
        render(name, 32, 32, body)


if __name__ == "__main__":
    main()
