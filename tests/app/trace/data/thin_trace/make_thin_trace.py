#!/usr/bin/python3
"""Writes the hairline and small-text pictures the tracer round-trip test reads.

Each picture is 8-bit grey, 0 ink and 255 background. Lines are drawn one pixel
wide without smoothing; text is rendered smoothed by PIL and cut at half grey,
as a scanned or screen-grabbed label would reach the tracer.

Run from anywhere: /usr/bin/python3 make_thin_trace.py
"""
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = {
    "dejavu_sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "liberation_serif": "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
}
TEXT = "Handgloves 0123"


def save(img, name):
    img.save(os.path.join(HERE, name + ".png"), optimize=True)


def lines():
    # (name, size, start, end): both ends inclusive.
    table = [
        ("line_vertical", (50, 300), (25, 50), (25, 250)),
        ("line_horizontal", (300, 50), (50, 25), (250, 25)),
        ("line_diagonal_down", (240, 240), (20, 20), (220, 220)),
        ("line_diagonal_up", (240, 240), (20, 220), (220, 20)),
        # Steep: five rows down for each column across, so the steps are long runs.
        ("line_steep_down", (80, 240), (20, 20), (60, 220)),
        ("line_steep_up", (240, 80), (20, 60), (220, 20)),
    ]
    for name, size, a, b in table:
        img = Image.new("L", size, 255)
        ImageDraw.Draw(img).line([a, b], fill=0, width=1)
        save(img, name)
    # A curved hairline: a circle one pixel wide.
    img = Image.new("L", (240, 240), 255)
    ImageDraw.Draw(img).ellipse([20, 20, 220, 220], outline=0, width=1)
    save(img, "circle_hairline")


def text():
    for font_name, path in FONTS.items():
        for px in (9, 10, 11, 12, 13, 14, 16):
            font = ImageFont.truetype(path, px)
            left, top, right, bottom = font.getbbox(TEXT)
            img = Image.new("L", (right - left + 8, bottom - top + 8), 255)
            ImageDraw.Draw(img).text((4 - left, 4 - top), TEXT, font=font, fill=0)
            img = img.point(lambda v: 0 if v < 128 else 255)
            save(img, "text_%s_%d" % (font_name, px))


if __name__ == "__main__":
    lines()
    text()
