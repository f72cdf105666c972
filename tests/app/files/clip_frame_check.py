#!/usr/bin/env python3
"""cairo's even-odd frame clip, and an independent reading of what the importer made of it.

make DIR: writes frame.pdf, frame.svg and frame.ps (200 x 200 points): red paint clipped
by the even-odd frame between the squares (20, 20, 160, 160) and (60, 60, 80, 80); cairo
writes that clip as four rectangles side by side.

check FILE RINGS: RINGS holds the importer's clip outline, one ring a line ("C x y ...",
1/96 inch). Prints the ring count, the area (square points) shapely finds for the region
they bound filled even-odd, 1 when every ring is simple (a ring with a zero-width slit
is not), the ring count and area of shapely's own region of the frame, and the red ink
mutool, rsvg-convert or ghostscript draws of the file, in square points."""
import subprocess, sys, tempfile, os
from functools import reduce


def make(d):
    import cairo
    def draw(surface):
        c = cairo.Context(surface)
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        c.rectangle(20, 20, 160, 160)
        c.rectangle(60, 60, 80, 80)
        c.clip()
        c.set_source_rgb(1, 0, 0)
        c.paint()
        surface.finish()
    draw(cairo.PDFSurface(os.path.join(d, 'frame.pdf'), 200, 200))
    draw(cairo.SVGSurface(os.path.join(d, 'frame.svg'), 200, 200))
    draw(cairo.PSSurface(os.path.join(d, 'frame.ps'), 200, 200))


def ink(path):
    from PIL import Image
    with tempfile.TemporaryDirectory() as t:
        png = os.path.join(t, 'out.png')
        dpi = 288  # 4 pixels a point
        if path.endswith('.pdf'):
            subprocess.run(['mutool', 'draw', '-q', '-r', str(dpi), '-o', png, path], check=True)
        elif path.endswith('.svg'):
            subprocess.run(['rsvg-convert', '-d', str(dpi), '-p', str(dpi), '-o', png, path], check=True)
        else:
            subprocess.run(['gs', '-q', '-dNOPAUSE', '-dBATCH', '-dSAFER', '-sDEVICE=png16m', '-r%d' % dpi,
                            '-dDEVICEWIDTHPOINTS=200', '-dDEVICEHEIGHTPOINTS=200', '-sOutputFile=' + png, path],
                           check=True)
        im = Image.open(png).convert('RGBA')
        red = sum(1 for r, g, b, a in im.getdata() if a > 128 and r > 128 and g < 128 and b < 128)
        return red / 16.0


def check(path, rings_path):
    from shapely.geometry import LinearRing, Polygon, box
    rings = []
    for line in open(rings_path):
        v = line.split()
        if not v or v[0] != 'C':
            continue
        pts = [(float(v[i]) * 0.75, float(v[i + 1]) * 0.75) for i in range(1, len(v) - 1, 2)]
        if len(pts) > 1 and pts[0] == pts[-1]:
            pts.pop()
        rings.append(pts)
    simple = all(len(p) >= 3 and LinearRing(p).is_simple for p in rings)
    polys = [Polygon(p).buffer(0) for p in rings if len(p) >= 3]
    ours = reduce(lambda a, b: a.symmetric_difference(b), polys) if polys else Polygon()
    ref = box(20, 20, 180, 180).difference(box(60, 60, 140, 140))
    ref_rings = 1 + len(ref.interiors)
    print(len(rings), round(ours.area, 3), 1 if simple else 0, ref_rings, round(ref.area, 3), ink(path))


if __name__ == '__main__':
    if sys.argv[1] == 'make':
        make(sys.argv[2])
    else:
        check(sys.argv[2], sys.argv[3])
