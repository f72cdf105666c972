#!/usr/bin/env python3
"""Draws the pictures of the appearance section's line-end and corner buttons
(16x16 RGBA PNG): butt, round and square caps, and miter, round and bevel joins.
A thick grey stroke shows the shape; a red dot marks where the path itself ends
or turns. Drawn and encoded as make_button_images.py does. Run from the
repository root."""
import math

import make_button_images as png

SIZE = 16
INK = (70, 70, 70)
MARK = (200, 40, 40)
HALF = 3  # half the stroke width


def cap(extra):
    def shape(x, y):
        if math.hypot(x - 10, y - 8) <= 1.2:
            return MARK
        if abs(y - 8) <= HALF and 1 <= x <= 10:
            return INK
        return INK if extra(x, y) else None
    return shape


def join(extra):
    # The path comes from the left along y = 11 and turns up along x = 11.
    def shape(x, y):
        if math.hypot(x - 11, y - 11) <= 1.2:
            return MARK
        if 1 <= x <= 11 and abs(y - 11) <= HALF:
            return INK
        if 1 <= y <= 11 and abs(x - 11) <= HALF:
            return INK
        if 11 <= x and 11 <= y and extra(x - 11, y - 11):
            return INK
        return None
    return shape


SHAPES = {
    "cap_butt": cap(lambda x, y: False),
    "cap_round": cap(lambda x, y: math.hypot(x - 10, y - 8) <= HALF),
    "cap_square": cap(lambda x, y: abs(y - 8) <= HALF and 10 <= x <= 10 + HALF),
    "join_miter": join(lambda dx, dy: dx <= HALF and dy <= HALF),
    "join_round": join(lambda dx, dy: math.hypot(dx, dy) <= HALF),
    "join_bevel": join(lambda dx, dy: dx + dy <= HALF),
}


if __name__ == "__main__":
    # The other buttons' drawing, at this size.
    png.SIZE = SIZE
    for name, shape in SHAPES.items():
        # The section asks for "<name>.icns"; the bundle lookup adds ".png".
        with open(f"resources/images/{name}.icns.png", "wb") as out:
            out.write(png.encode(png.render(shape)))
