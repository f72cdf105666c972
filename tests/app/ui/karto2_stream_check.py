#!/usr/bin/env python3
"""Reads the bytes a Karto 2 or Karto 2 ZG received back into pen moves, then reports on
them as gpgl_stream_check.py does (hp2xx against rsvg-convert with every laying tried,
and each outline of the page against its decoded one with shapely).

Written from the dialects as the drivers are described, not from the drivers: words
are split at ";" and blanks. The bracket ";:H A L0 ECN U P1;" ... "!PG;" (":H", "A",
"L0", "ECN", "U", "P1", "!PG"), the speed and force words "US n", "VS n", "!FS n" and
the laser words "!LON", "!LOF" carry no pen move. "PU x,y" (and the ZG's "U x,y")
lifts the pen and moves, "PD x,y" (the ZG's "D x,y") puts it down and draws, and each
further ",x,y" pair draws on (the chained form over Bluetooth LE and of the ZG).

usage: karto2_stream_check.py STREAM PAGE.svg OUTDIR --map L --design 1,1 [--units N]
Prints what gpgl_stream_check.py prints; exits 2 on a word neither dialect has.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpgl_stream_check as report  # noqa: E402

KARTO2_QUIET = re.compile(r"^(:H|A|L0|ECN|U|P1|!PG|!LON|!LOF|US\d+|VS\d+|!FS\d+)$")
KARTO2_MOVE = re.compile(r"^(PU|PD|U|D|)(,?-?\d+,-?\d+(?:,-?\d+,-?\d+)*)$")


def read_karto2(data, units):
    moves = []
    pen = None
    for word in re.split(r"[\s;]+", data.decode("ascii")):
        if not word or KARTO2_QUIET.match(word):
            continue
        m = KARTO2_MOVE.match(word)
        if not m:
            raise ValueError("not a word of the Karto 2 dialects: %r" % word)
        if m.group(1):
            pen = "PU" if m.group(1) in ("PU", "U") else "PD"
        elif pen != "PD":
            raise ValueError("a chained pair with no pen-down before it: %r" % word)
        numbers = [int(n) for n in m.group(2).lstrip(",").split(",")]
        for i in range(0, len(numbers), 2):
            moves.append((pen, numbers[i] / units, numbers[i + 1] / units))
    return moves, 0


if __name__ == "__main__":
    report.read_gpgl = read_karto2
    sys.exit(report.main(sys.argv))
