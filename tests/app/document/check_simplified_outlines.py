#!/usr/bin/python3
"""Checks simplified outlines with Shapely (GEOS) against the outline they were made from.

    check_simplified_outlines.py CASE_FILE

The case file holds blocks of lines: "case NAME", "tol T", "in x y ..." (the source
outline, densely sampled and closed), "out x y ..." (the simplified outline, densely
sampled) and "nodes x y ..." (the anchor nodes of the simplified outline). For each
case the simplified ring must be a valid polygon, its area must stay within the band
that a boundary moved by T / 10 allows, every node must lie within T of the source
boundary, every sample of each outline must lie within 2 T of the other, and the
area must agree with Shapely's own simplification of the source at T within the band
that T itself allows.
Exit status 0 pass, 1 fail, 77 Shapely missing. Debian: python3-shapely.
"""

import sys

try:
    from shapely.geometry import Point, Polygon
    from shapely.validation import explain_validity
except ImportError:
    sys.exit(print("python3-shapely is not installed") or 77)


def pairs(values):
    it = iter(float(t) for t in values)
    return list(zip(it, it))


def check(name, tol, src, out, nodes):
    problems = []
    a = Polygon(src)
    b = Polygon(out)
    if not a.is_valid:
        problems.append("source ring invalid: " + explain_validity(a))
    if not b.is_valid:
        problems.append("simplified ring invalid: " + explain_validity(b))
    band = a.exterior.length * tol / 10  # the boundary moved by a tenth of T on average
    if abs(b.area - a.area) > band:
        problems.append(f"area {b.area:.3f} against {a.area:.3f} (band {band:.3f})")
    ours = a.simplify(tol, preserve_topology=True)
    # Shapely's chords cut inside curves by up to T, so its area may differ by a full band.
    if abs(b.area - ours.area) > a.exterior.length * tol:
        problems.append(f"area {b.area:.3f} against shapely's simplification {ours.area:.3f}")
    far = max(a.exterior.distance(Point(p)) for p in nodes) if nodes else 0.0
    if far > tol * 1.001:
        problems.append(f"a node lies {far:.4f} from the source (tolerance {tol})")
    # Both ways over the samples (a ring's own hausdorff_distance misreads closed rings in
    # older Shapely releases).
    h = max(max(a.exterior.distance(Point(p)) for p in out), max(b.exterior.distance(Point(p)) for p in src))
    if h > 2 * tol:
        problems.append(f"boundaries {h:.4f} apart (allowed {2 * tol})")
    if len(nodes) > len(src):
        problems.append(f"{len(nodes)} nodes from a source of {len(src)} samples")
    status = "FAIL" if problems else "ok"
    print(f"{status} {name}: tol {tol}, {len(nodes)} nodes (shapely keeps "
          f"{len(ours.exterior.coords) - 1}), area {b.area:.2f} / {a.area:.2f}, hausdorff {h:.4f}")
    for p in problems:
        print("    " + p)
    return not problems


def main(path):
    ok = True
    count = 0
    case = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "case":
                case = {"name": " ".join(parts[1:])}
            elif parts[0] == "tol":
                case["tol"] = float(parts[1])
            elif parts[0] in ("in", "out"):
                case[parts[0]] = pairs(parts[1:])
            elif parts[0] == "nodes":
                count += 1
                ok = check(case["name"], case["tol"], case["in"], case["out"], pairs(parts[1:])) and ok
    if count == 0:
        print("no cases read")
        return 1
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
