#!/usr/bin/python3
"""Writes cutting-machine design archives (.wpc) from the layout: a file header,
the document header, then objects introduced by a new-class tag (0xFFFF, schema,
class name) or a class index (0x8000 | index), little-endian, inches, y upward.

    wpc_writer.py OUTDIR     writes the corpus (one file per entry of corpus())
"""
import os
import struct
import sys

CLASSES = ["EPicture", "EPath", "ECircle", "EEllipse", "EBitmap", "CPointDrille", "ETextLine"]


def W(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def H(v):
    return struct.pack("<H", v & 0xFFFF)


def D(v):
    return struct.pack("<d", v)


def B(v):
    return bytes([v & 0xFF])


def S8(s):
    return B(len(s)) + s


def S16(s):
    return H(len(s)) + s


class Archive:
    """Keeps the running class index as the archive counts it: classes and objects share it."""

    def __init__(self, schema=104):
        self.schema = schema
        self.index = {}
        self.count = 0

    def tag(self, name, schema=None):
        self.count += 1
        if name in self.index:
            return H(0x8000 | self.index[name])
        self.index[name] = len(self.index) + self.count
        return H(0xFFFF) + H(schema if schema is not None else self.schema) + S16(name.encode())

    def header(self, bounds, schema=None):
        s = schema or self.schema
        return W(0) * (5 if s == 100 else 6) + B(0) + b"".join(D(v) for v in bounds) + B(0)

    def body(self, fill_style=5, colour=0, schema=None, leading=None, trailer=None, fill=None):
        s = schema or self.schema
        if leading is None:
            leading = 2 if s in (107, 108) else 1
        if trailer is None:
            trailer = 2 if s == 100 else 23
        out = W(0) * leading + W(1) + W(2) + W(0) + W(3) + W(fill_style) + W(colour) + W(0)
        out += W(1 if fill else 0) + (fill or b"") + W(0) * trailer
        return out

    def path(self, segments, bounds=(0, 0, 1, 1), fill_style=5, colour=0, budget=None, schema=None, fill=None):
        """segments: (type, values) with 2 values for types 0 and 1, 6 for types 2 and 3."""
        out = self.tag("EPath", schema) + self.header(bounds, schema) + self.body(fill_style, colour, schema, fill=fill)
        out += W(len(segments)) + b"".join(W(t) for t, _ in segments)
        if budget is None:
            budget = sum(1 if t <= 1 else 3 for t, _ in segments)
        out += W(budget)
        for _, vals in segments:
            out += b"".join(D(v) for v in vals)
        return out

    def circle(self, bounds, ellipse=False, schema=None):
        s = schema or self.schema
        name = "EEllipse" if ellipse else "ECircle"
        if ellipse:
            lead = 2 if s in (107, 108) else 1
            trail = 1 if s == 100 else 21 if s == 104 else 22
        else:
            lead = 1 if s == 100 else 2
            trail = 1 if s == 100 else 21
        return self.tag(name, schema) + self.header(bounds, schema) + \
            self.body(schema=schema, leading=lead, trailer=trail) + W(0) + D(0) * 4

    def drill(self, bounds, schema=None):
        s = schema or self.schema
        return self.tag("CPointDrille", schema) + self.header(bounds, schema) + (W(0) * 5 if s != 100 else b"")

    def bitmap(self, bounds, w, h, bits=24, pixels=None, packed=False, rows=None):
        out = self.tag("EBitmap") + B(0) + W(0) + W(0) + S8(b"") + B(0) + W(0) * 23
        out += W(bits) + W(w) + W(h) + W(0) * 7 + W(1 if packed else 0) + W(0) * 2
        if packed:
            out += W(0) + W(4) + b"\x01\x02\x03\x04"
        else:
            n = h if rows is None else rows
            for r in range(n):
                for c in range(w):
                    red, green, blue = pixels[r][c] if pixels else (0, 0, 0)
                    out += bytes([blue, green, red])
        return out + W(0) * 2 + self.header(bounds)

    def picture_head(self, count, schema=None):
        s = schema or self.schema
        out = self.tag("EPicture", schema)
        if s == 100:
            out += W(0) * 2
        else:
            out += W(0) * 3 + S8(b"") + W(0) * 2 + B(0) + W(0) * 3 + S8(b"") + W(0) * 2
        return out + W(count)

    def picture_tail(self, schema=None):
        s = schema or self.schema
        return W(0) * (4 if s == 100 else 6) + B(0) + D(0) * 4 + B(0)

    def picture(self, make_children, count, schema=None):
        """make_children is called after the group's own tag, as the archive numbers them."""
        head = self.picture_head(count, schema)
        return head + b"".join(make_children()) + self.picture_tail(schema)

    def deep(self, depth):
        """depth groups each holding the next, the innermost a square."""
        heads = b"".join(self.picture_head(1) for _ in range(depth))
        return heads + self.path(square(0, 0, 1)) + self.picture_tail() * depth

    @staticmethod
    def font_record():
        return W(0) * 8 + b"Font\x00" + B(0) + W(0) * 6

    def text(self, chars, font=b"DejaVu Sans"):
        """chars: (code, left, top, right, bottom, size) in inches."""
        out = self.tag("ETextLine") + self.header((0, 0, 1, 1)) + self.body() + W(0) * 10 + B(0)
        out += self.font_record() + W(len(chars))
        for code, l, t, r, b, size in chars:
            out += W(0) + self.font_record() + S8(font) + W(0) * 7 + B(0) + W(code) + W(0) * 4
            out += W(int(l * 10000)) + W(int(t * 10000)) + W(int(r * 10000)) + W(int(b * 10000))
            out += W(0) * 51 + D(0) * 4 + D(size) + D(0) * 3 + W(0) * 3
        return out + W(0) * 10 + S8(b"") + W(0) * 6 + B(0)


def document(objects, n=1):
    out = W(7) + W(0) + S8(b"wpc") + W(0)
    out += W(0) + D(0) + D(0) + B(0) + W(0) + W(n) + W(0)
    # 1 - n skipped entries: one for 0, two for -1.
    for _ in range(max(0, 1 - n) if n > -16 else 0):
        out += D(0) + W(0) + S8(b"a") + S8(b"b") + D(0)
    out += B(0) + D(0) + S8(b"first") + S8(b"") + bytes(5) + S8(b"second") + W(0) * 7 + bytes(3)
    out += H(len(objects)) + b"".join(objects) + W(0) * 2
    return out


def square(x, y, s):
    return [(0, (x, y)), (1, (x + s, y)), (1, (x + s, y + s)), (1, (x, y + s)), (1, (x, y))]


def corpus():
    c = {}
    for schema in (100, 104, 107, 108):
        a = Archive(schema)
        c["classes%d" % schema] = document([
            a.path(square(0, 0, 1)), a.circle((2, 0, 3, 1)), a.circle((4, 0, 6, 1), ellipse=True),
            a.drill((7, 0, 7.5, 0.5)), a.path(square(0, 2, 0.5))])
    a = Archive()
    c["arcs"] = document([a.path([(0, (1, 0)), (3, (0, 0, 0, 0, 0, 1))]),
                          a.path([(0, (3, 0)), (3, (3, 1, 1, 0, 2, 1))]),
                          a.path([(0, (5, 0)), (3, (4, 0, 0, 0, 3, 0))])])
    a = Archive()
    c["curves"] = document([a.path([(0, (0, 0)), (2, (0, 1, 1, 1, 1, 0)), (1, (0, 0))], fill_style=0,
                                   colour=0x0000FF)])
    a = Archive()
    group = a.picture(lambda: [a.path(square(0, 0, 1)), a.path(square(2, 0, 1))], 2)
    c["group"] = document([group, a.path(square(4, 0, 1))])
    a = Archive()
    # The inner group comes by class index: a new class inside a group may not be a group.
    nested = a.picture(lambda: [a.path(square(0, 0, 1)),
                                a.picture(lambda: [a.path(square(2, 0, 1))], 1)], 2)
    c["nested"] = document([nested])
    a = Archive()
    c["deep60"] = document([a.deep(60)])
    a = Archive()
    c["deep10000"] = document([a.deep(10000)])
    a = Archive()
    pix = [[(r * 60, c2 * 80, 200) for c2 in range(3)] for r in range(2)]
    c["bitmap24"] = document([a.bitmap((0, 0, 1.5, 1), 3, 2, 24, pix), a.path(square(2, 0, 1))])
    a = Archive()
    c["bitmap_packed"] = document([a.bitmap((0, 0, 2, 1), 4, 2, 24, packed=True), a.path(square(3, 0, 1))])
    a = Archive()
    c["bitmap8"] = document([a.bitmap((0, 0, 2, 1), 4, 2, 8), a.path(square(3, 0, 1))])
    a = Archive()
    c["text"] = document([a.text([(ord("A"), 0, 0, 0.5, 0.7, 0.7), (ord("B"), 0.6, 0, 1.1, 0.7, 0.7),
                                  (ord("C"), 1.2, 0, 1.7, 0.7, 0.7)])])
    a = Archive()
    c["empty"] = document([])
    a = Archive()
    c["header0"] = document([a.path(square(0, 0, 1))], n=0)
    a = Archive()
    c["header_minus1"] = document([a.path(square(0, 0, 1))], n=-1)
    a = Archive()
    # A count of 1 - (-2^31) entries with none written: bounded by the bytes left.
    c["header_huge_count"] = document([a.path(square(0, 0, 1))], n=-(1 << 31))
    return c


if __name__ == "__main__":
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for name, data in corpus().items():
        with open(os.path.join(outdir, name + ".wpc"), "wb") as f:
            f.write(data)
