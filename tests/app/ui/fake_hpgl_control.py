#!/usr/bin/env python3
"""An HPGL-family cutter on a pseudo-terminal for the controller windows' tests, and a
decoder of what it received. The test driver speaks one ";"-ended command per call:
BJ (begin job), EJ<flag> (end job), CJ (close job), MH<x>,<y> (move the head),
JU/JD/JL/JR<step> (jog), TI<tool> (select tool), LT<depth> (lower the tool holder).

Fake:    fake_hpgl_control.py serve <received-bytes-file>    answers nothing
Decoder: fake_hpgl_control.py decode <bytes-file>            one known command a line;
         anything else as "unknown <text>"."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from pty_cutter import serve_commands  # noqa: E402

KNOWN = re.compile(r"^(BJ|CJ|EJ-?\d+|MH-?\d+,-?\d+|J[UDLR]\d+|TI\d+|LT\d+)$")


def decode(path):
    with open(path, "rb") as f:
        text = f.read().decode("ascii", "replace")
    for command in text.split(";"):
        if not command:
            continue
        print(command if KNOWN.match(command) else "unknown " + command)


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve_commands(sys.argv[2], lambda command: None)
    else:
        decode(sys.argv[2])
