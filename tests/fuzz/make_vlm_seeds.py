#!/usr/bin/python3
"""Writes the seed inputs of fuzz_vlm: Velmora project archives of the forms the import
tests use (tests/app/ui/vlm/make_projects.py), with small pictures. Every stamp picture
is traced into cut lines: at 100 x 80 a mutation that kept its picture took 20 ms, as
long as a hundred that did not. At 36 x 30 its ellipse is still thick enough (ten
pixels on average) that the tracer does not fit it again as a hairline, and the trace
takes half as long. The page objects keep their sizes; only the pictures are small.
Run: /usr/bin/python3 tests/fuzz/make_vlm_seeds.py tests/fuzz/corpus/vlm"""
import io
import os
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "ui", "vlm"))
from vlm_forms import page_object, png, project  # noqa: E402

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


BACKGROUND = png((12, 9), (1, 1, 10, 7))
STAMP = png((36, 30), (2, 2, 33, 27))


def archive_bytes(xml, pictures, extra=()):
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as z:
        for entry, content in [("project.xml", xml)] + list(pictures.items()) + list(extra):
            # A fixed date: the same seeds on every run.
            z.writestr(zipfile.ZipInfo(entry, date_time=(2026, 12, 19, 20, 48, 0)), content,
                       compress_type=zipfile.ZIP_DEFLATED)
    return data.getvalue()


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


background = page_object("background", fileName="bg.png", hiresFileName="bg_hi.png", type=1,
                         originalFile="C:\\Users\\maker\\bg.png")
text = page_object("text", startX=10, height=20, startY=30, width=40, fileName="words.png")
stamp = page_object("stamp", startX=50, height=80, startY=25, fillColor=0, width=100, rotation=0,
                    fileName="stamp.png", originalFile="/Users/maker/stamp.png")
card = archive_bytes(project("Garden Card", [background, text, stamp]), {"bg.png": BACKGROUND, "stamp.png": STAMP})
write("seed-card.vlm", card)

# Element names in capitals, and an integer written with a fraction.
caps_stamp = ('<PAGEOBJECT type="STAMP"><STARTX>12.5</STARTX><STARTY>50</STARTY><WIDTH>100</WIDTH>'
              "<HEIGHT>80</HEIGHT><FILENAME>stamp.png</FILENAME></PAGEOBJECT>")
write("seed-caps.vlm", archive_bytes(project("Loud", [caps_stamp], root="PROJECT", page="PAGE"), {"stamp.png": STAMP}))

shape = page_object("shape", startX=0, height=50, startY=0, fillColor=0, rotation=0, width=50,
                    customShapeName="heart.svg", outlineThickness=1, outlineColor=0, type=2, fillType=1,
                    sides=0)
write("seed-shapes.vlm", archive_bytes(project("Shapes", [shape, shape, stamp]), {"stamp.png": STAMP}))

# A stamp whose picture would be beside the archive; one whose fallback points elsewhere.
beside = page_object("stamp", startX=0, height=80, startY=0, width=100, fileName="beside.png")
pointing = page_object("stamp", startX=0, height=80, startY=0, width=100, fileName="gone.png",
                       originalFile="/nonexistent/secret.png")
write("seed-lookup.vlm", archive_bytes(project("Lookup", [beside, pointing]), {}))

# Hostile ones: a name that leaves the folder, another root, a truncated archive.
write("seed-escape.vlm",
      archive_bytes(project("Escape", [stamp]), {"stamp.png": STAMP}, [("../escaped.png", STAMP)]))
write("seed-notproject.vlm", archive_bytes("<drawing><title>x</title></drawing>", {}))
write("seed-truncated.vlm", card[: len(card) // 2])
