#!/usr/bin/python3
"""Reads an FCM cut file by its container layout and prints each field, one a line:
magic, constant bytes, header length, short name, name, header constants, thumbnail
length and its size field, trailer, area block, piece directory, and the file size."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
pos = 0


def take(fmt):
    global pos
    values = struct.unpack_from("<" + fmt, data, pos)
    pos += struct.calcsize("<" + fmt)
    return values


print("magic", data[0:8].decode("ascii"))
pos = 8
print("constant", " ".join("%02x" % b for b in take("4B")))
(h,) = take("I")
print("H", h)
start = pos
short = take("8s")[0]
print("short", short.rstrip(b"\0").decode("utf-8", "replace"))
(count,) = take("B")
chars = take("%dH" % count)
print("name", "".join(chr(c) for c in chars))
print("fixed", " ".join("%d" % b for b in take("8B")))
(t,) = take("I")
thumb = data[pos:pos + t]
pos += t
print("thumbnail", t, struct.unpack_from("<I", thumb, 2)[0], thumb[0:2].decode("ascii"))
print("trailer", take("4s")[0].decode("ascii"), take("I")[0])
print("header ends at H", pos - start == h)
print("area", " ".join(str(v) for v in take("5I")))
n, zero = take("2I")
print("pieces", n, zero)
ends = take("%dI" % n)
(m,) = take("I")
print("indices", m, list(take("%dH" % m)))
print("piece data", len(data) - pos, list(ends))
print("size", len(data))
