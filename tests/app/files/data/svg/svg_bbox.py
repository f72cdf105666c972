# Prints the bounding box of every drawn shape of an SVG file, in user units
# of the outermost element at 96 per inch: "minx miny maxx maxy".
import sys
import svgelements

svg = svgelements.SVG.parse(sys.argv[1], reify=True, ppi=96.0)
boxes = []
for e in svg.elements():
    if isinstance(e, svgelements.Shape) and e.values.get("visibility", "visible") == "visible":
        if e.values.get("display") == "none":
            continue
        b = svgelements.Path(e).bbox()
        if b is not None:
            boxes.append(b)
    elif isinstance(e, svgelements.Image):
        b = e.bbox()
        if b is not None:
            boxes.append(b)
if not boxes:
    print("none")
else:
    print(min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
