#!/usr/bin/env python3
"""How far the pen-down points of one HPGL stream lie from the outlines of another.

Both streams are "PU x,y;" / "PD x,y;" text or the word forms of the Silver Bullet,
Gazelle and DMPL plotters: words split at blanks and ";", "U"/"PU" then x,y lifts,
"D"/"PD" then x,y draws, and further ",x,y" pairs - on the word or as words of their
own - go on with the last of the two (other commands are skipped; a PJL header up to
the byte 0x03 is dropped). Each pen-up starts an outline of the
first stream; shapely measures each pen-down point of the second against the
nearest outline.

usage: points_near_outline.py OUTLINE.txt POINTS.txt
Prints "max D" (cutter units) and "points N".
"""
import re
import sys

from shapely.geometry import LineString, Point
from shapely.ops import unary_union

WORD = re.compile(r"^(PU|PD|U|D|)(,?-?\d+,-?\d+(?:,-?\d+,-?\d+)*)$")


def moves(path):
    data = open(path, "rb").read()
    if b"\x03" in data:
        data = data[data.index(b"\x03") + 1:]
    op = None
    for word in re.split(r"[\s;]+", data.decode("ascii")):
        m = WORD.match(word)
        if not m or (not m.group(1) and not m.group(2).startswith(",")):
            continue
        if m.group(1):
            op = "PU" if m.group(1) in ("U", "PU") else "PD"
        if op is None:
            continue
        numbers = [int(n) for n in m.group(2).lstrip(",").split(",")]
        for i in range(0, len(numbers), 2):
            yield op, numbers[i], numbers[i + 1]


def outlines(path):
    lines, current = [], []
    for op, x, y in moves(path):
        if op == "PU":
            if len(current) > 1:
                lines.append(LineString(current))
            current = [(x, y)]
        else:
            current.append((x, y))
    if len(current) > 1:
        lines.append(LineString(current))
    return unary_union(lines)


def main(argv):
    outline = outlines(argv[1])
    points = [Point(x, y) for op, x, y in moves(argv[2]) if op == "PD"]
    print("max %.3f" % max(outline.distance(p) for p in points))
    print("points %d" % len(points))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
