#!/usr/bin/env python3
"""A peer on loopback for the network transport tests.

Listens on 127.0.0.1 (port 0 picks a free one), prints the port on the first line,
takes one connection and writes every byte received to --out. With --password it
first sends a challenge in the local-network framing and, on the reply, writes
"auth ok" or "auth bad" to --out.auth, checked with Python's own hmac module.
With --take N --every MS it reads N bytes every MS milliseconds (a slow cutter);
with --stop-after N it stops reading after N bytes and keeps the connection open
until --hold seconds have passed."""
import argparse
import hashlib
import hmac
import os
import socket
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("--port", type=int, default=0)
parser.add_argument("--out", required=True)
parser.add_argument("--password")
parser.add_argument("--take", type=int, default=65536)
parser.add_argument("--every", type=float, default=0)
parser.add_argument("--stop-after", type=int, default=-1)
parser.add_argument("--hold", type=float, default=0)
parser.add_argument("--rcvbuf", type=int, default=0)
parser.add_argument("--timeout", type=float, default=30)
args = parser.parse_args()

server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
if args.rcvbuf:
    server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, args.rcvbuf)
server.bind(("127.0.0.1", args.port))
server.listen(1)
print(server.getsockname()[1], flush=True)
server.settimeout(args.timeout)
try:
    peer, _ = server.accept()
except socket.timeout:
    sys.exit(2)
peer.settimeout(args.timeout)


def read_exactly(n):
    data = b""
    while len(data) < n:
        chunk = peer.recv(n - len(data))
        if not chunk:
            break
        data += chunk
    return data


if args.password is not None:
    nonce = os.urandom(16).hex().upper().encode()
    peer.sendall(b"cmd:nonce;%d;" % len(nonce) + nonce)
    head = b""
    while head.count(b";") < 2:
        c = peer.recv(1)
        if not c:
            break
        head += c
    ok = False
    if head.startswith(b"cmd:auth;"):
        digest = read_exactly(int(head.split(b";")[1]))
        want = hmac.new(args.password.encode(), nonce, hashlib.sha256).hexdigest().upper().encode()
        ok = hmac.compare_digest(digest.upper(), want)
    with open(args.out + ".auth", "w") as f:
        f.write("auth ok" if ok else "auth bad")

total = 0
with open(args.out, "wb") as out:
    while True:
        if 0 <= args.stop_after <= total:
            time.sleep(args.hold)
            break
        want = args.take
        if args.stop_after >= 0:
            want = min(want, args.stop_after - total)
        try:
            chunk = peer.recv(want)
        except socket.timeout:
            break
        if not chunk:
            break
        out.write(chunk)
        total += len(chunk)
        if args.every:
            time.sleep(args.every / 1000.0)
peer.close()
