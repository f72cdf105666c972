#!/usr/bin/python3
"""An independent reading of a cutting-machine design archive (.wpc), written
from the layout, compared with an importer's dump of the same file.

    wpc_check.py FILE DUMP

DUMP has one sub-path a line: "C" or "O", then the on-curve nodes "x y ..."
in document units. The importer moves the tree to x = 0 and mirrors it within
its own height: x' = x - L, y' = S - y for the tree's L and S; both are found
from the first node and every other node must then agree within 1e-6.
Prints what differs and exits 1, or exits 0.
"""
import math
import struct
import sys


class Stream:
    def __init__(self, data):
        self.d, self.p = data, 0

    def take(self, fmt, n):
        if self.p + n > len(self.d):
            self.p = len(self.d)
            return 0
        v = struct.unpack_from(fmt, self.d, self.p)[0]
        self.p += n
        return v

    def w(self, n=1):
        return [self.take("<I", 4) for _ in range(n)][-1] if n else 0

    def h(self):
        return self.take("<H", 2)

    def b(self):
        return self.take("<B", 1)

    def dbl(self):
        return self.take("<d", 8)

    def s8(self):
        n = self.b()
        self.p += n

    def s16(self):
        n = self.h()
        v = self.d[self.p:self.p + n]
        self.p += n
        return v.decode("latin-1")


NAMES = ["", "EPicture", "EPath", "ECircle", "EEllipse", "EBitmap", "CPointDrille", "ETextLine"]


def decode(data):
    s = Stream(data)
    out = []  # sub-paths: lists of (x, y) file inches; circles as ("circle", bounds)
    schemas = {}
    classes = {}
    count = [0]

    def header(schema):
        s.w(6 if schema != 100 else 5)
        s.b()
        bounds = [s.dbl() for _ in range(4)]
        s.b()
        return bounds

    def body(schema, lead, trail):
        s.w(lead)
        s.w(7)
        if s.w():
            s.w(2)
            n = s.h()
            for _ in range(n):
                s.dbl()
                s.w(2)
            s.w(3)
        s.w(trail)

    def obj(in_group):
        tag = s.h()
        if tag == 0xFFFF:
            schema = s.h()
            number = NAMES.index(s.s16())
            schemas[number] = schema
        else:
            number = classes[tag & 0x7FFF]
        count[0] += 1
        if number not in classes.values():
            classes[len(classes) + count[0]] = number
        schema = schemas[number]
        if number == 1:
            if schema == 100:
                s.w(2)
            else:
                s.w(3); s.s8(); s.w(2); s.b(); s.w(3); s.s8(); s.w(2)
            for _ in range(s.w()):
                obj(True)
            s.w(4 if schema == 100 else 6); s.b()
            for _ in range(4):
                s.dbl()
            s.b()
        elif number == 2:
            header(schema)
            body(schema, 2 if schema in (107, 108) else 1, 2 if schema == 100 else 23)
            n = s.w()
            if n > len(s.d):
                raise ValueError("segment count past the data")
            types = [s.w() for _ in range(n)]
            s.w()
            sub = []
            for t in types:
                v = [s.dbl() for _ in range(2 if t <= 1 else 6)]
                if t == 0:
                    if sub:
                        out.append(sub)
                    sub = [(v[0], v[1])]
                else:
                    sub.append((v[-2], v[-1]))
            if sub:
                out.append(sub)
        elif number in (3, 4):
            bounds = header(schema)
            if number == 3:
                lead, trail = (1, 1) if schema == 100 else (2, 21)
            else:
                lead = 2 if schema in (107, 108) else 1
                trail = 1 if schema == 100 else 21 if schema == 104 else 22
            body(schema, lead, trail)
            s.w()
            for _ in range(4):
                s.dbl()
            x1, y1, x2, y2 = bounds
            cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
            out.append(("circle", sorted([(x1, cy), (cx, y1), (x2, cy), (cx, y2)])))
        elif number == 6:
            x1, y1, x2, y2 = header(schema)
            if schema != 100:
                s.w(5)
            out.append([(x1, y1), (x2, y1), (x2, y2), (x1, y2), (x1, y1)])
            out.append([(x1, y1), (x2, y2)])
            out.append([(x2, y1), (x1, y2)])
        else:
            raise ValueError("the checker reads no class %d" % number)

    s.w(2); s.s8(); s.w()
    s.w(); s.dbl(); s.dbl(); s.b(); s.w()
    n = s.w()
    s.w()
    if n == 0:
        s.dbl(); s.w(); s.s8(); s.s8(); s.dbl()
    s.b(); s.dbl(); s.s8(); s.s8(); s.p += 5; s.s8(); s.w(7); s.p += 3
    for _ in range(s.h()):
        obj(False)
    return out


def main():
    expected = decode(open(sys.argv[1], "rb").read())
    dump = []
    for line in open(sys.argv[2]):
        f = line.split()
        if f:
            v = [float(x) for x in f[1:]]
            dump.append([(v[i], v[i + 1]) for i in range(0, len(v), 2)])
    errors = []
    if len(dump) != len(expected):
        errors.append("%d sub-paths, the file has %d" % (len(dump), len(expected)))
    elif expected:
        first = expected[0][1][0] if expected[0][0] == "circle" else expected[0][0]
        got0 = sorted(dump[0])[0] if expected[0][0] == "circle" else dump[0][0]
        left = first[0] * 96 - got0[0]
        mirror = first[1] * 96 + got0[1]
        for i, (e, g) in enumerate(zip(expected, dump)):
            if e[0] == "circle":
                want = sorted((x * 96 - left, mirror - y * 96) for x, y in e[1])
                have = sorted(g)
                if len(have) > 4 and have[0] == have[-1]:
                    pass
                have = sorted(set((round(x, 6), round(y, 6)) for x, y in g))
                want = sorted(set((round(x, 6), round(y, 6)) for x, y in want))
            else:
                want = [(x * 96 - left, mirror - y * 96) for x, y in e]
                have = g
            if len(want) != len(have) or any(math.hypot(a[0] - b[0], a[1] - b[1]) > 1e-6
                                              for a, b in zip(want, have)):
                errors.append("sub-path %d: %s, the file %s" % (i, have, want))
        if abs(min(x for sp in dump for x, _ in sp)) > 1e-6:
            errors.append("the tree does not start at x = 0")
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
