#!/bin/sh
# The stored stitch files the workspace tests import, made by the corpus writer.
cd "$(dirname "$0")" || exit 1
/usr/bin/python3 ../make_stitches.py long_zigzag pes long_zigzag.pes
/usr/bin/python3 ../make_stitches.py long_header pes long_header.pes
