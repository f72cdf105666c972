"""Reads an HPGL file with hp2xx (true size, gnuplot output) and compares it
with the outlines another reader made of it.

compare_plt.py FILE.plt OURS.txt

OURS.txt as for compare_dxf.py, in document units (1/96 inch, y downward),
its bounds starting at the origin. Prints: hp2xx's width and height, its
closed and open contour counts, its filled area, our filled area and the
largest distance between the two sets of outlines. hp2xx's picture is moved
to start at the origin as well."""
import re
import subprocess
import sys
import tempfile

from shapely.geometry import LineString, Polygon
from shapely.ops import unary_union

MM = 96.0 / 25.4
CLOSE = 0.5  # document units: a contour whose ends are this near is closed


def hp2xx(plt):
    # Labels are not imported (the importer says so): hp2xx reads the file without them.
    text = re.sub(rb"LB[^\x03]*\x03", b"", open(plt, "rb").read())
    with tempfile.NamedTemporaryFile(suffix=".gpt") as out, tempfile.NamedTemporaryFile(suffix=".plt") as src:
        src.write(text)
        src.flush()
        subprocess.run(["hp2xx", "-q", "-t", "-m", "gpt", "-f", out.name, src.name], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        lines, current, move = [], [], True
        for raw in open(out.name):
            raw = raw.strip()
            if raw.startswith("#PU"):
                move = True
            elif raw.startswith("#PD"):
                move = False
            elif raw and not raw.startswith("#"):
                x, y = map(float, raw.split()[:2])
                p = (x * MM, -y * MM)
                # hp2xx breaks long polylines with a pen-up at the point reached:
                # the polyline goes on.
                if move and current and p == current[-1]:
                    move = False
                    continue
                if move:
                    if len(current) >= 2:
                        lines.append(current)
                    current = [p]
                elif current and p != current[-1]:
                    current.append(p)
                elif not current:
                    current = [p]
        if len(current) >= 2:
            lines.append(current)
    return lines


def near(p, q):
    return abs(p[0] - q[0]) <= CLOSE and abs(p[1] - q[1]) <= CLOSE


def split(lines):
    closed, opened = [], []
    for pts in lines:
        # hp2xx ends a circle with its first chord drawn again.
        if len(pts) > 3 and near(pts[-1], pts[1]) and near(pts[-2], pts[0]):
            pts = pts[:-1]
        ends = abs(pts[0][0] - pts[-1][0]) <= CLOSE and abs(pts[0][1] - pts[-1][1]) <= CLOSE
        (closed if ends and len(pts) > 2 else opened).append(pts)
    return closed, opened


def ours(path):
    closed, opened = [], []
    for line in open(path):
        parts = line.split()
        if not parts:
            continue
        v = list(map(float, parts[1:]))
        pts = list(zip(v[0::2], v[1::2]))
        if parts[0] == "C" and pts[0] != pts[-1]:
            pts.append(pts[0])
        (closed if parts[0] == "C" else opened).append(pts)
    return closed, opened


def area(closed):
    return sum(Polygon(p).area for p in closed if len(p) >= 3)


def main():
    lines = hp2xx(sys.argv[1])
    minx = min(x for pts in lines for x, _ in pts)
    miny = min(y for pts in lines for _, y in pts)
    lines = [[(x - minx, y - miny) for x, y in pts] for pts in lines]
    maxx = max(x for pts in lines for x, _ in pts)
    maxy = max(y for pts in lines for _, y in pts)
    closed, opened = split(lines)
    our_closed, our_open = ours(sys.argv[2])
    theirs = unary_union([LineString(p) for p in lines])
    mine = unary_union([LineString(p) for p in our_closed + our_open if len(p) >= 2])
    print(maxx, maxy, len(closed), len(opened), area(closed), area(our_closed), theirs.hausdorff_distance(mine))


if __name__ == "__main__":
    main()
