#!/usr/bin/env bash
# Writes the EPS corpus of the importer's comparison test with independent
# programs: Ghostscript's eps2write (from PostScript and from PDF), cairo's EPS
# surface (python3-cairo), matplotlib's EPS backend, and hand-written files in
# the forms other programs write. Run from this folder; the files are committed.
set -euo pipefail
cd "$(dirname "$0")"
PY=/usr/bin/python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- hand-written --------------------------------------------------------------
cat > hand_arcs.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 300 200
%%EndComments
1 0 0 setrgbcolor
newpath 60 60 40 0 360 arc closepath fill
0 0 1 setrgbcolor
newpath 160 60 moveto 160 60 40 0 120 arc closepath fill
0 setgray 2 setlinewidth
newpath 260 60 30 90 0 arcn stroke
newpath 20 120 moveto 120 120 120 190 20 arct 120 190 lineto stroke
newpath 150 120 moveto 260 120 260 190 30 arcto 4 { pop } repeat 260 190 lineto 150 190 lineto closepath fill
showpage
%%EOF
PS

cat > hand_rects.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 200 200
%%EndComments
0.2 0.4 0.8 setrgbcolor
10 10 80 50 rectfill
[110 10 30 30 150 10 30 30] rectfill
0 setgray
10 80 180 100 rectstroke
20 90 moveto 180 170 lineto stroke
%%EOF
PS

# An inline hex picture read by a procedure between two fills: its data is read
# past, not run as program text.
cat > hand_hex_image.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 200 120
%%EndComments
0.2 0.5 0.8 setrgbcolor 10 10 60 40 rectfill
/picstr 4 string def
gsave 90 10 translate 40 40 scale
4 4 8 [4 0 0 -4 0 4] { currentfile picstr readhexstring pop } image
00FF00FF
FF00FF00
00FF00FF
FF00FF00
grestore
0.8 0.3 0.1 setrgbcolor 140 60 50 50 rectfill
%%EOF
PS

# Tiling patterns as drawing programs write them: a coloured checker by setpattern,
# an uncoloured grid by setcolor in a pattern space, turned dots over an even-odd
# frame after a translate.
cat > hand_patterns.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%Creator: hand-written in the form drawing programs write tiling patterns (cell steps whole pixels at 96 dpi, as Ghostscript rounds a tile's step to pixels)
%%BoundingBox: 0 0 240 170
%%Pages: 1
%%EndComments
%%BeginProlog
/checker << /PatternType 1 /PaintType 1 /TilingType 1
  /BBox [0 0 12 12] /XStep 12 /YStep 12
  /PaintProc { pop 0.1 0.3 0.8 setrgbcolor 0 0 6 6 rectfill 6 6 6 6 rectfill
               0.9 0.6 0.1 setrgbcolor 0 6 6 6 rectfill } >> def
/hatch << /PatternType 1 /PaintType 2 /TilingType 1
  /BBox [0 0 9 9] /XStep 9 /YStep 9
  /PaintProc { pop 0 0 9 3 rectfill 0 3 3 6 rectfill } >> def
/dots << /PatternType 1 /PaintType 1 /TilingType 2
  /BBox [0 0 12 12] /XStep 12 /YStep 12
  /PaintProc { pop 0.8 0.1 0.2 setrgbcolor 6 6 3.5 0 360 arc fill } >> def
%%EndProlog
%%Page: 1 1
gsave
checker matrix makepattern setpattern
10 10 100 70 rectfill
[/Pattern /DeviceRGB] setcolorspace
0 0.5 0 hatch matrix makepattern setcolor
175 50 40 0 360 arc closepath fill
grestore
gsave
30 95 translate
dots [0.866 0.5 -0.5 0.866 0 0] makepattern setpattern
10 10 moveto 90 10 lineto 90 65 lineto 10 65 lineto closepath
30 25 moveto 70 25 lineto 70 50 lineto 30 50 lineto closepath
eofill
grestore
0 setgray 130 100 moveto 230 160 lineto 2 setlinewidth stroke
showpage
%%EOF
PS

# Clips clip the painting that follows: a rectclip over a larger fill, a round clip
# over stripes and a stroke, an even-odd clip, initclip and "clip fill".
cat > hand_clips.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 300 220
%%EndComments
gsave 20 20 100 80 rectclip 0.8 0.2 0.1 setrgbcolor 0 0 300 220 rectfill grestore
gsave newpath 210 60 45 0 360 arc clip newpath
0.1 0.4 0.8 setrgbcolor 150 10 moveto 270 10 lineto 270 30 lineto 150 30 lineto closepath fill
150 50 120 20 rectfill
0 setgray 4 setlinewidth newpath 150 90 moveto 270 110 lineto stroke grestore
/box { 4 2 roll moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto closepath } def
gsave newpath 20 120 100 80 box 50 140 40 40 box eoclip newpath
0.2 0.6 0.2 setrgbcolor 0 110 140 110 rectfill grestore
gsave 160 130 120 70 rectclip initclip 0.5 setgray 160 120 40 20 rectfill grestore
gsave newpath 230 170 moveto 290 170 lineto 260 215 lineto closepath clip 0.9 0.7 0 setrgbcolor fill grestore
%%EOF
PS

# Strokes keep their width, caps, joins and dashes, under a scaled matrix too; an
# even-odd ring keeps its hole.
cat > hand_strokes.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 260 200
%%EndComments
0 0 0.6 setrgbcolor 3 setlinewidth 1 setlinecap [9 6] 0 setdash
newpath 20 20 moveto 240 20 lineto stroke
[] 0 setdash 2 setlinecap 0 setlinejoin 8 setlinewidth 0.7 0 0 setrgbcolor
newpath 30 50 moveto 80 110 lineto 130 50 lineto stroke
1 setlinejoin 0 0.5 0 setrgbcolor
newpath 150 50 moveto 190 110 lineto 230 50 lineto stroke
gsave 20 140 translate 2 2 scale 0.5 setgray 1.5 setlinewidth [4 2 1 2] 1 setdash
newpath 0 0 moveto 50 0 lineto 50 20 lineto closepath stroke grestore
0.3 0.3 0.3 setrgbcolor
newpath 200 160 30 0 360 arc closepath 200 160 15 0 360 arc closepath eofill
%%EOF
PS

# No "%%EndComments": the first code token is a number.
cat > hand_no_end_comments.eps <<'PS'
%!PS-Adobe-2.0 EPSF-2.0
%%BoundingBox: 0 0 120 120
10 10 moveto 110 10 lineto 60 110 lineto closepath
0.5 setgray fill
[1 0 0 1 30 30] concat
0 0 moveto 20 0 lineto 20 20 lineto 0 20 lineto closepath 0 setgray stroke
%%EOF
PS

# A picture whose ASCII85 data holds brackets that read as program text.
cat > hand_inline_picture.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 100 100
%%EndComments
gsave
10 10 translate 40 40 scale
/DeviceGray setcolorspace
<< /ImageType 1 /Width 4 /Height 2 /BitsPerComponent 8 /Decode [0 1]
   /ImageMatrix [4 0 0 2 0 0] /DataSource currentfile /ASCII85Decode filter >> image
((((((((((~>
grestore
/picstr 2 string def
gsave
60 10 translate 30 30 scale
2 2 8 [2 0 0 2 0 0] { currentfile picstr readhexstring pop } false 1 colorimage
7b7b7b7b
grestore
0 0 1 setrgbcolor
0 60 moveto 90 60 lineto 90 90 lineto 0 90 lineto closepath fill
%%EOF
PS

# --- Ghostscript's eps2write ----------------------------------------------------
cat > "$tmp/shapes.ps" <<'PS'
%!PS-Adobe-3.0
1 0 0 setrgbcolor 100 100 50 0 360 arc fill
0 0 1 setrgbcolor 10 10 40 30 rectfill
0 setgray 3 setlinewidth 20 180 moveto 100 250 180 110 260 180 curveto stroke
0 0.6 0 setrgbcolor 200 20 moveto 280 20 lineto 240 90 lineto closepath
210 30 moveto 240 80 lineto 270 30 lineto closepath eofill
showpage
PS
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=eps2write -sOutputFile=gs_eps2write_shapes.eps "$tmp/shapes.ps"
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=eps2write -dCompressPages=true \
   -sOutputFile=gs_eps2write_compressed.eps "$tmp/shapes.ps"

$PY - "$tmp/cairo.pdf" <<'PYEOF'
import math, sys, cairo
s = cairo.PDFSurface(sys.argv[1], 220, 160)
c = cairo.Context(s)
c.set_source_rgb(0.9, 0.5, 0.1); c.rectangle(10, 10, 90, 60); c.fill()
c.set_source_rgb(0.1, 0.3, 0.8); c.arc(150, 50, 40, 0, 2 * math.pi); c.fill()
c.set_source_rgb(0, 0, 0); c.set_line_width(2)
c.move_to(10, 140); c.curve_to(60, 80, 120, 200, 210, 100); c.stroke()
c.show_page(); s.finish()
PYEOF
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=eps2write -sOutputFile=gs_eps2write_from_cairo_pdf.eps "$tmp/cairo.pdf"

# A matplotlib page with a picture (written inline in the page) and text.
$PY - "$tmp/mpl.pdf" <<'PYEOF'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
from matplotlib.patches import Circle
import numpy as np
fig = plt.figure(figsize=(3, 2))
ax = fig.add_axes([0, 0, 1, 1]); ax.set_axis_off(); ax.set_xlim(0, 3); ax.set_ylim(0, 2)
ax.imshow(np.arange(16).reshape(4, 4), extent=[0.2, 1.2, 0.2, 1.2], interpolation="nearest")
ax.add_patch(Circle((2.2, 1.0), 0.5, color="tab:red"))
ax.text(1.5, 1.7, "Label")
fig.savefig(sys.argv[1])
PYEOF
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=eps2write -sOutputFile=gs_eps2write_from_mpl_pdf.eps "$tmp/mpl.pdf"

# A cairo page that paints one recorded drawing three times (a form XObject in the
# PDF, which eps2write draws in place) and fills with a turned tiling pattern.
$PY - "$tmp/cairo_forms.pdf" <<'PYEOF'
import math, sys, cairo
s = cairo.PDFSurface(sys.argv[1], 240, 180)
c = cairo.Context(s)
rec = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, cairo.Rectangle(0, 0, 40, 40))
rc = cairo.Context(rec)
rc.set_source_rgb(0.8, 0.1, 0.1); rc.rectangle(2, 2, 20, 30); rc.fill()
rc.set_source_rgb(0.1, 0.1, 0.8); rc.arc(28, 20, 10, 0, 2 * math.pi); rc.fill()
for x, y, a in [(10, 10, 0), (80, 30, 0.5), (150, 90, -0.8)]:
    c.save(); c.translate(x, y); c.rotate(a); c.set_source_surface(rec, 0, 0); c.paint(); c.restore()
cell = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, cairo.Rectangle(0, 0, 16, 16))
cc = cairo.Context(cell); cc.set_source_rgb(0, 0.5, 0); cc.rectangle(2, 2, 8, 8); cc.fill()
p = cairo.SurfacePattern(cell); p.set_extend(cairo.EXTEND_REPEAT)
m = cairo.Matrix(); m.rotate(0.3); m.scale(0.7, 0.7); p.set_matrix(m)
c.set_source(p); c.rectangle(20, 110, 100, 60); c.fill()
c.show_page(); s.finish()
PYEOF
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=eps2write -sOutputFile=gs_eps2write_from_cairo_forms.eps "$tmp/cairo_forms.pdf"

# A matplotlib page of hatched bars and round markers: eps2write keeps the hatch as
# a tiling pattern in its prolog and draws the markers (forms in the PDF) in place.
$PY - "$tmp/hatch.pdf" <<'PYEOF'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
fig = plt.figure(figsize=(3, 2))
ax = fig.add_axes([0, 0, 1, 1]); ax.set_axis_off(); ax.set_xlim(0, 3); ax.set_ylim(0, 2)
ax.plot([0.3, 0.8, 1.3, 1.8], [0.4, 1.2, 0.6, 1.5], "o", color="tab:blue", ms=8)
ax.bar([2.3], [1.5], width=0.6, bottom=0.2, color="white", edgecolor="black", hatch="//")
fig.savefig(sys.argv[1])
PYEOF
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=eps2write -sOutputFile=gs_eps2write_from_mpl_hatch.eps "$tmp/hatch.pdf"

# Forms: ps2write keeps a PostScript form (execform) as a form XObject in its
# prolog, which the page draws by name under each placement. (eps2write keeps them
# too, but its bounding box then takes in the first form alone; and a form that
# draws another one comes out of ps2write drawn wrong by ghostscript itself.)
cat > "$tmp/forms.ps" <<'PS'
%!PS-Adobe-3.0
%%BoundingBox: 0 0 260 200
<< /PageSize [260 200] >> setpagedevice
/Dot << /FormType 1 /BBox [0 0 12 12] /Matrix [1 0 0 1 0 0]
  /PaintProc { pop 0.1 0.1 0.8 setrgbcolor newpath 6 6 5 0 360 arc fill } >> def
/Badge << /FormType 1 /BBox [0 0 40 40] /Matrix [1 0 0 1 0 0]
  /PaintProc { pop 0.8 0.1 0.1 setrgbcolor 2 2 20 30 rectfill
               0.1 0.6 0.1 setrgbcolor newpath 30 20 moveto 38 36 lineto 24 36 lineto closepath fill } >> def
gsave 20 20 translate Badge execform grestore
gsave 110 40 translate 30 rotate Badge execform grestore
gsave 170 100 translate 1.5 1.2 scale Badge execform grestore
gsave 30 150 translate 2 2 scale Dot execform grestore
gsave 80 150 translate Dot execform grestore
showpage
PS
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ps2write -sOutputFile=gs_ps2write_forms.ps "$tmp/forms.ps"

# --- cairo's EPS surface --------------------------------------------------------
$PY - <<'PYEOF'
import math, cairo
s = cairo.PSSurface("cairo_eps_paths.eps", 240, 180); s.set_eps(True)
c = cairo.Context(s)
c.set_source_rgb(0.2, 0.6, 0.2); c.rectangle(20, 20, 80, 50); c.fill()
c.set_source_rgb(0.8, 0.1, 0.1); c.arc(170, 60, 40, 0, 2 * math.pi); c.fill()
c.set_source_rgb(0.1, 0.1, 0.6); c.set_line_width(3)
c.move_to(20, 160); c.curve_to(80, 90, 150, 200, 220, 120); c.stroke()
c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
c.rectangle(120, 110, 60, 60); c.rectangle(135, 125, 30, 30); c.fill()
c.show_page(); s.finish()

s = cairo.PSSurface("cairo_eps_picture.eps", 200, 120); s.set_eps(True)
c = cairo.Context(s)
img = cairo.ImageSurface(cairo.FORMAT_RGB24, 8, 8)
ic = cairo.Context(img)
for y in range(8):
    for x in range(8):
        ic.set_source_rgb(x / 7, y / 7, 0.5); ic.rectangle(x, y, 1, 1); ic.fill()
c.save(); c.translate(10, 10); c.scale(8, 8); c.set_source_surface(img, 0, 0); c.paint(); c.restore()
c.set_source_rgb(0, 0, 0); c.rectangle(100, 20, 80, 80); c.fill()
c.show_page(); s.finish()
PYEOF

# --- matplotlib's EPS backend ---------------------------------------------------
$PY - <<'PYEOF'
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
from matplotlib.patches import Circle, Rectangle, Polygon
fig = plt.figure(figsize=(3, 2))
ax = fig.add_axes([0, 0, 1, 1]); ax.set_axis_off(); ax.set_xlim(0, 3); ax.set_ylim(0, 2)
ax.add_patch(Circle((0.8, 1.0), 0.5, color="tab:red"))
ax.add_patch(Rectangle((1.6, 0.3), 1.0, 0.8, color="tab:blue"))
ax.add_patch(Polygon([(1.6, 1.3), (2.8, 1.3), (2.2, 1.9)], color="tab:green"))
fig.savefig("mpl_patches.eps")

fig = plt.figure(figsize=(3, 2))
ax = fig.add_axes([0.1, 0.1, 0.85, 0.85]); ax.set_xticks([]); ax.set_yticks([])
ax.plot([0, 1, 2, 3, 4], [0, 2, 1, 3, 2], "k-", lw=1.5)
ax.plot([0, 4], [3, 0], "r--", lw=1)
fig.savefig("mpl_lines.eps")

import numpy as np
fig = plt.figure(figsize=(2, 2))
ax = fig.add_axes([0, 0, 1, 1]); ax.set_axis_off()
ax.imshow(np.arange(16).reshape(4, 4), extent=[0, 1, 0, 1], interpolation="nearest")
ax.add_patch(Rectangle((0.6, 0.6), 0.3, 0.3, color="black"))
ax.set_xlim(0, 1); ax.set_ylim(0, 1)
fig.savefig("mpl_picture.eps")

fig = plt.figure(figsize=(3, 2))
ax = fig.add_axes([0.15, 0.15, 0.8, 0.8])
ax.bar([1, 2, 3], [3, 1, 2], color="tab:orange")
ax.set_title("Bars")
fig.savefig("mpl_bars_text.eps")
PYEOF
echo "corpus written"
