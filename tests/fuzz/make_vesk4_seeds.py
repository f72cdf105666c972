#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_vesk4 from the version-5 seeds: the same projects
with version 4's body and sub-path element names (the masking differs, which a seed
does not mind). Run: python3 tests/fuzz/make_vesk4_seeds.py tests/fuzz/corpus/vesk tests/fuzz/corpus/vesk4"""
import os, sys

source, target = sys.argv[1], sys.argv[2]
os.makedirs(target, exist_ok=True)
for name in sorted(os.listdir(source)):
    if not name.startswith("seed-") or not name.endswith(".vesk5"):
        continue
    with open(os.path.join(source, name), "rb") as f:
        data = f.read()
    data = data.replace(b"mivo5_data", b"mivo4_data").replace(b"<pth ", b"<path ")
    with open(os.path.join(target, name[:-1] + "4"), "wb") as f:
        f.write(data)
