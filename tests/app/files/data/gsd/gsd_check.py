#!/usr/bin/python3
"""An independent reading of a plotter design file (.gsd), written from the
record layout, compared with an importer's outline dump.

    gsd_check.py FILE DUMP

DUMP has one sub-path a line: "C" (closed) or "O", then segments "M x y",
"L x y" and "B x1 y1 x2 y2 x y" in document units (1/96 inch); and lines
"T glyphs left top" and "I left top right bottom" for texts and pictures.
Prints what differs and exits 1, or exits 0 when the dump matches.
"""
import math
import struct
import sys

import numpy as np
from scipy.interpolate import BSpline

K = 96.0 / 25.4


def decode(data):
    """The drawables of the file: ("poly", closed, pts), ("arc", cx, cy, r, a, sweep),
    ("ellipse", cx, cy, rx, ry), ("spline", closed, knots, ctrl), ("text", n, x, y, size),
    ("image", left, top, right, bottom); millimetres, y downward."""
    assert data[:16] == b"GRAPHTEC PRT&CUT"
    pos = 128
    page_h = 1.0
    out = []
    el = None
    image = None

    def u(fmt, n):
        nonlocal pos
        v = struct.unpack_from(fmt, data, pos)[0] if pos + n <= len(data) else 0
        pos += n
        return v

    while pos < len(data):
        ident, group = data[pos], data[pos + 1] if pos + 1 < len(data) else 0
        pos += 2
        if group == 16:
            break
        vtype = data[pos]
        pos += 1
        ints, dbls, text = [], [], None
        if vtype <= 5:
            count = data[pos]
            pos += 1
            if vtype == 0:
                ints = [count]
            elif vtype in (1, 2, 3):
                size = {1: 1, 2: 2, 3: 4}[vtype]
                ints = [u({1: "<B", 2: "<H", 4: "<I"}[size], size) for _ in range(count)]
            elif vtype == 4:
                dbls = [u("<d", 8) for _ in range(count)]
            else:
                text = data[pos:pos + count]
                pos += count
        if group == 3 and ident == 3:
            page_h = dbls[1] if len(dbls) > 1 else 0.0
        if group != 4:
            continue
        if image is not None:
            if ident == 10:
                image["x"], image["y"] = dbls[0], page_h - dbls[1]
            elif ident == 48:
                image["w"], image["h"] = dbls[0], dbls[1]
            elif ident == 50:
                w, h, b = struct.unpack_from("<III", data, pos)
                pos += 14
                pos += ((b // 8) * w + 3) // 4 * 4 * h
                if b == 24:
                    out.append(("image", image["x"], image["y"] - image["h"], image["x"] + image["w"], image["y"]))
            elif ident == 53:
                image = None
            continue
        if ident == 1:
            kind = ints[0]
            el = {"kind": kind, "pts": [], "angles": [], "ratio": 1.0, "closed": False, "ctrl": [],
                  "knots": [], "count": 0} if kind in (0, 1, 4, 5, 6, 7, 9) else None
            if kind == 8:
                image = {"x": 0, "y": 0, "w": 0, "h": 0}
            continue
        if el is None:
            continue
        k = el["kind"]
        pt = (dbls[0], page_h - dbls[1]) if len(dbls) >= 2 else None
        if ident == 22:
            el["closed"] = ints[0] != 0
        if k == 0 and ident == 10:
            el["pts"].append(pt)
            if len(el["pts"]) >= 2:
                out.append(("poly", False, list(el["pts"])))
        elif k == 1:
            if ident == 11:
                el["count"] = ints[0]
                el["run"] = []
            elif ident == 12:
                el["run"].append(pt)
                el["count"] -= 1
                if el["count"] == 0:
                    out.append(("poly", el["closed"], el["run"]))
        elif k in (7, 9) and ident == 10:
            el["pts"].append(pt)
            if len(el["pts"]) == 4:
                out.append(("poly", True, list(el["pts"])))
        elif k == 4:
            if ident == 10:
                el["pts"].append(pt if not el["pts"] else (dbls[0], dbls[1]))
            elif ident == 20:
                el["angles"].append(dbls[0])
            elif ident == 21:
                el["ratio"] = dbls[0]
            elif ident == 22 and len(el["pts"]) >= 2:
                (cx, cy), (rx, ry) = el["pts"][0], el["pts"][1]
                ry = (ry if ry != 0 else rx) * el["ratio"]
                if el["closed"]:
                    out.append(("ellipse", cx, cy, rx, ry))
                elif len(el["angles"]) >= 2:
                    a, b = el["angles"][:2]
                    d = min(abs(b - a), 2 * math.pi)
                    out.append(("arc", cx, cy, rx, a, d if b >= a else 2 * math.pi - d))
        elif k == 5:
            if ident == 14:
                el["ctrl"].append(pt)
            elif ident == 17:
                el["nknots"] = ints[0]
            elif ident == 18:
                el["knots"].append(dbls[0])
                if len(el["knots"]) == el.get("nknots"):
                    out.append(("spline", el["closed"], list(el["knots"]), list(el["ctrl"])))
        elif k == 6:
            if ident == 10:
                el["pts"].append(pt)
            elif ident == 32:
                el["h"] = dbls[1]
            elif ident == 34:
                el["text"] = text
            elif ident == 38:
                size = el.get("h", 0)
                x, y = el["pts"][0]
                out.append(("text", len(el.get("text", b"")), x, y, size))
    return out


def parse_dump(path):
    subs, texts, images = [], [], []
    for line in open(path):
        f = line.split()
        if not f:
            continue
        if f[0] == "T":
            texts.append([float(v) for v in f[1:]])
        elif f[0] == "I":
            images.append([float(v) for v in f[1:]])
        else:
            segs, i = [], 1
            while i < len(f):
                op = f[i]
                n = {"M": 2, "L": 2, "B": 6}[op]
                segs.append((op, [float(v) for v in f[i + 1:i + 1 + n]]))
                i += 1 + n
            subs.append((f[0] == "C", segs))
    return subs, texts, images


def cubic(p0, c1, c2, p3, t):
    t = np.asarray(t)[:, None]
    s = 1 - t
    return s ** 3 * p0 + 3 * s * s * t * c1 + 3 * s * t * t * c2 + t ** 3 * p3


def chain(segs):
    """Points of the dumped sub-path, densely sampled."""
    pts, cur = [], None
    for op, v in segs:
        if op in ("M", "L"):
            cur = np.array(v)
            pts.append(cur[None, :])
        else:
            p = cubic(cur, np.array(v[0:2]), np.array(v[2:4]), np.array(v[4:6]), np.linspace(0, 1, 400))
            pts.append(p)
            cur = np.array(v[4:6])
    return np.vstack(pts) if pts else np.zeros((0, 2))


def start_of(segs):
    return np.array(segs[0][1]) if segs else None


def main():
    data = open(sys.argv[1], "rb").read()
    expected = decode(data)
    subs, texts, images = parse_dump(sys.argv[2])
    errors = []
    used = set()

    def take(start, pred):
        best, bd = None, 1e9
        for i, (closed, segs) in enumerate(subs):
            if i in used or not segs or not pred(closed, segs):
                continue
            d = np.linalg.norm(start_of(segs) - start)
            if d < bd:
                best, bd = i, d
        if best is not None and bd < 1e-3:
            used.add(best)
            return subs[best]
        return None

    for e in expected:
        kind = e[0]
        if kind == "poly":
            _, closed, pts = e
            want = np.array(pts) * K
            got = take(want[0], lambda c, s: all(op in "ML" for op, _ in s) and len(s) - (1 if c else 0) <= len(pts) <= len(s))
            if got is None:
                errors.append("no sub-path for polyline starting %s" % want[0])
                continue
            have = np.array([v for _, v in got[1]])
            if closed and len(have) == len(want) + 1 and np.max(np.abs(have[-1] - have[0])) < 1e-9:
                have = have[:-1]
            if np.max(np.abs(have - want)) > 1e-6:
                errors.append("polyline nodes differ: %s vs %s" % (have.tolist(), want.tolist()))
        elif kind == "arc":
            _, cx, cy, r, a, sweep = e
            c, r = np.array([cx, cy]) * K, r * K
            start = c + r * np.array([math.cos(a), -math.sin(a)])
            got = take(start, lambda cl, s: s[0][0] == "M")
            if got is None:
                errors.append("no sub-path for arc at %s" % c)
                continue
            pieces = [v for op, v in got[1] if op == "B"]
            if len(pieces) != max(1, math.ceil(sweep / (math.pi / 2) - 1e-9)):
                errors.append("arc of sweep %.4f has %d pieces" % (sweep, len(pieces)))
            p = chain(got[1])
            dev = np.max(np.abs(np.linalg.norm(p - c, axis=1) - r))
            if dev > 0.01:
                errors.append("arc off its circle by %.5f" % dev)
            b = a + sweep
            end = c + r * np.array([math.cos(b), -math.sin(b)])
            if np.linalg.norm(p[-1] - end) > 1e-6:
                errors.append("arc ends at %s, not %s" % (p[-1], end))
        elif kind == "ellipse":
            _, cx, cy, rx, ry = e
            c = np.array([cx, cy]) * K
            got = take(c - np.array([rx * K, 0]), lambda cl, s: cl)
            if got is None:
                errors.append("no sub-path for ellipse at %s" % c)
                continue
            p = (chain(got[1]) - c) / np.array([rx * K, ry * K])
            dev = np.max(np.abs(np.linalg.norm(p, axis=1) - 1)) * max(rx, ry) * K
            if dev > 3e-4 * max(rx, ry) * K:
                errors.append("ellipse off by %.5f" % dev)
        elif kind == "spline":
            _, closed, knots, ctrl = e
            n = len(ctrl)
            if n < 4 or len(knots) != n + 4:
                continue
            ctrl = np.array(ctrl) * K
            spline = BSpline(np.array(knots), ctrl, 3)
            us = np.linspace(knots[3], knots[n], 50)
            want = spline(us)
            got = take(want[0], lambda cl, s: s[0][0] == "M" and all(op == "B" for op, _ in s[1:]))
            if got is None:
                errors.append("no sub-path for spline starting %s" % want[0])
                continue
            # Each cubic spans two successive distinct knots of the domain.
            spans = sorted(set(k for k in knots[3:n + 1]))
            pieces = [v for op, v in got[1] if op == "B"]
            if len(pieces) != len(spans) - 1:
                errors.append("spline of %d spans has %d cubics" % (len(spans) - 1, len(pieces)))
                continue
            starts = [np.array(got[1][0][1])] + [np.array(v[4:6]) for v in pieces]
            d = 0.0
            for uu, w in zip(us, want):
                j = min(max(np.searchsorted(spans, uu, side="right") - 1, 0), len(pieces) - 1)
                t = (uu - spans[j]) / (spans[j + 1] - spans[j])
                v = pieces[j]
                q = cubic(starts[j], np.array(v[0:2]), np.array(v[2:4]), np.array(v[4:6]), [t])[0]
                d = max(d, np.linalg.norm(q - w))
            if d > 0.01:
                errors.append("spline away from the B-spline by %.5f" % d)
        elif kind == "text":
            _, n, x, y, size = e
            match = [t for t in texts if int(t[0]) == n and abs(t[1] - x * K) < 1e-6
                     and abs(t[2] - (y - size) * K) < 1e-6]
            if not match:
                errors.append("no text of %d glyphs at %s (have %s)" % (n, ((x * K), (y - size) * K), texts))
        elif kind == "image":
            want = np.array(e[1:]) * K
            if not any(np.max(np.abs(np.array(i) - want)) < 1e-6 for i in images):
                errors.append("no picture at %s (have %s)" % (want.tolist(), images))
    if len(used) != len(subs):
        errors.append("%d sub-paths more than the file draws" % (len(subs) - len(used)))
    if len(images) != sum(1 for e in expected if e[0] == "image"):
        errors.append("%d pictures, the file has %d" % (len(images), sum(1 for e in expected if e[0] == "image")))
    for err in errors:
        print(err)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
