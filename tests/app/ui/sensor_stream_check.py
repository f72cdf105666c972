#!/usr/bin/env python3
"""Reads the bytes a Foison, KNK, KOALA or Janome cutter received back into pen moves,
then reports on them as gpgl_stream_check.py does (hp2xx against rsvg-convert with
every laying tried, and each outline of the page against its decoded one with shapely).

Written from the dialects as the drivers are described, not from the drivers: words
are split at ";" and blanks. The headers ";:H A L0 ECN U", "MX;PN1;PA;SLF;",
"ZG;PN1;PA;SLF;" and "IN;PA;" and the words ":H", "A", "L0", "ECN", "U", "PA", "PN1",
"MX", "ZG", "IN", "SLN", "SLF", "!PG", "@", "P1", "US n", "VS n", "!FS n" carry no pen
move. "U x,y" and "PU x,y" lift the pen and move, "D x,y" and "PD x,y" put it down and
draw, and each further ",x,y" pair (the KOALA's chained form) draws on. The Janome's
x is written negated: the laying named with --map says so.

usage: sensor_stream_check.py STREAM PAGE.svg OUTDIR --map L --design 1,1 [--units N]
Prints what gpgl_stream_check.py prints; exits 2 on a word no dialect has.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpgl_stream_check as report  # noqa: E402

MOTIONLESS = re.compile(r"^(:H|A|L0|ECN|U|PA|PN1|MX|ZG|IN|SLN|SLF|!PG|@|P1|US\d+|VS\d+|!FS\d+)$")
MOVE = re.compile(r"^(PU|PD|U|D|)(,?-?\d+,-?\d+(?:,-?\d+,-?\d+)*)$")


def read_sensor_dialect(data, units):
    moves = []
    op = None
    for word in re.split(r"[\s;]+", data.decode("ascii")):
        if not word or MOTIONLESS.match(word):
            continue
        m = MOVE.match(word)
        if not m:
            raise ValueError("not a word of these dialects: %r" % word)
        if m.group(1):
            op = "PU" if m.group(1) in ("U", "PU") else "PD"
        elif op != "PD":
            raise ValueError("a chained pair with no pen-down before it: %r" % word)
        numbers = [int(n) for n in m.group(2).lstrip(",").split(",")]
        for i in range(0, len(numbers), 2):
            moves.append((op, numbers[i] / units, numbers[i + 1] / units))
    return moves, 0


if __name__ == "__main__":
    # The report's steps are gpgl_stream_check's; only the reading is this dialect's.
    report.read_gpgl = read_sensor_dialect
    sys.exit(report.main(sys.argv))
