#!/usr/bin/env python3
"""A Karto 2 (or Karto 2 ZG) on a pseudo-terminal: it answers nothing and keeps every
byte it received, as the drivers of these cutters read no reply.

usage: fake_karto2_line.py RECEIVED-FILE   (prints the follower path)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import pty_cutter  # noqa: E402

if __name__ == "__main__":
    pty_cutter.serve_commands(sys.argv[1], lambda command: None)
