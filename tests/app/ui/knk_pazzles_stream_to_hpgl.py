#!/usr/bin/env python3
"""Turns the bytes a KNK Force or a Pazzles cutter received into plain HP-GL pen moves,
written from the two dialects, for hpgl_brand_stream_check.py to draw.

KNK Force: ";"-ended commands; "U x,y" lifts and moves, "D x,y" draws; "UP", "LED ...",
"tool=...", "us=", "ds=", "ps=", "ls=", "dp=...", "DP ..." carry no pen move.
Pazzles: the packets as tests/app/cutting/fake_pazzles.py decodes them: a move packet
lifts and moves, every point of a line packet draws. The Vue counts 1596 units an inch
across and 1613 along; its y is brought to 1596 an inch so that one scale reads both.

usage: knk_pazzles_stream_to_hpgl.py knkforce|pazzles|pazzlesvue IN OUT; exits 2 on a
command neither dialect has."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cutting"))
import fake_pazzles  # noqa: E402

MOTIONLESS = re.compile(r"^(UP|LED .*|tool=\d+|us=\d+|ds=\d+|ps=\d+|ls=\d+|dp=\d+|DP \d+)$")
MOVE = re.compile(r"^([UD]) (-?\d+),(-?\d+)$")


def knk_force(data):
    out = []
    for command in data.decode("ascii").split(";"):
        command = command.strip()
        if not command or MOTIONLESS.match(command):
            continue
        m = MOVE.match(command)
        if not m:
            sys.stderr.write("unknown command %r\n" % command)
            sys.exit(2)
        out.append("P%s%s,%s;" % ("U" if m.group(1) == "U" else "D", m.group(2), m.group(3)))
    return "IN;" + "".join(out)


def main():
    form, source, target = sys.argv[1:4]
    with open(source, "rb") as f:
        data = f.read()
    if form == "knkforce":
        text = knk_force(data)
    else:
        try:
            packets = fake_pazzles.decode(data)
            if form == "pazzlesvue":
                packets = [(name, [w if i % 2 == 0 else round(w * 1596 / 1613) for i, w in enumerate(words)])
                           if name in ("move", "line") else (name, words) for name, words in packets]
            text = "IN;" + fake_pazzles.to_hpgl(packets)
        except ValueError as e:
            sys.stderr.write("bad packet: %s\n" % e)
            return 2
    with open(target, "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
