#!/usr/bin/env python3
"""Writes the palettes the program ships (resources/Palettes/*.pal).

Run from the repository root after changing a list below."""
from xml.sax.saxutils import quoteattr

STANDARD = [
    ("Black", 0, 0, 0), ("White", 255, 255, 255), ("Red", 255, 0, 0), ("Green", 0, 128, 0),
    ("Blue", 0, 0, 255), ("Yellow", 255, 255, 0), ("Cyan", 0, 255, 255), ("Magenta", 255, 0, 255),
    ("Orange", 255, 165, 0), ("Purple", 128, 0, 128), ("Pink", 255, 192, 203), ("Brown", 165, 42, 42),
    ("Maroon", 128, 0, 0), ("Olive", 128, 128, 0), ("Lime", 0, 255, 0), ("Teal", 0, 128, 128),
    ("Navy", 0, 0, 128), ("Silver", 192, 192, 192), ("Grey", 128, 128, 128), ("Gold", 255, 215, 0),
    ("Beige", 245, 245, 220), ("Coral", 255, 127, 80), ("Crimson", 220, 20, 60), ("Indigo", 75, 0, 130),
    ("Ivory", 255, 255, 240), ("Khaki", 240, 230, 140), ("Lavender", 230, 230, 250), ("Salmon", 250, 128, 114),
    ("Sky blue", 135, 206, 235), ("Turquoise", 64, 224, 208), ("Violet", 238, 130, 238), ("Chocolate", 210, 105, 30),
    ("Forest green", 34, 139, 34), ("Sea green", 46, 139, 87), ("Royal blue", 65, 105, 225), ("Tomato", 255, 99, 71),
    ("Plum", 221, 160, 221), ("Tan", 210, 180, 140), ("Mint", 189, 252, 201), ("Peach", 255, 218, 185),
]

GREYS = [(f"Grey {p} %", round(255 * (100 - p) / 100)) for p in range(0, 101, 10)]


def write(path, name, lines):
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<palettes>\n')
        f.write(f' <palette name={quoteattr(name)} lock="true">\n')
        for line in lines:
            f.write(f"  {line}\n")
        f.write(" </palette>\n</palettes>\n")


write("resources/Palettes/Standard.pal", "Standard",
      [f'<c m="rgb" r="{r}" g="{g}" b="{b}" n={quoteattr(n)}/>' for n, r, g, b in STANDARD])
write("resources/Palettes/Tones.pal", "Tones of grey", [f'<c m="gray" g="{g}" n={quoteattr(n)}/>' for n, g in GREYS])
