#!/usr/bin/python3
# Reads a cut in tiles: the design ("ring" closed outlines and "line" open ones, in 1/96
# inch), the cutter's units per inch and its mat side ("units_per_inch", "mat"), the
# tiles ("tile": widened by the overlap, then without it) and per tile job what was sent
# ("sent", then "path" lines in the cutter's units). Checks with shapely that each job
# is the design clipped to its widened tile (a closed outline's piece closed along the
# tile's edges, an open line cut at them), laid on the cutter the same way for every
# tile and placed as the cut mode says (on the mat from the tile's corner, a corner at
# the origin, centred on it), and that the jobs, each clipped back to its own tile,
# give the whole design, its length within one cutter unit per inch.
# Exit 0 agreed, 1 not, 77 shapely missing.
import sys

try:
    from shapely.affinity import affine_transform, translate
    from shapely.geometry import LineString, MultiLineString, Polygon, box
    from shapely.ops import unary_union
except ImportError:
    sys.exit(77)


def numbers(fields):
    return [float(v) for v in fields]


def main():
    mode, rings, lines, tiles, jobs = None, [], [], [], []
    upi, mat = None, None
    for text in open(sys.argv[1]):
        f = text.split()
        if not f:
            continue
        if f[0] == "mode":
            mode = f[1]
        elif f[0] in ("ring", "line"):
            v = numbers(f[1:])
            pts = list(zip(v[0::2], v[1::2]))
            if f[0] == "ring" and len(pts) >= 3:
                rings.append(Polygon(pts).buffer(0))
            elif f[0] == "line" and len(pts) >= 2:
                lines.append(LineString(pts))
        elif f[0] == "units_per_inch":
            upi = float(f[1])
        elif f[0] == "mat":
            mat = float(f[1])
        elif f[0] == "tile":
            v = numbers(f[1:9])
            tiles.append((box(*v[0:4]), box(*v[4:8])))
        elif f[0] == "sent":
            jobs.append([])
        elif f[0] == "path":
            v = numbers(f[1:])
            pts = list(zip(v[0::2], v[1::2]))
            if len(pts) >= 2:
                jobs[-1].append(LineString(pts))
    if len(jobs) != len(tiles) or not jobs:
        print("%d jobs for %d tiles" % (len(jobs), len(tiles)))
        return 1
    k = upi / 96.0
    tol = 2.0 + k

    def clipped(wide):
        parts = [r.intersection(wide).boundary for r in rings] + [ln.intersection(wide) for ln in lines]
        return unary_union([p for p in parts if not p.is_empty])

    sent = [unary_union(job) if job else MultiLineString() for job in jobs]
    # The cutter's axes against the page's: the one of the eight axis layings that puts
    # every tile's piece on what was sent.
    best = None
    for a, b, c, d in ((k, 0, 0, k), (-k, 0, 0, k), (k, 0, 0, -k), (-k, 0, 0, -k),
                       (0, k, k, 0), (0, -k, k, 0), (0, k, -k, 0), (0, -k, -k, 0)):
        matrix = [a, b, c, d, 0, 0]
        worst, backs = 0.0, []
        for (wide, _), got in zip(tiles, sent):
            want = affine_transform(clipped(wide), matrix)
            if got.is_empty or want.is_empty:
                worst = float("inf")
                break
            back = translate(got, want.bounds[0] - got.bounds[0], want.bounds[1] - got.bounds[1])
            worst = max(worst, back.hausdorff_distance(want))
            backs.append((back, want))
        if best is None or worst < best[0]:
            best = (worst, matrix, backs)
    worst, matrix, backs = best
    ok = True
    if worst > tol:
        print("no laying puts the tiles' pieces on what was sent: %.1f units apart at best" % worst)
        return 1
    for i, ((back, want), got) in enumerate(zip(backs, sent)):
        inches = want.length / upi
        if abs(back.length - want.length) > inches + tol:
            print("tile %d: %.1f units of line, the design has %.1f there" % (i + 1, back.length, want.length))
            ok = False
        x0, y0, x1, y1 = got.bounds
        if mode == "wysiwyg":
            reach = mat * upi + tol
            if min(x0, y0) < -tol or max(x1, y1) > reach:
                print("tile %d: sent over %s, beyond the mat's %.0f units" % (i + 1, got.bounds, reach))
                ok = False
        elif mode == "origin":
            corner = min(abs(x) + abs(y) for x in (x0, x1) for y in (y0, y1))
            if corner > tol:
                print("tile %d: no corner at the origin, sent over %s" % (i + 1, got.bounds))
                ok = False
        elif mode == "center":
            if abs(x0 + x1) / 2 > tol or abs(y0 + y1) / 2 > tol:
                print("tile %d: centred on %.1f, %.1f" % (i + 1, (x0 + x1) / 2, (y0 + y1) / 2))
                ok = False
    whole = affine_transform(unary_union([r.boundary for r in rings] + lines), matrix)
    got = unary_union([back.intersection(affine_transform(core, matrix)) for (back, _), (_, core) in zip(backs, tiles)])
    inches = whole.length / upi
    if abs(got.length - whole.length) > inches + tol:
        print("the tiles give %.1f units of line, the design has %.1f" % (got.length, whole.length))
        ok = False
    if got.hausdorff_distance(whole) > tol:
        print("the tiles together are %.1f units from the design" % got.hausdorff_distance(whole))
        ok = False
    return 0 if ok else 1


sys.exit(main())
