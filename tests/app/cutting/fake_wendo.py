#!/usr/bin/env python3
"""A Hesket Wendo on a pseudo-terminal, and a decoder of its frames, both written from
the frame table: FE FE FE 68, a payload, the low byte of the payload's sum, 16. The
payload's first byte is its type: 00/10 move and 01/11 line (cut/draw) with x and y,
02/12 and 03/13 arcs (direction flag set / clear) with end x, end y, centre x and
centre y, each value 4 bytes little-endian two's complement in steps of 1/31.64 mm;
07 00 00 00 the status query; 0A, 0C, and 0E the tray check.

Fake:    fake_wendo.py serve <received-bytes-file> <mode> [reply-delay-ms]
         answers every frame with two 8-byte replies, the second's byte 5 the status:
         mode ok answers 00 to all; tray10, tray20, tray30, tray40 answer the tray check
         with that status; silent answers nothing; hangup stops answering after the
         start sequence's 0C.
Decoder: fake_wendo.py decode <bytes-file> [--paths]
         prints one line per frame, or with --paths the cut and drawn outlines as
         "path cut|draw x,y x,y ..." in steps, arcs sampled every 5 degrees."""
import math
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from pty_cutter import serve_bytes  # noqa: E402

PREAMBLE = b"\xfe\xfe\xfe\x68"
PAYLOAD_LENGTHS = {0x00: 9, 0x10: 9, 0x01: 9, 0x11: 9, 0x02: 17, 0x12: 17, 0x03: 17, 0x13: 17,
                   0x07: 4, 0x0A: 1, 0x0C: 1, 0x0E: 1}


def split_frames(data):
    """The frames of a stream as (payload, rest); raises ValueError on a bad frame."""
    frames = []
    at = 0
    while at < len(data):
        if data[at:at + 4] != PREAMBLE:
            raise ValueError("no preamble at %d" % at)
        if at + 5 > len(data):
            return frames, data[at:]
        kind = data[at + 4]
        if kind not in PAYLOAD_LENGTHS:
            raise ValueError("type %02X at %d" % (kind, at))
        n = PAYLOAD_LENGTHS[kind]
        end = at + 4 + n + 2
        if end > len(data):
            return frames, data[at:]
        payload = data[at + 4:at + 4 + n]
        if data[at + 4 + n] != sum(payload) & 0xFF:
            raise ValueError("checksum at %d" % at)
        if data[end - 1] != 0x16:
            raise ValueError("no end byte at %d" % (end - 1))
        frames.append(payload)
        at = end
    return frames, b""


def describe(payload):
    kind = payload[0]
    mode = "draw" if kind & 0x10 else "cut"
    if kind in (0x00, 0x10, 0x01, 0x11):
        x, y = struct.unpack("<2i", payload[1:9])
        return ("move" if kind & 0x0F == 0 else "line", mode, [x, y])
    if kind in (0x02, 0x12, 0x03, 0x13):
        values = list(struct.unpack("<4i", payload[1:17]))
        return ("arc-set" if kind & 0x0F == 2 else "arc-clear", mode, values)
    if kind == 0x07:
        return ("query", "", [])
    return ("command", "%02X" % kind, [])


def arc_points(start, values, flag_set):
    """Samples an arc from start to its end around its centre. In the Wendo's axes
    the set flag turns with decreasing angle, the clear one with increasing."""
    ex, ey, cx, cy = values
    a0 = math.atan2(start[1] - cy, start[0] - cx)
    a1 = math.atan2(ey - cy, ex - cx)
    r = math.hypot(start[0] - cx, start[1] - cy)
    sweep = a1 - a0
    if flag_set:
        while sweep >= 0:
            sweep -= 2 * math.pi
    else:
        while sweep <= 0:
            sweep += 2 * math.pi
    steps = max(1, int(abs(sweep) / math.radians(5)))
    return [(cx + r * math.cos(a0 + sweep * i / steps), cy + r * math.sin(a0 + sweep * i / steps))
            for i in range(1, steps)] + [(ex, ey)]


def to_paths(frames):
    paths = []
    current = None
    point = (0, 0)
    for payload in frames:
        name, mode, values = describe(payload)
        if name == "move":
            current = None
            point = tuple(values)
        elif name in ("line", "arc-set", "arc-clear"):
            if current is None or current[0] != mode:
                current = (mode, [point])
                paths.append(current)
            if name == "line":
                point = tuple(values)
                if point != current[1][-1]:
                    current[1].append(point)
            else:
                current[1].extend(arc_points(point, values, name == "arc-set"))
                point = (values[0], values[1])
    return paths


def serve(out_path, mode, delay_ms):
    pending = [b""]
    started = [False]

    def on_data(data, leader):
        pending[0] += data
        frames, pending[0] = split_frames(pending[0])
        for payload in frames:
            if mode == "silent" or (mode == "hangup" and started[0]):
                continue
            started[0] = started[0] or payload[0] == 0x0C
            status = 0
            if payload[0] == 0x0E and mode.startswith("tray"):
                status = int(mode[4:], 16)
            if delay_ms:
                time.sleep(delay_ms / 1000.0)
            os.write(leader, b"\x06\x00\x00\x00\x00\x00\x00\x00")
            os.write(leader, bytes([0x06, 0, 0, 0, 0, status | 0x05, 0, 0]))

    serve_bytes(out_path, on_data)


def main():
    if sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 0)
        return 0
    with open(sys.argv[2], "rb") as f:
        frames, rest = split_frames(f.read())
    if rest:
        raise ValueError("a cut frame at the end")
    if "--paths" in sys.argv[3:]:
        for mode, points in to_paths(frames):
            print("path", mode, " ".join("%g,%g" % p for p in points))
    else:
        for payload in frames:
            name, mode, values = describe(payload)
            print(" ".join([name] + ([mode] if mode else []) + [str(v) for v in values]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
