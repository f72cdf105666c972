# Writes the import corpus: SVG and PDF files made by independent programs
# (cairo, rsvg-convert, matplotlib, ghostscript's pdfwrite, qpdf) and hand-written
# files in the forms LibreOffice and Inkscape write. Run from anywhere with
# /usr/bin/python3; the files land in svg/ and pdf/ beside this script.
import base64
import math
import os
import shutil
import struct
import subprocess
import zlib

import cairo
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SVG = os.path.join(HERE, "svg")
PDF = os.path.join(HERE, "pdf")


def out(folder, name):
    return os.path.join(folder, name)


def tiny_png(w, h, colours):
    """A small RGB PNG written by hand: rows of the given colours, one per row band."""
    raw = b""
    for y in range(h):
        r, g, b = colours[y * len(colours) // h]
        raw += b"\x00" + bytes([r, g, b]) * w

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def cairo_drawing(cr):
    cr.set_source_rgb(0.85, 0.1, 0.1)
    cr.rectangle(10, 10, 80, 50)
    cr.fill()
    cr.set_source_rgb(0.1, 0.3, 0.9)
    cr.arc(150, 40, 30, 0, 2 * math.pi)
    cr.fill()
    cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    cr.set_source_rgb(0.1, 0.6, 0.2)
    cr.rectangle(20, 80, 80, 50)
    cr.rectangle(40, 95, 40, 20)
    cr.fill()
    cr.set_fill_rule(cairo.FILL_RULE_WINDING)
    cr.set_source_rgb(0, 0, 0)
    cr.set_line_width(3)
    cr.move_to(120, 90)
    cr.curve_to(140, 70, 170, 140, 200, 100)
    cr.stroke()


def cairo_strokes(cr):
    cr.set_source_rgb(0, 0, 0)
    for i, (width, cap, join, dash) in enumerate([
        (8, cairo.LINE_CAP_BUTT, cairo.LINE_JOIN_MITER, []),
        (6, cairo.LINE_CAP_ROUND, cairo.LINE_JOIN_ROUND, []),
        (4, cairo.LINE_CAP_SQUARE, cairo.LINE_JOIN_BEVEL, [12, 6]),
        (2, cairo.LINE_CAP_BUTT, cairo.LINE_JOIN_MITER, [4, 2, 1, 2]),
    ]):
        cr.set_line_width(width)
        cr.set_line_cap(cap)
        cr.set_line_join(join)
        cr.set_dash(dash)
        y = 20 + i * 30
        cr.move_to(20, y)
        cr.line_to(100, y + 15)
        cr.line_to(180, y)
        cr.stroke()


def cairo_clip(cr):
    cr.save()
    cr.arc(60, 60, 40, 0, 2 * math.pi)
    cr.clip()
    cr.set_source_rgb(0.8, 0.5, 0)
    cr.rectangle(10, 10, 120, 60)
    cr.fill()
    cr.restore()
    cr.save()
    cr.rectangle(130, 20, 50, 80)
    cr.clip()
    cr.set_source_rgb(0.2, 0.2, 0.7)
    cr.arc(160, 60, 45, 0, 2 * math.pi)
    cr.fill()
    cr.restore()


def cairo_gradient(cr):
    ramp = cairo.LinearGradient(10, 0, 110, 0)
    ramp.add_color_stop_rgb(0, 1, 0, 0)
    ramp.add_color_stop_rgb(1, 0, 0, 1)
    cr.set_source(ramp)
    cr.rectangle(10, 10, 100, 60)
    cr.fill()
    glow = cairo.RadialGradient(160, 60, 5, 160, 60, 40)
    glow.add_color_stop_rgb(0, 1, 1, 0)
    glow.add_color_stop_rgb(1, 0, 0.5, 0)
    cr.set_source(glow)
    cr.arc(160, 60, 40, 0, 2 * math.pi)
    cr.fill()


def cairo_transforms(cr):
    for i in range(6):
        cr.save()
        cr.translate(60 + 25 * i, 70)
        cr.rotate(i * math.pi / 9)
        cr.scale(1 + 0.1 * i, 1)
        cr.set_source_rgb(i / 6, 0.3, 1 - i / 6)
        cr.rectangle(-10, -30, 20, 60)
        cr.fill()
        cr.restore()


def with_cairo(surface, draw):
    cr = cairo.Context(surface)
    draw(cr)
    surface.finish()


def make_cairo():
    for name, draw, w, h in [("cairo_shapes", cairo_drawing, 220, 150), ("cairo_strokes", cairo_strokes, 200, 140),
                             ("cairo_clip", cairo_clip, 200, 120), ("cairo_transforms", cairo_transforms, 240, 140),
                             ("cairo_gradient", cairo_gradient, 220, 120)]:
        with_cairo(cairo.SVGSurface(out(SVG, name + ".svg"), w, h), draw)
        with_cairo(cairo.PDFSurface(out(PDF, name + ".pdf"), w, h), draw)


def make_matplotlib():
    plt.rcParams["svg.fonttype"] = "none"
    plt.rcParams["svg.hashsalt"] = "mivora"
    plt.rcParams["pdf.compression"] = 6
    xs = [i / 10 for i in range(60)]
    fig, ax = plt.subplots(figsize=(3, 2))
    ax.plot(xs, [math.sin(x) for x in xs], "b-", lw=1.5)
    ax.plot(xs[::6], [math.cos(x) for x in xs[::6]], "ro", ms=4)
    ax.set_axis_off()
    fig.savefig(out(SVG, "matplotlib_line.svg"), metadata={"Date": None})
    fig.savefig(out(PDF, "matplotlib_line.pdf"), metadata={"CreationDate": None})
    plt.close(fig)
    fig, ax = plt.subplots(figsize=(3, 2))
    ax.bar([1, 2, 3, 4], [3, 1, 4, 2], color=["#c33", "#3c3", "#33c", "#cc3"], edgecolor="black", hatch="//")
    ax.set_axis_off()
    fig.savefig(out(SVG, "matplotlib_bars.svg"), metadata={"Date": None})
    fig.savefig(out(PDF, "matplotlib_bars.pdf"), metadata={"CreationDate": None})
    plt.close(fig)
    fig, ax = plt.subplots(figsize=(3, 2))
    ax.fill_between(xs, [math.sin(x) for x in xs], 0, color="orange", alpha=0.6)
    ax.scatter(xs[::4], [math.cos(x) for x in xs[::4]], s=30, c="purple", marker="s")
    ax.add_patch(matplotlib.patches.Polygon([(1, -0.5), (2, 0.5), (3, -0.5)], closed=True, fc="green"))
    ax.set_axis_off()
    fig.savefig(out(SVG, "matplotlib_fill.svg"), metadata={"Date": None})
    fig.savefig(out(PDF, "matplotlib_fill.pdf"), metadata={"CreationDate": None})
    plt.close(fig)


PS_SHAPES = """%!PS-Adobe-3.0
%%BoundingBox: 0 0 220 160
<< /PageSize [220 160] >> setpagedevice
0.8 0.1 0.1 setrgbcolor 10 10 80 50 rectfill
0.1 0.3 0.9 setrgbcolor newpath 150 110 30 0 360 arc closepath fill
0 setgray 6 setlinewidth 1 setlinecap 1 setlinejoin
newpath 20 100 moveto 60 140 lineto 100 100 lineto stroke
3 setlinewidth 0 setlinecap [8 4] 0 setdash
newpath 120 20 moveto 200 60 lineto stroke
[] 0 setdash 10 setlinewidth 2 setlinecap 0 setlinejoin
newpath 120 40 moveto 200 80 lineto stroke
showpage
"""

PS_CLIP = """%!PS-Adobe-3.0
%%BoundingBox: 0 0 200 140
<< /PageSize [200 140] >> setpagedevice
gsave newpath 70 70 50 0 360 arc closepath clip
0.2 0.6 0.2 setrgbcolor 0 0 200 100 rectfill grestore
gsave 2 setlinewidth 0.5 0.1 0.5 setrgbcolor
newpath 130 20 moveto 190 20 lineto 160 120 lineto closepath stroke grestore
showpage
"""


def pdfwrite(name, text):
    """The PostScript text as ghostscript's pdfwrite writes it, into PDF/name.pdf."""
    ps = out(PDF, name + ".ps")
    with open(ps, "w") as f:
        f.write(text)
    subprocess.run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pdfwrite",
                    "-sOutputFile=" + out(PDF, name + ".pdf"), ps], check=True)
    os.remove(ps)


def make_ghostscript():
    for name, text in [("gs_shapes", PS_SHAPES), ("gs_clip", PS_CLIP)]:
        pdfwrite(name, text)


def make_damaged_and_rotated():
    # A page turned a quarter by its /Rotate entry (qpdf writes only that entry).
    subprocess.run(["qpdf", "--rotate=+90:1", out(PDF, "cairo_shapes.pdf"), out(PDF, "rotated_page.pdf")],
                   check=True)
    # The same drawing with its startxref pointing nowhere, as truncated or edited files have.
    with open(out(PDF, "cairo_shapes.pdf"), "rb") as f:
        data = f.read()
    at = data.rindex(b"startxref")
    end = data.index(b"%%EOF", at)
    data = data[:at] + b"startxref\n123\n" + data[end:]
    with open(out(PDF, "broken_startxref.pdf"), "wb") as f:
        f.write(data)


def make_rsvg():
    source = out(SVG, "rsvg_source.svg.in")
    with open(source, "w") as f:
        f.write("""<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120" viewBox="0 0 200 120">
  <g transform="translate(20 10)"><rect width="60" height="40" fill="teal" rx="8"/>
  <circle cx="120" cy="40" r="30" fill="none" stroke="navy" stroke-width="4"/>
  <path d="M0 60 Q 40 110 80 60 T 160 60" fill="none" stroke="crimson" stroke-width="3"/></g>
</svg>
""")
    subprocess.run(["rsvg-convert", "-f", "svg", "-o", out(SVG, "rsvg_output.svg"), source], check=True)
    os.remove(source)


HAND = {
    # LibreOffice Draw's export: a physical page in cm, a 1/100 mm viewBox, shapes in
    # classed groups with their bounding boxes as unpainted rectangles.
    "libreoffice_style.svg": """<?xml version="1.0" encoding="UTF-8"?>
<svg version="1.2" width="10cm" height="6cm" viewBox="0 0 10000 6000" preserveAspectRatio="xMidYMid" fill-rule="evenodd" stroke-width="28.222" stroke-linejoin="round" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" xml:space="preserve">
 <defs class="ClipPathGroup"><clipPath id="presentation_clip_path" clipPathUnits="userSpaceOnUse"><rect x="0" y="0" width="10000" height="6000"/></clipPath></defs>
 <g class="SlideGroup"><g><g id="container-id1"><g id="id1" class="Slide" clip-path="url(#presentation_clip_path)"><g class="Page">
  <g class="com.sun.star.drawing.CustomShape"><g id="id3"><rect class="BoundingBox" stroke="none" fill="none" x="999" y="999" width="3003" height="2003"/>
   <path fill="rgb(114,159,207)" stroke="none" d="M 2500,3000 L 1000,3000 1000,1000 4000,1000 4000,3000 2500,3000 Z"/>
   <path fill="none" stroke="rgb(52,101,164)" d="M 2500,3000 L 1000,3000 1000,1000 4000,1000 4000,3000 2500,3000 Z"/></g></g>
  <g class="com.sun.star.drawing.CustomShape"><g id="id4"><rect class="BoundingBox" stroke="none" fill="none" x="5499" y="999" width="3003" height="3003"/>
   <path fill="rgb(255,191,0)" stroke="none" d="M 7000,1000 C 7828,1000 8500,1672 8500,2500 8500,3328 7828,4000 7000,4000 6172,4000 5500,3328 5500,2500 5500,1672 6172,1000 7000,1000 Z M 5500,1000 L 5500,1000 Z M 8501,4001 L 8501,4001 Z"/></g></g>
  <g class="com.sun.star.drawing.LineShape"><g id="id5"><rect class="BoundingBox" stroke="none" fill="none" x="999" y="4499" width="7003" height="1003"/>
   <path fill="none" stroke="rgb(0,0,0)" stroke-width="60" d="M 1000,5500 L 8000,4500"/></g></g>
 </g></g></g></g></g>
</svg>
""",
    # Inkscape's form: a millimetre page, a layer moved by a translate, style attributes,
    # a clone through use, rotations about a centre and sodipodi extras.
    "inkscape_style.svg": """<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="80mm" height="50mm" viewBox="0 0 80 50" version="1.1" id="svg1"
   xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
   xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
   xmlns:xlink="http://www.w3.org/1999/xlink"
   xmlns="http://www.w3.org/2000/svg" xmlns:svg="http://www.w3.org/2000/svg">
  <sodipodi:namedview id="namedview1" pagecolor="#ffffff" inkscape:document-units="mm"/>
  <defs id="defs1"/>
  <g inkscape:label="Layer 1" inkscape:groupmode="layer" id="layer1" transform="translate(-10,-20)">
    <rect style="fill:#ff6600;fill-opacity:1;stroke:#000000;stroke-width:0.5" id="rect1" width="20" height="12" x="15" y="25" ry="2"/>
    <ellipse style="fill:#3366ff;stroke:none" id="path1" cx="50" cy="35" rx="10" ry="6"/>
    <path style="fill:none;stroke:#008000;stroke-width:1;stroke-linecap:round" d="m 15,55 c 10,-10 20,10 30,0 s 20,10 30,0" id="path2" sodipodi:nodetypes="ccc"/>
    <use x="0" y="0" xlink:href="#rect1" id="use1" transform="translate(50,0)"/>
    <rect style="fill:#cc00cc" id="rect2" width="10" height="10" x="70" y="45" transform="rotate(30 75 50)"/>
  </g>
</svg>
""",
    # The centre form of rotate keeps the element's whole transform.
    "rotate_about_centre.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">
  <rect x="60" y="60" width="80" height="40" fill="#36c" transform="translate(10 20) rotate(45 100 80)"/>
  <rect x="20" y="150" width="40" height="20" fill="#c63" transform="rotate(-20, 40, 160)"/>
</svg>
""",
    # SVG 2 links without the xlink prefix.
    "svg2_href.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120">
  <defs><path id="tri" d="M0 0 L40 0 L20 30 Z" fill="#393"/>
    <linearGradient id="base"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
    <linearGradient id="ramp" href="#base"/></defs>
  <use href="#tri" x="10" y="10"/>
  <use href="#tri" x="60" y="40"/>
  <rect x="110" y="10" width="80" height="40" fill="url(#ramp)"/>
  <image x="20" y="70" width="40" height="40" href="data:image/png;base64,%PNG%"/>
</svg>
""",
    # Another aspect inside the viewBox: meet (the default), slice and none, and alignments.
    "aspect_ratio.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100">
  <svg x="0" y="0" width="100" height="100" viewBox="0 0 50 25"><rect width="50" height="25" fill="#c33"/></svg>
  <svg x="100" y="0" width="100" height="100" viewBox="0 0 50 25" preserveAspectRatio="xMinYMax meet"><rect width="50" height="25" fill="#3c3"/></svg>
  <svg x="200" y="0" width="100" height="50" viewBox="0 0 50 50" preserveAspectRatio="none"><circle cx="25" cy="25" r="25" fill="#33c"/></svg>
  <svg x="200" y="50" width="100" height="50" viewBox="0 0 10 10" preserveAspectRatio="xMaxYMid meet"><rect width="10" height="10" fill="#cc3"/></svg>
</svg>
""",
    # Non-zero winding: an inner contour of the same direction is no hole.
    "nonzero_fill.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="220" height="110">
  <path d="M10 10 H100 V100 H10 Z M30 30 H80 V80 H30 Z" fill="#06c"/>
  <path d="M120 10 H210 V100 H120 Z M140 30 V80 H190 V30 Z" fill="#c60"/>
  <path d="M10 10 H100 V100 H10 Z M30 30 H80 V80 H30 Z" fill="none" stroke="black" transform="translate(0 0)" fill-rule="evenodd"/>
</svg>
""",
    # A style sheet with selectors of every common kind, and one this reader cannot
    # take (a pseudo-class), which must not cost the other rules.
    "stylesheet_selectors.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="240" height="100">
  <style>
    rect { fill: #999; }
    a:hover rect { fill: yellow; }
    #one { fill: #c00; }
    rect.two { fill: #0a0; }
    .three.big { fill: #00c; }
    rect[data-kind="four"] { fill: #c0c; }
    circle { stroke: black; stroke-width: 4; fill: none; }
  </style>
  <rect id="one" x="10" y="10" width="40" height="40"/>
  <rect class="two" x="60" y="10" width="40" height="40"/>
  <rect class="three big" x="110" y="10" width="40" height="40"/>
  <rect data-kind="four" x="160" y="10" width="40" height="40"/>
  <rect x="10" y="60" width="40" height="30"/>
  <circle cx="120" cy="75" r="15"/>
</svg>
""",
    # A symbol drawn at the size its use gives, through its viewBox.
    "symbol_use.svg": """<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="240" height="120">
  <symbol id="star" viewBox="0 0 10 10"><path d="M5 0 L6.5 3.5 L10 4 L7.5 6.5 L8 10 L5 8 L2 10 L2.5 6.5 L0 4 L3.5 3.5 Z" fill="#e80"/></symbol>
  <use xlink:href="#star" x="10" y="10" width="100" height="100"/>
  <use xlink:href="#star" x="130" y="30" width="40" height="40"/>
  <use xlink:href="#star" x="180" y="10" width="50" height="100"/>
</svg>
""",
    # Inheritance of fill through groups, currentColor and opacity.
    "inherited_paint.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="240" height="100">
  <g fill="#c00" color="#06c">
    <rect x="10" y="10" width="40" height="40"/>
    <g><rect x="60" y="10" width="40" height="40"/></g>
    <rect x="110" y="10" width="40" height="40" fill="currentColor"/>
    <g fill="currentColor" color="#0a0"><rect x="160" y="10" width="40" height="40"/></g>
  </g>
  <g opacity="0.5"><rect x="10" y="60" width="90" height="30" fill="black"/></g>
  <rect x="110" y="60" width="90" height="30" fill="black" fill-opacity="0.5"/>
</svg>
""",
    # Embedded pictures under transforms of the element and of its group.
    "picture_transform.svg": """<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="240" height="140">
  <g transform="translate(20 10) scale(1.5)"><image x="10" y="10" width="40" height="40" xlink:href="data:image/png;base64,%PNG%"/></g>
  <image x="0" y="0" width="40" height="40" transform="translate(150 60) rotate(30)" xlink:href="data:image/png;base64,%PNG%"/>
  <image x="100" y="90" width="80" height="40" preserveAspectRatio="xMidYMid meet" xlink:href="data:image/png;base64,%PNG%"/>
  <image x="190" y="10" width="40" height="80" preserveAspectRatio="xMinYMid slice" xlink:href="data:image/png;base64,%PNG%"/>
</svg>
""",
}


def make_hand():
    png = base64.b64encode(tiny_png(64, 64, [(255, 0, 0), (0, 160, 0), (0, 0, 255), (255, 200, 0)])).decode()
    for name, text in HAND.items():
        with open(out(SVG, name), "w") as f:
            f.write(text.replace("%PNG%", png))


PS_PATTERN = """%!PS-Adobe-3.0
%%BoundingBox: 0 0 240 180
<< /PageSize [240 180] >> setpagedevice
<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 12 12] /XStep 14 /YStep 10
   /PaintProc { pop 0.8 0.2 0.1 setrgbcolor 1 1 7 5 rectfill
                0 0.3 0.7 setrgbcolor newpath 9 7 2 0 360 arc fill } >>
matrix 25 rotate 1.4 1.1 scale makepattern /Cells exch def
gsave 20 30 translate -10 rotate
Cells setpattern newpath 0 20 moveto 110 0 lineto 150 90 lineto 20 120 lineto closepath fill grestore
gsave Cells setpattern 150 100 70 60 rectfill grestore
showpage
"""

# An uncoloured pattern (PaintType 2): its cell has no colour of its own and paints
# in the colour given with it, in the pattern space's base (RGB, gray, CMYK).
PS_UNCOLOURED_PATTERN = """%!PS-Adobe-3.0
%%BoundingBox: 0 0 240 180
<< /PageSize [240 180] >> setpagedevice
<< /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 12 12] /XStep 14 /YStep 12
   /PaintProc { pop 1 1 7 5 rectfill newpath 9 8 2.5 0 360 arc fill } >>
matrix 20 rotate makepattern /Dots exch def
gsave [/Pattern /DeviceRGB] setcolorspace 0.8 0.2 0.1 Dots setcolor
newpath 20 20 moveto 120 20 lineto 110 110 lineto 20 90 lineto closepath fill grestore
gsave [/Pattern /DeviceGray] setcolorspace 0.5 Dots setcolor 140 20 80 60 rectfill grestore
gsave [/Pattern /DeviceCMYK] setcolorspace 0 0.3 1 0 Dots setcolor 140 100 80 60 rectfill grestore
0 0.5 0.2 setrgbcolor 20 130 100 30 rectfill
showpage
"""


def make_patterns():
    """Tiling patterns under a turned and scaled pattern matrix, on a page whose own
    matrix is not the identity: cairo writes the page flip into the matrix, and
    ghostscript's pdfwrite keeps the matrix of makepattern."""
    s = cairo.PDFSurface(out(PDF, "cairo_pattern_matrix.pdf"), 240, 180)
    cr = cairo.Context(s)
    cell = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, cairo.Rectangle(0, 0, 20, 16))
    cc = cairo.Context(cell)
    cc.set_source_rgb(0.1, 0.5, 0.2)
    cc.rectangle(2, 2, 9, 6)
    cc.fill()
    cc.set_source_rgb(0.7, 0.1, 0.5)
    cc.arc(15, 11, 3, 0, 2 * math.pi)
    cc.fill()
    pattern = cairo.SurfacePattern(cell)
    pattern.set_extend(cairo.EXTEND_REPEAT)
    m = cairo.Matrix()
    m.rotate(0.4)
    m.scale(0.8, 0.6)
    m.translate(-5, 3)
    pattern.set_matrix(m)
    cr.translate(15, 10)
    cr.rotate(0.15)
    cr.set_source(pattern)
    cr.rectangle(10, 10, 120, 90)
    cr.fill()
    cr.arc(170, 110, 45, 0, 2 * math.pi)
    cr.fill()
    s.finish()
    for source, name in ((PS_PATTERN, "gs_pattern_matrix.pdf"),
                         (PS_UNCOLOURED_PATTERN, "gs_uncoloured_pattern.pdf")):
        ps = out(PDF, "gs_pattern.ps")
        with open(ps, "w") as f:
            f.write(source)
        subprocess.run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pdfwrite",
                        "-sOutputFile=" + out(PDF, name), ps], check=True)
        os.remove(ps)


# Viewports, paint and pictures as librsvg draws them: each file holds one kind of
# case, in the forms programs write them.
RSVG_HAND = {
    # slice covers the viewport and is clipped to it; none stretches; the alignments.
    "aspect_slice.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="320" height="120">
  <svg x="0" y="10" width="100" height="100" viewBox="0 0 50 25" preserveAspectRatio="xMidYMid slice"><rect width="50" height="25" fill="#c33"/><circle cx="25" cy="12.5" r="10" fill="#fc0"/></svg>
  <svg x="110" y="10" width="100" height="50" viewBox="0 0 40 40" preserveAspectRatio="xMinYMin slice"><rect width="40" height="40" fill="#3a3"/><rect x="10" y="10" width="20" height="20" fill="#036"/></svg>
  <svg x="110" y="70" width="100" height="40" viewBox="0 0 20 20" preserveAspectRatio="none"><circle cx="10" cy="10" r="10" fill="#33c"/></svg>
  <svg x="220" y="10" width="90" height="100" viewBox="0 0 30 30" preserveAspectRatio="xMaxYMax meet"><rect width="30" height="30" fill="#c6c"/></svg>
</svg>
""",
    # A symbol's viewBox and preserveAspectRatio applied through use, which gives the size.
    "symbol_viewbox.svg": """<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="300" height="120">
  <defs><symbol id="s" viewBox="0 0 20 10"><rect width="20" height="10" fill="#09c"/><circle cx="10" cy="5" r="4" fill="#fff"/></symbol>
  <symbol id="t" viewBox="0 0 10 10" preserveAspectRatio="none"><path d="M0 10 L5 0 L10 10 Z" fill="#c30"/></symbol>
  <symbol id="u" viewBox="0 0 10 10" preserveAspectRatio="xMidYMid slice"><rect width="10" height="10" fill="#690"/><rect x="3" y="3" width="4" height="4" fill="#ff0"/></symbol></defs>
  <use xlink:href="#s" x="10" y="10" width="120" height="100"/>
  <use xlink:href="#t" x="140" y="10" width="60" height="100"/>
  <use xlink:href="#u" x="210" y="10" width="80" height="40"/>
  <use xlink:href="#s" transform="translate(210 60) scale(0.5)" width="160" height="100"/>
</svg>
""",
    # Gradients in both unit systems, with their stops and attributes through href.
    "gradient_units.svg": """<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="320" height="140">
  <defs>
    <linearGradient id="stops"><stop offset="0" stop-color="#d00"/><stop offset="0.5" stop-color="#fd0"/><stop offset="1" stop-color="#00b"/></linearGradient>
    <linearGradient id="box" xlink:href="#stops" x1="0" y1="0" x2="1" y2="1"/>
    <linearGradient id="user" xlink:href="#stops" gradientUnits="userSpaceOnUse" x1="110" y1="0" x2="210" y2="0"/>
    <linearGradient id="user2" xlink:href="#user" x1="110" y1="70" x2="110" y2="130"/>
    <radialGradient id="ball" cx="0.35" cy="0.35" r="0.65"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#060"/></radialGradient>
    <radialGradient id="ring" xlink:href="#ball" gradientUnits="userSpaceOnUse" cx="265" cy="100" r="35" fx="255" fy="90"/>
  </defs>
  <rect x="10" y="10" width="90" height="50" fill="url(#box)"/>
  <rect x="110" y="10" width="100" height="50" fill="url(#user)"/>
  <rect x="110" y="70" width="100" height="60" fill="url(#user2)"/>
  <rect x="10" y="70" width="90" height="60" fill="url(#ball)" stroke="url(#box)" stroke-width="4"/>
  <circle cx="265" cy="35" r="30" fill="url(#ball)"/>
  <circle cx="265" cy="100" r="35" fill="url(#ring)"/>
</svg>
""",
    # Masks: luminance of their content, in user space and in the object's box.
    "mask.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="300" height="120">
  <defs>
    <mask id="hole" maskUnits="userSpaceOnUse" x="0" y="0" width="300" height="120"><rect x="10" y="10" width="120" height="100" fill="white"/><circle cx="70" cy="60" r="30" fill="black"/></mask>
    <mask id="half" maskContentUnits="objectBoundingBox"><rect width="0.5" height="1" fill="white"/></mask>
  </defs>
  <rect x="10" y="10" width="120" height="100" fill="#c40" mask="url(#hole)"/>
  <rect x="150" y="10" width="140" height="100" fill="#04c" mask="url(#half)"/>
</svg>
""",
    # Style inherited through groups and use, and the inherit keyword.
    "inherited_style.svg": """<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="300" height="130">
  <defs><path id="p" d="M0 0 H40 V40 H0 Z"/></defs>
  <g stroke="#036" stroke-width="6" fill="#9cf" stroke-linejoin="round">
    <rect x="10" y="10" width="60" height="40"/>
    <g fill="none" stroke-dasharray="10 5"><path d="M90 10 L150 50 L90 50"/></g>
    <use xlink:href="#p" x="170" y="10" fill="#fc6"/>
    <g style="stroke:#c00;fill-opacity:0.5"><circle cx="250" cy="30" r="20" stroke-width="inherit"/></g>
  </g>
  <g fill="#393" fill-rule="evenodd" stroke="none"><path d="M10 70 H110 V120 H10 Z M30 80 H90 V110 H30 Z"/></g>
  <g style="fill:#939" opacity="0.6"><rect x="130" y="70" width="60" height="50" style="fill:inherit"/></g>
  <g stroke="#000" stroke-width="2" fill="none" stroke-opacity="0.5"><polyline points="210,70 250,120 290,70"/></g>
</svg>
""",
    # Dash phase: offsets of several signs, on lines, a rectangle and a circle.
    "dash_phase.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="300" height="160">
  <g fill="none" stroke="#000" stroke-width="4">
    <line x1="10" y1="15" x2="290" y2="15" stroke-dasharray="20 10"/>
    <line x1="10" y1="35" x2="290" y2="35" stroke-dasharray="20 10" stroke-dashoffset="7"/>
    <line x1="10" y1="55" x2="290" y2="55" stroke-dasharray="20 10" stroke-dashoffset="-12"/>
    <line x1="10" y1="75" x2="290" y2="75" stroke-dasharray="15 5 3 5" stroke-dashoffset="31"/>
    <rect x="20" y="95" width="100" height="50" stroke-dasharray="25 8" stroke-dashoffset="5"/>
    <circle cx="200" cy="120" r="30" stroke-dasharray="12 6" stroke-dashoffset="3"/>
    <path d="M250 95 Q290 120 250 145" stroke-dasharray="9 4" stroke-dashoffset="2"/>
  </g>
</svg>
""",
    # Caps: butt, round and square ends of plain and dashed lines.
    "caps.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="300" height="140">
  <g fill="none" stroke="#000" stroke-width="14">
    <line x1="30" y1="20" x2="130" y2="20" stroke-linecap="butt"/>
    <line x1="30" y1="55" x2="130" y2="55" stroke-linecap="round"/>
    <line x1="30" y1="90" x2="130" y2="90" stroke-linecap="square"/>
    <path d="M170 20 L270 60" stroke-linecap="round" stroke="#a00"/>
    <path d="M170 80 L270 80" stroke-linecap="square" stroke-dasharray="20 20" stroke="#00a"/>
    <path d="M170 115 L270 115" stroke-linecap="round" stroke-dasharray="10 25" stroke="#0a0"/>
  </g>
</svg>
""",
    # Lengths in em and ex: 12 points of 96 an inch, as renderers take the default font.
    "em_units.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="20em" height="8em">
  <rect x="1em" y="1em" width="6em" height="4em" fill="#c60"/>
  <circle cx="12em" cy="3em" r="2em" fill="none" stroke="#06c" stroke-width="0.5em"/>
  <rect x="2ex" y="12ex" width="30ex" height="2ex" fill="#090"/>
</svg>
""",
    # Embedded PNG and JPEG pictures, their rectangles fitted by preserveAspectRatio.
    "pictures_png_jpeg.svg": """<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="320" height="150">
  <image x="10" y="10" width="60" height="60" xlink:href="data:image/png;base64,%PNG%"/>
  <image x="80" y="10" width="100" height="50" xlink:href="data:image/jpeg;base64,%JPEG%"/>
  <image x="190" y="10" width="120" height="60" preserveAspectRatio="none" xlink:href="data:image/jpeg;base64,%JPEG%"/>
  <image x="10" y="80" width="120" height="60" preserveAspectRatio="xMaxYMin meet" xlink:href="data:image/png;base64,%PNG%"/>
  <image x="140" y="80" width="60" height="60" preserveAspectRatio="xMinYMid slice" xlink:href="data:image/jpeg;base64,%JPEG%"/>
  <image x="210" y="80" width="100" height="60" transform="rotate(8 260 110)" xlink:href="data:image/png;base64,%PNG%"/>
</svg>
""",
}


def tiny_jpeg():
    """A JPEG written by PIL: four coloured bands across, wider than tall."""
    from PIL import Image, ImageDraw
    import io
    im = Image.new("RGB", (96, 64), (255, 255, 255))
    d = ImageDraw.Draw(im)
    for i, c in enumerate([(230, 30, 30), (30, 160, 30), (30, 30, 220), (240, 200, 0)]):
        d.rectangle([i * 24, 0, i * 24 + 23, 63], fill=c)
    buf = io.BytesIO()
    im.save(buf, "JPEG", quality=95)
    return buf.getvalue()


def make_rsvg_cases():
    png = base64.b64encode(tiny_png(64, 64, [(255, 0, 0), (0, 160, 0), (0, 0, 255), (255, 200, 0)])).decode()
    jpeg = base64.b64encode(tiny_jpeg()).decode()
    for name, text in RSVG_HAND.items():
        with open(out(SVG, name), "w") as f:
            f.write(text.replace("%PNG%", png).replace("%JPEG%", jpeg))
    # cairo: a picture painted through a surface pattern (a pattern holding the
    # picture), the same picture painted directly, and repeated as tiles.
    s = cairo.SVGSurface(out(SVG, "cairo_surface_pattern.svg"), 260, 140)
    cr = cairo.Context(s)
    img = cairo.ImageSurface(cairo.FORMAT_RGB24, 8, 8)
    ic = cairo.Context(img)
    for i, (r, g, b) in enumerate([(0.9, 0.1, 0.1), (0.1, 0.6, 0.1), (0.1, 0.1, 0.9), (0.95, 0.8, 0)]):
        ic.set_source_rgb(r, g, b)
        ic.rectangle(0, i * 2, 8, 2)
        ic.fill()
    pattern = cairo.SurfacePattern(img)
    pattern.set_filter(cairo.FILTER_NEAREST)
    m = cairo.Matrix()
    m.scale(0.1, 0.1)
    m.translate(-10, -10)
    pattern.set_matrix(m)
    cr.set_source(pattern)
    cr.rectangle(10, 10, 80, 80)
    cr.fill()
    cr.save()
    cr.translate(110, 10)
    cr.scale(6, 6)
    cr.set_source_surface(img, 0, 0)
    cr.get_source().set_filter(cairo.FILTER_NEAREST)
    cr.paint()
    cr.restore()
    tiles = cairo.SurfacePattern(img)
    tiles.set_filter(cairo.FILTER_NEAREST)
    tiles.set_extend(cairo.EXTEND_REPEAT)
    m = cairo.Matrix()
    m.scale(0.5, 0.5)
    tiles.set_matrix(m)
    cr.set_source(tiles)
    cr.rectangle(180, 10, 64, 120)
    cr.fill()
    s.finish()
    # matplotlib: a picture shown by imshow, and a hatched bar (a pattern fill).
    fig, ax = plt.subplots(figsize=(3, 2))
    ax.imshow([[0, 1, 2], [2, 0, 1]], cmap="viridis", interpolation="nearest", extent=(0, 3, 0, 2))
    ax.set_axis_off()
    fig.savefig(out(SVG, "matplotlib_image.svg"), metadata={"Date": None})
    plt.close(fig)
    fig, ax = plt.subplots(figsize=(3, 2))
    ax.bar([1, 2], [2, 3], color="white", edgecolor="#036", hatch="xx")
    ax.set_axis_off()
    fig.savefig(out(SVG, "matplotlib_hatch.svg"), metadata={"Date": None})
    plt.close(fig)
    # A pattern fill written by hand in Inkscape's form: one shape, tiles of two parts.
    with open(out(SVG, "pattern_fill.svg"), "w") as f:
        f.write("""<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="260" height="140">
  <defs><pattern id="dots" patternUnits="userSpaceOnUse" width="20" height="20"><rect width="20" height="20" fill="#fe9"/><circle cx="10" cy="10" r="5" fill="#c30"/></pattern>
  <pattern id="dots2" xlink:href="#dots" patternTransform="rotate(30)"/></defs>
  <rect x="10" y="10" width="110" height="120" fill="url(#dots)" stroke="#000" stroke-width="2"/>
  <circle cx="190" cy="70" r="60" fill="url(#dots2)"/>
</svg>
""")


PS_SHFILL = """%!PS
<< /PageSize [300 200] >> setpagedevice
gsave
20 20 120 80 rectclip
<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 140 0] /Extend [true true]
   /Function << /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1]
      /Functions [ << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >>
                   << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >> ] >> >> shfill
grestore
gsave
newpath 220 100 60 0 360 arc closepath clip
<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [220 100 0 220 100 60] /Extend [true true]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0.5 0] /N 1 >> >> shfill
grestore
showpage
"""

# One form painted three times: pdfwrite keeps it as one form XObject used thrice.
PS_FORMS = """%!PS
<< /PageSize [300 200] >> setpagedevice
/Star << /FormType 1 /BBox [0 0 40 40] /Matrix [1 0 0 1 0 0]
  /PaintProc { pop 0 0.4 0.8 setrgbcolor newpath 20 0 moveto 40 40 lineto 0 40 lineto closepath fill
               0.8 0 0 setrgbcolor 5 5 10 10 rectfill } >> def
gsave 20 20 translate Star execform grestore
gsave 120 60 translate 1.5 1.5 scale Star execform grestore
gsave 220 30 translate 30 rotate Star execform grestore
showpage
"""


def cairo_shading_stops(cr):
    """Gradients of three stops (stitched functions) in a star and a disc."""
    ramp = cairo.LinearGradient(20, 20, 140, 120)
    for offset, (r, g, b) in [(0, (1, 0, 0)), (0.4, (1, 1, 0)), (1, (0, 0, 1))]:
        ramp.add_color_stop_rgb(offset, r, g, b)
    cr.set_source(ramp)
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        radius = 60 if i % 2 == 0 else 25
        cr.line_to(80 + radius * math.cos(a), 75 + radius * math.sin(a))
    cr.close_path()
    cr.fill()
    glow = cairo.RadialGradient(220, 70, 0, 230, 80, 50)
    for offset, (r, g, b) in [(0, (1, 1, 1)), (0.5, (0, 0.8, 0)), (1, (0, 0, 0.4))]:
        glow.add_color_stop_rgb(offset, r, g, b)
    cr.set_source(glow)
    cr.arc(225, 75, 50, 0, 2 * math.pi)
    cr.fill()


def make_shadings_and_forms():
    """Axial and radial shadings painted with sh, and a form drawn three times."""
    for name, text in [("gs_shfill", PS_SHFILL), ("gs_forms", PS_FORMS)]:
        pdfwrite(name, text)
    with_cairo(cairo.PDFSurface(out(PDF, "cairo_shading_stops.pdf"), 300, 150), cairo_shading_stops)


if __name__ == "__main__":
    for d in (SVG, PDF):
        os.makedirs(d, exist_ok=True)
    make_cairo()
    make_matplotlib()
    make_ghostscript()
    make_damaged_and_rotated()
    make_rsvg()
    make_hand()
    make_patterns()
    make_rsvg_cases()
    make_shadings_and_forms()
