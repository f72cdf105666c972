#!/usr/bin/python3
"""Writes the fixture pictures of the image effect tests with PIL: an RGB PNG, a
grey PNG, a PNG with alpha, a JPEG and a grey ramp (0..255 left to right)."""
import os
import sys

import numpy as np
from PIL import Image

out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
rng = np.random.default_rng(7)
w, h = 40, 28
y, x = np.mgrid[0:h, 0:w]
rgb = np.stack([(x * 255 // (w - 1)), (y * 255 // (h - 1)), ((x + y) * 7) % 256], axis=-1)
rgb = np.clip(rgb + rng.integers(-30, 31, rgb.shape), 0, 255).astype(np.uint8)
Image.fromarray(rgb, "RGB").save(os.path.join(out, "rgb.png"))
grey = np.clip((x * 6 + y * 3) % 256 + rng.integers(-10, 11, x.shape), 0, 255).astype(np.uint8)
Image.fromarray(grey, "L").save(os.path.join(out, "grey.png"))
alpha = np.where((x - w / 2) ** 2 + (y - h / 2) ** 2 < 150, 255, (x * 9) % 256).astype(np.uint8)
rgba = np.dstack([rgb, alpha])
Image.fromarray(rgba, "RGBA").save(os.path.join(out, "alpha.png"))
Image.fromarray(rgb, "RGB").save(os.path.join(out, "photo.jpg"), quality=90)
ramp = np.tile(np.arange(256, dtype=np.uint8), (4, 1))
Image.fromarray(ramp, "L").save(os.path.join(out, "ramp.png"))
