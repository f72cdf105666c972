#!/usr/bin/env python3
"""Reads the bytes a Hesket Wendo received back into pen moves on the page and compares
the drawing with the page's SVG as hpgl_brand_stream_check.py does (hp2xx against
rsvg-convert, every laying tried), and each outline with shapely as
gpgl_stream_check.py does.

The frames are decoded by tests/app/cutting/fake_wendo.py, written from the Wendo's
frame table: moves lift the pen, lines and arcs (sampled every 5 degrees) draw; the
status query and the one-byte commands carry no pen move, nor does the start
sequence's line from the origin to the origin. Values are steps of
1/31.64 mm, 803.656 an inch. The start sequence's moves (to 32 steps and across the
mat) and the park carry no line and so draw nothing.

usage: wendo_stream_check.py STREAM PAGE.svg OUTDIR --map L --design 1,1 [--mode draw|cut]
Prints what gpgl_stream_check.py prints, the offset and the Hausdorff and bounds
distances in steps.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "cutting"))
import fake_wendo  # noqa: E402
import gpgl_stream_check as shapes  # noqa: E402
import hpgl_brand_stream_check as common  # noqa: E402

STEPS_PER_INCH = 25.4 * 31.64  # steps of 1/31.64 mm in an inch: 803.656


def read_moves(data, mode):
    frames, rest = fake_wendo.split_frames(data)
    if rest:
        raise ValueError("a cut frame at the end")
    moves, arcs = [], 0
    for payload in frames:
        if payload[0] & 0x0F in (2, 3):
            arcs += 1
    for path_mode, points in fake_wendo.to_paths(frames):
        # The start sequence's line to the origin, from the origin, draws nothing.
        if len(set(points)) < 2:
            continue
        if path_mode != mode:
            raise ValueError("a %s path in a %s job" % (path_mode, mode))
        moves.append(("PU", points[0][0] / STEPS_PER_INCH, points[0][1] / STEPS_PER_INCH))
        moves.extend(("PD", x / STEPS_PER_INCH, y / STEPS_PER_INCH) for x, y in points[1:])
    return moves, arcs


def main(argv):
    p = argparse.ArgumentParser()
    p.add_argument("stream")
    p.add_argument("svg")
    p.add_argument("outdir")
    p.add_argument("--map", required=True, choices=common.LAYINGS)
    p.add_argument("--design", required=True)
    p.add_argument("--page", type=float, default=6.0)
    p.add_argument("--mode", default="draw", choices=["draw", "cut"])
    args = p.parse_args(argv[1:])
    design = [float(v) for v in args.design.split(",")]
    with open(args.stream, "rb") as f:
        data = f.read()
    try:
        moves, arcs = read_moves(data, args.mode)
    except ValueError as e:
        print(e)
        return 2
    best, report = common.compare_layings(moves, args.svg, args.outdir, design, args.page)
    a, b, extent, offset = report[args.map]
    print("covered %.4f %.4f" % (a, b))
    print("best %s" % best)
    print("extent %.4f %.4f %.4f %.4f" % extent)
    print("offset %d %d" % (round(offset[0] * STEPS_PER_INCH), round(offset[1] * STEPS_PER_INCH)))
    print("curves %d" % arcs)
    n, m, area, h, bounds = shapes.compare_shapes(moves, args.map, design, args.svg, STEPS_PER_INCH)
    print("shapes %d %d area %.5f hausdorff %.3f bounds %.3f" % (n, m, area, h, bounds))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
