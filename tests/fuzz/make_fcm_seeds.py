#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_fcm: the cut files of the reader's tests, written
by the test writer of the layout, each named "seed-<case>.fcm".
Run: python3 tests/fuzz/make_fcm_seeds.py tests/fuzz/corpus/fcm"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'app', 'files', 'data', 'fcm'))
import fcm_writer  # noqa: E402

with tempfile.TemporaryDirectory() as scratch:
    fcm_writer.main(scratch)
    os.makedirs(sys.argv[1], exist_ok=True)
    for name in sorted(os.listdir(scratch)):
        if name.endswith('.fcm'):
            shutil.copy(os.path.join(scratch, name), os.path.join(sys.argv[1], 'seed-' + name))
