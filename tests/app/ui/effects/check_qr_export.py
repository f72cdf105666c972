#!/usr/bin/python3
"""Decodes the QR symbols of exported SVG files with zbarimg.

Arguments: a list file whose lines are "SVG PAYLOAD INCHES PIXELS...", SVG the exported
page, PAYLOAD a file holding the bytes the symbol must carry, INCHES the symbol's width
on the page, then the widths in pixels to draw the symbol at. Each page is drawn by
rsvg-convert on white at the zoom that gives the symbol that width, cut to its dark
pixels, given a white quiet zone of a quarter of its width on every side (the shape
holds the dark modules only), and read by zbarimg as raw bytes. Prints one line per mismatch; exit 0 when every symbol
decoded to its payload, 77 without PIL, zbarimg or rsvg-convert.
"""
import os
import shutil
import subprocess
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit(77)


def inked_box(path):
    with Image.open(path) as im:
        return im.convert("L").point(lambda v: 255 if v < 255 else 0).getbbox()


def decode(svg, inches, width, work):
    drawn = os.path.join(work, "drawn.png")
    padded = os.path.join(work, "padded.png")
    # The export's user unit is 1/72 inch.
    zoom = width / (inches * 72.0)
    # The whole page at the symbol's zoom is tens of millions of pixels: a small drawing
    # finds where the symbol is, and only that part of the page, in the same pixels as
    # the whole page's drawing, is drawn at the zoom.
    scale = max(1, width // 64)
    subprocess.run(["rsvg-convert", "-b", "white", "-z", "%.6f" % (zoom / scale), "-o", drawn, svg], check=True)
    box = inked_box(drawn)
    part = []
    if box:
        left, top = max(0, (box[0] - 4) * scale), max(0, (box[1] - 4) * scale)
        part = ["--left=%dpx" % -left, "--top=%dpx" % -top, "--page-width=%dpx" % ((box[2] + 4) * scale - left),
                "--page-height=%dpx" % ((box[3] + 4) * scale - top)]
    subprocess.run(["rsvg-convert", "-b", "white", "-z", "%.6f" % zoom, *part, "-o", drawn, svg], check=True)
    with Image.open(drawn) as im:
        im = im.convert("L")
        box = im.point(lambda v: 255 if v < 128 else 0).getbbox()
        if box:
            im = im.crop(box)
        margin = im.width // 4
        out = Image.new("L", (im.width + 2 * margin, im.height + 2 * margin), 255)
        out.paste(im, (margin, margin))
        out.save(padded)
    run = subprocess.run(["zbarimg", "--nodbus", "--quiet", "--raw", "-Sbinary", padded],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return run.returncode, run.stdout, run.stderr.decode(errors="replace")


def main(listing):
    if not shutil.which("zbarimg") or not shutil.which("rsvg-convert"):
        return 77
    failures = []
    work = os.path.dirname(os.path.abspath(listing))
    with open(listing) as f:
        rows = [line.split() for line in f if line.strip()]
    for svg, payload, inches, *widths in rows:
        with open(payload, "rb") as p:
            want = p.read()
        for w in widths:
            code, got, err = decode(svg, float(inches), int(w), work)
            if code != 0 or got != want:
                failures.append("%s at %s px: zbarimg %d %r, wanted %r %s" % (svg, w, code, got, want, err.strip()))
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
