#!/usr/bin/env python3
"""A first-generation Karto cutter on a pseudo-terminal, from its command set: prints
the follower path, keeps every byte received in a file and answers the status ("!MS;"),
position ("!GBX;", "!GBY;"), page-end ("PG;"), cancel ("!CAN;"), version ("!V;") and
cutting ("!CUT;") queries. --no-page-end leaves page ends unanswered.
Usage: fake_karto.py <received-bytes-file> [--no-page-end]"""
import sys

from pty_cutter import serve_commands


def main():
    out_path = sys.argv[1]
    answer_page_end = "--no-page-end" not in sys.argv[2:]
    answers = {"!MS": "!1;", "!GBX": "!600;", "!GBY": "!450;", "!CAN": "!1;", "!V": "!KT-1.05;", "!CUT": "!0;"}
    if answer_page_end:
        answers["PG"] = "!1;"
    serve_commands(out_path, answers.get)


if __name__ == "__main__":
    main()
