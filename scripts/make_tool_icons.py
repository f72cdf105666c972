#!/usr/bin/env python3
"""Draws the tools panel's pictures as SVG and renders them with rsvg-convert into
resources/images: one 32x32 icon per tool and the group badge that marks a button
holding a pop-up of tools. Run from the repository root."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sidebar_icons import OUT, render as render_png  # noqa: E402
from make_quickbar_icons import INK, RED, BLUE, GREEN, PAPER, line, poly, rect, circle  # noqa: E402


def text(x, y, s, size=16, colour=INK, extra=""):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Serif" font-weight="bold" font-size="{size}" '
            f'fill="{colour}" {extra}>{s}</text>')


def path(d, colour=INK, fill="none", width=2):
    return (f'<path d="{d}" fill="{fill}" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def arrow(fill):
    return poly([(10, 5), (10, 25), (15, 20), (19, 28), (22, 27), (18, 19), (24, 19), (10, 5)], INK, fill, 1.5)


def star_points(cx, cy, r1, r2, n):
    pts = []
    for i in range(2 * n + 1):
        a = -math.pi / 2 + i * math.pi / n
        r = r1 if i % 2 == 0 else r2
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return pts


def polygon_points(cx, cy, r, n):
    pts = [(round(cx + r * math.cos(-math.pi / 2 + i * 2 * math.pi / n), 2),
            round(cy + r * math.sin(-math.pi / 2 + i * 2 * math.pi / n), 2)) for i in range(n)]
    return pts + [pts[0]]


def spiral():
    pts = []
    for i in range(80):
        a = i * 0.22
        r = 1 + a * 1.05
        pts.append((round(16 + r * math.cos(a), 2), round(16 + r * math.sin(a), 2)))
    return poly(pts, BLUE, "none", 1.8)


def magnifier(sign):
    body = circle(13, 13, 7, INK, PAPER, 2) + line(18, 18, 26, 26, INK, 3)
    body += line(10, 13, 16, 13, INK, 1.8)
    if sign == "+":
        body += line(13, 10, 13, 16, INK, 1.8)
    return body


ICONS = {
    "tool_arrow": arrow(INK),
    "tool_arrownode": arrow(PAPER) + rect(20, 4, 5, 5, BLUE, BLUE, 1),
    "tool_text": text(8, 24, "T", 20),
    "tool_textvert": text(11, 12, "T", 10) + text(11, 21, "T", 10) + text(11, 30, "T", 10),
    "tool_textpath": path("M4,26 Q16,8 28,26", BLUE, "none", 1.5) + text(10, 20, "T", 12),
    "tool_textarch": path("M5,24 A12,12 0 0 1 27,24", BLUE, "none", 1.5) + text(10, 22, "A", 12),
    "tool_zoomin3": magnifier("+"),
    "tool_hand3": path("M10,28 L8,16 Q8,13 10,14 L12,18 L12,6 Q14,4 15,6 L15,15 L15,4 Q17,2 18,4 L18,15 "
                       "L18,6 Q20,4 21,6 L21,16 L22,10 Q24,9 24,11 L23,22 Q21,28 18,28 Z", INK, PAPER, 1.3),
    "tool_bezier": path("M4,26 C8,6 24,26 28,6", INK, "none", 2) + line(4, 26, 10, 12, BLUE, 1)
    + line(28, 6, 22, 20, BLUE, 1) + rect(8, 10, 4, 4, BLUE, BLUE, 1) + rect(20, 18, 4, 4, BLUE, BLUE, 1),
    "tool_knife": poly([(5, 27), (22, 6), (26, 9), (11, 27), (5, 27)], INK, "#d0d0d0", 1.5)
    + line(22, 6, 27, 2, INK, 3),
    "tool_crop": poly([(8, 3), (8, 24), (29, 24)], INK, "none", 2.5) + poly([(3, 8), (24, 8), (24, 29)], RED, "none", 2.5),
    "tool_distort": poly([(5, 8), (26, 4), (28, 26), (8, 24), (5, 8)], INK, "none", 1.5)
    + "".join(rect(x - 2, y - 2, 4, 4, BLUE, BLUE, 1) for x, y in [(5, 8), (26, 4), (28, 26), (8, 24)]),
    "tool_dropper": poly([(6, 26), (18, 14), (22, 18), (10, 30), (6, 30), (6, 26)], INK, PAPER, 1.5)
    + circle(23, 9, 5, INK, INK, 1) + line(16, 12, 24, 20, INK, 2.5),
    "tool_gradient": '<defs><linearGradient id="g"><stop offset="0" stop-color="#ffffff"/>'
    '<stop offset="1" stop-color="#202020"/></linearGradient></defs>'
    '<rect x="4" y="8" width="24" height="16" fill="url(#g)" stroke="#2b2b2b" stroke-width="1.5"/>',
    "tool_freehand": path("M4,22 C8,10 12,28 16,16 C20,4 24,24 28,10", INK, "none", 2),
    "tool_brush": path("M4,24 C10,14 18,28 28,12", BLUE, "none", 5) + path("M4,24 C10,14 18,28 28,12", INK, "none", 1),
    "tool_lasso": '<ellipse cx="17" cy="12" rx="11" ry="7" fill="none" stroke="#2b2b2b" stroke-width="1.8" '
    'stroke-dasharray="3,2"/>' + path("M10,18 Q8,24 12,27 Q9,30 7,28", INK, "none", 1.8),
    "tool_erase": poly([(4, 22), (16, 8), (28, 16), (18, 28), (10, 28), (4, 22)], INK, "#f0a0b0", 1.5)
    + line(10, 15, 22, 23, INK, 1.5),
    "tool_ruler": poly([(3, 22), (22, 3), (29, 10), (10, 29), (3, 22)], INK, "#f0d070", 1.5)
    + "".join(line(7 + 3 * i, 18 - 3 * i, 9 + 3 * i, 20 - 3 * i, INK, 1) for i in range(5)),
    "tool_stencil": rect(4, 6, 24, 20, INK, "none", 1.5) + circle(16, 16, 6, INK, "none", 2)
    + line(16, 8, 16, 24, RED, 2.5),
    "tool_rect": rect(5, 8, 22, 16, INK, PAPER, 2),
    "tool_roundrect": rect(5, 8, 22, 16, INK, PAPER, 2, 5),
    "tool_circle": circle(16, 16, 11, INK, PAPER, 2),
    "tool_triangle": poly([(16, 4), (28, 27), (4, 27), (16, 4)], INK, PAPER, 2),
    "tool_polygon": poly(polygon_points(16, 17, 12, 6), INK, PAPER, 2),
    "tool_star": poly(star_points(16, 17, 13, 5.5, 5), INK, "#f0d070", 1.5),
    "tool_swirl": spiral(),
}

# The corner mark of a button with a pop-up of tools.
BADGE = {"tool_extras": poly([(30, 24), (30, 30), (24, 30), (30, 24)], INK, INK, 1)}


def main():
    os.makedirs(OUT, exist_ok=True)
    for table in (ICONS, BADGE):
        for name, body in table.items():
            render_png(name + ".icns", 32, 32, body)


if __name__ == "__main__":
    main()
