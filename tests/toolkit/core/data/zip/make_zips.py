#!/usr/bin/python3
# Writes the zip fixtures of the zip reader tests with Python's own zipfile module.
# usage: python3 make_zips.py  (in this folder)
import zipfile

def write(name, entries, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(name, "w", method) as z:
        for entry, data in entries:
            z.writestr(zipfile.ZipInfo(entry, (2024, 1, 2, 3, 4, 6)), data)

write("collection.zip", [("svgcuts_set/", b""), ("svgcuts_set/a.svg", b"<svg/>"),
                         ("svgcuts_set/sub/b.svg", b"<svg>b</svg>")])
write("up.zip", [("fine.svg", b"<svg/>"), ("../up.svg", b"<svg/>")])
write("drive.zip", [("C:/x.svg", b"<svg/>")])
write("backslash-up.zip", [("a\\..\\..\\x.svg", b"<svg/>")])
# 4 MiB of zeros packed into 4 KiB: an unpack with a smaller cap must stop.
with zipfile.ZipFile("bomb.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("zeros.bin", b"\0" * (4 << 20))
