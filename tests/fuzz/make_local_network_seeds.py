#!/usr/bin/env python3
"""Writes the seed inputs of the local-network message target into corpus/local_network.

Each seed is one chunk-size byte followed by the bytes a peer would send."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus", "local_network")
os.makedirs(out, exist_ok=True)
session = open(os.path.join(here, "corpus", "cut_session", "seed-session.xml"), "rb").read()


def frame(name, payload):
    return b"cmd:" + name + b";" + str(len(payload)).encode() + b";" + payload


seeds = {
    "job-whole": bytes([63]) + frame(b"cutjob", session),
    "job-bytewise": bytes([0]) + frame(b"cutjob", session),
    "auth-then-job": bytes([6]) + frame(b"auth", b"A" * 64) + frame(b"cutjob", session),
    "nonce": bytes([9]) + frame(b"nonce", b"0123456789ABCDEF" * 2),
    "unknown-name": bytes([20]) + frame(b"reboot", b"x"),
    "long-token": bytes([20]) + b"cmd:" + b"a" * 40 + b";1;x",
    "huge-length": bytes([20]) + b"cmd:cutjob;99999999999;",
    "payload-with-cmd": bytes([3]) + frame(b"cutjob", b"<a>cmd:x</a>\n"),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
sys.exit(0)
