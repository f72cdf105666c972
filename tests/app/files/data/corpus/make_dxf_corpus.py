"""Writes one drawing of the DXF corpus with ezdxf, in the DXF version and
form asked: make_dxf_corpus.py NAME VERSION (ascii|binary) OUT.dxf [UNITS]
UNITS is the $INSUNITS code, 4 (millimetres) unless given; "default" keeps
the one ezdxf gives a new drawing (metres). Each drawing is drawn in
millimetres and scaled into the drawing's units, so it keeps its size."""
import math
import sys

import ezdxf


def square_of_lines(msp, doc):
    for a, b in [((0, 0), (40, 0)), ((40, 0), (40, 30)), ((40, 30), (0, 30)), ((0, 30), (0, 0))]:
        msp.add_line(a, b)
    msp.add_line((50, 0), (70, 10))


def ring_of_4500_lines(msp, doc):
    # Segments of 0.07 mm: shorter than the join tolerance.
    n, r = 4500, 50.0
    pts = [(r * math.cos(2 * math.pi * k / n), r * math.sin(2 * math.pi * k / n)) for k in range(n)]
    for k in range(n):
        msp.add_line(pts[k], pts[(k + 1) % n])


def arcs_and_circles(msp, doc):
    msp.add_circle((0, 0), 12)
    msp.add_arc((30, 0), 8, 20, 250)
    msp.add_arc((60, 5), 6, 300, 45)
    msp.add_circle((30, 30), 3.5)


def polylines_with_bulges(msp, doc):
    if doc.dxfversion == "AC1009":
        p = msp.add_polyline2d([(0, 0), (30, 0), (30, 20), (0, 20)], close=True)
        p.vertices[1].dxf.bulge = 0.4
        p.vertices[3].dxf.bulge = -0.3
        msp.add_polyline2d([(40, 0), (60, 10), (80, 0)])
    else:
        msp.add_lwpolyline([(0, 0, 0), (30, 0, 0.4), (30, 20, 0), (0, 20, -0.3)], format="xyb", close=True)
        msp.add_lwpolyline([(40, 0), (60, 10), (80, 0)])


def ellipses(msp, doc):
    msp.add_ellipse((0, 0), major_axis=(20, 5), ratio=0.4)
    msp.add_ellipse((50, 0), major_axis=(0, 15), ratio=0.5, start_param=0.3, end_param=4.0)


def control_point_splines(msp, doc):
    msp.add_open_spline([(0, 0), (10, 25), (25, -10), (40, 20), (50, 0)], degree=3)
    msp.add_rational_spline([(0, 40), (20, 60), (40, 40)], [1, 3, 1], degree=2)


def fit_point_splines(msp, doc):
    msp.add_spline([(0, 0), (15, 20), (30, 5), (45, 25), (60, 0)])
    msp.add_spline([(0, 40), (10, 45), (20, 38), (35, 50)])


def mirrored_by_extrusion(msp, doc):
    down = {"extrusion": (0, 0, -1)}
    msp.add_circle((20, 10), 6, dxfattribs=down)
    msp.add_arc((40, 0), 10, 10, 120, dxfattribs=down)
    if doc.dxfversion != "AC1009":
        msp.add_lwpolyline([(0, 0, 0), (15, 0, 0.5), (15, 10, 0)], format="xyb", close=True, dxfattribs=down)
    msp.add_line((0, -20), (60, -20))


def blocks_and_inserts(msp, doc):
    leaf = doc.blocks.new("LEAF", base_point=(1, 1))
    leaf.add_circle((3, 3), 1.5)
    leaf.add_line((1, 1), (6, 1))
    leaf.add_line((6, 1), (6, 5))
    leaf.add_line((6, 5), (1, 1))
    msp.add_blockref("LEAF", (0, 0))
    msp.add_blockref("LEAF", (20, 0), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 1.5})
    ins = msp.add_blockref("LEAF", (0, 30))
    ins.grid(size=(2, 3), spacing=(10, 12))


def text_and_hatch_beside_outlines(msp, doc):
    msp.add_circle((0, 0), 10)
    msp.add_text("not cut", dxfattribs={"height": 3, "insert": (20, 0)})
    msp.add_text("second", dxfattribs={"height": 3, "insert": (20, 10)})
    if doc.dxfversion != "AC1009":
        msp.add_mtext("paragraph").set_location((20, 20))
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(40, 0), (50, 0), (50, 10), (40, 10)], is_closed=True)
    msp.add_line((0, 20), (10, 30))


def long_layer_name(msp, doc):
    name = "L" + "x" * 1500
    doc.layers.add(name)
    msp.add_line((0, 0), (25, 0), dxfattribs={"layer": name})
    msp.add_circle((10, 10), 4, dxfattribs={"layer": name})


def full_circle_arcs(msp, doc):
    # Whole turns given as arcs, as CAD programs write a circle cut from a start point.
    msp.add_arc((0, 0), 12, 0, 360)
    msp.add_arc((40, 0), 8, 90, 450)
    msp.add_arc((80, 0), 10, -180, 180)
    msp.add_arc((120, 0), 6, 0, 360, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_arc((160, 0), 10, 20, 200)


def six_thousand_circles(msp, doc):
    for k in range(6000):
        msp.add_circle(((k % 100) * 3.0, (k // 100) * 3.0), 1.0)


DRAWINGS = {f.__name__: f for f in [
    square_of_lines, ring_of_4500_lines, arcs_and_circles, polylines_with_bulges, ellipses,
    control_point_splines, fit_point_splines, mirrored_by_extrusion, blocks_and_inserts,
    text_and_hatch_beside_outlines, long_layer_name, full_circle_arcs, six_thousand_circles]}


def main():
    name, version, form, out = sys.argv[1:5]
    units = sys.argv[5] if len(sys.argv) > 5 else "4"
    doc = ezdxf.new(version)
    if units != "default":
        doc.header["$INSUNITS"] = int(units)
    code = doc.header.get("$INSUNITS", 4)
    DRAWINGS[name](doc.modelspace(), doc)
    if code != 4:
        from compare_dxf import document_units_per_unit
        scale = document_units_per_unit(4) / document_units_per_unit(code)
        for e in doc.modelspace():
            e.scale_uniform(scale)
    doc.saveas(out, fmt="bin" if form == "binary" else "asc")


if __name__ == "__main__":
    main()
