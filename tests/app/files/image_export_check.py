#!/usr/bin/env python3
"""Reads pictures an export wrote with PIL, ImageMagick and (for TIFF) tiffinfo, and
compares each with the export's own pixels (a raw RGBA dump, rows top first).

usage: image_export_check.py <reference.rgba> <width> <height> <picture>...
Prints one line a picture:
  <format> <width> <height> <dpi x> <dpi y> <max diff> <mean diff> <ImageMagick size> <ImageMagick differing pixels> <tiffinfo dpi>
Colours are compared where the reference is opaque; alpha everywhere for pictures with alpha."""
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

raw, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
ref = Image.frombytes("RGBA", (w, h), open(raw, "rb").read())
ref_rgb = ref.convert("RGB") if all(a == 255 for a in ref.getdata(3)) else None
scratch = tempfile.mkdtemp()
ref_png = os.path.join(scratch, "ref.png")
(ref_rgb or ref).save(ref_png)

for path in sys.argv[4:]:
    im = Image.open(path)
    im.load()
    dpi = im.info.get("dpi", (0, 0))
    if im.size != (w, h):
        print("%s %d %d %.0f %.0f 999 999 - - -" % (im.format, im.size[0], im.size[1], dpi[0], dpi[1]))
        continue
    has_alpha = im.mode in ("RGBA", "LA")
    got = im.convert("RGBA")
    diffs = []
    for (r, g, b, a), (R, G, B, A) in zip(ref.getdata(), got.getdata()):
        d = []
        if a == 255 or not has_alpha:
            d += [abs(r - R), abs(g - G), abs(b - B)]
        if has_alpha:
            d.append(abs(a - A))
        diffs.extend(d)
    size = subprocess.run(["identify", "-format", "%wx%h", path], capture_output=True, text=True).stdout.strip()
    other = ref_png
    if not has_alpha and ref_rgb is None:
        other = os.path.join(scratch, "ref_rgb.png")
        ref.convert("RGB").save(other)
    cmp = subprocess.run(["compare", "-metric", "AE", "-alpha", "on" if has_alpha else "off", path, other, "null:"],
                         capture_output=True, text=True)
    # The count comes first; warnings (a BMP's missing colour space) may follow it unspaced.
    found = re.match(r"[0-9.e+]+", cmp.stderr.strip())
    ae = found.group(0) if found else "?"
    if found and float(ae) == int(float(ae)):
        ae = str(int(float(ae)))
    tiff = "-"
    if im.format == "PNG" and subprocess.run(["pngcheck", "-q", path], capture_output=True).returncode != 0:
        ae = "pngcheck-failed"
    if im.format == "TIFF":
        out = subprocess.run(["tiffinfo", path], capture_output=True, text=True).stdout
        m = re.search(r"Resolution:\s*([\d.]+),\s*([\d.]+)\s*pixels/inch", out)
        tiff = "%s,%s" % (m.group(1), m.group(2)) if m else "none"
    print("%s %d %d %.0f %.0f %d %.3f %s %s %s" % (im.format, w, h, round(dpi[0]), round(dpi[1]), max(diffs),
                                                 sum(diffs) / len(diffs), size, ae, tiff))
