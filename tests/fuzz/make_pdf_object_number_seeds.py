#!/usr/bin/env python3
"""Writes the pdf target's inputs of object numbers and table sizes far past what a
PDF may hold: a damaged file (no table, so repaired) naming a huge object, and an
intact one whose trailer claims a huge /Size over a sparse table."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "pdf")

CONTENT = b"0 0 1 rg 20 20 160 60 re f\n"
PAGE = [
    (1, b"<< /Type /Catalog /Pages 2 0 R >>"),
    (2, b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
    (3, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>"),
    (4, b"<< /Length %d >>\nstream\n" % len(CONTENT) + CONTENT + b"endstream"),
]


def body(objects):
    out = b"%PDF-1.4\n"
    offsets = {}
    for number, text in objects:
        offsets[number] = len(out)
        out += b"%d 0 obj\n" % number + text + b"\nendobj\n"
    return out, offsets


def damaged(objects):
    # No table and no trailer: only the repair reads it.
    return body(objects)[0] + b"%%EOF\n"


def sparse_table(objects, size):
    out, offsets = body(objects)
    xref = len(out)
    out += b"xref\n0 1\n0000000000 65535 f \n"
    for number in sorted(offsets):
        out += b"%d 1\n%010d 00000 n \n" % (number, offsets[number])
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
    return out


FILES = {
    # A catalog numbered in the millions, nothing else: the repaired table was one
    # line per number up to it.
    "regress-repair-catalog-999999": damaged([(999999, b"<< /Type /Catalog /Pages 2 0 R >>")]),
    # Past the format's limit: left out, so no catalog is found.
    "regress-repair-catalog-999999999": damaged([(999999999, b"<< /Type /Catalog /Pages 2 0 R >>")]),
    # A page with one stray object numbered near a million: repaired, the page still reads.
    "regress-repair-page-and-stray-object": damaged(PAGE + [(999999, b"<< /Stray true >>")]),
    # An intact page whose trailer claims nine digits of objects, over a table that
    # names one of them: the library sized its table from them and ran for minutes.
    "regress-size-999999999": sparse_table(PAGE + [(99999999, b"<< /Stray true >>")], 999999999),
}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    for name, data in FILES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
