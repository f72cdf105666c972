# Writes the fill-rule part of the import corpus: fills of sub-paths left open,
# stars and self-crossing paths under the non-zero rule, nested outlines that turn
# the same way, cairo's trailing move and its arcs after a line, as cairo,
# ghostscript's pdfwrite and matplotlib write them, and the hand-written forms of
# the faults seen. Run with /usr/bin/python3; the files land in svg/ and pdf/.
import math
import os
import subprocess

import cairo
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SVG = os.path.join(HERE, "svg")
PDF = os.path.join(HERE, "pdf")


def star(cx, cy, r):
    """A pentagram drawn point to point: it crosses itself five times."""
    return [(cx + r * math.sin(k * 4 * math.pi / 5), cy - r * math.cos(k * 4 * math.pi / 5)) for k in range(5)]


def hand_pdf(path, content, width, height, extra=""):
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R /Resources << >> %s>>" %
               (width, height, extra),
               "<< /Length %d >>\nstream\n%s\nendstream" % (len(content) + 1, content)]
    data = b"%PDF-1.4\n"
    offsets = []
    for i, o in enumerate(objects):
        offsets.append(len(data))
        data += ("%d 0 obj\n%s\nendobj\n" % (i + 1, o)).encode()
    xref = len(data)
    data += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)).encode()
    for off in offsets:
        data += ("%010d 00000 n \n" % off).encode()
    data += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)).encode()
    with open(path, "wb") as f:
        f.write(data)


def cairo_fills(cr):
    # A star, non-zero: its centre is filled.
    cr.set_source_rgb(0.8, 0.1, 0.1)
    pts = star(60, 60, 50)
    cr.move_to(*pts[0])
    for p in pts[1:]:
        cr.line_to(*p)
    cr.close_path()
    cr.fill()
    # Two squares turning the same way, non-zero: no hole.
    cr.set_source_rgb(0.1, 0.3, 0.8)
    cr.rectangle(130, 10, 100, 100)
    cr.rectangle(155, 35, 50, 50)
    cr.fill()
    # A bow tie.
    cr.set_source_rgb(0.1, 0.6, 0.2)
    cr.move_to(250, 10)
    cr.line_to(350, 110)
    cr.line_to(350, 10)
    cr.line_to(250, 110)
    cr.close_path()
    cr.fill()
    # Arcs after a line, left open, with an even-odd hole.
    cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    cr.set_source_rgb(0.7, 0.5, 0.0)
    cr.move_to(20, 200)
    cr.line_to(60, 130)
    cr.arc(100, 200, 45, math.pi * 1.3, math.pi * 2.2)
    cr.new_sub_path()
    cr.arc(95, 195, 15, 0, 2 * math.pi)
    cr.fill()
    cr.set_fill_rule(cairo.FILL_RULE_WINDING)


PS_POLYGONS = """%!PS-Adobe-3.0
%%BoundingBox: 0 0 360 220
<< /PageSize [360 220] >> setpagedevice
0 0 0.7 setrgbcolor newpath 20 20 moveto 160 20 lineto 160 110 lineto fill
0.7 0.1 0.1 setrgbcolor newpath 200 20 moveto 340 20 lineto 300 110 lineto 220 110 lineto fill
0.1 0.5 0.1 setrgbcolor newpath %STAR% fill
0.5 0.1 0.5 setrgbcolor newpath %STAR2% eofill
0.2 0.2 0.2 setrgbcolor newpath 250 130 moveto 340 130 lineto 340 210 lineto 250 210 lineto
  270 150 moveto 320 150 lineto 320 190 lineto 270 190 lineto fill
showpage
"""


def ps_path(pts):
    return " ".join("%.3f %.3f %s" % (x, y, "moveto" if i == 0 else "lineto") for i, (x, y) in enumerate(pts))


def make_pdf():
    hand_pdf(os.path.join(PDF, "fill_open_subpath.pdf"), "0 0 0.7 rg 20 20 m 280 20 l 280 180 l f", 300, 200)
    # Every /Rotate a page may have, on one drawing that shows its turn.
    for angle in (90, 180, 270, -90, 450):
        hand_pdf(os.path.join(PDF, "fill_rotate_%s.pdf" % str(angle).replace("-", "minus")),
                 "0.8 0.1 0.1 rg 20 20 m 200 20 l 200 60 l h f 0 0 0.7 rg 20 60 40 80 re f", 240, 160,
                 "/Rotate %d " % angle)
    ps = os.path.join(PDF, "fill_polygons.ps")
    with open(ps, "w") as f:
        f.write(PS_POLYGONS.replace("%STAR%", ps_path(star(60, 160, 50)))
                .replace("%STAR2%", ps_path(star(170, 160, 50))))
    subprocess.run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pdfwrite",
                    "-sOutputFile=" + os.path.join(PDF, "fill_gs_polygons.pdf"), ps], check=True)
    os.remove(ps)
    s = cairo.PDFSurface(os.path.join(PDF, "fill_cairo.pdf"), 370, 260)
    cairo_fills(cairo.Context(s))
    s.finish()
    s = cairo.PDFSurface(os.path.join(PDF, "cairo_forms_pictures.pdf"), 250, 190)
    cairo_forms_and_pictures(cairo.Context(s))
    s.finish()


def cairo_forms_and_pictures(cr):
    # One drawing recorded once and painted three times: cairo writes it as one
    # form that the page draws three times.
    rec = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, cairo.Rectangle(0, 0, 60, 60))
    rc = cairo.Context(rec)
    rc.set_source_rgb(0.2, 0.4, 0.8)
    rc.rectangle(5, 5, 50, 30)
    rc.fill()
    rc.set_source_rgb(0.8, 0.2, 0.2)
    rc.arc(30, 45, 12, 0, 2 * math.pi)
    rc.fill()
    for x in (10, 90, 170):
        cr.save()
        cr.translate(x, 10)
        cr.set_source_surface(rec, 0, 0)
        cr.paint()
        cr.restore()
    # A picture clipped by a circle: only the disc shows.
    picture = cairo.ImageSurface(cairo.FORMAT_RGB24, 64, 64)
    pc = cairo.Context(picture)
    pc.set_source_rgb(0, 0.5, 0)
    pc.paint()
    pc.set_source_rgb(1, 1, 0)
    pc.rectangle(0, 0, 32, 32)
    pc.rectangle(32, 32, 32, 32)
    pc.fill()
    cr.save()
    cr.arc(60, 130, 40, 0, 2 * math.pi)
    cr.clip()
    cr.translate(10, 80)
    cr.scale(100 / 64, 100 / 64)
    cr.set_source_surface(picture, 0, 0)
    cr.get_source().set_filter(cairo.FILTER_NEAREST)
    cr.paint()
    cr.restore()


def make_svg():
    with open(os.path.join(SVG, "fill_star_trailing_move.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">\n'
                '  <path d="M 50 5 L 79 95 L 2 40 L 98 40 L 21 95 Z M 50 5" fill="black"/>\n</svg>\n')
    s = cairo.SVGSurface(os.path.join(SVG, "fill_cairo.svg"), 370, 260)
    cairo_fills(cairo.Context(s))
    s.finish()


# Shading patterns chosen with scn and filled (pdfwrite writes them so, under a
# matrix of its own: the pattern's space is the page's, not the path's).
PS_SHADING_PATTERNS = """%!PS
<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 220 0] /Extend [true true]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> matrix makepattern setpattern
newpath 20 20 moveto 220 20 lineto 120 170 lineto closepath fill
<< /PatternType 2 /Shading << /ShadingType 3 /ColorSpace /DeviceRGB /Coords [310 100 0 310 100 60] /Extend [true true]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0.5 0] /N 1 >> >> >> matrix makepattern setpattern
250 40 120 120 rectfill
showpage
"""


def make_shading_patterns():
    ps = os.path.join(PDF, "shading_patterns.ps")
    with open(ps, "w") as f:
        f.write(PS_SHADING_PATTERNS)
    subprocess.run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pdfwrite", "-dDEVICEWIDTHPOINTS=400",
                    "-dDEVICEHEIGHTPOINTS=200", "-sOutputFile=" + os.path.join(PDF, "gs_shading_pattern.pdf"), ps],
                   check=True)
    os.remove(ps)


def make_matplotlib():
    plt.rcParams["svg.hashsalt"] = "mivora"
    fig, ax = plt.subplots(figsize=(3, 2))
    ax.add_patch(matplotlib.patches.Polygon(star(1.2, 1, 0.9), closed=True, fc="navy"))
    ax.add_patch(matplotlib.patches.Polygon([(2.4, 0.2), (3.6, 1.8), (3.6, 0.2), (2.4, 1.8)], closed=True, fc="teal"))
    ax.set_xlim(0, 4)
    ax.set_ylim(0, 2)
    ax.set_axis_off()
    fig.savefig(os.path.join(SVG, "fill_matplotlib.svg"), metadata={"Date": None})
    fig.savefig(os.path.join(PDF, "fill_matplotlib.pdf"), metadata={"CreationDate": None})
    plt.close(fig)


if __name__ == "__main__":
    make_pdf()
    make_shading_patterns()
    make_svg()
    make_matplotlib()
