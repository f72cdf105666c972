#!/usr/bin/env python3
"""Reads the calls a cutter plug-in logged (the stand-in library of tests/app/cutting
writes one line per call) back into pen moves on the page, undoes the origin corner's
mirror, and compares the drawing with the page's SVG as gpgl_stream_check.py does
(hp2xx against rsvg-convert, every laying tried; each outline with shapely).

Written from the plug-in interface: values are inches; "MoveTo x y" lifts the pen,
"LineTo x y" draws to the point, "CurveTo x1 y1 x2 y2 x3 y3" draws a cubic from the
current point through two control points (sampled in 32 steps). The corner mirrors x
against the mat's height for corners 1 and 3, and y against its width for 2 and 3.
Tolerances are in the driver's plotter units, 404 an inch.

usage: cutplugin_stream_check.py CALLS PAGE.svg OUTDIR --map L --design 1,1
                                 --corner N --mat W,H
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpgl_stream_check as shapes  # noqa: E402
import hpgl_brand_stream_check as common  # noqa: E402

UNITS = 404.0


def read_calls(lines, corner, mat_w, mat_h):
    def unmirror(x, y):
        if corner in (1, 3):
            x = mat_h - x
        if corner in (2, 3):
            y = mat_w - y
        return x, y

    moves, curves, last = [], 0, None
    for line in lines:
        words = line.split()
        if not words or words[0] in ("Allocate", "FindDevice", "OpenDevice", "Begin", "End", "Deallocate"):
            continue
        values = [float(v) for v in words[1:]]
        if words[0] == "MoveTo" and len(values) == 2:
            last = unmirror(*values)
            moves.append(("PU",) + last)
        elif words[0] == "LineTo" and len(values) == 2:
            last = unmirror(*values)
            moves.append(("PD",) + last)
        elif words[0] == "CurveTo" and len(values) == 6 and last is not None:
            pts = [last] + [unmirror(values[i], values[i + 1]) for i in (0, 2, 4)]
            curves += 1
            for k in range(1, 33):
                t = k / 32.0
                x = sum(c * p[0] for c, p in zip(shapes.bernstein(t), pts))
                y = sum(c * p[1] for c, p in zip(shapes.bernstein(t), pts))
                moves.append(("PD", x, y))
            last = pts[3]
        else:
            raise ValueError("not a plug-in call: %r" % line)
    return moves, curves


def main(argv):
    p = argparse.ArgumentParser()
    p.add_argument("calls")
    p.add_argument("svg")
    p.add_argument("outdir")
    p.add_argument("--map", required=True, choices=common.LAYINGS)
    p.add_argument("--design", required=True)
    p.add_argument("--page", type=float, default=6.0)
    p.add_argument("--corner", type=int, default=0)
    p.add_argument("--mat", default="12,12")
    args = p.parse_args(argv[1:])
    design = [float(v) for v in args.design.split(",")]
    mat_w, mat_h = [float(v) for v in args.mat.split(",")]
    with open(args.calls) as f:
        lines = f.read().splitlines()
    try:
        moves, curves = read_calls(lines, args.corner, mat_w, mat_h)
    except ValueError as e:
        print(e)
        return 2
    best, report = common.compare_layings(moves, args.svg, args.outdir, design, args.page)
    a, b, extent, offset = report[args.map]
    print("covered %.4f %.4f" % (a, b))
    print("best %s" % best)
    print("extent %.4f %.4f %.4f %.4f" % extent)
    print("offset %d %d" % (round(offset[0] * UNITS), round(offset[1] * UNITS)))
    print("curves %d" % curves)
    n, m, area, h, bounds = shapes.compare_shapes(moves, args.map, design, args.svg, UNITS)
    print("shapes %d %d area %.5f hausdorff %.3f bounds %.3f" % (n, m, area, h, bounds))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
