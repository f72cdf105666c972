#!/usr/bin/env python3
"""Reads PNG or JPEG pictures with PIL and prints, one line a file:
   <width> <height> <mean of the centre tenth> <mean of the top-left tenth>
as grey levels 0-255, so a test can check sizes, darkening and a centred mark
without trusting the program's own decoder."""
import sys

from PIL import Image, ImageStat


def mean(image, box):
    return ImageStat.Stat(image.convert("L").crop(box)).mean[0]


for path in sys.argv[1:]:
    im = Image.open(path)
    im.load()
    w, h = im.size
    cw, ch = max(1, w // 10), max(1, h // 10)
    centre = mean(im, (w // 2 - cw // 2, h // 2 - ch // 2, w // 2 + cw // 2 + 1, h // 2 + ch // 2 + 1))
    corner = mean(im, (0, 0, cw, ch))
    print("%s %d %d %.0f %.0f" % (im.format, w, h, centre, corner))
