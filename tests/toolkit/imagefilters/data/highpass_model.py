#!/usr/bin/python3
"""Model of the high-pass filter in numpy, written from its description.

usage: highpass_model.py OUTDIR RADIUS...

Writes OUTDIR/input.pgm (a grey picture with edges, a gradient, white at the
left edge and noise) and OUTDIR/highpass-R.pgm for each radius R: the picture
minus its two-way recursive blur, plus 128, modulo 256.
"""
import sys

import numpy as np


def picture(w=37, h=23):
    rng = np.random.default_rng(7)
    y, x = np.mgrid[0:h, 0:w]
    p = (x * 255 // (w - 1)).astype(np.int64)
    p[4:12, 6:20] = 0
    p[14:20, 22:33] = 250
    p[:, 0:3] = 255
    p[10, :] = 255
    p = p + rng.integers(-20, 21, size=(h, w))
    return np.clip(p, 0, 255).astype(np.uint8)


def blur_lines(p, a, b):
    """The three passes along axis 1, all lines at once (p: float64, whole bytes)."""
    n = p.shape[1]
    u = np.zeros(p.shape[0])
    v = np.zeros(p.shape[0])
    for i in range(n):
        u = a * u + b * p[:, i]
        v = a * v + b * u
        p[:, i] = np.floor(v)
    for i in range(n - 1, -1, -1):
        u = a * u + b * p[:, i]
        v = a * v + b * u
        p[:, i] = np.floor(v)
    active = np.ones(p.shape[0], dtype=bool)
    for i in range(n):
        u = a * u
        v = b * u + a * v
        active &= ~(u + v < 1.0 / 255.0)
        # Bytes hold the picture: a sum past white stays white.
        p[active, i] = np.minimum(255.0, np.floor(p[active, i] + v[active]))
    return p


def recursive_blur(img, r):
    q = 1.0 + 2.0 / (r * r)
    a = q - np.sqrt(q * q - 1.0)
    b = 1.0 - a
    p = img.astype(np.float64)
    p = blur_lines(p, a, b)
    p = blur_lines(p.T.copy(), a, b).T
    return p.astype(np.int64)


def write_pgm(path, img):
    h, w = img.shape
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (w, h))
        f.write(img.astype(np.uint8).tobytes())


def main():
    out = sys.argv[1]
    src = picture()
    write_pgm(out + "/input.pgm", src)
    for radius in sys.argv[2:]:
        smooth = recursive_blur(src, float(radius))
        high = (src.astype(np.int64) - smooth + 128) % 256
        write_pgm(out + "/highpass-%s.pgm" % radius, high)


if __name__ == "__main__":
    main()
