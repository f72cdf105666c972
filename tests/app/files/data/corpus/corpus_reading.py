# Reads an SVG (through svgelements) or a PDF page (through mutool's trace) on its
# own, reads the geometry our importer dumped for the same file, and prints both
# readings side by side, one measure a line:
#   bbox <ref x0 y0 x1 y1> <ours x0 y0 x1 y1>
#   closed <ref> <ours>      open <ref> <ours>
#   area <ref> <ours>        distance <largest distance between the outlines>
#   stroke <ref widest stroke> <ours>
#   offset <x y>             where our origin lies in the reference picture
# The dump gives each shape, with the box of the clips it is drawn in, and pictures.
# Units are 1/96 inch, y down. Usage: corpus_reading.py svg|rsvg|pdf|pdftiles FILE DUMP [PAGE]
# (pdftiles: a PDF page whose tiling patterns are unrolled cell by cell.)
# (rsvg: the SVG as rsvg-convert draws it, through its PDF output.)
import math
import subprocess
import sys
import xml.etree.ElementTree as ET

from shapely.geometry import LineString, MultiLineString, Point, Polygon
from shapely.affinity import translate
from shapely.ops import polygonize, unary_union

STEP = 0.5  # sampling step along curves and lines, in 1/96 inch


class Contour:
    def __init__(self, points, closed):
        self.points = points
        self.closed = closed


class Shape:
    def __init__(self):
        self.contours = []
        self.filled = False
        self.stroke = 0.0
        self.nonzero = False
        self.clip = None  # the box of the clip it is drawn in
        self.region = None  # the clip region it shows in, where it is known
        self.paint = None  # a fill's paint: 0xRRGGBB, LINEAR or RADIAL; None when not known


LINEAR, RADIAL = -1, -2


def packed_colour(node):
    """A fill_path's colour as 0xRRGGBB, from its colour space's components."""
    v = [float(x) for x in (node.get("color") or "").split()]
    space = node.get("colorspace") or ""
    if len(v) == 1 or space.endswith("Gray"):
        v = [v[0]] * 3 if v else []
    elif len(v) == 4:
        v = [(1 - c) * (1 - v[3]) for c in v[:3]]
    if len(v) != 3:
        return None
    r, g, b = (max(0, min(255, round(c * 255))) for c in v)
    return (r << 16) | (g << 8) | b


def box_of(contours):
    xs = [p[0] for c in contours for p in c.points]
    ys = [p[1] for c in contours for p in c.points]
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def meet(a, b):
    if a is None:
        return b
    if b is None:
        return a
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def cubic(p0, p1, p2, p3):
    length = math.dist(p0, p1) + math.dist(p1, p2) + math.dist(p2, p3)
    n = max(2, int(length / STEP))
    pts = []
    for i in range(1, n + 1):
        t = i / n
        u = 1 - t
        pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return pts


def ends_meet(points):
    return len(points) > 2 and math.dist(points[0], points[-1]) < 0.05


def read_svg(path):
    import svgelements
    svg = svgelements.SVG.parse(path, reify=True, ppi=96.0)
    shapes, boxes = [], []
    for e in svg.elements():
        if e.values.get("visibility", "visible") != "visible" or e.values.get("display") == "none":
            continue
        if isinstance(e, svgelements.Image):
            x, y = float(e.values.get("x", 0)), float(e.values.get("y", 0))
            w, h = float(e.values.get("width", 0)), float(e.values.get("height", 0))
            pts = [e.transform.point_in_matrix_space((px, py)) for px, py in ((x, y), (x + w, y), (x, y + h),
                                                                               (x + w, y + h))]
            boxes.append(pts)
            continue
        if not isinstance(e, svgelements.Shape):
            continue
        s = Shape()
        s.filled = (e.fill is not None and e.fill.value is not None) or str(e.values.get("fill", "")).startswith("url(")
        s.stroke = e.implicit_stroke_width if e.stroke is not None and e.stroke.value is not None else 0.0
        s.nonzero = e.values.get("fill-rule", "nonzero") != "evenodd"
        path = svgelements.Path(e)
        path.reify()  # the element's transform into the coordinates
        for sub in path.as_subpaths():
            pts, closed = [], False
            for seg in sub:
                if isinstance(seg, svgelements.Move):
                    pts = [(seg.end.x, seg.end.y)]
                elif isinstance(seg, svgelements.Close):
                    closed = True
                elif isinstance(seg, svgelements.Line):
                    pts.append((seg.end.x, seg.end.y))
                else:
                    n = max(2, int(seg.length(error=1e-2) / STEP))
                    pts.extend((seg.point(i / n).x, seg.point(i / n).y) for i in range(1, n + 1))
            if len(pts) > 1:
                # A fill paints every sub-path as closed.
                s.contours.append(Contour(pts, closed or ends_meet(pts) or (s.filled and len(pts) > 2)))
        if s.contours:
            shapes.append(s)
    return shapes, boxes


def fill_clip(clips, shapes):
    """The innermost clip's outline as a filled shape: what a shading or a pattern paints."""
    if clips and getattr(clips[-1], "stroke_clip", False):
        # Filled and stroked in one: one shape, as the importer makes it.
        last = shapes[-1] if shapes else None
        if last is not None and last.stroke == 0.0 and len(last.contours) == len(clips[-1].contours):
            last.stroke = None
            return
        stroked = Shape()
        stroked.stroke, stroked.clip = clips[-1].stroke, clips[-1].clip
        stroked.contours = [Contour(list(c.points), c.closed) for c in clips[-1].contours]
        shapes.append(stroked)
        return
    if clips and clips[-1] is not None:
        filled = Shape()
        filled.filled, filled.nonzero, filled.clip = True, True, clips[-1].clip
        filled.contours = [Contour(list(c.points), True) for c in clips[-1].contours]
        shapes.append(filled)


def clips_box(clips):
    for c in reversed(clips):
        if c is not None:
            return c.clip
    return None


def trace_contours(node, tx):
    """The contours of a path node of mutool's trace, each point through tx."""
    contours, pts, closed = [], [], False
    for op in node:
        if op.tag == "moveto":
            if len(pts) > 1:
                contours.append(Contour(pts, closed or ends_meet(pts)))
            pts, closed = [tx(float(op.get("x")), float(op.get("y")))], False
        elif op.tag == "lineto":
            pts.append(tx(float(op.get("x")), float(op.get("y"))))
        elif op.tag == "curveto":
            p = [tx(float(op.get("x%d" % k)), float(op.get("y%d" % k))) for k in (1, 2, 3)]
            pts.extend(cubic(pts[-1], p[0], p[1], p[2]))
        elif op.tag == "closepath":
            closed = True
    if len(pts) > 1:
        contours.append(Contour(pts, closed or ends_meet(pts)))
    return contours


def unrolled_tile(node, clips, scale):
    """The cells of a tile node as mutool places them: its content once per step of the
    grid over its area (both in pattern space), each moved by the step through the
    tile's matrix. Each shape keeps the clip region it shows in."""
    a, b, c, d, e, f = [float(v) for v in node.get("transform").split()]
    x0, y0, x1, y1 = [float(v) for v in node.get("area").split()]
    v0, w0, v1, w1 = [float(v) for v in node.get("view").split()]
    xs, ys = float(node.get("xstep")), float(node.get("ystep"))
    region = None
    for c_ in clips:
        if c_ is not None and not getattr(c_, "stroke_clip", False):
            r = filled_region(c_, True)
            region = r if region is None else (region.intersection(r) if r is not None else region)
    content = [n for n in node if n.tag == "fill_path"]
    shapes = []
    for j in range(math.floor((y0 - w1) / ys) + 1, math.ceil((y1 - w0) / ys)):
        for i in range(math.floor((x0 - v1) / xs) + 1, math.ceil((x1 - v0) / xs)):
            dx, dy = i * xs * a + j * ys * c, i * xs * b + j * ys * d
            for n in content:
                m = [float(v) for v in n.get("transform").split()]
                s = Shape()
                s.filled, s.nonzero, s.region = True, n.get("winding") == "nonzero", region
                s.clip = clips_box(clips)
                s.contours = trace_contours(n, lambda px, py, m=m, dx=dx, dy=dy: (
                    (m[0] * px + m[2] * py + m[4] + dx) * scale, (m[1] * px + m[3] * py + m[5] + dy) * scale))
                shapes.append(s)
    return shapes


def read_pdf(path, page, unroll=False):
    scale = 96.0 / 72.0
    trace = subprocess.run(["mutool", "draw", "-F", "trace", "-o", "-", path, str(page)], capture_output=True,
                           check=True).stdout
    root = ET.fromstring(trace)
    shapes, boxes = [], []
    clips = []  # the outlines of the clips in force, innermost last
    skip_tile = set()
    last_fill = None
    in_mask = set()
    for node in root.iter():
        if node in in_mask:
            continue
        if node.tag == "pop_clip" and clips:
            clips.pop()
            continue
        if node.tag == "clip_stroke_path":
            # A stroke painted with a gradient: the shading fills the stroke's outline.
            # (The trace does not give its width.)
            m = [float(v) for v in node.get("transform").split()]
            sc = Shape()
            sc.stroke = None
            sc.contours = trace_contours(node, lambda x, y, m=m: ((m[0] * x + m[2] * y + m[4]) * scale,
                                                                 (m[1] * x + m[3] * y + m[5]) * scale))
            sc.clip = clips_box(clips)
            sc.stroke_clip = True
            clips.append(sc)
            continue
        if node.tag in ("clip_text", "clip_stroke_text", "clip_image_mask"):
            clips.append(None)
            continue
        if node.tag == "clip_mask":
            # What a mask is painted with (rsvg-convert paints it as a picture) is how
            # it masks, not a drawing: it is left out, and the mask ends at a pop_clip.
            in_mask.update(node.iter())
            clips.append(None)
            continue
        if node.tag == "tile":
            # A tiling pattern fills the clip it is drawn in, as a shading does (or,
            # unrolled, with its cells).
            skip_tile.add(node)
            for inner in node.iter():
                skip_tile.add(inner)
            if unroll:
                shapes.extend(unrolled_tile(node, clips, scale))
            else:
                fill_clip(clips, shapes)
                # A stroke of the same outline next is the same shape's.
                last_fill = shapes[-1] if shapes else None
            continue
        if node in skip_tile:
            continue
        if node.tag == "fill_shade":
            # A shading paints the area of the clip it is drawn in: that outline, filled.
            count = len(shapes)
            fill_clip(clips, shapes)
            if len(shapes) > count:
                shapes[-1].paint = RADIAL if node.get("type") == "radial" else LINEAR
            continue
        if node.tag == "fill_image" or node.tag == "fill_image_mask":
            m = [float(v) for v in node.get("transform").split()]
            corners = [((m[0] * u + m[2] * v + m[4]) * scale, (m[1] * u + m[3] * v + m[5]) * scale)
                       for u, v in ((0, 0), (1, 0), (0, 1), (1, 1))]
            # A picture shows within its clip (rsvg-convert pads a turned picture).
            shown = meet(clips_box(clips), box_of([Contour(corners, True)]))
            if shown[2] > shown[0] and shown[3] > shown[1]:
                boxes.append([(shown[0], shown[1]), (shown[2], shown[3])])
            continue
        if node.tag not in ("fill_path", "stroke_path", "clip_path"):
            continue
        m = [float(v) for v in node.get("transform").split()]

        def tx(x, y):
            return ((m[0] * x + m[2] * y + m[4]) * scale, (m[1] * x + m[3] * y + m[5]) * scale)

        s = Shape()
        s.filled = node.tag == "fill_path"
        if s.filled:
            s.paint = packed_colour(node)
        s.nonzero = node.get("winding") == "nonzero"
        if node.tag == "stroke_path":
            s.stroke = float(node.get("linewidth")) * math.sqrt(abs(m[0] * m[3] - m[1] * m[2])) * scale
        s.contours = trace_contours(node, tx)
        if s.filled:
            # A fill paints every sub-path as closed.
            for c in s.contours:
                c.closed = c.closed or len(c.points) > 2
        if node.tag == "clip_path":
            if s.contours:
                s.clip = meet(clips_box(clips), box_of(s.contours))
            clips.append(s if s.contours else None)
            continue
        s.clip = clips_box(clips)
        # Filled and stroked in one (B, b): one shape, as the importer makes it.
        if (node.tag == "stroke_path" and last_fill is not None and len(last_fill.contours) == len(s.contours) and
                all(a.points == b.points for a, b in zip(last_fill.contours, s.contours))):
            last_fill.stroke = s.stroke
            last_fill = None
            continue
        last_fill = s if node.tag == "fill_path" else None
        if s.contours:
            shapes.append(s)
    return shapes, boxes


def read_dump(path, use_clips):
    shapes, boxes = [], []
    s = None
    for line in open(path):
        f = line.split()
        if not f:
            continue
        if f[0] == "shape":
            s = Shape()
            s.filled, s.stroke = f[1] == "1", float(f[3]) if f[2] == "1" else 0.0
            shapes.append(s)
        elif f[0] == "sub" and s is not None:
            v = [float(x) for x in f[2:]]
            pts = list(zip(v[0::2], v[1::2]))
            if len(pts) > 1:
                s.contours.append(Contour(pts, f[1] == "1" or ends_meet(pts)))
        elif f[0] == "paint" and s is not None:
            s.paint = int(f[1])
        elif f[0] == "clip" and s is not None and use_clips:
            s.clip = tuple(float(x) for x in f[1:5])
        elif f[0] == "bounds":
            boxes.append(("bounds", tuple(float(x) for x in f[1:5])))
        elif f[0] == "image":
            l, t, r, b = (float(x) for x in f[1:5])
            boxes.append([(l, t), (r, b)])
    return [s for s in shapes if s.contours], boxes


def bbox(shapes, boxes):
    """The extent of what is drawn: each shape's box within the clip it is drawn in."""
    for b in boxes:
        if b[0] == "bounds":
            return b[1]
    parts = [meet(s.clip, box_of(s.contours)) for s in shapes]
    parts += [(min(p[0] for p in b), min(p[1] for p in b), max(p[0] for p in b), max(p[1] for p in b))
              for b in boxes if b[0] != "bounds"]
    parts = [p for p in parts if p is not None and p[2] >= p[0] and p[3] >= p[1]]
    if not parts:
        return (0, 0, 0, 0)
    return (min(p[0] for p in parts), min(p[1] for p in parts), max(p[2] for p in parts), max(p[3] for p in parts))


def winding(point, ring):
    x, y = point
    w = 0
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        if y0 <= y < y1 and (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0) > 0:
            w += 1
        elif y1 <= y < y0 and (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0) < 0:
            w -= 1
    return w


def filled_region(shape, nonzero):
    rings = [c.points for c in shape.contours if len(c.points) > 2]
    if not rings:
        return None
    lines = unary_union([LineString(r + r[:1]) for r in rings])
    faces = []
    for face in polygonize(lines):
        if face.area <= 1e-9:
            continue
        p = face.representative_point()
        w = sum(winding((p.x, p.y), r) for r in rings)
        if (w != 0) if nonzero else (w % 2 != 0):
            faces.append(face)
    return unary_union(faces) if faces else None


def area(shapes, nonzero_from_file, within=None):
    regions = [filled_region(s, s.nonzero if nonzero_from_file else False) for s in shapes if s.filled]
    regions = [r for r in regions if r is not None]
    if not regions:
        return 0.0
    union = unary_union(regions)
    return (union.intersection(within) if within is not None else union).area


def sampled(shapes):
    lines = []
    for s in shapes:
        for c in s.contours:
            pts = c.points + (c.points[:1] if c.closed else [])
            dense = [pts[0]]
            for a, b in zip(pts, pts[1:]):
                n = max(1, int(math.dist(a, b) / STEP))
                dense.extend((a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(1, n + 1))
            if len(dense) > 1:
                lines.append(LineString(dense))
    return MultiLineString(lines) if lines else None


def main():
    kind, path, dump = sys.argv[1], sys.argv[2], sys.argv[3]
    page = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    tiles = kind == "pdftiles"
    if tiles:
        # A page of tiling patterns: the cells unrolled, and the filled area counted
        # within the clips they show in.
        kind = "pdf"
        ref, ref_boxes = read_pdf(path, page, unroll=True)
    elif kind == "rsvg":
        # rsvg-convert draws the SVG into a PDF at 72 points per 96 pixels; mutool reads it.
        pdf = dump + ".rsvg.pdf"
        subprocess.run(["rsvg-convert", "-f", "pdf", "-o", pdf, path], check=True)
        ref, ref_boxes = read_pdf(pdf, 1)
    else:
        ref, ref_boxes = read_svg(path) if kind == "svg" else read_pdf(path, page)
    # svgelements' reading does not clip: ours is read alike.
    ours, our_boxes = read_dump(dump, kind != "svg")
    rb = bbox(ref, ref_boxes)
    offset = (0.0, 0.0)
    if kind == "pdf":
        # The importer moves the drawing to the origin: so does the reference.
        offset = (rb[0], rb[1])
        for s in ref:
            for c in s.contours:
                c.points = [(x - offset[0], y - offset[1]) for x, y in c.points]
        for s in ref:
            if s.clip is not None:
                s.clip = (s.clip[0] - offset[0], s.clip[1] - offset[1], s.clip[2] - offset[0], s.clip[3] - offset[1])
        ref_boxes = [[(x - offset[0], y - offset[1]) for x, y in b] for b in ref_boxes]
        rb = bbox(ref, ref_boxes)
    within = None
    if tiles:
        regions = list({id(s.region): s.region for s in ref if s.region is not None}.values())
        if regions:
            within = translate(unary_union(regions), -offset[0], -offset[1])
    ob = bbox(ours, our_boxes)
    print("bbox", *("%.3f" % v for v in rb), *("%.3f" % v for v in ob))
    print("closed", sum(c.closed for s in ref for c in s.contours), sum(c.closed for s in ours for c in s.contours))
    print("open", sum(not c.closed for s in ref for c in s.contours),
          sum(not c.closed for s in ours for c in s.contours))
    print("area %.3f %.3f" % (area(ref, True, within), area(ours, False, within)))
    a, b = sampled(ref), sampled(ours)
    if a is None and b is None:
        print("distance 0")
    else:
        print("distance %.3f" % (a.hausdorff_distance(b) if a is not None and b is not None else 1e9))
    # A stroke painted with a gradient has no width in the trace: then the reference
    # cannot tell the widest stroke, and ours stands for both.
    ours_widest = max([s.stroke for s in ours] + [0.0])
    ref_widest = max([s.stroke for s in ref if s.stroke is not None] + [0.0])
    if any(s.stroke is None for s in ref) and ours_widest > ref_widest:
        ref_widest = ours_widest
    print("stroke %.3f %.3f" % (ref_widest, ours_widest))
    print("offset %.3f %.3f" % offset)
    # The paints of the fills, in order: solid colours as 0xRRGGBB, then -1 for each
    # linear and -2 for each radial gradient (shapes whose paint is unknown left out).
    for name, side in (("paints_ref", ref), ("paints_ours", ours)):
        print(name, *sorted((s.paint for s in side if s.filled and s.paint is not None), reverse=True))


if __name__ == "__main__":
    main()
