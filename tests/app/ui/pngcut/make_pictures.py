#!/usr/bin/python3
"""Writes the pictures of the cut-line import tests with PIL into the folder given,
and prints each picture's non-white box as PIL measures it:
name left top right bottom width height dpi (right and bottom exclusive)."""
import sys

from PIL import Image, ImageDraw, ImageOps

out = sys.argv[1]


def save(name, picture, dpi):
    picture.save("%s/%s" % (out, name), dpi=(dpi, dpi))
    grey = picture.convert("RGBA")
    flat = Image.new("RGB", grey.size, "white")
    flat.paste(grey, mask=grey.split()[3])
    box = ImageOps.invert(flat.convert("L")).point(lambda v: 255 if v > 40 else 0).getbbox()
    box = box or (0, 0, 0, 0)
    print(name, *box, picture.size[0], picture.size[1], dpi)


shapes = Image.new("RGB", (240, 160), "white")
draw = ImageDraw.Draw(shapes)
draw.rectangle((30, 20, 109, 89), fill="black")
draw.ellipse((140, 60, 219, 139), fill=(20, 20, 20))
save("shapes.png", shapes, 96)

# The same at 192 per inch: half the size on the page.
save("shapes192.png", shapes, 192)

blank = Image.new("RGB", (64, 48), "white")
save("blank.png", blank, 72)

# Ink on a transparent ground: the ground must not trace as ink.
clear = Image.new("RGBA", (120, 100), (0, 0, 0, 0))
ImageDraw.Draw(clear).ellipse((20, 10, 99, 89), fill=(0, 0, 0, 255))
save("clear.png", clear, 72)
