"""Writes one DXF test drawing with ezdxf and prints its bounds as ezdxf
computes them: min x, min y, max x, max y in drawing units."""
import math
import sys

import ezdxf
from ezdxf import bbox


def lines(msp):
    msp.add_line((0, 0), (10, 0))
    msp.add_line((10, 0), (10, 10))
    msp.add_line((-3, 4), (2, -7))


def arcs(msp):
    msp.add_arc((5, 5), 4, 30, 200)
    msp.add_arc((20, 0), 2.5, 300, 45)
    msp.add_circle((-10, 3), 6)


def ellipses(msp):
    msp.add_ellipse((0, 0), major_axis=(8, 3), ratio=0.4)
    msp.add_ellipse((20, 5), major_axis=(0, 5), ratio=0.5, start_param=0.3, end_param=2.5)


def lwpolyline(msp):
    msp.add_lwpolyline([(0, 0, 0.5), (10, 0, 0), (10, 10, -1.0), (0, 10, 2.0)],
                       format="xyb", close=True)
    msp.add_lwpolyline([(20, 0, 0), (30, 5, 0.3), (40, 0, 0)], format="xyb")


def polyline(msp):
    p = msp.add_polyline2d([(0, 0), (10, 0), (10, 8)], close=True)
    p.vertices[0].dxf.bulge = 0.7
    p.vertices[2].dxf.bulge = -0.4


def splines(msp):
    msp.add_open_spline([(0, 0), (3, 9), (7, -4), (12, 6), (15, 0), (18, 3), (20, -2)], degree=3)
    msp.add_rational_spline([(0, 20), (5, 30), (10, 20)], [1, 3, 1], degree=2)


def blocks(msp, doc):
    leaf = doc.blocks.new("LEAF", base_point=(1, 1))
    leaf.add_lwpolyline([(1, 1), (3, 1), (3, 2)], close=True)
    leaf.add_circle((2, 4), 0.5)
    branch = doc.blocks.new("BRANCH")
    branch.add_blockref("LEAF", (0, 0), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 1.5})
    branch.add_blockref("LEAF", (10, 0))
    branch.add_line((0, 0), (10, 0))
    msp.add_blockref("BRANCH", (5, 5), dxfattribs={"rotation": -20})
    arr = msp.add_blockref("LEAF", (40, 0), dxfattribs={"xscale": 0.5, "rotation": 15})
    arr.grid(size=(3, 4), spacing=(5, 7))


def main():
    case, path = sys.argv[1], sys.argv[2]
    units = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = units
    msp = doc.modelspace()
    if case == "blocks":
        blocks(msp, doc)
    else:
        globals()[case](msp)
    doc.saveas(path)
    box = bbox.extents(msp, flatten=0.001)
    print("%.6f %.6f %.6f %.6f" % (box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y))


main()
