#!/usr/bin/python3
"""Writes Velmora project archives (".vlm") for the project import tests into the
folder given, as the program's format is described: a zip archive whose first
entry is the project XML, followed by the pictures its page objects name.

usage: make_projects.py FOLDER [ELSEWHERE]
ELSEWHERE is an absolute folder outside FOLDER where a picture is put that a
project's fallback path points at (the import must not read it)."""
import io
import os
import sys
import zipfile

from PIL import Image, ImageDraw

from vlm_forms import page_object, png, project

out = sys.argv[1]
elsewhere = sys.argv[2] if len(sys.argv) > 2 else None


BACKGROUND = png((60, 45), (5, 5, 55, 40))
STAMP = png((100, 80), (10, 10, 89, 69))


def archive(name, xml, pictures, extra=()):
    with zipfile.ZipFile(os.path.join(out, name), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("project.xml", xml)
        for entry, data in pictures.items():
            z.writestr(entry, data)
        for entry, data in extra:
            z.writestr(entry, data)


background = page_object("background", fileName="bg.png", hiresFileName="bg_hi.png", type=1,
                         originalFile="C:\\Users\\maker\\bg.png")
text = page_object("text", startX=10, height=20, startY=30, width=40, fileName="words.png")
stamp = page_object("stamp", startX=50, height=80, startY=25, fillColor=0, width=100, rotation=0,
                    fileName="stamp.png", originalFile="/Users/maker/stamp.png")
archive("card.vlm", project("Garden Card", [background, text, stamp]),
        {"bg.png": BACKGROUND, "stamp.png": STAMP})

# Element names in capitals, and an integer written with a fraction.
caps_stamp = ('<PAGEOBJECT type="STAMP"><STARTX>12.5</STARTX><STARTY>50</STARTY><WIDTH>100</WIDTH>'
              "<HEIGHT>80</HEIGHT><FILENAME>stamp.png</FILENAME></PAGEOBJECT>")
archive("caps.vlm", project("Loud", [caps_stamp], root="PROJECT", page="PAGE"), {"stamp.png": STAMP})

shape = page_object("shape", startX=0, height=50, startY=0, fillColor=0, rotation=0, width=50,
                    customShapeName="heart.svg", outlineThickness=1, outlineColor=0, type=2, fillType=1,
                    sides=0)
archive("shapes.vlm", project("Shapes", [shape, shape, stamp]), {"stamp.png": STAMP})

# A stamp whose picture is only beside the archive, in "objects"; one whose
# fallback points at a file elsewhere on the disk.
beside = page_object("stamp", startX=0, height=80, startY=0, width=100, fileName="beside.png")
pointing = page_object("stamp", startX=0, height=80, startY=0, width=100, fileName="gone.png",
                       originalFile=os.path.join(elsewhere or "/nonexistent", "secret.png"))
archive("lookup.vlm", project("Lookup", [beside, pointing]), {})
os.makedirs(os.path.join(out, "objects"), exist_ok=True)
with open(os.path.join(out, "objects", "beside.png"), "wb") as f:
    f.write(STAMP)
if elsewhere:
    os.makedirs(elsewhere, exist_ok=True)
    with open(os.path.join(elsewhere, "secret.png"), "wb") as f:
        f.write(STAMP)

# Stamps of a long black bar turned by 0, 30 and -30: the bar fills its picture,
# whose aspect is the stamp's, so sizing the unturned stamp is a uniform scale.
BAR = Image.new("RGB", (100, 40), "white")
ImageDraw.Draw(BAR).rectangle((0, 0, 99, 39), fill="black")
bar_data = io.BytesIO()
BAR.save(bar_data, "PNG", dpi=(72, 72))
turned = [page_object("stamp", startX=50, height=40, startY=25, width=100, rotation=r, fileName="bar.png")
          for r in (0, 30, -30)]
archive("turned.vlm", project("Turned", turned), {"bar.png": bar_data.getvalue()})

# Hostile ones: a name that leaves the folder, another root, a truncated and a
# bit-flipped archive.
archive("escape.vlm", project("Escape", [stamp]), {"stamp.png": STAMP}, [("../escaped.png", STAMP)])
archive("notproject.vlm", "<drawing><title>x</title></drawing>", {})
data = open(os.path.join(out, "card.vlm"), "rb").read()
with open(os.path.join(out, "truncated.vlm"), "wb") as f:
    f.write(data[: len(data) // 2])
flipped = bytearray(data)
for at in range(30, len(flipped), 97):
    flipped[at] ^= 0x5A
with open(os.path.join(out, "flipped.vlm"), "wb") as f:
    f.write(bytes(flipped))

# A shape of the component library, for a test that installs one.
with open(os.path.join(out, "heart.svg"), "w") as f:
    f.write('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">'
            '<path d="M50 90 L10 40 A20 20 0 0 1 50 20 A20 20 0 0 1 90 40 Z"/></svg>')
