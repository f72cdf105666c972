#!/usr/bin/env python3
"""Draws the cutter frame pictures of the cut preview as SVG pieces in
resources/: a left and a right side, the carriage bar (top), the bed under the
mat (bottom) and, for the roll cutter, its button panel. User units are read at
72 per inch; every piece's outermost shape spans its whole canvas, so a piece is
exactly as large as its canvas. Run from the repository root."""

BODY = "#c9ccd1"
BODY_DARK = "#8c9199"
EDGE = "#4a4f57"
RAIL = "#5d636b"
BED = "#3b4047"
ACCENT = "#e0a030"
SCREEN = "#9fd0a8"


def svg(name, w, h, body):
    text = (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" viewBox="0 0 {w:g} {h:g}">\n'
            f'{body}</svg>\n')
    with open(f"resources/{name}", "w") as out:
        out.write(text)


def rect(x, y, w, h, fill, rx=0, stroke=None):
    s = f' stroke="{stroke}" stroke-width="1"' if stroke else ""
    r = f' rx="{rx:g}"' if rx else ""
    return f'  <rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}"{r} fill="{fill}"{s}/>\n'


def circle(cx, cy, r, fill, stroke=None):
    s = f' stroke="{stroke}" stroke-width="1"' if stroke else ""
    return f'  <circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}"{s}/>\n'


def side(w, h, knob_y, button):
    """A side housing: the case, a groove along it, a roller knob and a button."""
    b = rect(0, 0, w, h, BODY, 0, EDGE)
    b += rect(w * 0.15, h * 0.04, w * 0.7, h * 0.92, BODY_DARK, w * 0.1)
    b += rect(w * 0.3, h * 0.08, w * 0.4, h * 0.84, BODY, w * 0.08)
    b += circle(w / 2, knob_y, w * 0.28, EDGE)
    b += circle(w / 2, knob_y, w * 0.14, BODY)
    if button:
        b += circle(w / 2, h * 0.9, w * 0.12, ACCENT, EDGE)
    return b


def bar(w, h, head_x):
    """The carriage: the bar, its rail and the tool head."""
    b = rect(0, 0, w, h, BODY, 0, EDGE)
    b += rect(0, h * 0.42, w, h * 0.16, RAIL)
    b += rect(head_x, h * 0.1, w * 0.07, h * 0.8, BODY_DARK, 6, EDGE)
    b += circle(head_x + w * 0.035, h / 2, h * 0.14, EDGE)
    return b


def bed(w, h):
    """The bed under the mat: the plate and two feed rollers."""
    b = rect(0, 0, w, h, BED)
    b += rect(w * 0.04, h * 0.02, w * 0.92, h * 0.04, RAIL)
    b += rect(w * 0.04, h * 0.94, w * 0.92, h * 0.04, RAIL)
    return b


def karto2():
    # Sides 2 x 16 in, carriage 17 x 2.5 in, bed 17 x 16 in: a 12-inch mat sits
    # 2.5 in inside the carriage on either side.
    side_w, side_h, bar_w, bar_h = 144, 1152, 1224, 180
    svg("karto2_left.svg", side_w, side_h, side(side_w, side_h, 90, False))
    svg("karto2_right.svg", side_w, side_h, side(side_w, side_h, 90, True))
    svg("karto2_top.svg", bar_w, bar_h, bar(bar_w, bar_h, 200))
    svg("karto2_bottom.svg", bar_w, side_h, bed(bar_w, side_h))


def uscutter():
    # Sides 3 x 9 in, carriage 13 x 2.4 in (stretched to the body width), bed
    # 13 x 9 in, button panel 2.5 x 1.2 in.
    side_w, side_h, bar_w, bar_h = 216, 648, 936, 172.8
    svg("uscutter_left.svg", side_w, side_h, side(side_w, side_h, 110, False))
    svg("uscutter_right.svg", side_w, side_h, side(side_w, side_h, 110, True))
    svg("uscutter_top.svg", bar_w, bar_h, bar(bar_w, bar_h, 120))
    svg("uscutter_bottom.svg", bar_w, side_h, bed(bar_w, side_h))
    pw, ph = 180, 86.4
    panel = rect(0, 0, pw, ph, EDGE, 8)
    panel += rect(10, 12, 80, 40, SCREEN, 4)
    for i, cx in enumerate((112, 134, 156)):
        panel += circle(cx, 32, 9, ACCENT if i == 2 else BODY)
    panel += rect(10, 62, 160, 12, BODY_DARK, 4)
    svg("uscutter_buttons.svg", pw, ph, panel)


if __name__ == "__main__":
    karto2()
    uscutter()
