#!/bin/sh
# Makes the CMYK JPEG fixtures of the colour-profile tests, and their expected pixels as
# liblcms2-utils' jpgicc converts them. Every colour fills a 16 x 16 block, so that the
# JPEG round trips of both files move no sample by more than one.
set -e
cd "$(dirname "$0")"
PROFILE=/usr/share/color/icc/ghostscript/default_cmyk.icc
/usr/bin/python3 - <<'PY'
blocks = [(0, 0, 0, 0), (255, 0, 0, 0), (0, 255, 0, 0), (0, 0, 255, 0), (0, 0, 0, 255),
          (100, 0, 0, 200), (40, 80, 120, 20), (200, 30, 90, 0), (128, 128, 128, 128), (10, 220, 60, 90),
          (255, 255, 0, 0), (0, 90, 255, 30)]
w, h = 16 * 4, 16 * 3
out = bytearray()
for y in range(h):
    for x in range(w):
        out += bytes(blocks[(y // 16) * 4 + x // 16])
open("cmyk_blocks.cmyk", "wb").write(out)
PY
convert -size 64x48 -depth 8 cmyk:cmyk_blocks.cmyk -quality 100 -sampling-factor 1x1 \
    -profile "$PROFILE" cmyk_profile.jpg
convert -size 64x48 -depth 8 cmyk:cmyk_blocks.cmyk -quality 100 -sampling-factor 1x1 cmyk_noprofile.jpg
jpgicc -q100 cmyk_profile.jpg cmyk_profile_jpgicc.jpg
/usr/bin/python3 -c "
from PIL import Image
open('cmyk_profile_jpgicc.rgb', 'wb').write(Image.open('cmyk_profile_jpgicc.jpg').convert('RGB').tobytes())"
rm -f cmyk_blocks.cmyk cmyk_profile_jpgicc.jpg
