#!/usr/bin/python3
# Prints a picture as PIL reads it: "width height" on one line, then its pixels in hex
# as premultiplied blue, green, red and alpha bytes, the order in which a cairo ARGB32
# surface keeps them in memory on a little-endian machine.
import sys

from PIL import Image

picture = Image.open(sys.argv[1]).convert("RGBA")
width, height = picture.size
out = bytearray()
for r, g, b, a in picture.getdata():
    f = a / 255.0
    out += bytes((int(b * f), int(g * f), int(r * f), a))
print(width, height)
print(out.hex())
