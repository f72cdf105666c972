#!/usr/bin/python3
# The ink widths of the font samples as PIL (its own FreeType binding) draws
# them; the preview list's test expects the same widths within a few pixels.
from PIL import ImageFont

FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
for sample, size in (('abcdeABCDE', 28), ('ABCDEabcde', 24)):
    left, top, right, bottom = ImageFont.truetype(FONT, size=size).getbbox(sample)
    print(sample, size, right - left)
