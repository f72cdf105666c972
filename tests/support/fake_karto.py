#!/usr/bin/env python3
"""A first-generation Karto cutter on a pseudo-terminal, from its command set: prints
the follower path, keeps every byte received in a file and answers the status ("!MS;"),
position ("!GBX;", "!GBY;"), page-end ("PG;"), cancel ("!CAN;"), version ("!V;") and
cutting ("!CUT;") queries. --no-page-end leaves page ends unanswered.
Usage: fake_karto.py <received-bytes-file> [--no-page-end]"""
import os
import select
import sys
import termios
import tty


def main():
    out_path = sys.argv[1]
    answer_page_end = "--no-page-end" not in sys.argv[2:]
    leader, follower = os.openpty()
    tty.setraw(follower, termios.TCSANOW)
    print(os.ttyname(follower), flush=True)
    answers = {"!MS": "!1;", "!GBX": "!600;", "!GBY": "!450;", "!CAN": "!1;", "!V": "!KT-1.05;", "!CUT": "!0;"}
    if answer_page_end:
        answers["PG"] = "!1;"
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
                reply = answers.get(command.decode("ascii", "replace"))
                if reply:
                    os.write(leader, reply.encode("ascii"))


if __name__ == "__main__":
    main()
