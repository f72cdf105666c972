#!/usr/bin/env python3
"""Which way round a cutter's stream draws the page on the mat.

The stream is read by the decoder of its dialect (the readers of the other stream
checks in this folder, each written from the dialect's description) into the numbers
the cutter was sent, the first of each pair taken as the cutter's X and the second as
its Y, as plain HP-GL reads them. Every laying of those axes on the page is drawn with
hp2xx and compared with rsvg-convert's drawing of the page; the best is named.

A cutter whose origin lies at a corner of the mat and whose axes run as plain HP-GL's do
(X to Y a quarter turn counter-clockwise seen from above, both into the mat) has exactly
one laying for that corner: top left "yx" (X down the mat, Y to the right), top right
"-xy", bottom left "x-y" (X to the right, Y up), bottom right "-y-x" (X up, Y to the
left). Any other laying draws the page mirrored ("xy", "-x-y", "y-x", "-yx") or turned.

Dialects: hpgl (HP-GL and the word forms hpgl_brand_stream_check reads, the Katana's
among them), gpgl and gpgl-hpgl (the Graphtec family; gpgl_stream_check reads y first,
turned back here), sensor (the KOALA family), karto2, karto (the first Karto: ";"-ended,
"!" machine words, "ASP s,f"), knkforce, pazzles, pazzlesvue, wendo (steps of 1/31.64 mm).

usage: orientation_check.py DIALECT STREAM PAGE.svg OUTDIR --corner C [--units N]
Prints "expect L", "best L", "covered A B" (the best laying's, theirs by ours and ours by
theirs), "expected A B" (the expected laying's), "extent x0 y0 x1 y1" (the cutter's
numbers, inches, before laying); exits 2 on a stream its dialect cannot read.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "cutting"))
import hpgl_brand_stream_check as common  # noqa: E402

EXPECTED = {0: "yx", 1: "-xy", 2: "x-y", 3: "-y-x"}
MIRRORED = ("xy", "-x-y", "y-x", "-yx")


def hpgl_pairs(text, units):
    moves = []
    for command in text.split(";"):
        m = re.match(r"^(PU|PD)(-?\d+),(-?\d+)$", command.strip())
        if m:
            moves.append((m.group(1), int(m.group(2)) / units, int(m.group(3)) / units))
    return moves


def read(dialect, data, units):
    if dialect == "hpgl":
        return common.read_moves(common.strip_framing(data), False, units)
    if dialect in ("gpgl", "gpgl-hpgl"):
        import gpgl_stream_check as gpgl
        # A Graphtec set to HP-GL writes ";"-ended commands and no ETX.
        if b"\x03" not in data and b"PD" in data:
            dialect = "gpgl-hpgl"
        moves, _ = (gpgl.read_hpgl if dialect == "gpgl-hpgl" else gpgl.read_gpgl)(data, float(units))
        return [(op, y, x) for op, x, y in moves]
    if dialect == "sensor":
        import sensor_stream_check as sensor
        return sensor.read_sensor_dialect(data, float(units))[0]
    if dialect == "karto2":
        import karto2_stream_check as karto2
        return karto2.read_karto2(data, float(units))[0]
    if dialect == "karto":
        moves = []
        for command in data.decode("ascii").split(";"):
            command = command.strip()
            if not command or command.startswith("!") or re.match(r"^(IN|SP\d+|PG|ASP\d+,\d+)$", command):
                continue
            m = re.match(r"^(PU|PD)(-?\d+),(-?\d+)$", command)
            if not m:
                raise ValueError("not a Karto command: %r" % command)
            moves.append((m.group(1), int(m.group(2)) / units, int(m.group(3)) / units))
        return moves
    if dialect == "knkforce":
        import knk_pazzles_stream_to_hpgl as knk
        return hpgl_pairs(knk.knk_force(data), units)
    if dialect in ("pazzles", "pazzlesvue"):
        import fake_pazzles
        packets = fake_pazzles.decode(data)
        if dialect == "pazzlesvue":
            # The Vue counts 1613 an inch along its y: brought to its x's 1596.
            packets = [(name, [w if i % 2 == 0 else round(w * 1596 / 1613) for i, w in enumerate(words)])
                       if name in ("move", "line") else (name, words) for name, words in packets]
        return hpgl_pairs(fake_pazzles.to_hpgl(packets), units)
    if dialect == "wendo":
        import wendo_stream_check as wendo
        moves = []
        for mode in ("draw", "cut"):
            try:
                moves = wendo.read_moves(data, mode)[0]
                break
            except ValueError:
                continue
        return moves
    raise ValueError("no such dialect: %s" % dialect)


def main(argv):
    p = argparse.ArgumentParser()
    p.add_argument("dialect")
    p.add_argument("stream")
    p.add_argument("svg")
    p.add_argument("outdir")
    p.add_argument("--corner", type=int, required=True, choices=sorted(EXPECTED))
    p.add_argument("--units", type=float, default=1016)
    p.add_argument("--page", type=float, default=6.0)
    args = p.parse_args(argv[1:])
    with open(args.stream, "rb") as f:
        data = f.read()
    try:
        moves = read(args.dialect, data, args.units)
    except (ValueError, UnicodeDecodeError) as e:
        print("unreadable %s" % e)
        return 2
    if not any(op == "PD" for op, x, y in moves):
        print("unreadable no pen-down move")
        return 2
    best, report = common.compare_layings(moves, args.svg, args.outdir, (1.0, 1.0), args.page)
    expect = EXPECTED[args.corner]
    drawn = [(x, y) for op, x, y in moves if op == "PD"]
    print("expect %s" % expect)
    print("best %s" % best)
    print("covered %.4f %.4f" % report[best][:2])
    print("expected %.4f %.4f" % report[expect][:2])
    print("extent %.4f %.4f %.4f %.4f" % (min(p[0] for p in drawn), min(p[1] for p in drawn),
                                           max(p[0] for p in drawn), max(p[1] for p in drawn)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
