#!/usr/bin/python3
"""Draws the jog pad pictures into resources/: the base picture of each centre
mode and one layer per button, each as large as the pad and transparent except
where its button is (the pad finds a button by the alpha of its layer).

Usage: make-pad-pictures.py [resources folder]"""
import math
import os
import sys

import cairo

SIZE = 256
CENTRE = SIZE / 2
# The arrow buttons sit on a ring around the centre button; each layer holds one.
ARROW_RADIUS = 84
ARROW_HALF = 34
CENTRE_RADIUS = 36

STYLES = {
    "dovrelpad": {
        "face": (0.16, 0.42, 0.62), "button": (0.88, 0.92, 0.95), "pressed": (0.98, 0.62, 0.18),
        "ink": (0.10, 0.22, 0.34), "ring": (0.09, 0.28, 0.44),
    },
    "blackcatpad": {
        "face": (0.18, 0.18, 0.20), "button": (0.86, 0.86, 0.84), "pressed": (0.36, 0.74, 0.38),
        "ink": (0.12, 0.12, 0.12), "ring": (0.05, 0.05, 0.06),
    },
}

# Button centres; angles of the arrow tips (up points to the top of the picture).
ARROWS = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}


def surface():
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, SIZE, SIZE)
    return s, cairo.Context(s)


def rounded_square(cr, cx, cy, half, radius):
    x0, y0, x1, y1 = cx - half, cy - half, cx + half, cy + half
    cr.new_sub_path()
    cr.arc(x1 - radius, y0 + radius, radius, -math.pi / 2, 0)
    cr.arc(x1 - radius, y1 - radius, radius, 0, math.pi / 2)
    cr.arc(x0 + radius, y1 - radius, radius, math.pi / 2, math.pi)
    cr.arc(x0 + radius, y0 + radius, radius, math.pi, 3 * math.pi / 2)
    cr.close_path()


def draw_face(cr, style):
    cr.arc(CENTRE, CENTRE, SIZE / 2 - 4, 0, 2 * math.pi)
    cr.set_source_rgb(*style["face"])
    cr.fill_preserve()
    cr.set_line_width(6)
    cr.set_source_rgb(*style["ring"])
    cr.stroke()


def draw_arrow(cr, style, name, pressed):
    dx, dy = ARROWS[name]
    cx, cy = CENTRE + dx * ARROW_RADIUS, CENTRE + dy * ARROW_RADIUS
    rounded_square(cr, cx, cy, ARROW_HALF, 10)
    cr.set_source_rgb(*(style["pressed"] if pressed else style["button"]))
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgb(*style["ring"])
    cr.stroke()
    # The triangle points away from the centre.
    tip = (cx + dx * 20, cy + dy * 20)
    side = (-dy, dx)
    base_a = (cx - dx * 12 + side[0] * 18, cy - dy * 12 + side[1] * 18)
    base_b = (cx - dx * 12 - side[0] * 18, cy - dy * 12 - side[1] * 18)
    cr.move_to(*tip)
    cr.line_to(*base_a)
    cr.line_to(*base_b)
    cr.close_path()
    cr.set_source_rgb(*style["ink"])
    cr.fill()


def draw_centre(cr, style, label, pressed):
    cr.arc(CENTRE, CENTRE, CENTRE_RADIUS, 0, 2 * math.pi)
    cr.set_source_rgb(*(style["pressed"] if pressed else style["button"]))
    cr.fill_preserve()
    cr.set_line_width(3)
    cr.set_source_rgb(*style["ring"])
    cr.stroke()
    if not label:
        return
    cr.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(24)
    ext = cr.text_extents(label)
    cr.move_to(CENTRE - ext.x_advance / 2, CENTRE - ext.y_bearing - ext.height / 2)
    cr.set_source_rgb(*style["ink"])
    cr.show_text(label)


def base_picture(style, label):
    s, cr = surface()
    draw_face(cr, style)
    for name in ARROWS:
        draw_arrow(cr, style, name, False)
    # In mode 0 the centre is an inert dimple; the other modes label it.
    if label is None:
        cr.arc(CENTRE, CENTRE, CENTRE_RADIUS * 0.6, 0, 2 * math.pi)
        cr.set_source_rgb(*style["ring"])
        cr.fill()
    else:
        draw_centre(cr, style, label, False)
    return s


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    for prefix, style in STYLES.items():
        pictures = {
            "": base_picture(style, None),
            "_cut": base_picture(style, "CUT"),
            "_ok": base_picture(style, "OK"),
        }
        for suffix, label in (("_cuton", "CUT"), ("_okon", "OK")):
            s, cr = surface()
            draw_centre(cr, style, label, True)
            pictures[suffix] = s
        for name in ARROWS:
            s, cr = surface()
            draw_arrow(cr, style, name, True)
            pictures["_" + name] = s
        for suffix, s in pictures.items():
            s.write_to_png(os.path.join(folder, prefix + suffix + ".png"))


if __name__ == "__main__":
    main()
