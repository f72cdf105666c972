"""Writes one embroidery design in one format, from the format descriptions:
make_stitches.py DESIGN FORMAT OUT   (FORMAT: pec, pes, exp, jef, sew)

A design is a list of colour blocks; each block a list of moves (dx, dy,
sewn) in 0.1 mm. The writers give each move the form its format has: short
and long forms and the jump and trim flags of PEC, control pairs of EXP, JEF
and SEW (moves too long for one pair are split into several)."""
import math
import random
import struct
import sys


def design(name):
    rnd = random.Random(name)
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


def signed(v):
    return v & 0xFF


# PEC stitches: short form (7 bits) for sewn moves that fit, else the 12-bit
# long form with 0x20 (jump) on moves that are not sewn.
def pec_stitches(blocks):
    out = bytearray()
    for b, moves in enumerate(blocks):
        if b:
            out += bytes([0xFE, 0xB0, 0x02 if b % 2 else 0x01])
        for dx, dy, sewn in moves:
            if sewn and -64 <= dx <= 63 and -64 <= dy <= 63:
                out += bytes([dx & 0x7F, dy & 0x7F])
            else:
                flag = 0 if sewn else 0x20
                for v in (dx, dy):
                    v &= 0xFFF
                    out += bytes([0x80 | flag | (v >> 8), v & 0xFF])
    out += bytes([0xFF, 0x00])
    return out


def pec_section(blocks):
    s = bytearray(b"LA:" + b"design".ljust(16, b" ") + b"\r")
    s += bytes(48 - len(s))
    s += bytes([len(blocks) - 1]) + bytes([(5 + 7 * b) % 64 for b in range(len(blocks))])
    s += bytes(532 - len(s))
    s += pec_stitches(blocks)
    return s


def write_pec(blocks):
    return b"#PEC0001" + pec_section(blocks)


def write_pes(blocks):
    head = bytearray(b"#PES0001")
    sections = bytearray()
    sections += struct.pack("<HHH", 0, 1, 1) + struct.pack("<I", 0xFFFF)
    for name in (b"CEmbOne", b"CSewSeg"):
        sections += struct.pack("<H", len(name)) + name
        if name == b"CEmbOne":
            sections += struct.pack("<4H", 0, 0, 0, 0) + struct.pack("<4H", 0, 0, 0, 0)
            sections += struct.pack("<6f", 1, 0, 0, 1, 0, 0) + struct.pack("<4H", 1, 0, 0, 0)
            sections += struct.pack("<II", 0, 0) + struct.pack("<H", 0) + struct.pack("<I", 0xFFFF)
    pec_offset = len(head) + 4 + len(sections)
    return bytes(head + struct.pack("<I", pec_offset) + sections + pec_section(blocks))


# EXP, JEF and SEW: one signed byte a coordinate, 0x80 pairs for control.
def pair_stitches(blocks, colour_code, jump_code, end):
    out = bytearray()
    for b, moves in enumerate(blocks):
        if b:
            out += bytes([0x80, colour_code, 0, 0])
        for dx, dy, sewn in moves:
            for sx, sy in split(dx, dy, 120 if sewn else 126):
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
            for sx, sy in split(dx, dy, 120):
                if sewn:
                    out += bytes([signed(sx), signed(sy)])
                elif sy == 2:
                    out += bytes([0x80, 0x04, signed(sx), 1, 0x80, 0x04, 0, 1])
                else:
                    out += bytes([0x80, 0x04, signed(sx), signed(sy)])
    return bytes(out)


def write_jef(blocks):
    stitches = pair_stitches(blocks, 0x01, 0x02, bytes([0x80, 0x10]))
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
    return head + pair_stitches(blocks, 0x01, 0x02, bytes([0x80, 0x10]))


WRITERS = {"pec": write_pec, "pes": write_pes, "exp": write_exp, "jef": write_jef, "sew": write_sew}


def main():
    name, fmt, out = sys.argv[1:4]
    with open(out, "wb") as f:
        f.write(WRITERS[fmt](design(name)))


if __name__ == "__main__":
    main()
