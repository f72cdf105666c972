#!/usr/bin/env python3
"""Draws the library split bar's pictures (RGBA PNG) into resources/images: the bar
(a light grey band with darker edges) and its grip (three ridges), upright (V) and
lying (H), each also greyed for a disabled bar. Run from the repository root."""
import struct
import zlib

OUT = "resources/images/"


def write_png(name, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(OUT + name, "wb") as f:
        f.write(png)


def bar(across, light, edge):
    def pixel(a, _b):
        grey = edge if a in (0, across - 1) else light
        return (grey, grey, grey, 255)
    return pixel


def ridges(disabled):
    ink = 170 if disabled else 110
    def pixel(a, b):
        # Three short ridges across the bar, three pixels apart along it.
        return (ink, ink, ink, 255) if 1 <= a <= 3 and b % 3 == 1 else (0, 0, 0, 0)
    return pixel


def main():
    across, along = 7, 32
    for suffix, light, edge in (("", 214, 160), ("Disabled", 232, 200)):
        vbar = bar(across, light, edge)
        write_png("VSplitter%s.png" % suffix, across, along, vbar)
        write_png("HSplitter%s.png" % suffix, along, across, lambda x, y: vbar(y, x))
        grip = ridges(suffix == "Disabled")
        write_png("VRidges%s.png" % suffix, 5, 9, grip)
        write_png("HRidges%s.png" % suffix, 9, 5, lambda x, y: grip(y, x))


if __name__ == "__main__":
    main()
