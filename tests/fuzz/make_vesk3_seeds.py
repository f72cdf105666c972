#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_vesk3: the version-5 seeds with version 3's body and
sub-path element names (the masking differs, which a seed does not mind), and the
version-2 seeds as version-3 files with a "mivo2_data" body, and the cases version 3
reads its own way (stored glyph lines, a text on a path losing a part, an empty path list).
Run: python3 tests/fuzz/make_vesk3_seeds.py tests/fuzz/corpus/vesk tests/fuzz/corpus/vesk2 tests/fuzz/corpus/vesk3"""
import os, sys

current, old, target = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(target, exist_ok=True)
for source, suffix, body in ((current, ".vesk5", True), (old, ".vesk2", False)):
    for name in sorted(os.listdir(source)):
        if not name.startswith("seed-") or not name.endswith(suffix):
            continue
        with open(os.path.join(source, name), "rb") as f:
            data = f.read()
        if body:
            data = data.replace(b"mivo5_data", b"mivo3_data").replace(b"<pth ", b"<path ")
        else:
            name = "seed-body2-" + name[len("seed-"):]
        with open(os.path.join(target, name[: -len(suffix)] + ".vesk3"), "wb") as f:
            f.write(data)

HEAD = b'<xml version="1.0">\n<mivora version_major="3" version_minor="3" product="pexa3">\n'
PATH = b'<path_list emw="1" emh="1" emx="0" >\n<path i="1" t="e" s="0" pts="Mp:0,0 Lp:1,0 Lp:1,1 Z;" />\n</path_list>\n'
own = (HEAD + b'<mivo3_data >\n<pages>\n<page id="1" color="255" >\n<objects>\n'
       b'<group_text id="20" >\n<glyph id="21" name="twelve-bytes" library="Serifa" line="3" glyph_id="65" >\n'
       b'<font src="sys" name="" >\n</font>\n' + PATH + b'</glyph>\n</group_text>\n'
       b'<group_path id="30" start_length="1" >\n<objects>\n<shape id="31" >\n' + PATH + b'</shape>\n'
       b'<group_text_path id="32" >\n<glyph id="33" >\n' + PATH + b'</glyph>\n</group_text_path>\n'
       b'<group_text id="34" >\n</group_text>\n</objects>\n</group_path>\n'
       b'<shape id="40" >\n<path_list emx="0" >\n</path_list>\n</shape>\n'
       b'</objects>\n</page>\n</pages>\n</mivo3_data>\n</mivora>\n</xml>\n')
with open(os.path.join(target, "seed-own-readings.vesk3"), "wb") as f:
    f.write(own)
