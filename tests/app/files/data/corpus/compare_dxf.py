"""Reads a DXF file with ezdxf (its path and bbox add-ons) and compares it
with the outlines another reader made of it.

compare_dxf.py DRAWING.dxf OURS.txt

OURS.txt has one outline a line: "C" (closed) or "O" (open), then x y pairs
in document units (1/96 inch, y downward). Prints one line of numbers:
ezdxf's bounds (left top right bottom, document units), its closed and open
contour counts, its filled area, our filled area, and the largest distance
between the two sets of outlines (both ways, measured at up to 20,000 points
of each, spread evenly along them)."""
import sys

import ezdxf
from ezdxf import bbox, disassemble, path, units
from shapely.geometry import LineString, MultiLineString, Point, Polygon
from shapely.ops import linemerge
from shapely.strtree import STRtree

INCH = 0.0254
SURVEY_FOOT = 1200.0 / 3937.0
# Metres per unit for the $INSUNITS codes ezdxf cannot convert; unitless is read
# as millimetres, as a drawing without the variable is.
OWN_UNITS = {0: 0.001, 8: 1e-6 * INCH, 9: 1e-3 * INCH, 21: SURVEY_FOOT, 22: SURVEY_FOOT / 12,
             23: 3 * SURVEY_FOOT, 24: 5280 * SURVEY_FOOT}


def document_units_per_unit(code):
    """Document units (1/96 inch) per drawing unit, by ezdxf's unit conversion."""
    if code in OWN_UNITS:
        metres = OWN_UNITS[code]
    else:
        try:
            metres = units.conversion_factor(code, units.InsertUnits.Meters)
        except (TypeError, ValueError):
            metres = 0.001
    return 96.0 * metres / INCH

CUT = {"TEXT", "MTEXT", "HATCH", "IMAGE", "POINT", "DIMENSION", "SOLID", "3DFACE", "INSERT", "ATTRIB"}
JOIN = 0.8  # document units: ends closer than this are one outline
SAMPLES = 20000  # points of each side whose distance to the other is measured


def reference(doc_path):
    doc = ezdxf.readfile(doc_path)
    k = document_units_per_unit(doc.header.get("$INSUNITS", 4))
    msp = doc.modelspace()
    lines = []
    for e in disassemble.recursive_decompose(msp):
        if e.dxftype() in CUT:
            continue
        try:
            p = path.make_path(e)
        except (TypeError, ValueError):
            continue
        for sub in p.sub_paths():
            pts = [(v.x * k, -v.y * k) for v in sub.flattening(0.01)]
            if len(pts) >= 2:
                lines.append(pts)
    box = bbox.extents([e for e in disassemble.recursive_decompose(msp) if e.dxftype() not in CUT])
    bounds = (box.extmin.x * k, -box.extmax.y * k, box.extmax.x * k, -box.extmin.y * k)
    return bounds, lines


def rings(lines):
    """Closed and open outlines after joining ends that meet."""
    closed, opened = [], []
    snapped = []
    for pts in lines:
        if abs(pts[0][0] - pts[-1][0]) < 1e-6 and abs(pts[0][1] - pts[-1][1]) < 1e-6 and len(pts) > 2:
            closed.append(pts)
        else:
            snapped.append(pts)
    # Ends within the tolerance are brought together first, as a CAD program would
    # draw them, then shapely joins the lines that share ends.
    grid = {}
    def snap(p):
        cx, cy = int(p[0] // JOIN), int(p[1] // JOIN)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for q in grid.get((cx + dx, cy + dy), ()):
                    if abs(p[0] - q[0]) <= JOIN and abs(p[1] - q[1]) <= JOIN:
                        return q
        grid.setdefault((cx, cy), []).append(p)
        return p
    fixed = []
    for pts in snapped:
        pts = [snap(pts[0])] + pts[1:-1] + [snap(pts[-1])]
        fixed.append(pts)
    if fixed:
        merged = linemerge(MultiLineString(fixed)) if len(fixed) > 1 else LineString(fixed[0])
        parts = list(merged.geoms) if hasattr(merged, "geoms") else [merged]
        for g in parts:
            pts = list(g.coords)
            (closed if g.is_ring else opened).append(pts)
    return closed, opened


def area(closed):
    return sum(Polygon(pts).area for pts in closed if len(pts) >= 3)


def ours(text_path):
    closed, opened = [], []
    with open(text_path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            v = list(map(float, parts[1:]))
            pts = list(zip(v[0::2], v[1::2]))
            if parts[0] == "C":
                if pts[0] != pts[-1]:
                    pts.append(pts[0])
                closed.append(pts)
            else:
                opened.append(pts)
    return closed, opened


def directed(points_of, lines_to):
    """Largest distance from sampled points of one set of outlines to the other set."""
    tree = STRtree([LineString(p) for p in lines_to if len(p) >= 2])
    points = [q for p in points_of for q in p]
    step = max(1, len(points) // SAMPLES)
    worst = 0.0
    for q in points[::step]:
        pt = Point(q)
        worst = max(worst, pt.distance(tree.nearest(pt)))
    return worst


def main():
    bounds, lines = reference(sys.argv[1])
    closed, opened = rings(lines)
    our_closed, our_open = ours(sys.argv[2])
    mine = our_closed + our_open
    theirs = closed + opened
    distance = max(directed(mine, theirs), directed(theirs, mine)) if mine and theirs else 1e9
    print(*bounds, len(closed), len(opened), area(closed), area(our_closed), distance)


if __name__ == "__main__":
    main()
