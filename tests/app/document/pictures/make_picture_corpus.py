"""Writes one picture of the raster corpus with PIL, ImageMagick or by hand (in
the forms real writers use), then reads it back with PIL and writes PIL's
reading beside it: OUT.rgba (red, green, blue, alpha bytes, rows top first)
and, on standard output, "width height dpi_x dpi_y" (0 when the file gives no
resolution).

make_picture_corpus.py CASE OUT"""
import io
import struct
import subprocess
import sys

from PIL import Image, ImageDraw

CONVERT = "/usr/bin/convert"  # ImageMagick's own


def source(w=37, h=23, alpha=False):
    """Colours in bands and a disc, odd sizes so that every row is padded."""
    im = Image.new("RGBA", (w, h), (250, 250, 245, 255))
    d = ImageDraw.Draw(im)
    for x in range(w):
        d.line([(x, 0), (x, h // 3)], fill=(x * 255 // (w - 1), 40, 255 - x * 255 // (w - 1), 255))
    d.ellipse([w // 4, h // 3, w * 3 // 4, h - 2], fill=(200, 30, 60, 160 if alpha else 255))
    d.rectangle([2, h // 2, 8, h - 3], fill=(0, 0, 0, 0 if alpha else 255))
    return im if alpha else im.convert("RGB")


def magick(im, out, *args):
    """ImageMagick's convert from a PNG of the picture; a last argument ending in ":"
    names the output format."""
    src = io.BytesIO()
    im.save(src, "PNG")
    if args and args[-1].endswith(":"):
        args, out = args[:-1], args[-1] + out
    subprocess.run([CONVERT, "png:-", *args, out], input=src.getvalue(), check=True)


def palette_of(im, colours):
    return im.quantize(colours, dither=Image.Dither.NONE)


def bmp_bytes(width, height, bits, compression, rows, palette=(), masks=(), ppm=(0, 0), header=40):
    """A BMP file as the writers lay it out: file header, information header,
    masks after a 40-byte header, palette, rows."""
    extra = b"".join(struct.pack("<I", m) for m in masks) if header == 40 else b""
    info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression, len(rows), ppm[0], ppm[1],
                       len(palette), 0)
    if header > 40:
        info += b"".join(struct.pack("<I", m) for m in (list(masks) + [0, 0, 0, 0])[:4])
        info += b"\0" * (header - len(info))
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + len(info) + len(extra) + len(pal)
    head = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return head + info + extra + pal + rows


def rle(indices_rows, four):
    """Run-length rows, bottom row first, with absolute runs for changing pixels."""
    out = bytearray()
    for row in indices_rows:
        x = 0
        while x < len(row):
            n = 1
            while x + n < len(row) and row[x + n] == row[x] and n < 255:
                n += 1
            if n >= 3 or len(row) - x < 3:
                value = row[x] << 4 | row[x] if four else row[x]
                out += bytes([n, value])
                x += n
                continue
            # An absolute run of at least 3 pixels.
            m = 3
            while x + m < len(row) and m < 255 and not (x + m + 2 < len(row) and row[x + m] == row[x + m + 1] == row[x + m + 2]):
                m += 1
            chunk = row[x:x + m]
            if four:
                data = bytes((chunk[k] << 4 | (chunk[k + 1] if k + 1 < m else 0)) for k in range(0, m, 2))
            else:
                data = bytes(chunk)
            out += bytes([0, m]) + data + (b"\0" if len(data) % 2 else b"")
            x += m
        out += b"\0\0"
    out += b"\0\1"
    return bytes(out)


def indexed_rows(q, bits, bottom_up=True):
    w, h = q.size
    px = list(q.getdata())
    rows = []
    order = range(h - 1, -1, -1) if bottom_up else range(h)
    for y in order:
        line = px[y * w:(y + 1) * w]
        acc = bytearray()
        per = 8 // bits
        for x in range(0, w, per):
            v = 0
            for k in range(per):
                v = v << bits | (line[x + k] if x + k < w else 0)
            acc.append(v)
        while len(acc) % 4:
            acc.append(0)
        rows.append(bytes(acc))
    return b"".join(rows)


def colours(q, n):
    p = q.getpalette()[:3 * n]
    return [tuple(p[3 * k:3 * k + 3]) for k in range(len(p) // 3)]


def write(case, out):
    im = source()
    if case == "pil_1bit":
        im.convert("1", dither=Image.Dither.NONE).save(out, "BMP", dpi=(300, 300))
    elif case == "pil_8bit_palette":
        palette_of(im, 40).save(out, "BMP", dpi=(150, 150))
    elif case == "pil_8bit_grey":
        im.convert("L").save(out, "BMP", dpi=(96, 200))
    elif case == "pil_24bit":
        im.save(out, "BMP", dpi=(72, 72))
    elif case == "pil_32bit":
        source(alpha=False).convert("RGBA").save(out, "BMP", dpi=(600, 600))
    elif case == "magick_4bit":
        magick(palette_of(im, 12).convert("RGB"), out, "-colors", "12", "-type", "Palette", "-density", "120",
               "-units", "PixelsPerInch", "BMP3:")
    elif case == "magick_rle8":
        magick(palette_of(im, 60).convert("RGB"), out, "-type", "Palette", "-compress", "RLE", "BMP3:")
    elif case == "magick_rgb565":
        magick(im, out, "-define", "bmp:subtype=RGB565", "-density", "40", "-units", "PixelsPerCentimeter", "BMP:")
    elif case == "magick_rgb555":
        magick(im, out, "-define", "bmp:subtype=RGB555", "BMP:")
    elif case == "magick_32bit_alpha":
        magick(source(alpha=True), out, "-density", "200", "-units", "PixelsPerInch", "BMP:")
    elif case == "magick_24bit_v5":
        magick(im, out, "-density", "254", "-units", "PixelsPerInch", "-type", "TrueColor", "BMP:")
    elif case in ("hand_rle4", "hand_rle8", "hand_4bit_top_down", "hand_1bit_top_down", "hand_16bit_bitfields",
                  "hand_32bit_bitfields_v4", "hand_24bit_top_down"):
        w, h = im.size
        if case in ("hand_rle4", "hand_4bit_top_down"):
            q = palette_of(im, 16)
            pal = colours(q, 16)
            if case == "hand_rle4":
                rows = [list(q.getdata())[y * w:(y + 1) * w] for y in range(h - 1, -1, -1)]
                data = bmp_bytes(w, h, 4, 2, rle(rows, True), pal, ppm=(5906, 5906))
            else:
                data = bmp_bytes(w, -h, 4, 0, indexed_rows(q, 4, bottom_up=False), pal, ppm=(3937, 3937))
        elif case == "hand_rle8":
            q = palette_of(im, 90)
            rows = [list(q.getdata())[y * w:(y + 1) * w] for y in range(h - 1, -1, -1)]
            data = bmp_bytes(w, h, 8, 1, rle(rows, False), colours(q, 90))
        elif case == "hand_1bit_top_down":
            q = im.convert("1", dither=Image.Dither.NONE).convert("P")
            q.putpalette([20, 30, 90, 240, 220, 10] + [0] * 762)
            q2 = Image.frombytes("P", q.size, bytes(1 if v else 0 for v in im.convert("1", dither=Image.Dither.NONE).getdata()))
            data = bmp_bytes(w, -h, 1, 0, indexed_rows(q2, 1, bottom_up=False), [(20, 30, 90), (240, 220, 10)])
        elif case == "hand_24bit_top_down":
            rows = b""
            for y in range(h):
                line = b"".join(bytes((b, g, r)) for (r, g, b) in [im.getpixel((x, y)) for x in range(w)])
                rows += line + b"\0" * ((4 - len(line) % 4) % 4)
            data = bmp_bytes(w, -h, 24, 0, rows, ppm=(11811, 11811))
        elif case == "hand_16bit_bitfields":
            rows = b""
            for y in range(h - 1, -1, -1):
                line = b""
                for x in range(w):
                    r, g, b = im.getpixel((x, y))
                    line += struct.pack("<H", (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))
                rows += line + b"\0" * ((4 - len(line) % 4) % 4)
            data = bmp_bytes(w, h, 16, 3, rows, masks=(0xF800, 0x07E0, 0x001F))
        else:  # hand_32bit_bitfields_v4: red in the low byte, as some writers order it
            rows = b""
            for y in range(h - 1, -1, -1):
                for x in range(w):
                    r, g, b = im.getpixel((x, y))
                    rows += struct.pack("<I", r | g << 8 | b << 16 | 0xFF << 24)
            data = bmp_bytes(w, h, 32, 3, rows, masks=(0xFF, 0xFF00, 0xFF0000, 0xFF000000), header=108,
                             ppm=(2835, 2835))
        with open(out, "wb") as f:
            f.write(data)
    elif case == "pil_tiff_inch":
        im.save(out, "TIFF", dpi=(300, 300))
    elif case == "magick_tiff_centimetre":
        magick(im, out, "-density", "118.11", "-units", "PixelsPerCentimeter", "TIFF:")
    elif case == "pil_tiff_alpha":
        source(alpha=True).save(out, "TIFF", dpi=(150, 150))
    elif case == "magick_tiff_alpha_centimetre":
        magick(source(alpha=True), out, "-density", "20", "-units", "PixelsPerCentimeter", "TIFF:")
    elif case == "pil_tiff_palette":
        palette_of(im, 30).save(out, "TIFF", dpi=(200, 200))
    else:
        raise SystemExit("unknown case " + case)


def main():
    case, out = sys.argv[1], sys.argv[2]
    write(case, out)
    back = Image.open(out)
    back.load()
    dpi = back.info.get("dpi", (0, 0))
    pixels = back
    if case == "hand_rle4":
        # PIL 9.4 misplaces the pixels of 4-bit absolute runs; ImageMagick reads them
        # as the format lays them out.
        png = subprocess.run([CONVERT, "bmp:" + out, "png:-"], capture_output=True, check=True).stdout
        pixels = Image.open(io.BytesIO(png))
    with open(out + ".rgba", "wb") as f:
        f.write(pixels.convert("RGBA").tobytes())
    print(back.size[0], back.size[1], "%.4f %.4f" % (float(dpi[0]), float(dpi[1])))


if __name__ == "__main__":
    main()
