#!/usr/bin/python3
"""Writes pictures that cannot be read, each from a good one PIL wrote, and tells
whether PIL itself refuses each (an independent reader's verdict).

Usage: picture_failures.py FOLDER
Prints one line per file: its name, then 1 when PIL refuses it, else 0."""
import io
import struct
import sys

from PIL import Image


def good(fmt, **options):
    image = Image.new("RGB", (64, 48))
    for y in range(48):
        for x in range(64):
            image.putpixel((x, y), ((x * 4) % 256, (y * 5) % 256, (x * y) % 256))
    if fmt == "GIF":
        image = image.convert("P")
    out = io.BytesIO()
    image.save(out, fmt, **options)
    return bytearray(out.getvalue())


def cut(data, share=0.6):
    return data[: int(len(data) * share)]


def tiff_compression(data, value):
    """The same TIFF with its Compression tag (259) set to another scheme."""
    order = "<" if data[:2] == b"II" else ">"
    ifd = struct.unpack(order + "I", data[4:8])[0]
    count = struct.unpack(order + "H", data[ifd:ifd + 2])[0]
    for i in range(count):
        at = ifd + 2 + 12 * i
        tag, kind = struct.unpack(order + "HH", data[at:at + 4])
        if tag == 259 and kind == 3:
            data[at + 8:at + 10] = struct.pack(order + "H", value)
            return data
    raise SystemExit("no compression tag")


def jpeg_sof(data, marker):
    """The same JPEG with its frame marker made another kind (SOF0 -> marker)."""
    at = data.find(b"\xff\xc0")
    if at < 0:
        raise SystemExit("no SOF0")
    data[at + 1] = marker
    return data


def main():
    folder = sys.argv[1]
    files = {
        "cut.png": cut(good("PNG")),
        "checksum.png": None,
        "cut.jpg": cut(good("JPEG", quality=90)),
        "hierarchical.jpg": jpeg_sof(good("JPEG", quality=90), 0xC5),
        "cut.tif": cut(good("TIFF", compression="tiff_lzw")),
        "unknown_compression.tif": tiff_compression(good("TIFF"), 40000),
        "cut.gif": cut(good("GIF"), 0.5),
    }
    png = good("PNG")
    # The header chunk's checksum (its 13 bytes of data from offset 16, the CRC after).
    png[29] ^= 0xFF
    files["checksum.png"] = png
    for name, data in files.items():
        with open(folder + "/" + name, "wb") as out:
            out.write(data)
        try:
            with Image.open(folder + "/" + name) as image:
                image.load()
            refused = 0
        except Exception:
            refused = 1
        print(name, refused)


if __name__ == "__main__":
    main()
