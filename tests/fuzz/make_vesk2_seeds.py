#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_vesk2: version-2 projects laid out as the earlier
edition wrote them, one per body ("mivo2_data" layered, "mivo_data" with groups).
Run: python3 tests/fuzz/make_vesk2_seeds.py tests/fuzz/corpus/vesk2"""
import sys, os

HEAD = '<xml version="1.0">\n<mivora version_major="3" version_minor="3" product="pexa3">\n'
IDENTITY = '<transform a="1" b="0" c="0" d="0" e="1" f="0" g="0" h="0" i="1" />\n'


def outlines(x0, s=0):
    pts = [(x0, 0.1, "l"), (x0 + 96.25, 1e-7, "l"), (x0 + 3, 1e-9, "co"), (x0 + 4.25, 12345.678, "co"),
           (x0 - 7.5, 2 / 3, "l")]
    out = '<outlines emw="1" emh="1" >\n<path i="1" t="u" s="%d" >\n' % s
    for j, (x, y, t) in enumerate(pts, 1):
        out += '<pt i="%d" x="%r" y="%r" t="%s" a="p" />\n' % (j, x, y, t)
    return out + '</path>\n</outlines>\n'


def shape(i, name, x0):
    return ('<shape  id="%d" name="%s" fill_type="none" stroke_type="color" cutdraw_type="cut" >\n' % (i, name)
            + IDENTITY + outlines(x0) + '</shape>\n')


def layer(i, name, x0):
    return '<layer name="%s" color="4278190080" >\n<objects>\n%s</objects>\n</layer>\n' % (name, shape(i, name, x0))


def layered():
    return (HEAD + '<project_notes title="Old" />\n<mivo2_data mat_size="24x12" tool_type="text_circle" >\n'
            '<pages current="0">\n<page id="3" name="Front" >\n<selection><select id="5" /></selection>\n<layers>\n'
            + layer(5, "Star", 10)
            + '<layer_folder name="Cuts" >\n<objects>\n</objects>\n<layers>\n' + layer(6, "Inner", 20)
            + '</layers>\n</layer_folder>\n<layer_folder name="Pair" >\n<objects>\n<group  id="10" >\n' + IDENTITY
            + '<obj id="11" />\n<obj id="12" />\n</group>\n</objects>\n<layers>\n</layers>\n</layer_folder>\n'
            + layer(11, "Left", 30) + layer(12, "Right", 40)
            + '</layers>\n</page>\n</pages>\n</mivo2_data>\n</mivora>\n</xml>\n')


PIXELS = 'img_w="2" img_h="1" img_d="32" img_data="/wAA/wD/AP8="'


def extra_layers():
    """A text with a glyph and its font, a raw-pixel image and a raw-pixel pattern fill, each in a layer."""
    text = ('<group_text id="60" name="Word" >\n' + IDENTITY
            + '<glyph id="61" library="Serifa" glyph_id="65" advance_width="0.5" glyph_type="h" >\n'
            '<font src="sys" name="Serifa" bold="false" italic="false" >\n</font>\n' + outlines(0)
            + '</glyph>\n</group_text>\n')
    image = '<image id="62" name="Pic" img_src="picture.png" %s >\n%s%s</image>\n' % (PIXELS, IDENTITY, outlines(5))
    tiled = ('<shape id="63" name="Tiled" fill_type="pattern" >\n' + IDENTITY + outlines(9)
             + '<pattern_fill img_src="tile.png" %s width="0.5" height="0.25" />\n</shape>\n' % PIXELS)
    return ['<layer name="%s" >\n<objects>\n%s</objects>\n</layer>\n' % (n, o)
            for n, o in (("Word", text), ("Pic", image), ("Tiled", tiled))]


def extras(layers):
    return (HEAD + '<mivo2_data mat_wu="12000" mat_hu="12000" >\n<pages>\n<page id="4" name="Extra" >\n'
            '<tiles col_type="even" col_even="2" >\n<tile l="0" t="0" r="10" b="10" />\n</tiles>\n<layers>\n'
            + ''.join(layers) + '</layers>\n</page>\n</pages>\n</mivo2_data>\n</mivora>\n</xml>\n')


def oldest():
    return (HEAD + '<mivo_data tool_type="crop" >\n<pages>\n<page id="2" name="P" >\n<layers>\n'
            + layer(4, "a", 0) + layer(9, "b", 10)
            + '</layers>\n<groups>\n<group id="50" >\n<obj id="4" />\n<obj id="9" />\n</group>\n</groups>\n'
            '</page>\n</pages>\n</mivo_data>\n</mivora>\n</xml>\n')


folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
# Beside the seeds of several layers, each extra alone: a small input is mutated at a
# fraction of a large one's cost, and the driver picks every saved input alike.
seeds = [("seed-layered.vesk2", layered()), ("seed-oldest.vesk2", oldest()), ("seed-extras.vesk2", extras(extra_layers()))]
seeds += [("seed-one-extra-%d.vesk2" % k, extras([layer])) for k, layer in enumerate(extra_layers(), 1)]
seeds.append(("seed-one-layer.vesk2", HEAD + '<mivo2_data>\n<pages>\n<page id="1" name="P" >\n<layers>\n' + layer(5, "Star", 10)
              + '</layers>\n</page>\n</pages>\n</mivo2_data>\n</mivora>\n</xml>\n'))
for name, text in seeds:
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)
