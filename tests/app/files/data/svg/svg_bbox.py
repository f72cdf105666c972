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
        # Pictures by their placement rectangle, without loading their pixels.
        x, y = float(e.values.get("x", 0)), float(e.values.get("y", 0))
        w, h = float(e.values.get("width", 0)), float(e.values.get("height", 0))
        pts = [e.transform.point_in_matrix_space((px, py)) for px, py in ((x, y), (x + w, y), (x, y + h), (x + w, y + h))]
        b = (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))
        if b is not None:
            boxes.append(b)
if not boxes:
    print("none")
else:
    print(min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
