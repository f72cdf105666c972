#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_vesk3: the version-5 seeds with version 3's body and
sub-path element names (the masking differs, which a seed does not mind), and the
version-2 seeds as version-3 files with a "mivo2_data" body.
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
