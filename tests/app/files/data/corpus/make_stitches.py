"""Writes one embroidery design in one format, from the format descriptions:
make_stitches.py DESIGN FORMAT OUT   (FORMAT: pec, pes, exp, jef, sew, dst, hus, vip, xxx)

A design is a list of colour blocks; each block a list of moves (dx, dy,
sewn) in 0.1 mm. The writers give each move the form its format has: short
and long forms and the jump and trim flags of PEC, control pairs of EXP, JEF,
SEW and XXX, the 3-byte records of DST, the three compressed streams of HUS
and VIP (moves too long for one record are split into several)."""
import math
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hus_pack  # noqa: E402

# The largest single move of each format that the "limits" design sews:
# (smallest x, largest x, smallest y, largest y) in 0.1 mm.
STEP_LIMITS = {"dst": (-121, 121, -121, 121), "hus": (-128, 127, -128, 127), "vip": (-128, 127, -128, 127),
               "xxx": (-128, 124, -128, 127), "exp": (-127, 127, -128, 127), "jef": (-127, 127, -128, 127),
               "sew": (-126, 126, -128, 126), "pec": (-2048, 2047, -2048, 2047), "pes": (-2048, 2047, -2048, 2047)}


def satin_column(centre, width, step):
    """Zigzag stitches across a column: the needle goes from one rail to the
    other, advancing `step` along the centre line each time."""
    moves, px, py = [], None, None
    for k in range(len(centre)):
        cx, cy, nx, ny = centre[k]
        side = 1 if k % 2 else -1
        x, y = round(cx + side * nx * width / 2), round(cy + side * ny * width / 2)
        if px is None:
            moves.append((x, y, False))
        else:
            moves.append((x - px, y - py, True))
        px, py = x, y
    return moves


def new_design(name, fmt, rnd):
    """The designs of the formats whose corpus came later; None for the others."""
    if name == "empty":
        return []
    if name == "long_header":
        return design("long_zigzag")
    if name == "satin_column":
        arc = []
        for k in range(0, 90):
            t = k * 4.0
            dy = 30 * math.cos(t / 60) / 60
            n = math.hypot(1, dy)
            arc.append((t, 30 * math.sin(t / 60), -dy / n, 1 / n))
        upright = [(0, k * 3.0, 1, 0) for k in range(60)]
        column = satin_column(arc, 60, 4)
        second = satin_column(upright, 110, 3)
        # The second column starts 50 mm to the right of the first one's end.
        sx, sy = sum(m[0] for m in column), sum(m[1] for m in column)
        second[0] = (500 - sx + second[0][0], -sy + second[0][1], False)
        return [column, second]
    if name == "long_jumps":
        blocks = []
        for b in range(3):
            moves = []
            for k in range(4):
                a = rnd.random() * 2 * math.pi
                r = rnd.randint(600, 2500)
                moves.append((int(r * math.cos(a)), int(r * math.sin(a)), False))
                moves += [(rnd.randint(-40, 40), rnd.randint(-40, 40), True) for _ in range(6)]
            blocks.append(moves)
        return blocks
    if name == "fill_rows":
        # Rows of stitches back and forth over a 60 mm area, each row shifted as a
        # fill does; the shifts repeat every 48 rows, so long runs recur about a
        # thousand records later.
        shifts = [rnd.randint(0, 29) for _ in range(48)]
        moves, x = [(0, 0, False)], 0
        for row in range(120):
            target = 600 if row % 2 == 0 else 0
            first = shifts[row % 48] if row % 2 == 0 else -shifts[row % 48]
            steps = [first] + [30 if row % 2 == 0 else -30] * 19
            for dx in steps:
                if (row % 2 == 0 and x + dx > target) or (row % 2 and x + dx < target):
                    dx = target - x
                moves.append((dx, 0, True))
                x += dx
            moves.append((0, 4, True))
        return [moves[:1500], moves[1500:]]
    if name == "many_colours":
        return [[(60, 0, False), (20, 0, True), (0, 20, True), (-20, 0, True), (0, -20, True)] for _ in range(40)]
    if name == "limits":
        x0, x1, y0, y1 = STEP_LIMITS[fmt]
        far = 32767 if fmt == "xxx" else 20000
        corners = [(x1, y1, True), (x0, y0, True), (x1, y0, True), (x0, y1, True)]
        return [[(0, 0, False)] + corners * 3 + [(far, -far - (fmt == "xxx"), False)] + corners * 2,
                [(-far, far, False)] + corners + [(x1, 0, True), (0, y0, True)]]
    if name == "long_forms":
        # Zigzags far beyond the short form, up to the largest long-form move.
        moves = [(0, 0, False)]
        for k in range(48):
            r = rnd.randint(64, 2000)
            moves.append((r if k % 2 == 0 else -r, rnd.randint(-70, 70), True))
        return [moves, [(-500, 300, False)] + [(-x, y, True) for x, y, _ in moves[1:]]]
    if name == "over_12mm":
        # Stitches of 12.8 to 40 mm, between jumps of every size.
        blocks = []
        for b in range(2):
            moves = []
            for k in range(30):
                if k % 7 == 3:
                    moves.append((rnd.randint(-200, 200), rnd.randint(-200, 200), False))
                r = rnd.randint(128, 400)
                moves.append((r if k % 2 == 0 else -r, rnd.randint(1, 12), True))
            blocks.append(moves)
        return blocks
    if name == "jump_forms":
        moves = []
        for k in range(42):
            moves += [(rnd.randint(-60, 60), rnd.randint(-60, 60), True) for _ in range(3)]
            moves.append((rnd.randint(-63, 63) if k % 2 else rnd.randint(-900, 900), rnd.randint(-900, 900), False))
        return [moves[:80], moves[80:]]
    if name == "trims":
        blocks = []
        for b in range(3):
            moves = [(rnd.randint(-100, 100), rnd.randint(-100, 100), False)]
            for k in range(4):
                moves += [(rnd.randint(-50, 50), rnd.randint(-50, 50), True) for _ in range(5)]
                # The needle stops and the thread is cut: moves in place, then away.
                moves += [(0, 0, False), (0, 0, False), (rnd.randint(-300, 300), rnd.randint(-300, 300), False)]
            blocks.append(moves)
        return blocks
    return None


def design(name, fmt=""):
    rnd = random.Random(name)
    later = new_design(name, fmt, rnd)
    if later is not None:
        return later
    blocks = []
    if name == "long_zigzag":
        blocks.append([(0, 0, False)] + [((300 if k % 2 == 0 else -300), 8, True) for k in range(40)])
        return blocks
    if name == "colour_changes_in_place":
        for b in range(4):
            blocks.append([(10 + b, 0, True), (0, 10, True), (-10, 0, True), (0, -10 + b, True)])
        return blocks
    count = 1 + rnd.randrange(4)
    for b in range(count):
        moves = [(rnd.randint(-200, 200), rnd.randint(-200, 200), False)] if b == 0 or rnd.random() < 0.5 else []
        for k in range(rnd.randint(5, 60)):
            if rnd.random() < 0.08:
                moves.append((rnd.randint(-300, 300), rnd.randint(-300, 300), False))
            else:
                a = rnd.random() * 2 * math.pi
                r = rnd.randint(5, 60 if name != "satin" else 120)
                moves.append((int(r * math.cos(a)), int(r * math.sin(a)), True))
        blocks.append(moves)
    return blocks


def split(dx, dy, limit):
    """A move as steps no longer than the limit in x or y."""
    n = max(1, math.ceil(max(abs(dx), abs(dy)) / limit))
    steps, px, py = [], 0, 0
    for k in range(1, n + 1):
        x, y = round(dx * k / n), round(dy * k / n)
        steps.append((x - px, y - py))
        px, py = x, y
    return steps


def split_range(dx, dy, lo_x, hi_x, lo_y, hi_y):
    """A move that fits one record as it is, else steps that do."""
    if lo_x <= dx <= hi_x and lo_y <= dy <= hi_y:
        return [(dx, dy)]
    return split(dx, dy, min(hi_x, -lo_x, hi_y, -lo_y))


def signed(v):
    return v & 0xFF


# PEC stitches: short form (7 bits) for sewn moves that fit, else the 12-bit
# long form with 0x20 (jump) on moves that are not sewn.
def pec_stitches(blocks, forms=None):
    out = bytearray()
    for b, moves in enumerate(blocks):
        if b:
            out += bytes([0xFE, 0xB0, 0x02 if b % 2 else 0x01])
        for k, (mx, my, sewn) in enumerate(moves):
            for dx, dy in split_range(mx, my, -2048, 2047, -2048, 2047):
                if forms:
                    out += pec_move_in_form(dx, dy, forms[sewn][k % len(forms[sewn])])
                elif sewn and -64 <= dx <= 63 and -64 <= dy <= 63:
                    out += bytes([dx & 0x7F, dy & 0x7F])
                else:
                    flag = 0 if sewn else 0x20
                    for v in (dx, dy):
                        v &= 0xFFF
                        out += bytes([0x80 | flag | (v >> 8), v & 0xFF])
    out += bytes([0xFF, 0x00])
    return out


def pec_coordinate(v, form):
    """One coordinate: "s" the short form (when it fits, else the long form
    without a flag), else the long form with the flag 0, 0x10 or 0x20."""
    if form == "s" and -64 <= v <= 63:
        return bytes([v & 0x7F])
    v &= 0xFFF
    return bytes([0x80 | (0 if form == "s" else form) | (v >> 8), v & 0xFF])


def pec_move_in_form(dx, dy, form):
    return pec_coordinate(dx, form[0]) + pec_coordinate(dy, form[1])


# Every way a move can be written: sewn moves short or long in either
# coordinate; moves that are not sewn flagged as a jump (0x20) or a trim
# (0x10) on either coordinate or both.
PEC_FORMS = {True: [("s", "s"), (0, 0), ("s", 0), (0, "s")],
             False: [(0x20, 0x20), (0x10, 0x10), (0x20, 0), (0, 0x20), ("s", 0x10), (0x10, "s"), (0x20, 0x10)]}


def pec_section(blocks, forms=None):
    s = bytearray(b"LA:" + b"design".ljust(16, b" ") + b"\r")
    s += bytes(48 - len(s))
    s += bytes([max(len(blocks), 1) - 1]) + bytes([(5 + 7 * b) % 64 for b in range(max(len(blocks), 1))])
    s += bytes(532 - len(s))
    s += pec_stitches(blocks, forms)
    return s


def write_pec(blocks, forms=None):
    return b"#PEC0001" + pec_section(blocks, forms)


def pes_text(text):
    return bytes([len(text)]) + text.encode()


def pes_long_header(blocks):
    """The description, page and thread list that later PES versions keep
    before their sections: a thread list of two dozen threads runs past 500
    bytes before the section mark."""
    h = struct.pack("<HH", 0, 1)
    for text in ("long header", "corpus", "tests", "zigzag", "a thread list of two dozen"):
        h += pes_text(text)
    h += struct.pack("<5H", 0, 0, 130, 180, 0) + struct.pack("<13H", 200, 200, 100, 100, 100, 7, 0, 1, 1, 0, 15, 1, 0)
    h += pes_text("") + struct.pack("<6f", 1, 0, 0, 1, 0, 0) + struct.pack("<3H", 0, 0, 0)
    threads = 24
    h += struct.pack("<H", threads)
    for t in range(threads):
        h += pes_text("%03d" % (t + 1)) + bytes([(40 + 9 * t) % 250, (90 + 7 * t) % 250, (20 + 5 * t) % 250, 0])
        h += struct.pack("<I", 0xA) + pes_text("%d" % (t + 1)) + pes_text("Thread %d" % (t + 1)) + pes_text("Chart A")
    return h + struct.pack("<H", 1)


def write_pes(blocks, forms=None, long_header=False):
    head = bytearray(b"#PES0060" if long_header else b"#PES0001")
    sections = bytearray()
    if long_header:
        sections += pes_long_header(blocks) + struct.pack("<HH", 0xFFFF, 0)
    else:
        sections += struct.pack("<HHH", 0, 1, 1) + struct.pack("<I", 0xFFFF)
    for name in (b"CEmbOne", b"CSewSeg"):
        sections += struct.pack("<H", len(name)) + name
        if name == b"CEmbOne":
            sections += struct.pack("<4H", 0, 0, 0, 0) + struct.pack("<4H", 0, 0, 0, 0)
            sections += struct.pack("<6f", 1, 0, 0, 1, 0, 0) + struct.pack("<4H", 1, 0, 0, 0)
            sections += struct.pack("<II", 0, 0) + struct.pack("<H", 0) + struct.pack("<I", 0xFFFF)
    pec_offset = len(head) + 4 + len(sections)
    return bytes(head + struct.pack("<I", pec_offset) + sections + pec_section(blocks, forms))


# EXP, JEF and SEW: one signed byte a coordinate, 0x80 pairs for control.
# The moves one pair holds: a stitch's x may not be the 0x80 escape; SEW drops
# any pair with a coordinate of magnitude 127 (its jump mark).
PAIR_STITCH = {"exp": (-127, 127, -128, 127), "jef": (-127, 127, -128, 127), "sew": (-126, 126, -128, 126)}
PAIR_JUMP = {"exp": (-128, 127, -128, 127), "jef": (-128, 127, -128, 127), "sew": (-128, 126, -128, 126)}


def pair_stitches(blocks, colour_code, jump_code, end, fmt):
    out = bytearray()
    for b, moves in enumerate(blocks):
        if b:
            out += bytes([0x80, colour_code, 0, 0])
        for dx, dy, sewn in moves:
            for sx, sy in split_range(dx, dy, *(PAIR_STITCH if sewn else PAIR_JUMP)[fmt]):
                if sewn:
                    out += bytes([signed(sx), signed(sy)])
                else:
                    out += bytes([0x80, jump_code, signed(sx), signed(sy)])
    out += end
    return out


def write_exp(blocks):
    # A jump whose dy is 2 reads as a stitch: such jumps go as two.
    out = bytearray()
    for b, moves in enumerate(blocks):
        if b:
            out += bytes([0x80, 0x01, 0, 0])
        for dx, dy, sewn in moves:
            for sx, sy in split_range(dx, dy, *(PAIR_STITCH if sewn else PAIR_JUMP)["exp"]):
                if sewn:
                    out += bytes([signed(sx), signed(sy)])
                elif sy == 2:
                    out += bytes([0x80, 0x04, signed(sx), 1, 0x80, 0x04, 0, 1])
                else:
                    out += bytes([0x80, 0x04, signed(sx), signed(sy)])
    return bytes(out)


def write_jef(blocks):
    stitches = pair_stitches(blocks, 0x01, 0x02, bytes([0x80, 0x10]), "jef")
    colours = [(3 + 11 * b) % 78 + 1 for b in range(len(blocks))]
    header = struct.pack("<I", 116 + 4 * len(colours) + 4 * len(colours))
    header += struct.pack("<I", 20) + b"20261219" + b"10203040" + struct.pack("<II", len(colours), 0)
    header += bytes(21 * 4)
    header += b"".join(struct.pack("<I", c) for c in colours)
    header += b"".join(struct.pack("<I", 13) for c in colours)
    return header + stitches


def write_sew(blocks):
    colours = [(5 + 9 * b) % 78 + 1 for b in range(len(blocks))]
    head = bytes([len(colours) & 0xFF, len(colours) >> 8]) + b"".join(struct.pack("<H", c) for c in colours)
    head += bytes(7544 - len(head))
    return head + pair_stitches(blocks, 0x01, 0x02, bytes([0x80, 0x10]), "sew")


def positions(blocks):
    x = y = 0
    xs, ys = [0], [0]
    for moves in blocks:
        for dx, dy, _ in moves:
            x, y = x + dx, y + dy
            xs.append(x)
            ys.append(y)
    return xs, ys


def thread_rgb(b):
    return ((37 * b + 200) % 256, (91 * b + 40) % 256, (151 * b + 90) % 256)


# DST: balanced ternary digits of each axis, the bits of every power of three
# in fixed places; the third byte always has its two low bits set.
DST_DIGITS = {  # (axis, power) -> (byte, bit of +, bit of -)
    (0, 1): (0, 0, 1), (0, 9): (0, 2, 3), (0, 3): (1, 0, 1), (0, 27): (1, 2, 3), (0, 81): (2, 2, 3),
    (1, 1): (0, 7, 6), (1, 9): (0, 5, 4), (1, 3): (1, 7, 6), (1, 27): (1, 5, 4), (1, 81): (2, 5, 4),
}


def dst_record(dx, dy, flags):
    r = [0, 0, 0x03 | flags]
    for axis, v in ((0, dx), (1, dy)):
        for power in (1, 3, 9, 27, 81):
            digit = v % 3
            if digit == 2:
                digit = -1
            v = (v - digit) // 3
            byte, plus, minus = DST_DIGITS[(axis, power)]
            if digit == 1:
                r[byte] |= 1 << plus
            elif digit == -1:
                r[byte] |= 1 << minus
        assert v == 0, "move too long for one record"
    return bytes(r)


def write_dst(blocks):
    records = bytearray()
    for b, moves in enumerate(blocks):
        if b:
            records += dst_record(0, 0, 0xC0)
        for dx, dy, sewn in moves:
            for sx, sy in split(dx, dy, 121):
                records += dst_record(sx, sy, 0 if sewn else 0x80)
    records += bytes([0, 0, 0xF3])
    xs, ys = positions(blocks)
    fields = ["LA:%-16s" % "corpus", "ST:%7d" % (len(records) // 3), "CO:%3d" % max(0, len(blocks) - 1),
              "+X:%5d" % max(xs), "-X:%5d" % -min(xs), "+Y:%5d" % max(ys), "-Y:%5d" % -min(ys),
              "AX:+%5d" % 0, "AY:+%5d" % 0, "MX:+%5d" % 0, "MY:+%5d" % 0, "PD:******"]
    header = ("\r".join(fields) + "\r").encode()
    # The colours that fit in the 512 bytes; the blocks after them have none.
    for b in range(len(blocks)):
        tc = ("TC:#%02x%02x%02x,Thread %d,%d\r" % (thread_rgb(b) + (b + 1, 1000 + b))).encode()
        if len(header) + len(tc) >= 512:
            break
        header += tc
    header += b"\x1a"
    return header + b" " * (512 - len(header)) + bytes(records)


# HUS and VIP: one record a stitch (attribute, x, y), each column its own
# compressed stream. Attributes: 0x80 stitch, 0x81 jump, 0x84 colour change,
# 0x90 the end.
def hus_records(blocks):
    records = []
    for b, moves in enumerate(blocks):
        if b:
            records.append((0x84, 0, 0))
        for dx, dy, sewn in moves:
            for sx, sy in split_range(dx, dy, -128, 127, -128, 127):
                records.append((0x80 if sewn else 0x81, sx, sy))
    records.append((0x90, 0, 0))
    return records


def write_hus_like(blocks, vip, block_codes):
    records = hus_records(blocks)
    xs, ys = positions(blocks)
    head = struct.pack("<III", 0x0190FC5D if vip else 0x00C8AF5B, len(records), len(blocks))
    head += struct.pack("<4h", max(xs), max(ys), min(xs), min(ys))
    if vip:
        tail = struct.pack("<I", 0)
        raw, previous = bytearray(), 0
        for b in range(len(blocks)):
            # With the format's key unknown, the colours are scrambled with a zero key.
            for plain in thread_rgb(b) + (0,):
                previous ^= plain
                raw.append(previous)
        tail += raw
    else:
        tail = b"".join(struct.pack("<H", (3 + 5 * b) % 29) for b in range(len(blocks)))
    streams = [hus_pack.pack(bytes(r[k] & 0xFF for r in records), block_codes) for k in range(3)]
    a = 42 + len(tail)
    offsets = struct.pack("<III", a, a + len(streams[0]), a + len(streams[0]) + len(streams[1]))
    return head + offsets + bytes(8) + struct.pack("<H", 0) + tail + b"".join(streams)


# XXX: byte pairs; 0x7F pairs for control, 0x7D/0x7E for long jumps.
def write_xxx(blocks, short_jumps):
    out = bytearray()
    for b, moves in enumerate(blocks):
        if b:
            # A colour change makes the pair after it a jump: a pair that moves nothing.
            out += bytes([0x7F, 0x08 + b % 8, 0, 0])
        for k, (dx, dy, sewn) in enumerate(moves):
            if sewn:
                for sx, sy in split_range(dx, dy, -128, 124, -128, 127):
                    out += bytes([sx & 0xFF, sy & 0xFF])
            elif dx == 0 and dy == 0:
                out += bytes([0x7F, 0x03])  # a cut: no move
            elif short_jumps and k and -128 <= dx <= 127 and -128 <= dy <= 127:
                # A short jump ends the block; the next takes the next colour.
                out += bytes([0x7F, 0x01, dx & 0xFF, dy & 0xFF])
            else:
                for sx, sy in split_range(dx, dy, -32768, 32767, -32768, 32767):
                    out += bytes([0x7D + (k % 2), sx & 0xFF, (sx >> 8) & 0xFF]) + struct.pack("<h", sy)
        if b == 1:
            out += bytes([0x7F, 0x17, 0x7F, 0x46])  # pairs that change nothing
    colours = max(1, len(blocks)) * (2 if short_jumps else 1) + 8
    head = bytearray(0x100)
    struct.pack_into("<H", head, 0x27, colours)
    end = 0x100 + len(out)
    struct.pack_into("<I", head, 0xFC, end)
    table = b"".join(bytes((0,) + thread_rgb(c)) for c in range(colours))
    return bytes(head) + bytes(out) + bytes(6) + table


# PEC designs written in every form a move can take.
PEC_FORM_DESIGNS = ("long_forms", "over_12mm", "jump_forms")

# Designs whose blocks are many or whose moves are long pack their streams in
# small blocks, each with its own codes.
SMALL_BLOCKS = ("satin_column", "many_colours", "limits", "long_zigzag", "fill_rows")

WRITERS = {"pec": write_pec, "pes": write_pes, "exp": write_exp, "jef": write_jef, "sew": write_sew,
           "dst": write_dst,
           "hus": lambda blocks, name: write_hus_like(blocks, False, 29 if name in SMALL_BLOCKS else 65535),
           "vip": lambda blocks, name: write_hus_like(blocks, True, 29 if name in SMALL_BLOCKS else 65535),
           "xxx": lambda blocks, name: write_xxx(blocks, name == "trims")}


def main():
    name, fmt, out = sys.argv[1:4]
    with open(out, "wb") as f:
        writer = WRITERS[fmt]
        blocks = design(name, fmt)
        if fmt in ("hus", "vip", "xxx"):
            f.write(writer(blocks, name))
        elif fmt in ("pec", "pes") and name in PEC_FORM_DESIGNS:
            f.write(writer(blocks, PEC_FORMS))
        elif fmt == "pes" and name == "long_header":
            f.write(write_pes(blocks, long_header=True))
        else:
            f.write(writer(blocks))


if __name__ == "__main__":
    main()
