#!/usr/bin/python3
"""Writes data/shape_list_fixture.ttf, a small TrueType font for the shape-list
tests, and data/shape_list_fixture.txt, what fontTools reads back from it.

The font: a two-contour missing-glyph box; empty glyphs for U+0020, U+00A0 and
U+2000..U+200A; distinct rectangles for A..Z; one triangle shared by the hundred
codes U+0300..U+0363; six hundred distinct rectangles at U+0400..U+0657.

The text file, all in font units (y up as in the font):
  "font upem ascender descender"
  "glyph code contours xmin ymin xmax ymax" for every mapped code
  "display MODE code code ..." the expected display list: MODE 0 walks the codes
  0 to 254, MODE 1 the font's own codes; empty outlines are left out, and so is an
  outline drawn exactly like the one appended before it."""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = os.path.join(HERE, "data", "shape_list_fixture.ttf")
TEXT = os.path.join(HERE, "data", "shape_list_fixture.txt")


def rect(x0, y0, x1, y1, pen, clockwise=True):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)] if clockwise else [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def build():
    glyphs = {}
    cmap = {}
    advances = {}

    pen = TTGlyphPen(None)
    rect(50, 0, 450, 700, pen)
    rect(100, 50, 400, 650, pen, clockwise=False)
    glyphs[".notdef"] = pen.glyph()
    advances[".notdef"] = 500

    glyphs["space"] = TTGlyphPen(None).glyph()
    advances["space"] = 250
    for code in [0x20, 0xA0] + list(range(0x2000, 0x200B)):
        cmap[code] = "space"

    for i, code in enumerate(range(ord("A"), ord("Z") + 1)):
        name = chr(code)
        pen = TTGlyphPen(None)
        rect(20, 0, 120 + 10 * i, 500 + 10 * i, pen)
        glyphs[name] = pen.glyph()
        advances[name] = 200 + 10 * i
        cmap[code] = name

    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    pen.lineTo((250, 600))
    pen.lineTo((450, 0))
    pen.closePath()
    glyphs["shared"] = pen.glyph()
    advances["shared"] = 500
    for code in range(0x300, 0x364):
        cmap[code] = "shared"

    for i in range(600):
        name = "r%03d" % i
        pen = TTGlyphPen(None)
        rect(10, 0, 60 + i, 300 + (i % 7) * 20, pen)
        glyphs[name] = pen.glyph()
        advances[name] = 80 + i
        cmap[0x400 + i] = name

    order = [".notdef", "space"] + [n for n in glyphs if n not in (".notdef", "space")]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    # The left side bearing is the outline's left edge, as font editors write it.
    fb.setupHorizontalMetrics({n: (advances[n], getattr(glyphs[n], "xMin", 0)) for n in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Shape List Fixture", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.save(FONT)


def describe():
    # Read back from the file alone, as any other program would.
    font = TTFont(FONT)
    cmap = font.getBestCmap()
    gs = font.getGlyphSet()
    hhea = font["hhea"]
    out = ["font %d %d %d" % (font["head"].unitsPerEm, hhea.ascent, hhea.descent)]

    def outline(name):
        rp = RecordingPen()
        gs[name].draw(rp)
        return rp.value

    for code in sorted(cmap):
        name = cmap[code]
        bp = BoundsPen(gs)
        gs[name].draw(bp)
        contours = sum(1 for op, _ in outline(name) if op == "moveTo")
        b = bp.bounds or (0, 0, 0, 0)
        out.append("glyph %d %d %g %g %g %g" % (code, contours, b[0], b[1], b[2], b[3]))

    def display(codes):
        shown, last = [], None
        for code in codes:
            o = outline(cmap.get(code, ".notdef"))
            if not o or o == last:
                continue
            shown.append(code)
            last = o
        return shown

    out.append("display 0 " + " ".join(str(c) for c in display(range(255))))
    out.append("display 1 " + " ".join(str(c) for c in display([c for c in sorted(cmap) if c <= 0xFFFF])))
    with open(TEXT, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    build()
    describe()
    return 0


if __name__ == "__main__":
    sys.exit(main())
