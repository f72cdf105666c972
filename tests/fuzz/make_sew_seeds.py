#!/usr/bin/python3
# Writes short SEW seeds: files that end before the stitch offset, read on from their
# colour list, each reaching another of the reader's codes (stop, jump, the pair that
# announces a jump, an unknown code, the end code, a last odd byte). The full-size seed's
# 7.5 KB of padding made a truncated mutation thousands of empty stitches; beside these
# it is picked far less often.
# usage: /usr/bin/python3 tests/fuzz/make_sew_seeds.py tests/fuzz/corpus
import os
import struct
import sys


def sew(colours, pairs):
    """A short SEW file: the colour count and numbers, then the stitch bytes."""
    return struct.pack("<H", len(colours)) + b"".join(struct.pack("<H", c) for c in colours) + bytes(pairs)


def step(d):
    return d & 0xFF


seeds = {
    # Two blocks split by a stop, which carries its own move.
    "short-stop": sew([1, 7], [10, 0, 0, 10, 0x80, 0x01, 4, 4, 5, step(-5), 0x80, 0x10]),
    # A jump code, then the pair at the limit of its range that also starts a jump.
    "short-jumps": sew([12], [3, 3, 0x80, 0x02, 40, step(-40), 0x7F, 0, 6, 6, 0x80, 0x04, 1, 2, 0x80, 0x10]),
    # A code the reader does not know, negative steps, and no end code but an odd last byte.
    "short-unknown-code": sew([2, 3, 4], [step(-10), step(-10), 0x80, 0x07, 9, 9, 0x80, 0x01, 0, 0, 1]),
    # More stops than colours listed: the blocks past the list have no known colour.
    "short-more-stops": sew([5], [2, 2, 0x80, 0x01, 1, 1, 0x80, 0x01, 1, 1, 0x80, 0x01, 3, 0, 0x80, 0x10]),
}
out = sys.argv[1]
for name, data in seeds.items():
    with open(os.path.join(out, "sew", "seed-" + name + ".sew"), "wb") as f:
        f.write(data)
