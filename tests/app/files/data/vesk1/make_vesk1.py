#!/usr/bin/python3
"""Writes version-1 project fixtures (cartridge designs) and, for each, the document
geometry that opening it must give, computed here on its own with numpy and shapely.

The files follow the written layout of the cartridge data: rows ("group_data") of
glyphs and inline shapes ("shape_svg", "shape") with outlines in em units. The expected
geometry follows the cartridge model's placement: em units to pixels (56 to the inch)
about each object's pivot, the row's rotation about its centre, the row's offset, the
first point of each contour truncated to a whole pixel, and the page scaled by
1.71526586620926 into document units. Points are kept as 32-bit floats where the model
keeps them so.

Expected file, one record a line:
  G <n>             a row (document group) with n shapes
  P <n> x y ...     one sub-path of the current shape: its n nodes in document units
  E                 a shape that must be empty
  S                 the start of a shape
  A <area> <tol>    the shape's outline must enclose this area (shadows)

Run: /usr/bin/python3 make_vesk1.py <folder>
"""

import math
import os
import sys

import numpy as np
from shapely.geometry import Polygon
from shapely.ops import unary_union

PPI = 56.0
TO_DOC = 1.71526586620926
DEG = 0.017453292519943295
STYLES = ["normal", "shadow", "blackout", "shadow_blackout", "mixed"]

f32 = np.float32


# ---- designs, in em units: a contour is a list of (x, y, kind) with kind l, c, co


def ring_o():
    """A rounded ring: an outer contour of four cubics and a square hole."""
    k = 0.5523
    cx, cy, r = 400.0, 512.0, 380.0
    outer = []
    quads = [((cx + r, cy), (cx, cy + r)), ((cx, cy + r), (cx - r, cy)), ((cx - r, cy), (cx, cy - r)),
             ((cx, cy - r), (cx + r, cy))]
    for (x0, y0), (x1, y1) in quads:
        # tangents of a circle quadrant
        t0 = (-(y0 - cy), x0 - cx)
        t1 = (-(y1 - cy), x1 - cx)
        outer.append((x0, y0, "c"))
        outer.append((x0 + k * t0[0], y0 + k * t0[1], "co"))
        outer.append((x1 - k * t1[0], y1 - k * t1[1], "co"))
    # The last curve ends where the contour began.
    outer.append((cx + r, cy, "l"))
    hole = [(300.0, 412.0, "l"), (500.0, 412.0, "l"), (500.0, 612.0, "l"), (300.0, 612.0, "l")]
    return [("e", outer), ("i", hole)]


def letter_l():
    return [("u", [(100.0, 100.0, "l"), (250.0, 100.0, "l"), (250.0, 800.0, "l"), (600.0, 800.0, "l"),
                   (600.0, 924.0, "l"), (100.0, 924.0, "l")])]


def star(emw, emh):
    pts = []
    for i in range(10):
        a = math.pi / 5 * i - math.pi / 2
        r = 0.5 if i % 2 == 0 else 0.22
        pts.append((emw / 2 + r * emw * math.cos(a), emh / 2 + r * emh * math.sin(a), "l"))
    return [("u", pts)]


def heart_with_hole():
    outer = [(50.0, 90.0, "c"), (10.0, 60.0, "co"), (0.0, 20.0, "co"), (28.0, 12.0, "c"), (40.0, 8.0, "co"),
             (50.0, 20.0, "co"), (50.0, 28.0, "c"), (50.0, 20.0, "co"), (60.0, 8.0, "co"), (72.0, 12.0, "c"),
             (100.0, 20.0, "co"), (90.0, 60.0, "co"), (50.0, 90.0, "l")]
    hole = [(40.0, 40.0, "l"), (60.0, 40.0, "l"), (50.0, 60.0, "l")]
    return [("u", outer), ("u", hole)]


def square(size):
    return [("u", [(0.0, 0.0, "l"), (size, 0.0, "l"), (size, size, "l"), (0.0, size, "l")])]


# ---- writing the file


def num(v):
    return repr(float(v))


def attrs(d):
    return "".join(' %s="%s"' % (k, v) for k, v in d)


def common(o):
    return [("x", num(o["x"])), ("y", num(o["y"])), ("w", num(o["w"])), ("h", num(o["h"])),
            ("slant", "0"), ("angle", num(o.get("angle", 0))), ("skew", num(o.get("skew", 0))),
            ("flip", "true" if o.get("flip") else "false"), ("weld", "false"), ("keep_aspect_ratio", "false"),
            ("style", o.get("style", "normal")), ("shadow_size", num(o.get("shadow_size", 3)))]


def outlines_text(o):
    out = ["<outlines%s >\n" % attrs([("emw", num(o["emw"])), ("emh", num(o["emh"]))])]
    for kind, pts in o["contours"]:
        out.append("<path%s >\n" % attrs([("t", kind)]))
        for x, y, t in pts:
            out.append("<pt%s />\n" % attrs([("x", num(x)), ("y", num(y)), ("t", t)]))
        out.append("</path>\n")
    out.append("</outlines>\n")
    return "".join(out)


def object_text(o):
    if o["type"] == "glyph":
        a = [("id", str(o.get("id", 65)))] + common(o) + [("libname", "Cartridge A")]
        for k in ["ascent", "descent", "leading", "lsb", "rsb"]:
            a.append((k, "0"))
        if o.get("adv") is not None:
            a.append(("advance_width", num(o["adv"])))
        return ("<glyph%s >\n" % attrs(a) + '<font name="Cartridge A" bold="false" italic="false" >\n</font>\n' +
                outlines_text(o) + "</glyph>\n")
    if o["type"] == "sticker":
        return '<sticker x="0" w="5" >\n</sticker>\n'
    name = o["type"]
    a = ([("src", "/designs/star.svg")] if name == "shape_svg" else
         [("library", "Shapes A"), ("name", "star"), ("src", "star")]) + common(o)
    return "<%s%s >\n" % (name, attrs(a)) + outlines_text(o) + "</%s>\n" % name


def file_text(mat, groups):
    out = ['<xml version="1.0" encoding="UTF-8">\n<mivora version_major="1" version_minor="0" product="pexa">\n',
           "<cricut_data%s >\n" % attrs([("mat_size_x", str(mat[0])), ("mat_size_y", str(mat[1]))])]
    for g in groups:
        children = g["children"]
        width = sum(c["w"] for c in children if c["type"] != "sticker")
        g = dict(g, w=width)
        a = [("total_obj", str(len(children)))] + common(g)
        out.append("<group_data%s >\n" % attrs(a))
        for c in children:
            out.append(object_text(c))
        out.append("</group_data>\n")
    out.append("</cricut_data>\n</mivora>\n</xml>\n")
    return "".join(out)


# ---- the expected geometry


def classify(contours):
    """Kinds after the blackout styles' classification: bounds containment among the
    unclassified contours, in order."""
    kinds = [k for k, _ in contours]
    bounds = []
    for _, pts in contours:
        xs = [float(f32(p[0])) for p in pts]
        ys = [float(f32(p[1])) for p in pts]
        bounds.append((min(xs), max(xs), min(ys), max(ys)))
    if len(contours) == 1:
        return ["e"]
    for a in range(len(contours)):
        if kinds[a] != "u":
            continue
        for b in range(len(contours)):
            if b == a or kinds[b] != "u":
                continue
            A, B = bounds[a], bounds[b]
            if A[0] <= B[0] and B[1] <= A[1] and A[2] <= B[2] and B[3] <= A[3]:
                kinds[b] = "i"
    return kinds


def placement(o):
    """Scale factors and pivot (em units) of a leaf."""
    if o["type"] == "glyph":
        aw = o["adv"] / 1024.0 if o.get("adv") else 1.0
        scale = PPI / 1024.0
        sx = o["w"] / aw * scale
        sy = o["h"] / 1.0 * scale
        return sx, sy, aw * 512, 1.0 * 512, (o["adv"] if o.get("adv") else 1024.0)
    emw, emh = o["emw"], o["emh"]
    aw = emw / emh
    scale = PPI / emh
    return o["w"] / aw * scale, o["h"] / 1.0 * scale, emw / 2, emh / 2, emw


def place_points(o, g, em):
    """Em points (float32 array n x 2) to row pixels, as floats."""
    sx, sy, px, py, _ = placement(o)
    a = o.get("angle", 0) * DEG
    s = a  # the skew follows the angle
    ca, sa, cs, ss = math.cos(a), math.sin(a), math.cos(s), math.sin(s)
    tx, ty = o["x"] * PPI, o["y"] * PPI
    dx = em[:, 0].astype(np.float64) - px
    dy = em[:, 1].astype(np.float64) - py
    x1 = (sx * dx * ca - sy * dy * sa + tx + sx * px).astype(np.float32)
    y1 = (sx * dx * ss + sy * dy * cs + ty + sy * py).astype(np.float32)
    pa = g.get("angle", 0) * DEG
    ps = pa
    width = 0.0
    for c in g["children"]:
        if c["type"] != "sticker":
            width += c["w"]
    cx, cy = width * PPI / 2, g["h"] * PPI / 2
    ddx = x1.astype(np.float64) - cx
    ddy = y1.astype(np.float64) - cy
    x2 = (ddx * math.cos(pa) - ddy * math.sin(pa) + cx).astype(np.float32)
    y2 = (ddx * math.sin(ps) + ddy * math.cos(ps) + cy).astype(np.float32)
    return np.stack([x2, y2], axis=1)


def em_points(o, pts):
    em = np.array([[f32(p[0]), f32(p[1])] for p in pts], dtype=np.float32)
    if o.get("flip") or o.get("group_flip"):
        _, _, _, _, mirror = placement(o)
        em[:, 0] = (mirror - em[:, 0].astype(np.float64)).astype(np.float32)
    return em


def sub_path(o, g, pts):
    em = em_points(o, pts)
    placed = place_points(o, g, em)
    ox, oy = g["x"] * PPI, g["y"] * PPI
    kinds = [p[2] for p in pts]
    nodes = [(math.trunc(float(placed[0, 0]) + ox), math.trunc(float(placed[0, 1]) + oy))]
    n = len(pts)
    i = 0
    at = lambda k: (float(placed[k, 0]) + ox, float(placed[k, 1]) + oy)
    while n - i > 1:
        if kinds[i] == "l" or kinds[i] not in ("c", "co"):
            nodes.append(at(i + 1))
            i += 1
        elif n - i >= 4:
            nodes += [at(i + 1), at(i + 2), at(i + 3)]
            i += 3
        else:
            nodes.append(at(n - 1))
            break
    if len(nodes) > 1:
        if math.hypot(nodes[-1][0] - nodes[0][0], nodes[-1][1] - nodes[0][1]) > 0:
            nodes.append(nodes[0])
        else:
            nodes[-1] = nodes[0]
    return [(x * TO_DOC, y * TO_DOC) for x, y in nodes]


def flatten(pts):
    """Em contour as a polygon, curves cut finely."""
    out = []
    n = len(pts)
    closed = pts + [pts[0]]
    i = 0
    while i < n:
        x0, y0, k = pts[i]
        if k == "c" and i + 3 <= n:
            c1, c2, e = closed[i + 1], closed[i + 2], closed[i + 3]
            for t in np.linspace(0, 1, 64, endpoint=False):
                u = 1 - t
                out.append((u ** 3 * x0 + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * e[0],
                            u ** 3 * y0 + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * e[1]))
            i += 3
        else:
            out.append((x0, y0))
            i += 1
    return out


def shadow_area(o):
    """Area in document units of the em outline grown by the shadow width with bevel
    joins (interior contours left out for the blackout style), placed."""
    style = o.get("style", "normal")
    contours = [(k, pts) for k, pts in o["contours"] if not (style == "shadow_blackout" and k == "i")]
    poly = None
    for _, pts in contours:
        p = Polygon(flatten(pts))
        poly = p if poly is None else poly.symmetric_difference(p)
    emh = o["emh"]
    d = (o.get("shadow_size", 3) / 100.0 + 0.001) * emh
    grown = poly.buffer(d, join_style=3)
    sx, sy, _, _, _ = placement(o)
    return grown.area * sx * sy * TO_DOC * TO_DOC


def expected(groups):
    out = []
    for g in groups:
        kids = [c for c in g["children"] if c["type"] != "sticker"]
        if not kids:
            continue
        out.append("G %d" % len(kids))
        for c in kids:
            c = dict(c, group_flip=g.get("flip", False))
            out.append("S")
            style = c.get("style", "normal")
            if style in ("shadow", "shadow_blackout"):
                out.append("A %.6f 0.02" % shadow_area(c))
                continue
            kinds = [k for k, _ in c["contours"]]
            if style == "blackout":
                kinds = classify(c["contours"])
            for kind, (_, pts) in zip(kinds, c["contours"]):
                if style == "blackout" and kind == "i":
                    continue
                nodes = sub_path(c, g, pts)
                out.append("P %d " % len(nodes) + " ".join("%.9f %.9f" % p for p in nodes))
    return "\n".join(out) + "\n"


# ---- the fixtures


def glyph(x, w, h, contours, adv=800.0, **kw):
    return dict(type="glyph", x=x, y=kw.pop("y", 0.0), w=w, h=h, emw=1024.0, emh=1024.0, adv=adv,
                contours=contours, **kw)


def svg(x, w, h, emw, emh, contours, kind="shape_svg", **kw):
    return dict(type=kind, x=x, y=kw.pop("y", 0.0), w=w, h=h, emw=emw, emh=emh, contours=contours, **kw)


FIXTURES = {
    # 12 x 6: plain rows, a turned and skewed row, a flipped glyph, a blackout heart.
    "rows_12x6": ((12, 6), [
        dict(x=1.0, y=1.0, h=1.0, children=[
            glyph(0.0, 0.75, 1.0, ring_o()),
            glyph(0.75, 0.5, 1.0, letter_l(), adv=700.0, angle=15.0, skew=7.0, flip=True),
            svg(1.25, 2.0, 1.0, 200.0, 100.0, star(200.0, 100.0), angle=30.0, style="blackout"),
        ]),
        dict(x=2.0, y=3.0, h=1.5, angle=20.0, skew=5.0, children=[
            svg(0.0, 1.5, 1.5, 100.0, 100.0, heart_with_hole(), style="blackout", y=0.25),
            glyph(1.5, 1.0, 1.5, ring_o(), style="blackout"),
            glyph(2.5, 1.0, 1.5, ring_o(), adv=None),
        ]),
    ]),
    # 24 x 12: shadows, a "shape" element with its own outline, an ignored element,
    # a row without children, a turned and flipped row.
    "styles_24x12": ((24, 12), [
        dict(x=1.0, y=1.0, h=1.0, children=[
            glyph(0.0, 1.0, 1.0, ring_o(), style="shadow", shadow_size=5.0),
            svg(1.0, 1.0, 1.0, 100.0, 100.0, square(100.0), style="shadow_blackout"),
            {"type": "sticker"},
            svg(2.0, 1.5, 1.0, 150.0, 100.0, star(150.0, 100.0), kind="shape", angle=45.0),
        ]),
        dict(x=5.0, y=5.0, h=1.0, children=[]),
        dict(x=10.0, y=6.0, h=2.0, angle=330.0, flip=True, children=[
            glyph(0.0, 1.25, 2.0, letter_l(), adv=640.0),
            svg(1.25, 2.0, 2.0, 100.0, 100.0, heart_with_hole(), angle=90.0),
            glyph(3.25, 1.0, 2.0, ring_o(), style="shadow", shadow_size=10.0),
        ]),
    ]),
    # 24 x 6 is no cartridge mat: the mat stays 12 x 6; the design opens all the same.
    "mat_24x6": ((24, 6), [
        dict(x=0.5, y=0.5, h=1.25, angle=725.0, children=[
            svg(0.0, 1.0, 1.25, 100.0, 100.0, heart_with_hole(), style="mixed"),
            glyph(1.0, 0.75, 1.25, letter_l(), adv=500.0, y=-0.5, angle=-30.0),
        ]),
    ]),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, (mat, groups) in FIXTURES.items():
        with open(os.path.join(folder, name + ".vesk"), "w") as f:
            f.write(file_text(mat, groups))
        # 725 degrees reads as 5.
        for g in groups:
            if g.get("angle", 0) >= 360:
                g["angle"] = math.fmod(g["angle"], 360.0)
        with open(os.path.join(folder, name + ".expected"), "w") as f:
            f.write(expected(groups))


if __name__ == "__main__":
    main()
