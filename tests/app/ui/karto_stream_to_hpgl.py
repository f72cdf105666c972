#!/usr/bin/env python3
"""Turns the bytes a first-generation Karto cutter received into plain HP-GL.

Written from the cutter's dialect as its driver is described, not from the driver:
every command ends with ";"; "IN", "SP1", "PU x,y" and "PD x,y" are the motion
commands; machine commands begin with "!"; "ASP s,f" inside the stream sets speed
and force; "PG" ends a page. Coordinates are cutter units (1016 an inch, the
HP-GL plotter unit), the blade origin offset added to each, with y running down
the mat as on the page (the "origin" cut mode puts the job's top-left corner,
its least x and y, at the head). Plain HP-GL runs y up, so y is turned over the
mat's height.

usage: karto_stream_to_hpgl.py STREAM OUT.hpgl OFFSET_X OFFSET_Y MAT_HEIGHT_UNITS
Exits 2 on a command the dialect does not have.
"""
import re
import sys

PAIR = re.compile(r"^(PU|PD)(-?\d+),(-?\d+)$")
IGNORED = re.compile(r"^(IN|SP\d+|PG|ASP\d+,\d+)$")


def convert(stream, offset_x, offset_y, height):
    out = ["IN", "SP1"]
    for command in stream.split(";"):
        command = command.strip()
        if not command or command.startswith("!") or IGNORED.match(command):
            continue
        m = PAIR.match(command)
        if not m:
            raise ValueError("not a Karto command: %r" % command)
        x = int(m.group(2)) - offset_x
        y = int(m.group(3)) - offset_y
        out.append("%s%d,%d" % (m.group(1), x, height - y))
    out.append("PU")
    return ";".join(out) + ";\n"


def main(argv):
    if len(argv) != 6:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "rb") as f:
        stream = f.read().decode("ascii")
    try:
        text = convert(stream, int(argv[3]), int(argv[4]), int(argv[5]))
    except ValueError as e:
        sys.stderr.write("%s\n" % e)
        return 2
    with open(argv[2], "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
