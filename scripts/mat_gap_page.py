#!/usr/bin/env python3
"""Writes an SVG page of N separate shapes (rectangles, ellipses and small polygons,
0.05 to 0.3 inch, over a 12-inch mat) for the mat's timing runs; with "group", the
shapes are one group of the page (its import is then a folder holding that group).
Usage: mat_gap_page.py <count> <out.svg> [group]"""
import math
import random
import sys


def main():
    count, out = int(sys.argv[1]), sys.argv[2]
    group = len(sys.argv) > 3 and sys.argv[3] == "group"
    rng = random.Random(2024)
    parts = ['<?xml version="1.0" encoding="UTF-8"?>\n'
             '<svg xmlns="http://www.w3.org/2000/svg" width="12in" height="12in" viewBox="0 0 1152 1152">\n']
    if group:
        parts.append('<g>\n')
    for i in range(count):
        x, y = rng.uniform(0, 11.7 * 96), rng.uniform(0, 11.7 * 96)
        w, h = rng.uniform(0.05 * 96, 0.3 * 96), rng.uniform(0.05 * 96, 0.3 * 96)
        fill = "#%06x" % rng.randrange(0x1000000)
        style = f'fill="{fill}" stroke="#000" stroke-width="1"'
        if i % 3 == 0:
            parts.append(f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" {style}/>\n')
        elif i % 3 == 1:
            parts.append(f'<ellipse cx="{x + w / 2:.2f}" cy="{y + h / 2:.2f}" rx="{w / 2:.2f}" ry="{h / 2:.2f}" {style}/>\n')
        else:
            n = 5 + rng.randrange(3)
            pts = " ".join(f"{x + w / 2 + math.cos(2 * math.pi * c / n) * w / 2:.2f},"
                           f"{y + h / 2 + math.sin(2 * math.pi * c / n) * h / 2:.2f}" for c in range(n))
            parts.append(f'<polygon points="{pts}" {style}/>\n')
    if group:
        parts.append('</g>\n')
    parts.append('</svg>\n')
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main()
