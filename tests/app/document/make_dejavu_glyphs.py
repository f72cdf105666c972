#!/usr/bin/python3
"""Writes data/dejavu_sans_glyphs.txt: reference metrics of DejaVu Sans for the
glyph tests, taken with fontTools so the C++ tests need no Python at run time.

Line "font upem ascender descender" then one line per character:
"code advance xmin ymin xmax ymax contours" in font units (tight curve bounds,
y up as in the font)."""
import os
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
TEXTS = ["Hello", "Mivora 42", "AVWgjq&@"]


def main():
    font = TTFont(FONT)
    cmap = font.getBestCmap()
    gs = font.getGlyphSet()
    hmtx = font["hmtx"]
    out = ["font %d %d %d" % (font["head"].unitsPerEm, font["hhea"].ascent, font["hhea"].descent)]
    seen = set()
    for text in TEXTS:
        for ch in text:
            code = ord(ch)
            if code in seen:
                continue
            seen.add(code)
            name = cmap[code]
            adv = hmtx[name][0]
            bp = BoundsPen(gs)
            gs[name].draw(bp)
            rp = RecordingPen()
            gs[name].draw(rp)
            contours = sum(1 for op, _ in rp.value if op == "moveTo")
            b = bp.bounds or (0, 0, 0, 0)
            out.append("%d %d %.6f %.6f %.6f %.6f %d" % (code, adv, b[0], b[1], b[2], b[3], contours))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "data", "dejavu_sans_glyphs.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
