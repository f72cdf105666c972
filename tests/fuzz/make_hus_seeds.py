#!/usr/bin/python3
# Writes a HUS seed the way the format's writers write it (make_stitches.py, whose
# streams end with the end code), with a header that counts more stitches than its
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
