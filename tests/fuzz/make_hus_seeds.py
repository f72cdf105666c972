#!/usr/bin/python3
# Writes HUS and VIP seeds the way the formats' writers write them (make_stitches.py, whose
# streams end with the end code): a HUS one whose header counts more stitches than its
# streams hold, as a file cut short or a writer's wrong count gives.
# usage: /usr/bin/python3 tests/fuzz/make_hus_seeds.py tests/fuzz/corpus
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "files", "data", "corpus"))
import make_stitches as st  # noqa: E402

out = sys.argv[1]
block = [(10, 0, True), (0, 10, True), (-10, 0, True), (30, 30, False)]
data = bytearray(st.write_hus_like([block, block[:2]], False, 65535))
struct.pack_into("<I", data, 4, struct.unpack_from("<I", data, 4)[0] + 7)
with open(os.path.join(out, "hus", "seed-counted-past-end.hus"), "wb") as f:
    f.write(bytes(data))

# Quick VIP designs beside the saved regressions, whose mutations can decode tens of
# thousands of stitches: one block, jumps between stitches, and small code blocks.
designs = {
    "one-block": ([block[:3]], 65535),
    "jumps": ([[(5, 5, False), (10, 0, True), (40, -20, False), (0, 10, True)]], 65535),
    "small-code-blocks": ([block, block[:2], block[1:]], 29),
}
for name, (blocks, codes) in designs.items():
    with open(os.path.join(out, "vip", "seed-" + name + ".vip"), "wb") as f:
        f.write(st.write_hus_like(blocks, True, codes))
