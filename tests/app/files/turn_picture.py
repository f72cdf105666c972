#!/usr/bin/env python3
"""Turns a picture a quarter turn clockwise with PIL and lays it at the top right of a
white picture of the given size, as a turned mat shows an upright drawing: its top
edge, turned to the right, stands at the right edge.

usage: turn_picture.py <in> <out> <width> <height>"""
import sys

from PIL import Image

src, dst, w, h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
turned = Image.open(src).convert("RGB").transpose(Image.Transpose.ROTATE_270)
out = Image.new("RGB", (w, h), (255, 255, 255))
out.paste(turned, (w - turned.width, 0))
out.save(dst)
