#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_autosave from the version-5 seeds: each page of a seed
project as an auto-saved copy. One file holds both forms the target reads, the index
("mivo_auto", naming the page file "_sa_1_1", which the target makes of the same bytes)
and the page file ("mivo_auto_page"), so each seed reaches both readers.
Run: python3 tests/fuzz/make_autosave_seeds.py tests/fuzz/corpus/vesk tests/fuzz/corpus/autosave"""
import os, re, sys

source, target = sys.argv[1], sys.argv[2]
os.makedirs(target, exist_ok=True)
page = re.compile(rb"<page[ >].*?</page>", re.S)
for name in sorted(os.listdir(source)):
    if not name.startswith("seed-") or not name.endswith(".vesk5"):
        continue
    with open(os.path.join(source, name), "rb") as f:
        data = f.read()
    for number, found in enumerate(page.findall(data)):
        seed = (b'<xml version="1.0" encoding="UTF-8">\n'
                b'<mivo_auto p="1">\n<page f="_sa_1_1" current="true" />\n<page f="../x" />\n</mivo_auto>\n'
                b'<mivo_auto_page p="' + str(number).encode() + b'">\n' + found + b'\n</mivo_auto_page>\n</xml>\n')
        with open(os.path.join(target, "%s-page%d.xml" % (name[:-6], number + 1)), "wb") as f:
            f.write(seed)
