"""Decodes an embroidery file from the format descriptions and compares its
outlines with another reader's.

compare_stitches.py FILE FORMAT OURS.txt   (FORMAT: pec, pes, exp, jef, sew, dst, hus, vip, xxx)

OURS.txt: "S" starts a shape (one colour block), then one line a sub-path:
"O" and its x y pairs in document units (1/96 inch, y downward). Prints: the decoder's number of
shapes, sub-paths and points, the largest difference between matching
points (1e9 when the shapes or sub-paths do not pair up), the box of its
points (left, top, right, bottom), then for the formats whose colours the
file holds (HUS, VIP, XXX) each shape's colour, red in the low byte."""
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


# DST: a 512-byte header, then 3-byte records; each set bit adds its value
# to the move of its axis.
DST_BITS = [
    # (byte, bit, axis, value)
    (0, 0, 0, 1), (0, 1, 0, -1), (0, 2, 0, 9), (0, 3, 0, -9),
    (0, 4, 1, -9), (0, 5, 1, 9), (0, 6, 1, -1), (0, 7, 1, 1),
    (1, 0, 0, 3), (1, 1, 0, -3), (1, 2, 0, 27), (1, 3, 0, -27),
    (1, 4, 1, -27), (1, 5, 1, 27), (1, 6, 1, -3), (1, 7, 1, 3),
    (2, 2, 0, 81), (2, 3, 0, -81), (2, 4, 1, -81), (2, 5, 1, 81),
]


def read_dst(data):
    out, p = Blocks(), 512
    while p + 3 <= len(data):
        r = data[p:p + 3]
        p += 3
        move = [0, 0]
        for byte, bit, axis, value in DST_BITS:
            if r[byte] >> bit & 1:
                move[axis] += value
        if r[2] == 0xF3:
            break
        if r[2] & 0x40:
            kind = 2
            out.mark(2)
            out.new()
        else:
            kind = 1 if r[2] & 0x80 else 4
        out.add(move[0], move[1], kind)
    return out.blocks, 4


class HusBits:
    """The compressed bits, most significant first; past the end, zero bytes,
    each counted as it enters the 16-bit buffer."""

    def __init__(self, data):
        self.data, self.pos = data, 0

    def ended(self):
        return max(0, (self.pos + 16 + 7) // 8 - len(self.data))

    def bit(self):
        k = self.pos >> 3
        b = self.data[k] if k < len(self.data) else 0
        self.pos += 1
        return b >> (7 - ((self.pos - 1) & 7)) & 1

    def get(self, n):
        v = 0
        for _ in range(n):
            v = v << 1 | self.bit()
        return v


class Code:
    """A canonical prefix code from its lengths (shorter codes first, then by
    symbol), or a single symbol read with no bits."""

    def __init__(self, lengths, only=None):
        self.only, self.table = only, {}
        if only is not None:
            return
        code = 0
        for bits in range(1, 17):
            for s, l in enumerate(lengths):
                if l == bits:
                    self.table[(bits, code)] = s
                    code += 1
            code <<= 1
        if code != 1 << 17 and self.table:
            raise ValueError("incomplete code")

    def read(self, bits):
        if self.only is not None:
            return self.only
        v, n = 0, 0
        while n < 16:
            v, n = v << 1 | bits.bit(), n + 1
            if (n, v) in self.table:
                return self.table[(n, v)]
        raise ValueError("no such code")


def read_small(bits, nn, nbit, special):
    m = bits.get(nbit)
    if m == 0:
        return Code(None, only=bits.get(nbit))
    lengths, i = [0] * max(nn, 6), 0
    while i < m:
        c = bits.get(3)
        if c == 7:
            while bits.get(1):
                c += 1
        lengths[i] = c
        i += 1
        if i == special:
            for _ in range(bits.get(2)):
                lengths[i] = 0
                i += 1
    return Code(lengths[:nn])


def read_literal_lengths(bits, t):
    m = bits.get(9)
    if m == 0:
        return Code(None, only=bits.get(9))
    lengths, i = [0] * 511, 0
    while i < m:
        c = t.read(bits)
        if c == 0:
            i += 1
        elif c == 1:
            i += 3 + bits.get(4)
        elif c == 2:
            i += 20 + bits.get(9)
        else:
            lengths[i] = c - 2
            i += 1
    return Code(lengths)


def hus_unpack(data, size):
    """One stream to `size` bytes (the rest zero): literals, matches of
    c - 253 bytes from p + 1 back, 510 the end."""
    bits, out, left = HusBits(data), bytearray(), 0
    try:
        while bits.ended() < 5:
            if left == 0:
                left = bits.get(16)
                t = read_small(bits, 19, 5, 3)
                c_code = read_literal_lengths(bits, t)
                p_code = read_small(bits, 15, 5, -1)
            left -= 1
            c = c_code.read(bits)
            if c < 256:
                out.append(c)
                continue
            if c == 510:
                break
            j = p_code.read(bits)
            p = 0 if j == 0 else (1 << (j - 1)) + bits.get(j - 1)
            start = len(out) - p - 1
            for k in range(c - 253):
                out.append(out[start + k] if start + k >= 0 else 0)
    except ValueError:
        pass
    return bytes(out[:size]) + bytes(max(0, size - len(out)))


HUS_CHART = [(0, 0, 0), (0, 0, 255), (0, 255, 0), (255, 0, 0), (255, 0, 255), (255, 255, 0), (127, 127, 127),
             (51, 154, 255), (51, 204, 102), (255, 127, 0), (255, 160, 180), (153, 75, 0), (255, 255, 255),
             (0, 0, 127), (0, 127, 0), (127, 0, 0), (255, 127, 127), (127, 0, 127), (255, 127, 255), (200, 200, 0),
             (255, 255, 153), (60, 60, 60), (192, 192, 192), (232, 63, 0), (255, 165, 65), (255, 102, 122),
             (255, 204, 204), (115, 40, 0), (175, 90, 10)]


def hus_colours(data, vip, count):
    """The colour of each block number: HUS names chart entries, VIP stores
    records scrambled against the bytes before them (a zero key here, as the
    reader has no other)."""
    if not vip:
        numbers = [struct.unpack_from("<H", data, 42 + 2 * k)[0] for k in range(count)]
        return [HUS_CHART[n] if n < 29 else (0, 0, 0) for n in numbers]
    raw = data[46:46 + 4 * count]
    plain = bytes(raw[i] ^ (raw[i - 1] if i else 0) for i in range(len(raw)))
    return [tuple(plain[4 * k:4 * k + 3]) for k in range(count)]


def read_hus(data, vip=False):
    n, colours = struct.unpack_from("<II", data, 4)
    a, x, y = struct.unpack_from("<III", data, 20)
    attributes = hus_unpack(data[a:x], n)
    dxs, dys = hus_unpack(data[x:y], n), hus_unpack(data[y:], n)
    out = Blocks()
    for i in range(n):
        kind = {0x84: 2, 0x90: 3, 0x81: 0}.get(attributes[i], 4)
        if kind == 2:
            out.mark(2)
            out.current = None
        out.add(s8(dxs[i]), s8(dys[i]), kind)
    return out.blocks, 4, hus_colours(data, vip, colours)


# XXX: byte pairs from 256 up to the end offset at 252.
def read_xxx(data):
    end = struct.unpack_from("<I", data, 0xFC)[0]
    out, p, jump = Blocks(), 0x100, False

    def byte():
        nonlocal p
        p += 1
        return data[p - 1] if p - 1 < len(data) else 0

    while p < len(data) and p < end:
        b1, b2 = s8(byte()), byte()
        dx, dy, kind = b1, s8(b2), 0 if jump else 4
        if b1 == 0x7F:
            if b2 in (0x17, 0x46, 0) or 2 <= b2 <= 7:
                jump = False
                continue
            out.mark(0 if b2 == 1 else 2)
            if b2 == 1:
                dx, dy, kind, jump = s8(byte()), s8(byte()), 0, False
            else:
                dx, dy, kind, jump = 0, 0, 2, True
            out.new()
        elif b1 in (0x7D, 0x7E):
            b3 = byte()
            v = b3 * 256 + b2
            dx = v - 0x10000 if v & 0x8000 else v
            v = byte() | byte() << 8
            dy = v - 0x10000 if v & 0x8000 else v
            kind, jump = 0, False
        else:
            jump = False
        out.add(dx, dy, kind)
    count = struct.unpack_from("<H", data, 0x27)[0]
    table = data[end + 6:end + 6 + 4 * count]
    return out.blocks, 4, [tuple(table[4 * k + 1:4 * k + 4]) for k in range(len(table) // 4)]


READERS = {"pec": read_pec, "pes": read_pec, "exp": read_exp, "jef": read_jef, "sew": read_sew,
           "dst": read_dst, "hus": read_hus, "vip": lambda data: read_hus(data, True), "xxx": read_xxx}


def outlines(blocks, drawn, block_of=None):
    """The shapes the importer builds: each block of two or more records, its
    sub-paths broken where the needle moves without sewing. A block whose
    first record sews from where the last stitch of the block before went in
    starts there (the thread of the new colour runs from it). block_of, when
    given, receives the block number of each shape."""
    shapes, last, kept = [], None, []
    for index, block in enumerate(blocks):
        if len(block) < 2:
            continue
        kept.append(index)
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
    keep = [i for i, s in enumerate(shapes) if s or i == len(shapes) - 1]
    if block_of is not None:
        block_of[:] = [kept[i] for i in keep]
    return [shapes[i] for i in keep]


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
    reading = READERS[sys.argv[2]](data)
    blocks, drawn = reading[:2]
    # PEC counts y downward, as the document does; the other formats upward.
    sy = 1 if sys.argv[2] in ("pec", "pes") else -1
    block_of = []
    theirs = [[closed([(x * DOC, sy * y * DOC) for x, y in sub]) for sub in shape]
              for shape in outlines(blocks, drawn, block_of)]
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
    xs = [u[0] for s in theirs for p in s for u in p]
    ys = [u[1] for s in theirs for p in s for u in p]
    box = [min(xs), min(ys), max(xs), max(ys)] if xs else [0, 0, 0, 0]
    colours = []
    if len(reading) > 2:
        # Each shape's thread colour, red in the low byte; black past the file's colours.
        table = reading[2]
        colours = [r | g << 8 | b << 16 for r, g, b in (table[k] if k < len(table) else (0, 0, 0) for k in block_of)]
    print(len(theirs), sum(len(s) for s in theirs), sum(len(p) for s in theirs for p in s), worst, *box, *colours)


if __name__ == "__main__":
    main()
