#!/usr/bin/env python3
"""Writes small seed inputs of fuzz_vesk beside the version-5 seeds whose page lists its
objects on lines of their own: each object alone on its page, as a project of one object. The driver
picks every saved input alike and a small one is mutated at a fraction of a large one's
cost, so the target's seconds reach many more inputs; the seeds of several objects stay
for the objects' interplay. make_vesk3_seeds.py and make_vesk4_seeds.py then make the same
small seeds for versions 3 and 4. Two small version-1 cartridge designs, of one shape and
of one glyph, stand beside the version-1 seeds.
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
    # The page's objects: the lines from one object's start to its end.
    objects, chunk = [], []
    for line in lines[first + 1:last]:
        chunk.append(line)
        if whole_element(b"\n".join(chunk)):
            objects.append(b"\n".join(chunk))
            chunk = []
    if len(objects) < 2 or chunk:
        continue
    for k, element in enumerate(objects, 1):
        small = b"\n".join(lines[:first + 1] + [element] + lines[last:])
        with open(os.path.join(folder, "seed-one-%s-%d.vesk5" % (name[len("seed-"):-len(".vesk5")], k)), "wb") as f:
            f.write(small)

# Version 1: a cartridge design of one group holding one shape, and one holding one glyph.
V1_HEAD = (b'<xml version="1.0" encoding="UTF-8">\n<mivora version_major="1" version_minor="0" product="pexa">\n'
           b'<cricut_data mat_size_x="12" mat_size_y="12" >\n')
V1_TAIL = b"</group_data>\n</cricut_data>\n</mivora>\n</xml>\n"
PLACE = b'x="0.5" y="0.5" w="1.0" h="1.0" slant="0" angle="30.0" skew="0.0" flip="false" weld="false" '
TRIANGLE = (b'<outlines emw="100.0" emh="100.0" >\n<path t="u" >\n<pt x="0.0" y="0.0" t="l" />\n'
            b'<pt x="100.0" y="0.0" t="c" />\n<pt x="50.0" y="90.0" t="co" />\n</path>\n</outlines>\n')
GROUP = b'<group_data total_obj="1" ' + PLACE + b'keep_aspect_ratio="false" style="normal" shadow_size="3.0" >\n'
v1 = {
    "seed-one-v1-shape.vesk": GROUP + b'<shape_svg src="/designs/t.svg" ' + PLACE
    + b'keep_aspect_ratio="true" style="shadow" shadow_size="2.0" >\n' + TRIANGLE + b"</shape_svg>\n",
    "seed-one-v1-glyph.vesk": GROUP + b'<glyph id="66" ' + PLACE
    + b'keep_aspect_ratio="false" style="blackout" shadow_size="3.0" libname="Cartridge A" advance_width="500.0" >\n'
    b'<font name="Cartridge A" bold="true" italic="false" >\n</font>\n' + TRIANGLE + b"</glyph>\n",
}
for name, body in v1.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(V1_HEAD + body + V1_TAIL)
