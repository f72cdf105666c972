"""Writes with ezdxf a closed square 100 mm on a side in the drawing units of
an $INSUNITS code (or none: "absent"), reads the file back with ezdxf and prints
the square's width and height in document units (1/96 inch) as ezdxf's own
unit conversion gives them.

units_square.py CODE OUT.dxf"""
import os
import sys

import ezdxf
from ezdxf import bbox

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus"))
from compare_dxf import document_units_per_unit  # noqa: E402


def main():
    code, out = sys.argv[1], sys.argv[2]
    doc = ezdxf.new("R2010")
    if code == "absent":
        del doc.header["$INSUNITS"]
        written = 4
    else:
        written = int(code)
        doc.header["$INSUNITS"] = written
    side = 100 * document_units_per_unit(4) / document_units_per_unit(written)
    x0, y0 = 3 * side, 2 * side
    doc.modelspace().add_lwpolyline([(x0, y0), (x0 + side, y0), (x0 + side, y0 + side), (x0, y0 + side)],
                                    close=True)
    doc.saveas(out)

    back = ezdxf.readfile(out)
    k = document_units_per_unit(back.header.get("$INSUNITS", 4))
    box = bbox.extents(back.modelspace())
    print("%.9g %.9g" % ((box.extmax.x - box.extmin.x) * k, (box.extmax.y - box.extmin.y) * k))


main()
