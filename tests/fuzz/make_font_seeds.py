#!/usr/bin/python3
# Writes small font files for the font fuzz target with fontTools: a TrueType font
# (quadratic outlines) and an OpenType font with CFF (cubic) outlines.
# usage: /usr/bin/python3 tests/fuzz/make_font_seeds.py tests/fuzz/corpus/font
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

out = sys.argv[1]
names = [".notdef", "A", "o", "space"]
cmap = {ord("A"): "A", ord("o"): "o", ord(" "): "space"}
metrics = {n: (600, 50) for n in names}

def draw(pen, name):
    if name == "A":
        pen.moveTo((50, 0)); pen.lineTo((300, 700)); pen.lineTo((550, 0)); pen.closePath()
    elif name == "o":
        pen.moveTo((300, 0)); pen.curveTo((450, 0), (550, 100), (550, 250))
        pen.curveTo((550, 400), (450, 500), (300, 500)); pen.curveTo((150, 500), (50, 400), (50, 250))
        pen.curveTo((50, 100), (150, 0), (300, 0)); pen.closePath()
    elif name == ".notdef":
        pen.moveTo((50, 0)); pen.lineTo((50, 700)); pen.lineTo((550, 700)); pen.lineTo((550, 0)); pen.closePath()

def finish(fb, family, path):
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    fb.save(path)

fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(names)
fb.setupCharacterMap(cmap)
glyphs = {}
for n in names:
    pen = TTGlyphPen(None)
    draw(Cu2QuPen(pen, 1.0), n)
    glyphs[n] = pen.glyph()
fb.setupGlyf(glyphs)
finish(fb, "Seed TrueType", out + "/seed-truetype.ttf")

fb = FontBuilder(1000, isTTF=False)
fb.setupGlyphOrder(names)
fb.setupCharacterMap(cmap)
charStrings = {}
for n in names:
    pen = T2CharStringPen(600, None)
    draw(pen, n)
    charStrings[n] = pen.getCharString()
fb.setupCFF("SeedCFF-Regular", {"FullName": "Seed CFF"}, charStrings, {})
finish(fb, "Seed CFF", out + "/seed-cff.otf")
