"""Decodes an embroidery file from the format descriptions and compares its
outlines with another reader's.

compare_stitches.py FILE FORMAT OURS.txt

OURS.txt: "S" starts a shape (one colour block), then one line a sub-path:
"O" and its x y pairs in document units (1/96 inch, y downward). Prints: the decoder's number of
shapes, sub-paths and points, then the largest difference between matching
points (1e9 when the shapes or sub-paths do not pair up)."""
import struct
import sys

DOC = 96.0 / 254.0


def s8(b):
    return b - 256 if b >= 128 else b


class Blocks:
    """Colour blocks of records (x0, y0, x1, y1, kind); markers do not move."""

    def __init__(self):
        self.blocks, self.current, self.x, self.y = [], None, 0, 0

    def new(self):
        self.current = []
        self.blocks.append(self.current)

    def add(self, dx, dy, kind):
        if self.current is None:
            self.new()
        self.current.append((self.x, self.y, self.x + dx, self.y + dy, kind))
        self.x += dx
        self.y += dy

    def mark(self, kind):
        if self.current is not None:
            self.current.append((self.x, self.y, self.x, self.y, kind))


def read_pec_stitches(data, p, out):
    while p + 2 <= len(data):
        b1, b2 = data[p], data[p + 1]
        p += 2
        if b1 == 0xFF and b2 == 0x00:
            out.mark(7)
            return
        if b1 == 0xFE and b2 == 0xB0:
            p += 1
            out.mark(6)
            out.current = None
            continue
        kind = 8
        if b1 & 0x80:
            v = ((b1 & 0x0F) << 8) | b2
            dx = v - 0x1000 if v & 0x800 else v
            kind = 5 if b1 & 0x10 else 4 if b1 & 0x20 else 8
            if p >= len(data):
                return
            b2 = data[p]
            p += 1
        else:
            dx = b1 if b1 < 64 else b1 - 128
        if b2 & 0x80:
            if p >= len(data):
                return
            v = ((b2 & 0x0F) << 8) | data[p]
            p += 1
            dy = v - 0x1000 if v & 0x800 else v
            kind = 5 if b2 & 0x10 else 4 if b2 & 0x20 else kind
        else:
            dy = b2 if b2 < 64 else b2 - 128
        out.add(dx, dy, kind)


def read_pec(data):
    out = Blocks()
    pec = 8
    if data[3:4] == b"S":
        pec = struct.unpack_from("<I", data, 8)[0]
    read_pec_stitches(data, pec + 532, out)
    return out.blocks, 8


def read_exp(data):
    out, p = Blocks(), 0
    def pair():
        nonlocal p
        a = data[p] if p < len(data) else 0
        b = data[p + 1] if p + 1 < len(data) else 0
        p += 2
        return a, b
    while p < len(data):
        b1, b2 = pair()
        if b1 != 0x80:
            out.add(s8(b1), s8(b2), 4)
        elif b2 & 1:
            dx, dy = pair()
            out.mark(2)
            out.new()
            out.add(s8(dx), s8(dy), 2)
        elif b2 in (2, 4, 6):
            dx, dy = pair()
            if s8(dy) == 2:
                out.add(s8(dx), 2, 4)
            else:
                out.mark(0)
                out.new()
                out.add(s8(dx), s8(dy), 0)
        elif b2 == 0x80:
            pair()
            out.mark(0)
            out.new()
            out.add(0, 0, 0)
        else:
            out.add(-128, s8(b2), 4)
    return out.blocks, 4


def read_jef(data):
    out = Blocks()
    p = struct.unpack_from("<I", data, 0)[0]
    def byte():
        nonlocal p
        if p + 1 >= len(data):  # no byte left after it: stop
            raise StopIteration
        p += 1
        return data[p - 1]
    try:
        while True:
            b1 = byte()
            b2 = byte()
            if b1 != 0x80:
                out.add(s8(b1), s8(b2), 4)
            elif b2 & 1:
                dx, dy = byte(), byte()
                out.mark(2)
                out.new()
                out.add(s8(dx), s8(dy), 2)
            elif b2 in (2, 4, 6):
                dx, dy = byte(), byte()
                out.add(s8(dx), s8(dy), 0)
            elif b2 == 0x10:
                break
            else:
                out.add(-128, s8(b2), 4)
    except StopIteration:
        pass
    return out.blocks, 4


def read_sew(data):
    out = Blocks()
    p = 7544 if len(data) > 7544 else 2 + 2 * (data[0] + 256 * data[1])
    jump = False
    while p < len(data):
        b1 = data[p] if p < len(data) else 0
        b2 = data[p + 1] if p + 1 < len(data) else 0
        p += 2
        kind = 0 if jump else 4
        if b1 == 0x80:
            jump = False
            if b2 == 1:
                dx, dy = s8(data[p]), s8(data[p + 1])
                p += 2
                out.mark(2)
                out.current = None
                kind = 2
            elif b2 in (2, 4):
                dx, dy = s8(data[p]), s8(data[p + 1])
                p += 2
                kind = 0
                jump = True
            elif b2 == 0x10:
                break
            else:
                dx, dy = -128, s8(b2)
        else:
            jump = False
            dx, dy = s8(b1), s8(b2)
        if abs(dx) == 127 or abs(dy) == 127:
            jump = True
            continue
        out.add(dx, dy, kind)
    return out.blocks, 4


READERS = {"pec": read_pec, "pes": read_pec, "exp": read_exp, "jef": read_jef, "sew": read_sew}


def outlines(blocks, drawn):
    """The shapes the importer builds: each block of two or more records, its
    sub-paths broken where the needle moves without sewing. A block whose
    first record sews from where the last stitch of the block before went in
    starts there (the thread of the new colour runs from it)."""
    shapes, last = [], None
    for block in blocks:
        if len(block) < 2:
            continue
        subs, run = [], None
        pen = block[0][0:2]
        from_start = last is not None and pen == last
        if not from_start:
            last = None
        for x0, y0, x1, y1, kind in block:
            if kind == drawn:
                if run is None:
                    run = [pen, (x1, y1)] if from_start else [(x1, y1)]
                    subs.append(run)
                else:
                    run.append((x1, y1))
                last = (x1, y1)
                from_start = False
            else:
                if (x1, y1) != pen:
                    from_start = False
                run = None
                if (x1, y1) != last:
                    last = None
            pen = (x1, y1)
        shapes.append(subs)
    # A shape without sub-paths is dropped when the next block begins.
    return [s for i, s in enumerate(shapes) if s or i == len(shapes) - 1]


def closed(pts):
    """A sub-path whose end lies within half a unit of its start is closed, as
    the importer's paths close: points at its end within 0.1 unit of the one
    before go, and the outline returns to its start."""
    if len(pts) >= 2 and abs(pts[0][0] - pts[-1][0]) < 0.5 and abs(pts[0][1] - pts[-1][1]) < 0.5:
        pts = list(pts)
        while len(pts) >= 2 and abs(pts[-2][0] - pts[-1][0]) <= 0.1 and abs(pts[-2][1] - pts[-1][1]) <= 0.1:
            pts.pop()
        return pts + [pts[0]] if pts[-1] != pts[0] else pts
    return pts


def ours(path):
    shapes = []
    for line in open(path):
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "S":
            shapes.append([])
        else:
            v = list(map(float, parts[1:]))
            shapes[-1].append(list(zip(v[0::2], v[1::2])))
    return shapes


def main():
    data = open(sys.argv[1], "rb").read()
    blocks, drawn = READERS[sys.argv[2]](data)
    # PEC counts y downward, as the document does; the other formats upward.
    sy = 1 if sys.argv[2] in ("pec", "pes") else -1
    theirs = [[closed([(x * DOC, sy * y * DOC) for x, y in sub]) for sub in shape]
              for shape in outlines(blocks, drawn)]
    mine = ours(sys.argv[3])
    worst = 0.0
    if len(mine) != len(theirs):
        worst = 1e9
        print("shapes", len(mine), "decoded", len(theirs), file=sys.stderr)
    for k, (a, b) in enumerate(zip(mine, theirs)):
        if len(a) != len(b):
            worst = 1e9
            print("shape", k, "sub-paths", len(a), "decoded", len(b), file=sys.stderr)
            continue
        for p, q in zip(a, b):
            if len(p) != len(q):
                worst = 1e9
                print("shape", k, "points", p[:3], "decoded", q[:3], file=sys.stderr)
                continue
            for u, v in zip(p, q):
                d = max(abs(u[0] - v[0]), abs(u[1] - v[1]))
                if d > 1e-6 and worst < 1e-6:
                    print("shape", k, "point", u, "decoded", v, file=sys.stderr)
                worst = max(worst, d)
    print(len(theirs), sum(len(s) for s in theirs), sum(len(p) for s in theirs for p in s), worst)


if __name__ == "__main__":
    main()
