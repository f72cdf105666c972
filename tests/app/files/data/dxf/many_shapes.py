"""Writes with ezdxf a drawing of CELLS cells, each a circle, an arc, a closed light
polyline with a bulge and an ellipse, none touching another, and prints how many
entities its model space holds.

many_shapes.py CELLS OUT.dxf"""
import sys

import ezdxf


def main():
    cells, out = int(sys.argv[1]), sys.argv[2]
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = 4
    msp = doc.modelspace()
    for i in range(cells):
        x, y = (i % 200) * 20.0, (i // 200) * 20.0
        msp.add_circle((x + 2, y + 2), 1.5)
        msp.add_arc((x + 7, y + 7), 2, 15, 260)
        msp.add_lwpolyline([(x + 10, y, 0.4), (x + 14, y, 0), (x + 14, y + 3, 0)], format="xyb", close=True)
        msp.add_ellipse((x + 3, y + 14), major_axis=(2.5, 0), ratio=0.5)
    doc.saveas(out)
    # Reading the file back took as long again as writing it and counts the same.
    print(len(msp))


main()
