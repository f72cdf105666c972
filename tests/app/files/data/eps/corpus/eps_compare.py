#!/usr/bin/python3
"""Compares an imported drawing with Ghostscript's reading of the same EPS file.

Usage: eps_compare.py FILE.eps OURS.txt

The reference: Ghostscript converts the file to PDF (pdfwrite, -dEPSCrop) and
mutool's trace device lists every painted path, cut to what shows inside the clips
around it (shapely). OURS.txt lists the imported
contours, one per line: "F" or "S" (fill or stroke), the shape's number, then
x,y pairs in points (y down), curves already flattened, and "c" at the end of
a closed contour.

Both drawings are moved so that their bounding box starts at (0, 0); printed
are, one per line: bbox W H for each side, closed and open contour counts,
the filled area (each fill's contours combined even-odd, the fills united) and
the largest distance between the outlines (both ways).
"""
import math
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from shapely.geometry import LineString, MultiLineString, Polygon
from shapely.ops import unary_union

CURVE_STEPS = 16


def cubic(p0, p1, p2, p3):
    out = []
    for i in range(1, CURVE_STEPS + 1):
        t = i / CURVE_STEPS
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


def reference(eps):
    """Painted contours of Ghostscript's reading: [(kind, shape, points, closed)]."""
    with tempfile.TemporaryDirectory() as tmp:
        pdf = tmp + "/ref.pdf"
        subprocess.run(["gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-dEPSCrop", "-sDEVICE=pdfwrite",
                        "-o", pdf, eps], check=True, capture_output=True)
        trace = subprocess.run(["mutool", "draw", "-F", "trace", "-o", "-", pdf], check=True,
                               capture_output=True).stdout
    root = ET.fromstring(trace)
    # A tiling pattern fills the clip it is drawn in; the import brings that outline
    # in, filled plain, and leaves the cells out (and says so).
    in_tiles = {id(inner) for tile in root.iter("tile") for inner in tile.iter() if inner is not tile}
    contours, clips = [], []

    def path_of(node):
        a, b, c, d, e, f = [float(v) for v in node.get("transform").split()]

        def tr(x, y):
            return (a * x + c * y + e, b * x + d * y + f)
        out, points, closed = [], [], False
        for op in node:
            if op.tag == "moveto":
                if points:
                    out.append((points, closed))
                points, closed = [tr(float(op.get("x")), float(op.get("y")))], False
            elif op.tag == "lineto":
                points.append(tr(float(op.get("x")), float(op.get("y"))))
            elif op.tag == "curveto":
                p1 = tr(float(op.get("x1")), float(op.get("y1")))
                p2 = tr(float(op.get("x2")), float(op.get("y2")))
                p3 = tr(float(op.get("x3")), float(op.get("y3")))
                points.extend(cubic(points[-1], p1, p2, p3))
            elif op.tag == "closepath":
                closed = True
        if points:
            out.append((points, closed))
        return out

    # What Ghostscript shows of a painted path is what lies inside every clip around
    # it: each clip's area (its rule), and the fills and strokes cut by them.
    regions = []

    def area_of(paths, even_odd):
        area = None
        for pts, _ in paths:
            if len(pts) < 3:
                continue
            ring = Polygon(pts).buffer(0)
            area = ring if area is None else (area.symmetric_difference(ring) if even_odd else area.union(ring))
        return area if area is not None else Polygon()

    def visible(kind, n, paths):
        region = None
        for r in regions:
            if r is not None:
                region = r if region is None else region.intersection(r)
        if region is None:
            return [(kind, n, pts, closed) for pts, closed in paths]
        out = []
        if kind == "F":
            area = area_of(paths, True)
            if area.difference(region).area < 1e-6:
                return [(kind, n, pts, closed) for pts, closed in paths]
            shown = area.intersection(region)
            for poly in getattr(shown, "geoms", [shown]):
                if poly.geom_type != "Polygon" or poly.is_empty:
                    continue
                out.append((kind, n, list(poly.exterior.coords), True))
                out.extend((kind, n, list(hole.coords), True) for hole in poly.interiors)
            return out
        for pts, closed in paths:
            if len(pts) < 2:
                continue
            line = LineString(pts + [pts[0]] if closed else pts)
            if line.difference(region).length < 1e-6:
                out.append((kind, n, pts, closed))
                continue
            shown = line.intersection(region)
            for piece in getattr(shown, "geoms", [shown]):
                if piece.geom_type == "LineString" and not piece.is_empty:
                    out.append((kind, n, list(piece.coords), False))
        return out

    for n, node in enumerate(root.iter()):
        if id(node) in in_tiles:
            continue
        if node.tag == "clip_path":
            paths = path_of(node)
            clips.append(paths)
            regions.append(area_of(paths, node.get("winding") == "eofill"))
        elif node.tag in ("clip_stroke_path", "clip_text", "clip_stroke_text", "clip_image_mask"):
            # Clips by text and strokes are not read: they restrict nothing here.
            clips.append([])
            regions.append(None)
        elif node.tag == "pop_clip" and clips:
            clips.pop()
            regions.pop()
        elif node.tag == "tile" and clips:
            contours.extend(("F", n, pts, True) for pts, _ in clips[-1] if len(pts) > 2)
        elif node.tag in ("fill_path", "stroke_path"):
            kind = "F" if node.tag == "fill_path" else "S"
            contours.extend(visible(kind, n, path_of(node)))
    return contours


def ours(path):
    contours = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) < 3:
                continue
            closed = words[-1] == "c"
            pairs = words[2:-1] if closed else words[2:]
            pts = [tuple(float(v) for v in p.split(",")) for p in pairs]
            contours.append((words[0], int(words[1]), pts, closed))
    return contours


def is_closed(points, closed):
    return closed or (len(points) > 2 and math.dist(points[0], points[-1]) < 1e-3)


def measure(contours, fills_closed=False):
    xs = [p[0] for c in contours for p in c[2]]
    ys = [p[1] for c in contours for p in c[2]]
    if not xs:
        return None
    x0, y0 = min(xs), min(ys)
    moved = [(k, s, [(x - x0, y - y0) for x, y in pts], cl) for k, s, pts, cl in contours]
    def closed(c):
        return (fills_closed and c[0] == "F" and len(c[2]) > 2) or is_closed(c[2], c[3])
    n_closed = sum(1 for c in moved if len(c[2]) > 1 and closed(c))
    n_open = sum(1 for c in moved if len(c[2]) > 1 and not closed(c))
    fills = {}
    for kind, shape, pts, cl in moved:
        if kind == "F" and len(pts) > 2:
            ring = Polygon(pts).buffer(0)
            fills[shape] = ring if shape not in fills else fills[shape].symmetric_difference(ring)
    area = unary_union(list(fills.values())).area if fills else 0.0
    lines = MultiLineString([LineString(pts) for _, _, pts, _ in moved if len(pts) > 1])
    return {"w": max(xs) - x0, "h": max(ys) - y0, "closed": n_closed, "open": n_open, "area": area,
            "lines": lines}


def main():
    # A PDF fill needs no closepath, and Ghostscript's PDF writer drops it.
    ref = measure(reference(sys.argv[1]), fills_closed=True)
    got = measure(ours(sys.argv[2]))
    if ref is None or got is None:
        print("empty", "ref" if ref is None else "ours")
        return 1
    for key in ("w", "h", "closed", "open", "area"):
        print(key, ref[key], got[key])
    print("distance", ref["lines"].hausdorff_distance(got["lines"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
