#!/usr/bin/env python3
"""A cutter with a mark sensor on a pseudo-terminal, from the Foison-style mark protocol:
prints its process id and the follower path on one line and, when a scan command
("OZ;", after ":" or "CO ") arrives, answers with the reply parts given, each in its own
write with a pause between, so that the driver reads them split. --silent answers
nothing. It runs until the test ends it.
Usage: fake_mark_sensor.py [--silent] [--gap-ms N] PART [PART ...]"""
import os
import select
import sys
import termios
import time
import tty


def main():
    args = sys.argv[1:]
    silent = "--silent" in args
    args = [a for a in args if a != "--silent"]
    gap = 0.05
    if "--gap-ms" in args:
        i = args.index("--gap-ms")
        gap = int(args[i + 1]) / 1000.0
        del args[i:i + 2]
    parts = args
    leader, follower = os.openpty()
    tty.setraw(follower, termios.TCSANOW)
    print(os.getpid(), os.ttyname(follower), flush=True)
    pending = b""
    while True:
        ready, _, _ = select.select([leader], [], [], 0.05)
        if not ready:
            continue
        try:
            data = os.read(leader, 256)
        except OSError:
            time.sleep(0.01)
            continue
        pending += data
        while b"OZ;" in pending:
            pending = pending.split(b"OZ;", 1)[1]
            if silent:
                continue
            for part in parts:
                os.write(leader, part.encode("ascii"))
                time.sleep(gap)


if __name__ == "__main__":
    main()
