#!/usr/bin/python3
"""Reads the guides of every page of a project file with Python's own XML parser
and prints one line per guide, in file order: page number, kind (d), name (n), x
and y with six decimals, then the locked and visible flags (l, v) as 0 or 1, split by "|"."""
import sys
import xml.etree.ElementTree as ET
import zipfile

path = sys.argv[1]
if zipfile.is_zipfile(path):
    with zipfile.ZipFile(path) as z:
        names = [n for n in z.namelist() if n.endswith(".xml")]
        data = z.read(names[0])
else:
    data = open(path, "rb").read()
root = ET.fromstring(data)


def flag(value):
    return "1" if value in ("true", "1") else "0"


for number, page in enumerate(root.iter("page")):
    for guides in page.findall("guides"):
        for g in guides.findall("guide"):
            print("%d|%s|%s|%.6f|%.6f|%s%s" % (number, g.get("d"), g.get("n", ""), float(g.get("x", "0")),
                                              float(g.get("y", "0")), flag(g.get("l")), flag(g.get("v"))))
