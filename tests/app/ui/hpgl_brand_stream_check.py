#!/usr/bin/env python3
"""Reads the bytes an HPGL-family cutter received back into plain HP-GL on the page,
draws that with hp2xx and the page's SVG with rsvg-convert, and prints how much of
each drawing's ink the other covers.

Written from the brands' dialects as their drivers are described, not from the
drivers: commands end with ";"; ESC "E" and a PJL header ("ESC %-12345X@PJL" lines up
to the byte 0x03) open a Roland job and are dropped, as are ESC "." device commands
(ending ":"); "IN", "PA", "SP", "VS", "FS", "!FS", "US", "AS", "TO", "AB", "PG", "!PG", "NR" carry
no pen move; "PU x,y" and "PD x,y" are the pen moves, "PU" alone lifts the pen.
The Katana's stream opens with ";:H" and is a list of blank-separated words instead:
"Ux,y" lifts the pen and moves, "Dx,y" puts it down and draws, each further ",x,y"
chained onto a "D" word draws on; "A", "L0", "ECN", "U", "F", "@" and the ";"-ended
settings ("P1;US97;", "!PG;") carry no pen move.
The Silver Bullet, Gazelle and generic plotter forms are read as words too (split at
blanks, ";", CR and LF): "U x,y" / "PU x,y" lift and move, "D x,y" / "PD x,y" draw,
each further ",x,y" pair - chained onto the word or a word of its own (the DMPL form
" D x,y ,x,y") - draws on from the last point; "LT", "IN", "PA", "SP n" and the speed
words carry no pen move. The Gazelle counts 1000 units an inch (--units 1000).
Coordinates are cutter units (1016 an inch unless --units says otherwise). A y-first
model (--swap) writes y before x. The cutter's axes are then laid on the page's: "--map" names which page axis each
cutter axis runs along and in which sense, as "xy", "x-y", "-xy", "-x-y" (cutter X
along page x, Y along page y, a "-" where the sense runs against the page's) or "yx",
"y-x", "-yx", "-y-x" (cutter X along page y); the plot is then moved so that its
least corner stands where the design's does. Every one of the eight layings is also
tried, and the one whose drawing best matches the page is named, so that a test sees
which laying the bytes really have.

The Cougar Plus and Cougar Pro open their DMPL-style header with "CO;", a word with no
pen move.

The GerCutter and Seiki open with the same DMPL-style header (";:H A L0 ECN U ") and
then write HP-GL pen moves: the header is dropped and the rest read as HP-GL.

usage: hpgl_brand_stream_check.py STREAM PAGE.svg OUTDIR --map yx --design 1,1 [--swap]
Prints "covered A B" (theirs by ours, ours by theirs) for the named laying, "best L",
"extent x0 y0 x1 y1" in page inches before the move, "offset dx dy" in cutter units
(where the design's corner lands on the cutter); exits 2 on a command no dialect has.
"""
import argparse
import os
import re
import subprocess
import sys

from PIL import Image

MOTIONLESS = re.compile(r"^(IN|PA|SP\d*|VS[\d.]*|FS\d*|!FS\d*|US\d*|AS[\d.]*|TO[\d.]*|AB|PG|!PG|NR|PU)$")
PAIR = re.compile(r"^(PU|PD)(-?\d+),(-?\d+)$")
DPI = 100


def strip_framing(data):
    # The PJL header ends at the byte 0x03; ESC "E" stands before it.
    if b"@PJL" in data:
        data = data[data.index(b"\x03") + 1:]
    data = re.sub(rb"\x1b\.[^:]*:", b"", data)
    data = data.replace(b"\x1bE", b"")
    text = data.decode("ascii")
    return re.sub(r"^;:H A L0 ECN U (?=P[UD]-?\d)", "", text)


LAYINGS = ["xy", "x-y", "-xy", "-x-y", "yx", "y-x", "-yx", "-y-x"]


def lay(x, y, laying):
    """Cutter (X, Y) in inches onto page axes, before the move."""
    swapped = laying.lstrip("-").startswith("y")
    signs = [-1 if part.startswith("-") else 1 for part in re.findall(r"-?[xy]", laying)]
    a, b = signs[0] * x, signs[1] * y
    return (b, a) if swapped else (a, b)


# --- the word forms of the Silver Bullet, Gazelle and generic plotter ---
WORD_MOTIONLESS = re.compile(r"^(CO|:H|A|L0|ECN|U|UF|F|@|IN|PA|LT|PG|!PG|P\d+|SP\d+|US\d+|VS\d+|!FS\d+)$")
WORD_MOVE = re.compile(r"^(PU|PD|U|D|)(,?-?\d+,-?\d+(?:,-?\d+,-?\d+)*)$")


def is_word_stream(text):
    """The forms only these brands write: the Silver Bullet Professional's opening, the
    Platinum Pro's bare "U"/"D" commands, the DMPL chain's ",x,y" words, the Gazelle's
    opening and chained "PD"."""
    if text.startswith("CO;:H"):
        return True
    if text.startswith(";:H"):
        return text.startswith(";:H A L0 ECN U PA;") or re.search(r"\s,-?\d", text) is not None
    return (text.startswith("IN;LT;") or re.search(r"(^|;)[UD]-?\d", text) is not None or
            re.search(r"PD-?\d+,-?\d+,", text) is not None)


def read_word_moves(text, units):
    moves = []
    op = "PU"
    for part in re.split(r"[\s;]+", text):
        if not part or WORD_MOTIONLESS.match(part):
            continue
        if part == "PU":
            moves.append(("PU", None, None))
            op = "PU"
            continue
        m = WORD_MOVE.match(part)
        if not m:
            raise ValueError("not a plotter word: %r" % part)
        if m.group(1):
            op = "PU" if m.group(1) in ("U", "PU") else "PD"
        elif op != "PD":
            raise ValueError("a chained pair with no pen-down before it: %r" % part)
        numbers = [int(n) for n in m.group(2).lstrip(",").split(",")]
        for i in range(0, len(numbers), 2):
            moves.append((op, numbers[i] / float(units), numbers[i + 1] / float(units)))
    return moves


KATANA_MOTIONLESS = re.compile(r"^(:H|A|L0|ECN|U|F|@|P\d+|US\d+|VS\d+|!FS\d+|!PG)$")
KATANA_MOVE = re.compile(r"^([UD])(-?\d+,-?\d+(?:,-?\d+,-?\d+)*)$")


def read_katana_moves(text):
    moves = []
    for part in re.split(r"[\s;]+", text):
        if not part or KATANA_MOTIONLESS.match(part):
            continue
        m = KATANA_MOVE.match(part)
        if not m:
            raise ValueError("not a Katana word: %r" % part)
        numbers = [int(n) for n in m.group(2).split(",")]
        op = "PU" if m.group(1) == "U" else "PD"
        for i in range(0, len(numbers), 2):
            moves.append((op, numbers[i] / 1016.0, numbers[i + 1] / 1016.0))
    return moves


def read_moves(text, swap, units=1016):
    if is_word_stream(text):
        return read_word_moves(text, units)
    if text.startswith("CO;:H"):
        return True
    if text.startswith(";:H"):
        return read_katana_moves(text)
    moves = []
    for command in text.split(";"):
        command = command.strip()
        if command == "PU":
            moves.append(("PU", None, None))
            continue
        if not command or MOTIONLESS.match(command):
            continue
        m = PAIR.match(command)
        if not m:
            raise ValueError("not a pen command: %r" % command)
        a, b = int(m.group(2)), int(m.group(3))
        x, y = (b, a) if swap else (a, b)
        moves.append((m.group(1), x / float(units), y / float(units)))
    return moves


def to_hpgl(moves, laying, design, page_h):
    laid = [(op, *lay(x, y, laying)) if x is not None else (op, None, None) for op, x, y in moves]
    drawn = [(x, y) for op, x, y in laid if op == "PD"]
    x0, y0 = min(p[0] for p in drawn), min(p[1] for p in drawn)
    x1, y1 = max(p[0] for p in drawn), max(p[1] for p in drawn)
    dx, dy = design[0] - x0, design[1] - y0
    out = ["IN", "SP1"]
    for op, x, y in laid:
        if x is None:
            out.append("PU")
        else:
            # HP-GL runs y up: turned over the page height so the plot stands as the page.
            out.append("%s%d,%d" % (op, round((x + dx) * 1016), round((page_h - (y + dy)) * 1016)))
    out.append("PU")
    return ";".join(out) + ";\n", (x0, y0, x1, y1), (dx, dy)


def ink(path, threshold=128):
    img = Image.open(path).convert("L")
    w, h = img.size
    px = img.load()
    return w, h, {(x, y) for y in range(h) for x in range(w) if px[x, y] < threshold}


def covered(a, b, radius=2):
    if not a:
        return 0.0
    hit = 0
    for (x, y) in a:
        if any((x + dx, y + dy) in b for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1)):
            hit += 1
    return hit / len(a)


def draw(hpgl, outdir, name, page):
    hpgl_path = os.path.join(outdir, name + ".hpgl")
    with open(hpgl_path, "w") as f:
        f.write(hpgl)
    frame = str(round(page * 1016))
    pbm = os.path.join(outdir, name + ".pbm")
    subprocess.run(["hp2xx", "-q", "-m", "pbm", "-d", str(DPI), "-t", "-x", "0", "-X", frame, "-y", "0", "-Y",
                    frame, "-f", pbm, hpgl_path], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return ink(pbm)


def compare_layings(moves, svg, outdir, design, page):
    """Draws the moves in every laying and the SVG; the best laying and, per laying,
    (theirs covered, ours covered, extent, offset)."""
    png = os.path.join(outdir, "ours.png")
    subprocess.run(["rsvg-convert", "-d", str(DPI), "-p", str(DPI), "-b", "white", "-o", png, svg], check=True)
    _, _, ours = ink(png)
    best, best_score, report = None, -1.0, {}
    for laying in LAYINGS:
        hpgl, extent, offset = to_hpgl(moves, laying, design, page)
        _, _, theirs = draw(hpgl, outdir, "laid_" + laying.replace("-", "m"), page)
        a, b = covered(theirs, ours), covered(ours, theirs)
        report[laying] = (a, b, extent, offset)
        if min(a, b) > best_score:
            best, best_score = laying, min(a, b)
    return best, report


def main(argv):
    p = argparse.ArgumentParser()
    p.add_argument("stream")
    p.add_argument("svg")
    p.add_argument("outdir")
    p.add_argument("--map", required=True, choices=LAYINGS)
    p.add_argument("--design", required=True)
    p.add_argument("--swap", action="store_true")
    p.add_argument("--page", type=float, default=6.0)
    p.add_argument("--units", type=int, default=1016)
    args = p.parse_args(argv[1:])
    design = [float(v) for v in args.design.split(",")]
    with open(args.stream, "rb") as f:
        data = f.read()
    try:
        moves = read_moves(strip_framing(data), args.swap, args.units)
    except ValueError as e:
        print(e)
        return 2
    png = os.path.join(args.outdir, "ours.png")
    subprocess.run(["rsvg-convert", "-d", str(DPI), "-p", str(DPI), "-b", "white", "-o", png, args.svg], check=True)
    _, _, ours = ink(png)
    best, best_score, report = None, -1.0, {}
    for laying in LAYINGS:
        hpgl, extent, offset = to_hpgl(moves, laying, design, args.page)
        _, _, theirs = draw(hpgl, args.outdir, "laid_" + laying.replace("-", "m"), args.page)
        a, b = covered(theirs, ours), covered(ours, theirs)
        report[laying] = (a, b, extent, offset)
        if min(a, b) > best_score:
            best, best_score = laying, min(a, b)
    a, b, extent, offset = report[args.map]
    print("covered %.4f %.4f" % (a, b))
    print("best %s" % best)
    print("extent %.4f %.4f %.4f %.4f" % extent)
    print("offset %d %d" % (round(offset[0] * args.units), round(offset[1] * args.units)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
