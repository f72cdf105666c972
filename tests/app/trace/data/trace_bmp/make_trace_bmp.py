#!/usr/bin/python3
"""Makes the BMP files the first-generation tracer's reader is tested on.

PIL writes the ordinary forms (24-bit, 8-bit palette, 1-bit); the forms PIL
does not write (run-length 8 and 4, the 12-byte header, the reversed 1-bit
palette, broken headers) are written by hand here, byte by byte.
Run from this folder: /usr/bin/python3 make_trace_bmp.py
"""
import io
import struct

from PIL import Image


def save_pil(name, image):
    image.save(name, format="BMP")


def file_header(data_offset, total):
    return b"BM" + struct.pack("<IHHI", total, 0, 0, data_offset)


def info_header(width, height, bits, compression=0, image_size=0, colors=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, image_size, 2835, 2835, colors, 0)


def write_bmp(name, width, height, bits, palette, data, compression=0):
    """palette: list of (r, g, b); data: the pixel bytes as stored."""
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(pal)
    header = info_header(width, height, bits, compression, len(data), len(palette))
    blob = file_header(offset, offset + len(data)) + header + pal + data
    with open(name, "wb") as f:
        f.write(blob)


# Component sums 382 (ink at threshold 0.5) and 383 (not ink): left half and right half.
img = Image.new("RGB", (16, 8), (127, 127, 128))
for y in range(8):
    for x in range(8, 16):
        img.putpixel((x, y), (127, 128, 128))
save_pil("sums_382_383.bmp", img)

# 1-bit, 16 x 4: the top two rows set (bit 1) on the left 8 columns. PIL's own
# 1-bit file lists black first.
one = Image.new("1", (16, 4), 1)
for y in range(2):
    for x in range(8):
        one.putpixel((x, y), 0)
save_pil("one_bit_pil.bmp", one)


def one_bit_rows():
    # Bottom-up rows of 16 pixels (2 bytes) padded to 4: file rows 0, 1 are the
    # picture's bottom rows; the left 8 columns of file rows 2 and 3 use index 1.
    rows = b""
    for r in range(4):
        left = 0xFF if r >= 2 else 0x00
        rows += bytes([left, 0x00, 0, 0])
    return rows


# Index 1 is black: the set bits are ink as they stand.
write_bmp("one_bit_white_first.bmp", 16, 4, 1, [(255, 255, 255), (0, 0, 0)], one_bit_rows())
# Index 0 is black: every byte is inverted, so the clear bits are ink.
write_bmp("one_bit_black_first.bmp", 16, 4, 1, [(0, 0, 0), (255, 255, 255)], one_bit_rows())

# White space and comment lines before "BM".
buf = io.BytesIO()
Image.new("RGB", (4, 4), (0, 0, 0)).save(buf, format="BMP")
with open("leading_space.bmp", "wb") as f:
    f.write(b" \t\r\n# made by make_trace_bmp.py\n\f# second comment\n" + buf.getvalue())

# Run-length 8, 8 x 4, palette 0 white and 1 black:
# file row 0: run of 3 black; then a delta of (2, 1) moves to (5, 1) without
# painting; a run of 2 black at (5, 1), (6, 1); end of line; file row 2: a
# literal of 3 pixels black, white, black; end of bitmap.
rle8 = bytes([3, 1, 0, 2, 2, 1, 2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1])
write_bmp("rle8_delta.bmp", 8, 4, 8, [(255, 255, 255), (0, 0, 0)], rle8, compression=1)

# Run-length 4, 8 x 2, palette 0 white and 1 black:
# file row 0: a run of 6 alternating nibbles 1, 0 (black, white, ...); end of
# line; file row 1: a literal of 4 pixels 0, 1, 1, 0; end of bitmap.
rle4 = bytes([6, 0x10, 0, 0, 0, 4, 0x01, 0x10, 0, 1])
write_bmp("rle4.bmp", 8, 2, 4, [(255, 255, 255), (0, 0, 0)], rle4, compression=2)

# The 12-byte header with a full palette of 256 3-byte entries (index 1 black,
# the rest white), 8 x 2, 8 bits: file row 0 black.
pal12 = bytes([255, 255, 255, 0, 0, 0]) + bytes([255] * (3 * 254))
data12 = bytes([1] * 8) + bytes([0] * 8)
blob12 = file_header(14 + 12 + len(pal12), 14 + 12 + len(pal12) + len(data12)) + struct.pack("<IHHHH", 12, 8, 2, 1, 8) + pal12 + data12
with open("core_header.bmp", "wb") as f:
    f.write(blob12)

# An 8-bit palette picture from PIL, 10 x 6, black square in the top left.
grey = Image.new("L", (10, 6), 255)
for y in range(3):
    for x in range(4):
        grey.putpixel((x, y), 0)
save_pil("grey_pil.bmp", grey.convert("P"))

# Truncated: a 24-bit picture of 10 x 4 (rows of 30 bytes and 2 pad bytes)
# whose last 5 bytes (2 pad bytes and the last pixel) are cut off.
buf = io.BytesIO()
Image.new("RGB", (10, 4), (0, 0, 0)).save(buf, format="BMP")
with open("truncated.bmp", "wb") as f:
    f.write(buf.getvalue()[:-5])

# Broken headers.
with open("bad_header_size.bmp", "wb") as f:
    f.write(file_header(54, 60) + struct.pack("<I", 20) + bytes(16))
with open("only_space.bmp", "wb") as f:
    f.write(b"  \n# nothing but a comment\n")
with open("not_bmp.bmp", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + bytes(32))
# A 40-byte header claiming 60000 x 60000 pixels in a file of 70 bytes.
with open("huge_claim.bmp", "wb") as f:
    f.write(file_header(62, 70) + info_header(60000, 60000, 1) + bytes([0, 0, 0, 0, 255, 255, 255, 0]) + bytes(8))
