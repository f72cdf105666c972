#!/usr/bin/env python3
"""A slow network cutter on loopback: listens on 127.0.0.1 at a port the system picks,
prints the port on a line of its own, takes one connection and reads at most 4 KB every
10 ms into OUTFILE until the sender closes. Exits 0 after the stream ended.

usage: slow_tcp_reader.py OUTFILE [--piece 4096] [--pause-ms 10]
"""
import argparse
import socket
import sys
import time


def main(argv):
    p = argparse.ArgumentParser()
    p.add_argument("outfile")
    p.add_argument("--piece", type=int, default=4096)
    p.add_argument("--pause-ms", type=int, default=10)
    args = p.parse_args(argv[1:])
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    # Generous: under a loaded machine the sender may take minutes to prepare the job.
    server.settimeout(300)
    print(server.getsockname()[1], flush=True)
    peer, _ = server.accept()
    with open(args.outfile, "wb") as out:
        while True:
            data = peer.recv(args.piece)
            if not data:
                break
            out.write(data)
            time.sleep(args.pause_ms / 1000.0)
    peer.close()
    server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
