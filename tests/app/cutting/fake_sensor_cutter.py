#!/usr/bin/env python3
"""A sensor cutter of the DMPL-style brands on a pseudo-terminal, from the mark-scan
dialect: prints the follower path, keeps every byte received in a file and answers the
scan command ":OZ;" with four mark tokens ("!" number ":" x "," y ";") and "!OK;".
Modes: whole (one write), split (pieces of three bytes, 30 ms apart, with line noise
between tokens), at (a mark not found: "@"), badend (a fifth token other than "!OK"),
silent (no answer at all).
Usage: fake_sensor_cutter.py <received-bytes-file> <mode>"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from pty_cutter import serve_lines  # noqa: E402

REPLY = b"!1:100,200;!2:300,400;!3:500,600;!4:700,800;!OK;"


def answer(leader, mode):
    if mode == "whole":
        os.write(leader, REPLY)
    elif mode == "split":
        noisy = REPLY.replace(b";!", b";\r\n!")
        for i in range(0, len(noisy), 3):
            os.write(leader, noisy[i:i + 3])
            time.sleep(0.03)
    elif mode == "at":
        os.write(leader, b"!1:100,200;@")
    elif mode == "badend":
        os.write(leader, REPLY.replace(b"!OK;", b"!NG;"))


def main():
    out_path, mode = sys.argv[1], sys.argv[2]

    def respond(command, leader):
        if command.endswith(":OZ"):
            answer(leader, mode)

    serve_lines(out_path, respond)


if __name__ == "__main__":
    main()
