#!/usr/bin/env python3
"""Writes the stone pictures the program ships (resources/Rhinestones/*.svg).

Each stone is a few filled shapes on a 100 x 100 view box: the stone's body, its
flat top facet and a white highlight. The rhinestone companion mixes every colour
but pure white with the design's fill colour, so the body and facet are greys and
the highlight stays white. Run from the repository root after changing a stone."""
import math
import os

BODY = "#9a9a9a"
FACET = "#cfcfcf"
WHITE = "#ffffff"


def polygon(points):
    return " ".join(f"{x:.3f},{y:.3f}" for x, y in points)


def round_stone():
    # An eight-sided top facet inside the round body, turned to sit flat.
    octagon = [(50 + 30 * math.cos(math.radians(22.5 + 45 * i)),
                50 + 30 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    return [
        f'<circle cx="50" cy="50" r="50" fill="{BODY}"/>',
        f'<polygon points="{polygon(octagon)}" fill="{FACET}"/>',
        f'<circle cx="40" cy="38" r="8" fill="{WHITE}"/>',
    ]


def square_stone():
    return [
        f'<rect x="0" y="0" width="100" height="100" fill="{BODY}"/>',
        f'<rect x="22" y="22" width="56" height="56" fill="{FACET}"/>',
        f'<circle cx="38" cy="36" r="8" fill="{WHITE}"/>',
    ]


STONES = {
    "Stone Round.svg": round_stone,
    "Stone Sq.svg": square_stone,
}


def main():
    folder = os.path.join("resources", "Rhinestones")
    os.makedirs(folder, exist_ok=True)
    for name, shapes in STONES.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n')
            for shape in shapes():
                f.write(f" {shape}\n")
            f.write("</svg>\n")


if __name__ == "__main__":
    main()
