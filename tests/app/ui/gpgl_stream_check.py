#!/usr/bin/env python3
"""Reads the bytes a GPGL cutter received back into pen moves on the page and compares
the drawing with the page's SVG as hpgl_brand_stream_check.py does (hp2xx against
rsvg-convert, every laying tried).

Written from the dialect as the Silhouette and Graphtec drivers are described, not
from the drivers: every command ends with ETX (0x03); ESC and the byte after it (the
status query, the jog bytes) and the ESC "." ... ":" prefixes carry no pen move;
coordinate pairs are written y first; "M y,x" lifts the pen and moves, "D y,x" puts it
down and draws, each further ",y,x" draws on; a "D" run has no ETX of its own and ends
where the next "L0" begins; "BZ0"/"BZ1" with four pairs (start, two control points,
end) and a last 0 draw a cubic curve; the Graphtec's "&100,100,100,^0,0,\\0,0," opening
has no ETX and runs into the first move. With --hpgl the stream is the Graphtec's
semicolon-ended HPGL instead: "PU y,x;" and "PD y,x;", the other commands motionless.
508 units an inch unless --units says otherwise.

usage: gpgl_stream_check.py STREAM PAGE.svg OUTDIR --map L --design 1,1 [--units N] [--hpgl]
Prints what hpgl_brand_stream_check.py prints, "curves N" (the Bezier commands read),
and, with shapely, each outline of the page (read with svgelements) against the
decoded outline nearest to it after the named laying: "shapes N area A hausdorff H
bounds B", the worst relative area difference and the worst Hausdorff and bounds
distances in cutter units.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hpgl_brand_stream_check as common  # noqa: E402

MOTIONLESS = re.compile(r"^(L0|FC\d+|TB[\d,]*|FM\d|FO[\d.H]*|&[\d,]*|\\-?\d+,-?\d+|Z-?\d+,-?\d+|FX\d+,\d|!\d+,\d|"
                        r"FN\d|TG\d|J\d|TF[\d,]*|TC[\d,]*|H|FJ|FG|FH|)$")
RUN = re.compile(r"^D(-?\d+(?:,-?\d+)*)(L0)?$")
MOVE = re.compile(r"^M(-?\d+),(-?\d+)$")
BEZIER = re.compile(r"^BZ[01]((?:,-?\d+){8}),0$")


def strip_escapes(data):
    data = re.sub(rb"\x1b\.[^:]*:", b"", data)
    return re.sub(rb"\x1b[\x00-\xff]", b"", data)


def read_gpgl(data, units):
    moves, curves = [], 0
    last = None
    text = strip_escapes(data).decode("ascii")
    for command in text.split("\x03"):
        # The Graphtec's opening runs into the command after it.
        m = re.match(r"^&100,100,100,\^0,0,\\0,0,(.*)$", command)
        if m:
            command = m.group(1)
        if MOTIONLESS.match(command):
            continue
        m = MOVE.match(command)
        if m:
            last = (int(m.group(2)), int(m.group(1)))
            moves.append(("PU", last[0] / units, last[1] / units))
            continue
        m = RUN.match(command)
        if m:
            numbers = [int(n) for n in m.group(1).split(",")]
            if len(numbers) % 2:
                raise ValueError("odd run: %r" % command)
            for i in range(0, len(numbers), 2):
                last = (numbers[i + 1], numbers[i])
                moves.append(("PD", last[0] / units, last[1] / units))
            continue
        m = BEZIER.match(command)
        if m:
            n = [int(v) for v in m.group(1).lstrip(",").split(",")]
            pts = [(n[i + 1], n[i]) for i in range(0, 8, 2)]
            curves += 1
            for k in range(1, 33):
                t = k / 32.0
                x = sum(c * p[0] for c, p in zip(bernstein(t), pts))
                y = sum(c * p[1] for c, p in zip(bernstein(t), pts))
                moves.append(("PD", x / units, y / units))
            continue
        raise ValueError("not a GPGL command: %r" % command)
    return moves, curves


def bernstein(t):
    s = 1 - t
    return (s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t)


def read_hpgl(data, units):
    moves = []
    for command in data.decode("ascii").split(";"):
        m = re.match(r"^(PU|PD)(-?\d+),(-?\d+)$", command.strip())
        if m:
            moves.append((m.group(1), int(m.group(3)) / units, int(m.group(2)) / units))
        elif not re.match(r"^(IN|LT|SP\d|FC\d+|VS\d+|FS\d+|PA|)$", command.strip()):
            raise ValueError("not a pen command: %r" % command)
    return moves, 0


def rings_of_moves(moves, laying, design):
    laid = [(op, *common.lay(x, y, laying)) for op, x, y in moves]
    drawn = [(x, y) for op, x, y in laid if op == "PD"]
    dx = design[0] - min(p[0] for p in drawn)
    dy = design[1] - min(p[1] for p in drawn)
    rings, ring = [], []
    for op, x, y in laid:
        if op == "PU":
            if len(ring) > 2:
                rings.append(ring)
            ring = [(x + dx, y + dy)]
        else:
            ring.append((x + dx, y + dy))
    if len(ring) > 2:
        rings.append(ring)
    return rings


def rings_of_svg(path):
    import svgelements
    out = []
    for element in svgelements.SVG.parse(path, ppi=96).elements():
        if not isinstance(element, svgelements.Shape):
            continue
        for sub in svgelements.Path(element).as_subpaths():
            pts = []
            for seg in sub:
                if isinstance(seg, svgelements.Move) or seg.start is None:
                    continue
                pts.extend(seg.point(i / 200.0) for i in range(200))
            if len(pts) > 2:
                out.append([(p.x / 96.0, p.y / 96.0) for p in pts])
    return out


def compare_shapes(moves, laying, design, svg, units):
    from shapely.geometry import LineString, Polygon
    theirs = [Polygon(r) for r in rings_of_moves(moves, laying, design)]
    ours = [Polygon(r) for r in rings_of_svg(svg)]
    worst_area = worst_h = worst_b = 0.0
    for o in ours:
        t = min(theirs, key=lambda p: p.centroid.distance(o.centroid) + abs(p.area - o.area))
        worst_area = max(worst_area, abs(t.area - o.area) / o.area)
        # As lines: this shapely measures a ring against itself as apart.
        outline_t, outline_o = LineString(t.exterior.coords), LineString(o.exterior.coords)
        worst_h = max(worst_h, outline_t.hausdorff_distance(outline_o) * units)
        worst_b = max(worst_b, max(abs(a - b) for a, b in zip(t.bounds, o.bounds)) * units)
    return len(ours), len(theirs), worst_area, worst_h, worst_b


def main(argv):
    p = argparse.ArgumentParser()
    p.add_argument("stream")
    p.add_argument("svg")
    p.add_argument("outdir")
    p.add_argument("--map", required=True, choices=common.LAYINGS)
    p.add_argument("--design", required=True)
    p.add_argument("--page", type=float, default=6.0)
    p.add_argument("--units", type=int, default=508)
    p.add_argument("--hpgl", action="store_true")
    args = p.parse_args(argv[1:])
    design = [float(v) for v in args.design.split(",")]
    with open(args.stream, "rb") as f:
        data = f.read()
    try:
        moves, curves = (read_hpgl if args.hpgl else read_gpgl)(data, float(args.units))
    except ValueError as e:
        print(e)
        return 2
    png = os.path.join(args.outdir, "ours.png")
    common.subprocess.run(["rsvg-convert", "-d", str(common.DPI), "-p", str(common.DPI), "-b", "white", "-o", png,
                           args.svg], check=True)
    _, _, ours = common.ink(png)
    best, best_score, report = None, -1.0, {}
    for laying in common.LAYINGS:
        hpgl, extent, offset = common.to_hpgl(moves, laying, design, args.page)
        _, _, theirs = common.draw(hpgl, args.outdir, "laid_" + laying.replace("-", "m"), args.page)
        a, b = common.covered(theirs, ours), common.covered(ours, theirs)
        report[laying] = (a, b, extent, offset)
        if min(a, b) > best_score:
            best, best_score = laying, min(a, b)
    a, b, extent, offset = report[args.map]
    print("covered %.4f %.4f" % (a, b))
    print("best %s" % best)
    print("extent %.4f %.4f %.4f %.4f" % extent)
    print("offset %d %d" % (round(offset[0] * args.units), round(offset[1] * args.units)))
    print("curves %d" % curves)
    n, m, area, h, b = compare_shapes(moves, args.map, design, args.svg, args.units)
    print("shapes %d %d area %.5f hausdorff %.3f bounds %.3f" % (n, m, area, h, b))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
