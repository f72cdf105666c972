#!/usr/bin/python3
# Writes small pictures for the trace fuzz target, each quick to trace: specks, grey
# edges, a cropped mask, corners under two turn policies, and noise and a ring, kept
# small because every pixel of thin ink is fitted again at three larger sizes (the
# 32x20 noise and 24x24 ring these replace took most of the target's seconds). Each is six header bytes (width, height,
# the crop's insets, whose high bits turn curve optimisation off and the mask on, the
# turn policy and the speckle size), then 8-bit pixels, 0 ink and 255 paper.
# usage: /usr/bin/python3 tests/fuzz/make_trace_seeds.py tests/fuzz/corpus/trace
import os
import sys

out = sys.argv[1]


def picture(w, h, ink):
    return bytearray(0 if ink(x, y) else 255 for y in range(h) for x in range(w))


def write(name, w, h, pixels, left=0, top=0, policy=0, speckle=0, optimise=True, mask=False):
    # The turn policy is also the crop's right inset and the speckle size its bottom
    # one: blank columns and rows as wide are added there, so the picture stays whole.
    right, bottom = policy, speckle
    rows = [pixels[y * w:(y + 1) * w] + bytearray([255] * right) for y in range(h)]
    rows += [bytearray([255] * (w + right))] * bottom
    head = bytes([w + right, h + bottom, left | (0 if optimise else 0x80), top | (0x80 if mask else 0), policy,
                  speckle])
    with open(os.path.join(out, "seed-" + name), "wb") as f:
        f.write(head + b"".join(bytes(r) for r in rows))


# Specks the speckle size removes, beside one it keeps.
specks = {(1, 1), (5, 2), (9, 7), (2, 9)} | {(x, y) for x in range(6, 9) for y in range(9, 11)}
write("specks", 11, 12, picture(11, 12, lambda x, y: (x, y) in specks), speckle=2)
# Grey edges around a square, with curve optimisation off.
grey = bytearray(255 for _ in range(10 * 10))
for y in range(2, 8):
    for x in range(2, 8):
        grey[y * 10 + x] = 0 if 3 <= x <= 6 and 3 <= y <= 6 else 128
write("grey-square", 10, 10, grey, optimise=False)
# A cross cropped at its left and top, as a mask.
write("cropped-cross", 12, 12, picture(12, 12, lambda x, y: x in (5, 6) or y in (5, 6)), left=2, top=3, mask=True)
# Two touching squares at a corner: the turn policies differ only there.
for policy in (1, 6):
    write(f"corner-touch-policy{policy}", 8, 8,
          picture(8, 8, lambda x, y: (1 <= x <= 3 and 1 <= y <= 3) or (4 <= x <= 6 and 4 <= y <= 6)), policy=policy)
# Noise: every speck is thin ink, fitted again at its larger sizes. A fixed pattern,
# not a random one, so that the file stays the same.
write("noise", 12, 10, picture(12, 10, lambda x, y: (x * 7 + y * 13 + x * y) % 5 < 2), policy=1)
# A ring: an outer outline and a hole, their ink the band between them.
write("ring", 12, 12, picture(12, 12, lambda x, y: 9 <= (2 * x - 11) ** 2 + (2 * y - 11) ** 2 <= 100))
