#!/usr/bin/python3
"""Compares the imported shapes of an SVG with rsvg-convert's rendering of it.

check_later_use_rsvg.py CASE
CASE: the SVG path on the first line, then one line per imported shape:
"left top right bottom" in the program's inches. rsvg-convert draws the file; the
filled boxes found in its picture must stand in the same proportions to each other
as the imported shapes (positions and sizes over the first box's width).
Exit 0 agreed, 1 differed, 77 a tool is missing.
"""
import shutil
import subprocess
import sys
import tempfile

try:
    from PIL import Image
except ImportError:
    sys.exit(77)

if not shutil.which("rsvg-convert"):
    sys.exit(77)

lines = open(sys.argv[1]).read().split("\n")
svg = lines[0]
shapes = [tuple(float(v) for v in l.split()) for l in lines[1:] if l.strip()]

with tempfile.TemporaryDirectory() as d:
    png = d + "/drawn.png"
    subprocess.run(["rsvg-convert", "-z", "4", "-b", "white", "-o", png, svg], check=True)
    img = Image.open(png).convert("RGB")
    w, h = img.size
    px = img.load()
    seen = [[False] * w for _ in range(h)]
    boxes = []
    for y in range(h):
        for x in range(w):
            if seen[y][x] or px[x, y][2] < 128 or px[x, y][0] > 128:
                continue
            stack, box = [(x, y)], [x, y, x, y]
            seen[y][x] = True
            while stack:
                cx, cy = stack.pop()
                box = [min(box[0], cx), min(box[1], cy), max(box[2], cx), max(box[3], cy)]
                for nx, ny in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                    if 0 <= nx < w and 0 <= ny < h and not seen[ny][nx]:
                        r, g, b = px[nx, ny]
                        if b >= 128 and r <= 128:
                            seen[ny][nx] = True
                            stack.append((nx, ny))
            boxes.append((box[0], box[1], box[2] + 1, box[3] + 1))


def proportions(rects):
    rects = sorted(rects)
    unit = rects[0][2] - rects[0][0]
    x0, y0 = rects[0][0], rects[0][1]
    return [((l - x0) / unit, (t - y0) / unit, (r - l) / unit, (b - t) / unit) for l, t, r, b in rects]


ok = len(boxes) == len(shapes)
print("rsvg boxes:", boxes)
print("imported:", shapes)
if ok:
    for a, b in zip(proportions(boxes), proportions(shapes)):
        if any(abs(p - q) > 0.03 for p, q in zip(a, b)):
            print("differs:", a, b)
            ok = False
sys.exit(0 if ok else 1)
