#!/usr/bin/env python3
"""Writes small seed inputs of fuzz_vesk beside the version-5 seeds that list their page's
objects one a line: each object alone on its page, as a project of one object. The driver
picks every saved input alike and a small one is mutated at a fraction of a large one's
cost, so the target's seconds reach many more inputs; the seeds of several objects stay
for the objects' interplay. make_vesk3_seeds.py and make_vesk4_seeds.py then make the same
small seeds for versions 3 and 4.
Run: python3 tests/fuzz/make_vesk_small_seeds.py tests/fuzz/corpus/vesk"""
import os
import sys
import xml.etree.ElementTree as ElementTree

OPEN = b"<mivo5_data><pages><page><objects>"
CLOSE = b"</objects></page></pages></mivo5_data></mivora>"


def whole_element(line):
    """True when the line is one complete element (one object of the page)."""
    try:
        ElementTree.fromstring(line)
    except ElementTree.ParseError:
        return False
    return True


folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    # A budget case is there to be replayed whole, not mutated: its parts stay together.
    if not name.startswith("seed-") or not name.endswith(".vesk5") or name.startswith("seed-one-") or "budget" in name:
        continue
    with open(os.path.join(folder, name), "rb") as f:
        lines = f.read().split(b"\n")
    if OPEN not in lines or CLOSE not in lines:
        continue
    first, last = lines.index(OPEN), lines.index(CLOSE)
    objects = lines[first + 1:last]
    if len(objects) < 2 or not all(whole_element(line) for line in objects):
        continue
    for k, line in enumerate(objects, 1):
        small = b"\n".join(lines[:first + 1] + [line] + lines[last:])
        with open(os.path.join(folder, "seed-one-%s-%d.vesk5" % (name[len("seed-"):-len(".vesk5")], k)), "wb") as f:
            f.write(small)
