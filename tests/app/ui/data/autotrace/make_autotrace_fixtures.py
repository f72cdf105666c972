#!/usr/bin/python3
"""Writes the auto-trace dialog's test pictures with PIL (no antialiasing), so the
dialog is tested on files another program wrote. Run from this folder."""
from PIL import Image, ImageDraw

# Black shapes at 150 dpi: a ring with a dot in its hole, a rectangle with a
# square hole, a triangle.
img = Image.new("RGB", (300, 225), "white")
d = ImageDraw.Draw(img)
d.ellipse((20, 20, 140, 140), fill="black")
d.ellipse((50, 50, 110, 110), fill="white")
d.ellipse((70, 70, 90, 90), fill="black")
d.rectangle((170, 30, 280, 120), fill="black")
d.rectangle((200, 55, 240, 95), fill="white")
d.polygon([(40, 205), (140, 205), (90, 160)], fill="black")
img.save("shapes_150dpi.png", dpi=(150, 150))

# One rectangle at 300 dpi, for the resampling scale.
img = Image.new("RGB", (120, 90), "white")
ImageDraw.Draw(img).rectangle((30, 20, 89, 69), fill="black")
img.save("rect_300dpi.png", dpi=(300, 300))

# Three flat colours on white.
img = Image.new("RGB", (160, 120), "white")
d = ImageDraw.Draw(img)
d.rectangle((10, 10, 59, 59), fill=(220, 20, 20))
d.ellipse((80, 10, 149, 79), fill=(20, 40, 220))
d.rectangle((10, 85, 149, 109), fill=(20, 170, 40))
img.save("colours.png", dpi=(72, 72))

# No ink at all.
Image.new("RGB", (64, 48), "white").save("blank.png", dpi=(72, 72))
