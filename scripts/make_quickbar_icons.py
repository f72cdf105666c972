#!/usr/bin/env python3
"""Draws the quick bar's and the project bar's pictures and the welcome window's logo as SVG and renders them
with rsvg-convert into resources/images: the quick bar's button icons and their
greyed forms (32x32), the hover and selected plates behind them (32x32), and the
project bar's close and new-project marks (16x16); the logo (96x96) is the
application icon. Run from the repository root."""
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sidebar_icons import OUT, render as render_png  # noqa: E402

INK = "#2b2b2b"
RED = "#c03030"
BLUE = "#2f6fc0"
GREEN = "#3c8c3c"
PAPER = "#fbfbf6"


def line(x1, y1, x2, y2, colour=INK, width=2):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round"/>')


def poly(points, colour=INK, fill="none", width=2):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return (f'<polyline points="{pts}" fill="{fill}" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def rect(x, y, w, h, colour=INK, fill="none", width=1.5, rx=0):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" '
            f'stroke="{colour}" stroke-width="{width}"/>')


def circle(cx, cy, r, colour=INK, fill="none", width=1.5):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{colour}" stroke-width="{width}"/>'


def page(x=9, y=5):
    return poly([(x, y), (x + 10, y), (x + 15, y + 5), (x + 15, y + 22), (x, y + 22), (x, y)], INK, PAPER, 1.5)


def scissors(c):
    return (circle(10, 23, 4, c, "none", 2) + circle(22, 23, 4, c, "none", 2)
            + line(12, 20, 21, 6, c) + line(20, 20, 11, 6, c))


def copies(c):
    return rect(6, 5, 13, 17, c, PAPER, 1.5) + rect(13, 10, 13, 17, c, PAPER, 1.5)


def paste(c):
    return (rect(7, 6, 18, 22, c, "#d8c6a0", 1.5, 2) + rect(12, 3, 8, 5, c, "#eeeeee", 1.5, 1)
            + rect(12, 12, 11, 13, c, PAPER, 1.2))


def undo(c):
    return ('<path d="M9 14 C 12 8, 24 8, 25 17 C 25 23, 19 26, 14 25" fill="none" '
            f'stroke="{c}" stroke-width="2.5" stroke-linecap="round"/>' + poly([(5, 11), (9, 16), (14, 11)], c, "none", 2.5))


def redo(c):
    return ('<path d="M23 14 C 20 8, 8 8, 7 17 C 7 23, 13 26, 18 25" fill="none" '
            f'stroke="{c}" stroke-width="2.5" stroke-linecap="round"/>' + poly([(27, 11), (23, 16), (18, 11)], c, "none", 2.5))


ICONS = {
    "tb_new": page() + line(24, 20, 24, 28, GREEN, 2.5) + line(20, 24, 28, 24, GREEN, 2.5),
    "tb_open": poly([(4, 10), (12, 10), (14, 13), (27, 13), (27, 26), (4, 26), (4, 10)], INK, "#e8c060", 1.5)
    + poly([(4, 26), (9, 17), (30, 17), (27, 26)], INK, "#f4d880", 1.5),
    "tb_save": rect(5, 5, 22, 22, INK, BLUE, 1.5, 2) + rect(9, 5, 14, 8, INK, "#eeeeee", 1.2)
    + rect(9, 17, 14, 10, INK, PAPER, 1.2),
    "tb_cut": scissors(INK),
    "tb_copy": copies(INK),
    "tb_paste": paste(INK),
    "tb_undo": undo(BLUE),
    "tb_redo": redo(BLUE),
    "tb_import": page(11, 5) + line(3, 16, 17, 16, GREEN, 2.5) + poly([(13, 11), (18, 16), (13, 21)], GREEN, "none", 2.5),
    "tb_trace": rect(4, 6, 16, 14, INK, "#a8c8e8", 1.2) + poly([(4, 20), (10, 13), (14, 17), (20, 11)], GREEN, "none", 1.5)
    + '<path d="M12 26 C 16 18, 22 18, 28 24" fill="none" stroke="#c03030" stroke-width="2" stroke-dasharray="3 2"/>',
    "tb_library": rect(5, 6, 6, 21, INK, "#c05040", 1.2) + rect(12, 6, 6, 21, INK, "#4070b0", 1.2)
    + poly([(20, 8), (25, 7), (29, 26), (24, 27), (20, 8)], INK, "#50a050", 1.2),
    "tb_store": poly([(5, 9), (27, 9), (24, 21), (8, 21), (5, 9)], INK, "#e8e8e8", 1.5)
    + line(2, 5, 6, 9) + circle(10, 25, 2.5, INK, INK) + circle(22, 25, 2.5, INK, INK),
    "tb_preview": circle(16, 16, 9, INK, "white", 1.5) + circle(16, 16, 4, INK, BLUE, 1.2)
    + '<path d="M3 16 C 9 6, 23 6, 29 16 C 23 26, 9 26, 3 16 Z" fill="none" stroke="#2b2b2b" stroke-width="1.5"/>',
    "tb_cutter": rect(3, 12, 26, 10, INK, "#d0d0d0", 1.5, 2) + rect(6, 8, 20, 4, INK, "#909090", 1.2)
    + poly([(14, 22), (16, 28), (18, 22)], RED, RED, 1.2),
    "tb_loadmat": rect(3, 14, 26, 8, INK, "#d0d0d0", 1.5, 2) + rect(9, 4, 14, 8, INK, "#90c090", 1.2)
    + poly([(16, 12), (16, 27)], GREEN, "none", 2.5) + poly([(12, 23), (16, 27), (20, 23)], GREEN, "none", 2.5),
}

GREY = "#9a9a9a"
GREYED = {
    "tb_cutG": scissors(GREY), "tb_copyG": copies(GREY), "tb_pasteG": paste(GREY),
    "tb_undoG": undo(GREY), "tb_redoG": redo(GREY),
}

PLATES = {
    "tool_hover": rect(1, 1, 30, 30, "#5d7fa8", "#cfe0f4", 1, 4),
    "tool_selected": rect(1, 1, 30, 30, "#4a4a4a", "#b8b8b8", 1, 4),
}

SMALL = {
    "close": circle(8, 8, 6.5, "#666666", "#e6e6e6", 1) + line(5.5, 5.5, 10.5, 10.5, "#444444", 1.6)
    + line(10.5, 5.5, 5.5, 10.5, "#444444", 1.6),
    "addpage2": poly([(3, 1.5), (9, 1.5), (12.5, 5), (12.5, 14.5), (3, 14.5), (3, 1.5)], INK, PAPER, 1)
    + line(8, 7, 8, 13, GREEN, 2) + line(5, 10, 11, 10, GREEN, 2),
}


def render(name, width, height, body):
    render_png(name + ".icns", width, height, body)


def drop_background_chunk(path):
    """rsvg-convert writes a white bKGD chunk, and a PNG with one is read composited
    over it: the logo's transparent corners would come out white on the grey window."""
    data = open(path, "rb").read()
    out, i = bytearray(data[:8]), 8
    while i < len(data):
        (length,) = struct.unpack(">I", data[i:i + 4])
        if data[i + 4:i + 8] != b"bKGD":
            out += data[i:i + 12 + length]
        i += 12 + length
    open(path, "wb").write(bytes(out))


def main():
    os.makedirs(OUT, exist_ok=True)
    for table in (ICONS, GREYED, PLATES):
        for name, body in table.items():
            render(name, 32, 32, body)
    for name, body in SMALL.items():
        render(name, 16, 16, body)
    subprocess.run(["rsvg-convert", "-w", "96", "-h", "96", "-o", os.path.join(OUT, "app_pexa.png"),
                    "resources/icons/mivora.svg"], check=True)
    drop_background_chunk(os.path.join(OUT, "app_pexa.png"))


if __name__ == "__main__":
    main()
