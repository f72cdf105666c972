#!/usr/bin/env python3
"""Checks the Distort tool's mapping against OpenCV's perspective transform.

The case file holds, in inches, the source rectangle ("src x y w h"), the four
dragged corners in frame order ("corner x y") and every node before and after the
distortion ("node bx by ax ay"). OpenCV computes the transform that carries the
rectangle's corners onto the dragged ones; each node before, mapped through it,
must land on the node after within the tolerance. Exit 77 without OpenCV.
"""
import sys

try:
    import cv2
    import numpy as np
except ImportError:
    sys.exit(77)

TOLERANCE = 1e-9  # inch


def main(path):
    src = None
    corners, before, after = [], [], []
    with open(path) as f:
        for line in f:
            word, *v = line.split()
            v = [float(x) for x in v]
            if word == "src":
                src = v
            elif word == "corner":
                corners.append(v)
            elif word == "node":
                before.append(v[:2])
                after.append(v[2:])
    x, y, w, h = src
    # OpenCV takes single-precision points: work in 1/96 inch, where the fixture's
    # corners are whole pixels and so exact in single precision.
    s = np.array([[x, y], [x + w, y], [x + w, y + h], [x, y + h]], dtype=np.float64) * 96.0
    d = np.array(corners, dtype=np.float64) * 96.0
    for a in (s, d):
        if np.max(np.abs(a.astype(np.float32).astype(np.float64) - a)) > 1e-12:
            print("a corner is not exact in single precision:", a.tolist())
            return 1
    m = cv2.getPerspectiveTransform(s.astype(np.float32), d.astype(np.float32))
    pts = np.array(before, dtype=np.float64).reshape(-1, 1, 2) * 96.0
    mapped = cv2.perspectiveTransform(pts, m).reshape(-1, 2) / 96.0
    err = np.max(np.abs(mapped - np.array(after)))
    if not len(before) or err > TOLERANCE:
        print("nodes", len(before), "largest difference", err, "inch")
        return 1
    print("nodes", len(before), "largest difference", err, "inch")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
