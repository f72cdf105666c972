#!/usr/bin/python3
"""Writes the zip archives of the archive tests into the folder given: a good
one, hostile ones (names leaving the folder, a link, too many entries, an entry
that expands past the unpacking cap) and a truncated one."""
import os
import stat
import sys
import zipfile

out = sys.argv[1]
which = set(sys.argv[2:])


def path(name):
    return os.path.join(out, name)


def entries(name, items):
    with zipfile.ZipFile(path(name), "w", zipfile.ZIP_DEFLATED) as z:
        for entry, data in items:
            z.writestr(entry, data)


def wanted(name):
    return not which or name in which


if wanted("good"):
    entries("good.zip", [("pack/a.txt", b"first file\n"),
                         ("pack/sub/b.bin", bytes(range(256)) * 40),
                         ("pack/empty/", b""),
                         ("pack/c.txt", b"third")])
    data = open(path("good.zip"), "rb").read()
    with open(path("truncated.zip"), "wb") as f:
        f.write(data[: len(data) // 2])
    flipped = bytearray(data)
    for at in range(20, len(flipped), 53):
        flipped[at] ^= 0xA5
    with open(path("flipped.zip"), "wb") as f:
        f.write(bytes(flipped))
if wanted("hostile"):
    entries("up.zip", [("ok.txt", b"ok"), ("../x", b"escaped"), ("after.txt", b"after")])
    entries("abs.zip", [("/tmp/mivora-abs-escape", b"escaped")])
    entries("drive.zip", [("C:/x", b"escaped")])
    entries("backslash.zip", [("a\\..\\..\\b", b"escaped")])
    with zipfile.ZipFile(path("link.zip"), "w") as z:
        info = zipfile.ZipInfo("l")
        info.create_system = 3
        info.external_attr = (stat.S_IFLNK | 0o777) << 16
        z.writestr(info, "..")
        z.writestr("l/through-link", b"escaped")
if wanted("many"):
    with zipfile.ZipFile(path("many.zip"), "w", zipfile.ZIP_STORED) as z:
        for i in range(100001):
            z.writestr("m/%d" % i, b"")
if wanted("bomb"):
    # Two GiB and one byte of zeros: past the cap, a few MB on disk.
    with zipfile.ZipFile(path("bomb.zip"), "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        with z.open("big.bin", "w", force_zip64=True) as f:
            block = bytes(1 << 24)
            for _ in range(128):
                f.write(block)
            f.write(b"x")
