#!/usr/bin/env python3
"""A sensor cutter of the DMPL-style brands on a pseudo-terminal, from the mark-scan
dialect: prints the follower path, keeps every byte received in a file and answers the
scan command ":OZ;" with four mark tokens ("!" number ":" x "," y ";") and "!OK;".
Modes: whole (one write), split (pieces of three bytes, 30 ms apart, with line noise
between tokens), at (a mark not found: "@"), badend (a fifth token other than "!OK"),
silent (no answer at all).
Usage: fake_sensor_cutter.py <received-bytes-file> <mode>"""
import os
import select
import sys
import termios
import time
import tty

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
    leader, follower = os.openpty()
    tty.setraw(follower, termios.TCSANOW)
    print(os.ttyname(follower), flush=True)
    pending = b""
    with open(out_path, "wb") as log:
        while True:
            ready, _, _ = select.select([leader], [], [], 0.05)
            if not ready:
                continue
            data = os.read(leader, 256)
            if not data:
                continue
            log.write(data)
            log.flush()
            pending += data
            while b";" in pending:
                command, pending = pending.split(b";", 1)
                if command.endswith(b":OZ"):
                    answer(leader, mode)


if __name__ == "__main__":
    main()
