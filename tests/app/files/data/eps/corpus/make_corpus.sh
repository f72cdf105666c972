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
# --- hand-written: every matrix, colour, painting, clipping and device operator ---
cat > hand_matrix.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 300 200
%%EndComments
% A matrix kept and put back, identity and default matrices, concatmatrix,
% invertmatrix, and points placed through itransform, dtransform and idtransform.
gsave 50 40 translate 30 rotate matrix currentmatrix /kept exch def
initmatrix kept setmatrix 0.8 0.1 0.1 setrgbcolor 0 0 60 25 rectfill grestore
gsave matrix identmatrix concat 0.1 0.5 0.1 setrgbcolor 150 10 40 30 rectfill grestore
gsave 5 5 scale matrix defaultmatrix setmatrix 0.1 0.1 0.7 setrgbcolor 210 10 30 30 rectfill grestore
gsave [2 0 0 1 0 0] [1 0 0 1 10 100] matrix concatmatrix concat
0.5 0 0.5 setrgbcolor 0 0 20 30 rectfill grestore
gsave [0.5 0 0 0.5 0 0] matrix invertmatrix concat 0.9 0.5 0 setrgbcolor 40 50 15 15 rectfill grestore
gsave 2 2 scale 100 60 transform grestore itransform moveto 10 0 rlineto 0 10 rlineto -10 0 rlineto closepath
0 0.4 0.6 setrgbcolor fill
gsave 1.5 1.5 scale 30 40 dtransform grestore idtransform /dy exch def /dx exch def
0 0 0 setrgbcolor 240 130 moveto dx 0 rlineto 0 dy rlineto closepath fill
40 20 dtransform gsave 4 4 scale idtransform grestore /iy exch def /ix exch def
0.6 0.6 0 setrgbcolor 150 150 ix iy rectfill
%%EOF
PS

cat > hand_colours.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 320 120
%%EndComments
% Colours in every model, set, read back and set again.
0.0 1 1 sethsbcolor 10 10 30 30 rectfill
0.33 0.8 0.9 sethsbcolor 50 10 30 30 rectfill
0.6 0.5 0.7 sethsbcolor currenthsbcolor sethsbcolor 90 10 30 30 rectfill
0.5 0 0.7 sethsbcolor 130 10 30 30 rectfill
0 1 1 0 setcmykcolor 170 10 30 30 rectfill
0.2 0.1 0.7 0.1 setcmykcolor currentcmykcolor setcmykcolor 210 10 30 30 rectfill
0.3 0.6 0.9 setrgbcolor currentrgbcolor setrgbcolor 250 10 30 30 rectfill
0.25 setgray currentgray 2 div setgray 290 10 20 30 rectfill
/DeviceRGB setcolorspace 0.9 0.4 0.1 setcolor 10 60 30 30 rectfill
[/DeviceCMYK] setcolorspace 0.8 0.2 0 0.1 setcolor 50 60 30 30 rectfill
/DeviceGray setcolorspace 0.6 setcolor 90 60 30 30 rectfill
/DeviceRGB setcolorspace currentcolorspace setcolorspace 0.1 0.7 0.3 setcolor 130 60 30 30 rectfill
1 0 0 setrgbcolor /DeviceCMYK setcolorspace 0 0 1 0 setcolor 170 60 30 30 rectfill
/DeviceRGB setcolorspace 0.2 0.2 0.6 setrgbcolor 210 60 30 30 rectfill
0 0 0 1 setcmykcolor 250 60 60 30 rectfill
%%EOF
PS

cat > hand_line_params.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 300 200
%%EndComments
% Line parameters set, read back and set again; flatness and stroke adjustment.
0.5 setflat true setstrokeadjust
6 setlinewidth 2 setlinejoin 0 setlinecap 0 0 0.6 setrgbcolor
newpath 20 20 moveto 70 80 lineto 120 20 lineto stroke
currentlinewidth 2 div setlinewidth 0 setlinejoin 10 setmiterlimit
newpath 150 20 moveto 200 80 lineto 250 20 lineto stroke
currentmiterlimit 1 sub setmiterlimit currentlinejoin setlinejoin
[8 4] 2 setdash currentdash setdash 1 setlinecap currentlinecap setlinecap 0.6 0 0 setrgbcolor
newpath 20 120 moveto 280 120 lineto stroke
[] 0 setdash 5 setlinewidth 1 setlinejoin 0 0.5 0 setrgbcolor
newpath 30 150 moveto 80 190 lineto 130 150 lineto 180 190 lineto stroke
false setstrokeadjust 2 setflat 2 setlinewidth 0 setgray
newpath 240 160 25 0 360 arc closepath stroke
%%EOF
PS

cat > hand_device.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 200 120
%%EndComments
% Device-dependent state that a drawing program sets and reads and nothing draws.
60 45 {dup mul exch dup mul add 1 exch sub} setscreen
currentscreen pop pop pop
{} settransfer currenttransfer pop
{} {} {} {} setcolortransfer currentcolortransfer pop pop pop pop
currentblackgeneration pop currentundercolorremoval pop
currenthalftone sethalftone
false setoverprint
gsave nulldevice grestore
0.1 0.4 0.8 setrgbcolor 10 10 80 50 rectfill
60 45 {dup mul exch dup mul add 1 exch sub} setscreen
0.8 0.3 0.1 setrgbcolor 100 50 moveto 190 50 lineto 145 110 lineto closepath fill
%%EOF
PS

cat > hand_paths.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 300 200
%%EndComments
% Relative path operators, the current point, arcs in both senses, flattening and
% the path put back by clippath-free idioms; "gsave fill grestore stroke".
newpath 20 20 moveto 60 0 rlineto 0 40 rlineto -20 20 -40 0 -40 -40 rcurveto closepath
gsave 0.9 0.8 0.1 setrgbcolor fill grestore 2 setlinewidth 0 setgray stroke
newpath 120 20 moveto currentpoint 40 add lineto 160 60 lineto 180 40 170 10 140 20 curveto closepath
0.2 0.5 0.8 setrgbcolor fill
newpath 240 50 30 0 270 arc 0.8 0.1 0.3 setrgbcolor 3 setlinewidth stroke
newpath 240 50 15 270 0 arcn 240 50 lineto closepath fill
newpath 30 100 moveto 130 100 lineto 130 180 lineto 30 180 lineto closepath flattenpath
0.4 0.7 0.4 setrgbcolor fill
newpath 160 100 moveto 280 100 lineto 220 190 lineto closepath reversepath
0.5 0.3 0.6 setrgbcolor fill
newpath 200 130 moveto 20 0 rmoveto 30 30 rlineto 0 setgray 1 setlinewidth stroke
%%EOF
PS

cat > hand_painting.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 300 160
%%EndComments
% erasepage before the drawing, fill of a square with a hole wound the other way,
% eofill of nested squares, point tests outside the path, and image masks (one
% read by a procedure from the file) under the fill that covers them.
erasepage
/sq { 4 2 roll moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto closepath } def
/qs { 4 2 roll moveto 0 1 index rlineto exch 0 rlineto neg 0 exch rlineto closepath } def
newpath 10 10 100 100 sq 35 35 50 50 qs 0.7 0.2 0.2 setrgbcolor fill
newpath 130 10 100 100 sq 155 35 50 50 sq 0.2 0.2 0.7 setrgbcolor eofill
newpath 10 120 30 30 sq 200 200 infill { 0 1 0 setrgbcolor } if 200 200 ineofill pop fill
0.1 0.1 0.1 setrgbcolor
gsave 245 20 translate 40 40 scale
8 8 true [8 0 0 -8 0 8] { <FF818181818181FF> } imagemask
grestore
gsave 245 80 translate 40 40 scale
/maskstr 1 string def
8 8 false [8 0 0 -8 0 8] { currentfile maskstr readhexstring pop } imagemask
00
7E
42
42
42
42
7E
00
grestore
0.9 0.6 0 setrgbcolor 240 15 50 110 rectfill 60 120 60 30 rectfill
%%EOF
PS

cat > hand_clip_nested.eps <<'PS'
%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 300 200
%%EndComments
% Clips inside clips, the array form of rectclip, clippath and a clip undone by
% grestore.
gsave 20 20 160 160 rectclip
newpath 100 100 70 0 360 arc clip newpath
0.2 0.5 0.8 setrgbcolor 0 0 300 200 rectfill
grestore
gsave [200 20 40 40 250 70 40 40] rectclip 0.8 0.4 0.1 setrgbcolor 190 10 110 110 rectfill grestore
gsave 200 130 80 60 rectclip clippath 0.3 0.7 0.3 setrgbcolor fill grestore
0 setgray 2 setlinewidth newpath 10 190 moveto 290 190 lineto stroke
%%EOF
PS

# --- cairo's PostScript and EPS surfaces, more forms ----------------------------
$PY - <<'PYEOF'
import math, cairo
s = cairo.PSSurface("cairo_ps_shapes.ps", 260, 180)
c = cairo.Context(s)
c.set_source_rgb(0.9, 0.7, 0.1); c.rectangle(10, 10, 100, 70); c.fill()
c.set_source_rgb(0.2, 0.2, 0.7); c.set_line_width(6); c.set_line_join(cairo.LINE_JOIN_ROUND)
c.move_to(130, 20); c.line_to(180, 90); c.line_to(240, 20); c.stroke()
c.set_source_rgb(0.1, 0.6, 0.3); c.arc(70, 130, 40, 0, 2 * math.pi); c.fill()
c.set_source_rgb(0, 0, 0); c.set_line_width(2)
c.move_to(130, 120); c.curve_to(160, 60, 200, 180, 250, 120); c.stroke()
c.show_page(); s.finish()

s = cairo.PSSurface("cairo_eps_dashes.eps", 240, 160); s.set_eps(True)
c = cairo.Context(s)
c.set_source_rgb(0, 0, 0.6); c.set_line_width(3); c.set_line_cap(cairo.LINE_CAP_ROUND)
c.set_dash([9, 6]); c.move_to(20, 20); c.line_to(220, 20); c.stroke()
c.set_source_rgb(0.6, 0, 0); c.set_line_width(5); c.set_line_cap(cairo.LINE_CAP_SQUARE)
c.set_dash([12, 4, 2, 4], 3); c.move_to(20, 60); c.line_to(220, 60); c.stroke()
c.set_dash([]); c.set_source_rgb(0, 0.5, 0); c.set_line_width(8)
c.set_line_join(cairo.LINE_JOIN_BEVEL); c.move_to(20, 140); c.line_to(70, 90); c.line_to(120, 140); c.stroke()
c.set_line_join(cairo.LINE_JOIN_MITER); c.move_to(130, 140); c.line_to(175, 90); c.line_to(220, 140); c.stroke()
c.show_page(); s.finish()

s = cairo.PSSurface("cairo_eps_clip.eps", 240, 160); s.set_eps(True)
c = cairo.Context(s)
c.save(); c.arc(70, 80, 50, 0, 2 * math.pi); c.clip()
c.set_source_rgb(0.8, 0.2, 0.2); c.rectangle(0, 0, 240, 100); c.fill()
c.set_source_rgb(0.2, 0.2, 0.8); c.rectangle(0, 100, 240, 60); c.fill(); c.restore()
c.save(); c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
c.rectangle(140, 20, 80, 120); c.arc(180, 80, 25, 0, 2 * math.pi); c.clip()
c.set_source_rgb(0.1, 0.6, 0.1); c.paint(); c.restore()
c.show_page(); s.finish()

s = cairo.PSSurface("cairo_eps_transforms.eps", 240, 180); s.set_eps(True)
c = cairo.Context(s)
for i, (r, g, b) in enumerate([(0.8, 0.1, 0.1), (0.1, 0.6, 0.1), (0.1, 0.1, 0.8), (0.7, 0.5, 0.1)]):
    c.save(); c.translate(45 + 48 * i, 90); c.rotate(0.4 * i); c.scale(1 + 0.1 * i, 1 + 0.1 * i)
    c.set_source_rgb(r, g, b); c.rectangle(-15, -25, 30, 50); c.fill()
    c.set_source_rgb(0, 0, 0); c.set_line_width(1.5); c.arc(0, 0, 10, 0, 2 * math.pi); c.stroke(); c.restore()
c.show_page(); s.finish()
PYEOF

# --- matplotlib's EPS backend, more forms -----------------------------------------
$PY - <<'PYEOF'
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
fig = plt.figure(figsize=(3, 2))
ax = fig.add_axes([0, 0, 1, 1]); ax.set_axis_off(); ax.set_xlim(0, 3); ax.set_ylim(0, 2)
for i, m in enumerate("os^Dv*"):
    ax.plot([0.3 + 0.45 * i], [1.0 + 0.3 * (i % 2)], m, ms=12, color="C%d" % i)
fig.savefig("mpl_scatter.eps")

fig = plt.figure(figsize=(3, 2))
ax = fig.add_axes([0, 0, 1, 1]); ax.set_axis_off()
x = np.linspace(0, 6, 60)
ax.fill_between(x, np.sin(x) * 0.5, np.sin(x) * 0.5 + 0.6, color="tab:cyan")
ax.step(x[::6], np.cos(x[::6]) * 0.4 - 0.6, color="black", lw=1.5)
ax.set_xlim(0, 6); ax.set_ylim(-1.2, 1.3)
fig.savefig("mpl_fill_between.eps")

fig = plt.figure(figsize=(2, 2))
ax = fig.add_axes([0, 0, 1, 1]); ax.set_axis_off()
ax.pie([3, 2, 4, 1], colors=["tab:red", "tab:blue", "tab:green", "tab:orange"])
fig.savefig("mpl_pie.eps")

fig = plt.figure(figsize=(3, 2))
ax = fig.add_axes([0, 0, 1, 1]); ax.set_axis_off(); ax.set_xlim(0, 4); ax.set_ylim(0, 5)
for i, (ls, lw) in enumerate([("-", 1), ("--", 2), (":", 3), ("-.", 2.5)]):
    ax.plot([0.3, 3.7], [1 + i, 1 + i], ls=ls, lw=lw, color="k", solid_capstyle="round")
fig.savefig("mpl_dashes.eps")
PYEOF

# --- Ghostscript's eps2write and ps2write, more forms -----------------------------
cat > "$tmp/strokes.ps" <<'PS'
%!PS-Adobe-3.0
0 0 0.6 setrgbcolor 3 setlinewidth 1 setlinecap [9 6] 0 setdash
newpath 20 20 moveto 240 20 lineto stroke
[] 0 setdash 8 setlinewidth 1 setlinejoin 0.7 0 0 setrgbcolor
newpath 30 50 moveto 80 110 lineto 130 50 lineto stroke
gsave 150 40 100 80 rectclip 0 0.5 0 setrgbcolor 100 0 300 300 rectfill grestore
0.3 setgray newpath 60 170 30 0 360 arc closepath 60 170 15 0 360 arc closepath eofill
showpage
PS
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=eps2write -sOutputFile=gs_eps2write_strokes.eps "$tmp/strokes.ps"
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ps2write -sOutputFile=gs_ps2write_shapes.ps "$tmp/shapes.ps"
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ps2write -sOutputFile=gs_ps2write_strokes.ps "$tmp/strokes.ps"
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=eps2write -sOutputFile=gs_eps2write_from_cairo_ps.eps cairo_ps_shapes.ps
echo "corpus written"
