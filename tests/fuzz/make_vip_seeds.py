#!/usr/bin/python3
# Writes small VIP seeds the way the format's writers write them (make_stitches.py): each
# design a different arrangement of colours, jumps, long moves and code-block sizes, so
# that the decoder's tables and the reader's block rules are reached from many starts.
# The saved regressions of this target decode tens of thousands of stitches when mutated;
# the driver picks every saved input alike, so quick designs beside them keep the
# target's seconds on many inputs rather than on a few large ones.
# usage: /usr/bin/python3 tests/fuzz/make_vip_seeds.py tests/fuzz/corpus/vip
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "files", "data", "corpus"))
import make_stitches as st  # noqa: E402

square = [(10, 0, True), (0, 10, True), (-10, 0, True), (0, -10, True)]
zigzag = [(6, 12, True), (6, -12, True), (6, 12, True), (6, -12, True), (6, 12, True)]
designs = {
    # Colours: three and four blocks, one stitch a block.
    "three-colours": ([square[:2], square[1:3], square[2:]], 65535),
    "four-colours": ([[(3, 4, True)], [(-4, 3, True)], [(5, -5, True)], [(0, 7, True)]], 65535),
    # A run of one block: a zigzag and a closed square.
    "zigzag": ([zigzag], 65535),
    "closed-square": ([square], 65535),
    # Moves past a byte's reach, split into several records, sewn and jumped.
    "long-stitch": ([[(300, 0, True), (0, -260, True)]], 65535),
    "long-jump": ([[(2, 2, True), (-400, 350, False), (2, 2, True)]], 65535),
    # Jumps at the start and at the end of a block, and a jump of no length.
    "jump-first": ([[(20, 20, False), (5, 0, True), (0, 5, True)], [(1, 1, True)]], 65535),
    "jump-last": ([[(5, 0, True), (0, 5, True), (-30, 10, False)]], 65535),
    "jump-nowhere": ([[(4, 4, True), (0, 0, False), (4, 4, True)]], 65535),
    # The most negative and positive single moves.
    "extremes": ([[(-128, 127, True), (127, -128, True), (-128, -128, False)]], 65535),
    # The same design in code blocks of one, two, three and seven codes.
    "codes-1": ([square[:3]], 1),
    "codes-2": ([square, square[:2]], 2),
    "codes-3": ([zigzag[:3], square[:1]], 3),
    "codes-7": ([square, zigzag[:2]], 7),
    # Repeats that the packer codes as matches, near and far.
    "repeats": ([square + square + square], 65535),
    "repeats-small-blocks": ([square + square, square], 5),
    # A colour change straight after a colour change (an empty block between).
    "empty-block": ([square[:2], [], square[2:]], 65535),
    # A block of one jump only.
    "jump-only-block": ([square[:2], [(15, -15, False)], square[2:]], 65535),
}

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, (blocks, codes) in designs.items():
    with open(os.path.join(folder, "seed-" + name + ".vip"), "wb") as f:
        f.write(st.write_hus_like(blocks, True, codes))
