#!/usr/bin/env python3
"""A Pazzles cutter on a pseudo-terminal, and a decoder of its packets, both written from
the packet table: a 16-byte greeting, then packets of a two-byte header (length low byte;
type << 3 | length bits 8-9) and little-endian 16-bit words. Types: 2 pen-up move (x, y),
3 pen-down points, 4 speed, 5 force, 7 end, 15 mat corner, 17 first mark. Control bytes
0x16 (pause toggle) and 0x18 (cancel) come alone.

Fake:    fake_pazzles.py serve <received-bytes-file> ok|wrong|silent
         prints the follower path; after an end packet answers 0x60, 6, 4 (ok), 0x60
         then 9 (wrong) or nothing (silent).
Decoder: fake_pazzles.py decode <bytes-file> [--hpgl]
         prints one line per packet, or with --hpgl the moves as PU/PD commands."""
import os
import select
import struct
import sys
import termios
import tty

GREETING = b"IN;PZINSPV1.0;BJ"


def _packet_fits(data, at):
    if at + 2 > len(data):
        return False
    length = data[at] | ((data[at + 1] & 3) << 8)
    kind = data[at + 1] >> 3
    return kind in (2, 3, 4, 5, 7, 15, 17) and at + 2 + 2 * length <= len(data)


def decode(data):
    """The packets of a stream, each (name, values); raises ValueError on a bad byte."""
    out = []
    if not data.startswith(GREETING):
        raise ValueError("no greeting")
    out.append(("greeting", []))
    at = len(GREETING)
    while at < len(data):
        b = data[at]
        # A line of 22 or 24 words starts with the same byte as a pause or cancel: the
        # byte is a packet when a whole packet of a known type follows, else a control.
        if b in (0x16, 0x18) and not _packet_fits(data, at):
            out.append(("control", [b]))
            at += 1
            continue
        if at + 2 > len(data):
            raise ValueError("cut header at %d" % at)
        length = data[at] | ((data[at + 1] & 3) << 8)
        kind = data[at + 1] >> 3
        at += 2
        payload = data[at:at + 2 * length]
        if len(payload) != 2 * length:
            raise ValueError("cut payload at %d" % at)
        at += 2 * length
        if kind == 17:
            words = [payload[0], payload[1]] + list(struct.unpack("<2h", payload[2:]))
        elif kind in (4, 5):
            words = [payload[0], payload[1]]
        else:
            words = list(struct.unpack("<%dh" % length, payload))
        names = {2: "move", 3: "line", 4: "speed", 5: "force", 7: "end", 15: "mat", 17: "mark"}
        if kind not in names:
            raise ValueError("type %d at %d" % (kind, at))
        if kind == 3 and (length == 0 or length > 64 or length % 2):
            raise ValueError("line of %d words" % length)
        out.append((names[kind], words))
    return out


def to_hpgl(packets):
    text = []
    for name, words in packets:
        if name == "move":
            text.append("PU%d,%d;" % (words[0], words[1]))
        elif name == "line":
            for i in range(0, len(words), 2):
                text.append("PD%d,%d;" % (words[i], words[i + 1]))
    return "".join(text)


def serve(out_path, mode):
    leader, follower = os.openpty()
    tty.setraw(follower, termios.TCSANOW)
    print(os.ttyname(follower), flush=True)
    seen = b""
    with open(out_path, "wb") as log:
        while True:
            ready, _, _ = select.select([leader], [], [], 0.05)
            if not ready:
                continue
            data = os.read(leader, 4096)
            if not data:
                continue
            log.write(data)
            log.flush()
            seen += data
            # The end packet: length 0, type 7.
            if seen.endswith(b"\x00\x38"):
                if mode == "ok":
                    os.write(leader, b"\x60\x06")
                    os.write(leader, b"\x60\x04")
                elif mode == "wrong":
                    os.write(leader, b"\x60\x09")


def main():
    if sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3])
        return 0
    with open(sys.argv[2], "rb") as f:
        packets = decode(f.read())
    if "--hpgl" in sys.argv[3:]:
        print(to_hpgl(packets))
    else:
        for name, words in packets:
            print(name, " ".join(str(w) for w in words))
    return 0


if __name__ == "__main__":
    sys.exit(main())
