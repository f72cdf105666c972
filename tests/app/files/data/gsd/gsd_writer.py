#!/usr/bin/python3
"""Writes plotter design files (.gsd) record by record, from the layout: a
16-byte signature, 112 header bytes, then records of attribute id, group,
value type and count, little-endian, millimetres with y upward.

    gsd_writer.py OUTDIR     writes the corpus (one file per entry of CORPUS)
"""
import math
import os
import struct
import sys

SIGNATURE = b"GRAPHTEC PRT&CUT"


class Gsd:
    def __init__(self, page_w=200.0, page_h=100.0):
        self.out = bytearray(SIGNATURE + bytes(112))
        self.page(page_w, page_h)

    def rec(self, ident, group, vtype, values=()):
        self.out += bytes([ident, group, vtype])
        if vtype == 0:
            self.out.append(values[0])
        elif vtype in (1, 2, 3):
            fmt = {1: "<B", 2: "<H", 3: "<I"}[vtype]
            self.out.append(len(values))
            for v in values:
                self.out += struct.pack(fmt, v)
        elif vtype == 4:
            self.out.append(len(values))
            for v in values:
                self.out += struct.pack("<d", v)
        elif vtype == 5:
            text = values
            self.out.append(len(text))
            self.out += text
        return self

    def page(self, w, h):
        return self.rec(3, 3, 4, (w, h))

    def elem(self, ident, vtype, values=()):
        return self.rec(ident, 4, vtype, values)

    def begin(self):
        return self.elem(0, 0, (0,))

    def kind(self, k):
        return self.elem(1, 0, (k,))

    def point(self, x, y, ident=10):
        return self.elem(ident, 4, (x, y))

    def integer(self, ident, v):
        return self.elem(ident, 3, (v,))

    def fill(self, packed):
        return self.rec(16, 5, 3, (packed,))

    def end(self):
        self.out += bytes([0, 16])
        return self

    def data(self):
        return bytes(self.out)

    # ---- elements

    def line(self, pts):
        self.begin().kind(0)
        for p in pts:
            self.point(*p)
        return self

    def polyline(self, pts, closed):
        self.begin().kind(1).integer(22, 1 if closed else 0).integer(11, len(pts))
        for p in pts:
            self.point(p[0], p[1], 12)
        return self

    def rect(self, pts, rounded=False):
        self.begin().kind(9 if rounded else 7)
        for p in pts:
            self.point(*p)
        return self

    def arc(self, cx, cy, rx, ry, closed, angles=(), ratio=1.0):
        self.begin().kind(4).point(cx, cy).point(rx, ry)
        for a in angles:
            self.elem(20, 4, (a,))
        self.elem(21, 4, (ratio,))
        return self.integer(22, 1 if closed else 0)

    def spline(self, ctrl, knots, closed=False):
        self.begin().kind(5).integer(22, 1 if closed else 0).integer(13, len(ctrl))
        for p in ctrl:
            self.point(p[0], p[1], 14)
        self.integer(17, len(knots))
        for k in knots:
            self.elem(18, 4, (k,))
        return self

    def text(self, x, y, text, height, font=b"DejaVu Sans"):
        self.begin().kind(6).point(x, y).elem(32, 4, (height * len(text), height))
        self.elem(34, 5, text).elem(35, 5, font)
        return self.elem(38, 3, (0, 0))

    def picture(self, x, y, w_mm, h_mm, w, h, bits, pixels=None, rows=None):
        """pixels: rows of (r, g, b); stored blue, green, red with rows padded to 4 bytes."""
        self.begin().kind(8).point(x, y).elem(48, 4, (w_mm, h_mm)).integer(49, 0)
        self.integer(50, 0)
        self.out += struct.pack("<IIIH", w, h, bits, 0)
        stride = ((bits // 8) * w + 3) // 4 * 4
        if rows is None:
            rows = h
        for r in range(rows):
            row = bytearray()
            if pixels is not None and bits == 24:
                for (red, green, blue) in pixels[r]:
                    row += bytes([blue, green, red])
            row += bytes(stride - len(row))
            self.out += row
        return self.elem(53, 0, (0,))


def sample_pixels(w, h):
    return [[((x * 80 + y * 7) % 256, (y * 90 + 13) % 256, (x * 31 + y * 57) % 256) for x in range(w)]
            for y in range(h)]


def clamped(n):
    inner = n - 4
    return [0.0] * 4 + [(i + 1) / (inner + 1) for i in range(inner)] + [1.0] * 4


def corpus():
    c = {}
    c["lines"] = Gsd().line([(10, 20), (30, 40)]).line([(50, 10), (80, 10), (80, 60)]).end()
    c["polylines"] = Gsd().polyline([(10, 10), (60, 10), (60, 50), (10, 50)], True) \
        .polyline([(100, 10), (120, 40), (150, 15)], False).end()
    c["rects"] = Gsd().rect([(10, 10), (90, 10), (90, 70), (10, 70)]) \
        .rect([(30, 30), (50, 30), (50, 50), (30, 50)], rounded=True).end()
    # Radii up to 9 mm: a cubic quarter of a circle keeps within 2.7e-4 of the radius,
    # which is the 0.01 unit the test asks for up to 36 units.
    c["arcs"] = Gsd().arc(50, 50, 9, 0, False, (0, 2 * math.pi)) \
        .arc(120, 50, 8, 0, False, (3 * math.pi / 2, 0)) \
        .arc(160, 50, 5, 0, False, (0.3, 2.2)).end()
    c["circles"] = Gsd().arc(40, 40, 25, 0, True).arc(130, 40, 30, 10, True, ratio=1.0).end()
    c["splines"] = Gsd().spline([(10, 10), (30, 60), (60, 60), (80, 10), (110, 40)], clamped(5)) \
        .spline([(120, 10), (130, 50), (160, 50), (170, 10)], clamped(4), closed=False).end()
    c["spline_uniform"] = Gsd().spline([(10, 10), (40, 80), (70, 20), (100, 70), (130, 15), (160, 60)],
                                       [float(i) for i in range(10)]).end()
    c["texts"] = Gsd().text(20, 40, b"Hi", 10).end()
    c["picture24"] = Gsd().picture(5, 30, 20, 10, 3, 2, 24, sample_pixels(3, 2)).end()
    c["picture8"] = Gsd().picture(5, 30, 20, 10, 4, 4, 8) \
        .polyline([(10, 60), (40, 60), (40, 90)], True).end()
    c["nested"] = Gsd().polyline([(10, 10), (90, 10), (90, 90), (10, 90)], True) \
        .polyline([(30, 30), (70, 30), (70, 70), (30, 70)], True) \
        .polyline([(120, 10), (150, 10), (150, 40)], True).end()
    g = Gsd().fill(0x0000FF)
    for i in range(20):
        g.polyline([(5 + i * 9, 5), (12 + i * 9, 5), (12 + i * 9, 25)], True)
    c["many"] = g.end()
    c["mixed"] = Gsd().line([(5, 5), (50, 5)]).arc(100, 50, 20, 0, True).rect(
        [(120, 10), (180, 10), (180, 40), (120, 40)]).spline([(10, 60), (30, 90), (60, 90), (80, 60)], clamped(4)) \
        .picture(130, 90, 30, 20, 2, 2, 24, sample_pixels(2, 2)).end()
    return {k: v.data() for k, v in c.items()}


if __name__ == "__main__":
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for name, data in corpus().items():
        with open(os.path.join(outdir, name + ".gsd"), "wb") as f:
            f.write(data)
