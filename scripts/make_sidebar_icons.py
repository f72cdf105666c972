#!/usr/bin/env python3
"""Draws the property side bar's pictures as SVG and renders them with
rsvg-convert into resources/images: the strip's section icons (32x32) and the
selected background behind them (32x42), the headers' dock and undock icons and
the position section's button pictures (16x16). Run from the repository root."""
import os
import subprocess
import tempfile

OUT = "resources/images"
INK = "#333333"
ACCENT = "#c03030"
BLUE = "#2f6fc0"


def svg(size_w, size_h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size_w}" height="{size_h}" '
            f'viewBox="0 0 {size_w} {size_h}">{body}</svg>')


def line(x1, y1, x2, y2, colour=INK, width=1.5):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>'


def poly(points, colour=INK, fill="none", width=1.5):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return (f'<polyline points="{pts}" fill="{fill}" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def rect(x, y, w, h, colour=INK, fill="none", width=1.5):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" stroke="{colour}" stroke-width="{width}"/>'


def arrow(direction):
    heads = {
        "left": [(11, 3), (5, 8), (11, 13)], "right": [(5, 3), (11, 8), (5, 13)],
        "up": [(3, 11), (8, 5), (13, 11)], "down": [(3, 5), (8, 11), (13, 5)],
    }
    return poly(heads[direction], width=2)


def align(kind):
    body = ""
    if kind.startswith("h"):
        x = {"halign_left": 3, "halign_center": 8, "halign_right": 13}[kind]
        body += line(x, 1, x, 15, ACCENT)
        body += rect(3 if kind == "halign_left" else (5 if kind == "halign_center" else 7), 3, 6, 4, INK, "#9ab")
        body += rect(3 if kind == "halign_left" else (2 if kind == "halign_center" else 1), 9, 12 if kind != "halign_right" else 12, 4, INK, "#9ab")
    else:
        y = {"valign_top": 3, "valign_center": 8, "valign_bottom": 13}[kind]
        body += line(1, y, 15, y, ACCENT)
        body += rect(3, 3 if kind == "valign_top" else (5 if kind == "valign_center" else 7), 4, 6, INK, "#9ab")
        body += rect(9, 3 if kind == "valign_top" else (2 if kind == "valign_center" else 1), 4, 12, INK, "#9ab")
    return body


def rotate(clockwise):
    # An arc of three quarters with an arrow head at its end.
    if clockwise:
        return ('<path d="M8 3 A5 5 0 1 1 3 8" fill="none" stroke="#333" stroke-width="1.5"/>'
                + poly([(6, 1), (8, 3), (6, 5)], width=1.5))
    return ('<path d="M8 3 A5 5 0 1 0 13 8" fill="none" stroke="#333" stroke-width="1.5"/>'
            + poly([(10, 1), (8, 3), (10, 5)], width=1.5))


def flip(horizontal):
    if horizontal:
        return (line(8, 1, 8, 15, ACCENT, 1) + poly([(6, 4), (2, 8), (6, 12), (6, 4)], fill="#9ab")
                + poly([(10, 4), (14, 8), (10, 12), (10, 4)], fill="none"))
    return (line(1, 8, 15, 8, ACCENT, 1) + poly([(4, 6), (8, 2), (12, 6), (4, 6)], fill="#9ab")
            + poly([(4, 10), (8, 14), (12, 10), (4, 10)], fill="none"))


SMALL = {
    "arrow_left.icns": arrow("left"), "arrow_right.icns": arrow("right"),
    "arrow_up.icns": arrow("up"), "arrow_down.icns": arrow("down"),
    "halign_left.icns": align("halign_left"), "halign_center.icns": align("halign_center"),
    "halign_right.icns": align("halign_right"), "valign_top.icns": align("valign_top"),
    "valign_center.icns": align("valign_center"), "valign_bottom.icns": align("valign_bottom"),
    "rotate_cw.icns": rotate(True), "rotate_ccw.icns": rotate(False),
    "flip_h.icns": flip(True), "flip_v.icns": flip(False),
    # Dock: into the bar (arrow into a box); undock: out of it.
    "prop_dock.icns": rect(2, 2, 12, 12, INK, "white", 1) + poly([(13, 4), (7, 10)], BLUE) + poly([(7, 6), (7, 10), (11, 10)], BLUE),
    "prop_undock.icns": rect(2, 5, 9, 9, INK, "white", 1) + poly([(7, 9), (14, 2)], BLUE) + poly([(10, 2), (14, 2), (14, 6)], BLUE),
    "prop_dockborder.icns": rect(1, 1, 14, 14, "#888888", "none", 1),
}

LARGE = {
    "prop_doc": rect(8, 4, 16, 24, INK, "white") + line(11, 10, 21, 10) + line(11, 14, 21, 14) + line(11, 18, 18, 18),
    "prop_docnotes": rect(8, 4, 16, 24, INK, "white") + line(11, 10, 21, 10) + line(11, 14, 21, 14)
    + f'<circle cx="22" cy="23" r="5" fill="{ACCENT}"/>',
    "prop_move": rect(8, 8, 16, 16, INK, "#cde") + poly([(16, 2), (16, 30)], BLUE) + poly([(2, 16), (30, 16)], BLUE)
    + poly([(13, 5), (16, 2), (19, 5)], BLUE) + poly([(27, 13), (30, 16), (27, 19)], BLUE),
    "prop_appearance": f'<circle cx="13" cy="14" r="8" fill="#e0a030" stroke="{INK}" stroke-width="1.5"/>'
    + rect(14, 14, 12, 12, INK, "#3070c0"),
    "prop_style": poly([(6, 26), (26, 6)], INK, width=3) + poly([(6, 20), (20, 6)], "#999", width=1.5)
    + poly([(12, 26), (26, 12)], "#999", width=1.5),
    "prop_text": f'<text x="16" y="25" font-family="DejaVu Serif" font-size="22" text-anchor="middle" fill="{INK}">T</text>',
    "prop_layers": poly([(4, 12), (16, 6), (28, 12), (16, 18), (4, 12)], INK, "#cde")
    + poly([(4, 17), (16, 23), (28, 17)]) + poly([(4, 22), (16, 28), (28, 22)]),
    "prop_help": f'<circle cx="16" cy="16" r="12" fill="white" stroke="{BLUE}" stroke-width="2"/>'
    f'<text x="16" y="22" font-family="DejaVu Sans" font-size="16" font-weight="bold" text-anchor="middle" fill="{BLUE}">?</text>',
}


def render(name, width, height, body):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg(width, height, body))
        source = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o",
                        os.path.join(OUT, name + ".png"), source], check=True)
    finally:
        os.unlink(source)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, body in SMALL.items():
        render(name, 16, 16, body)
    for name, body in LARGE.items():
        render(name, 32, 32, body)
    # The selected docked icon's background: a raised tile under the 32 x 32 icon.
    render("prop_selected", 32, 42, '<rect x="1" y="0.5" width="30" height="31" rx="4" fill="#f4f1e6" '
           'stroke="#7d7868" stroke-width="1"/>')


if __name__ == "__main__":
    main()
