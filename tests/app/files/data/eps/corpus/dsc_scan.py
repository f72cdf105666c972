#!/usr/bin/python3
"""A plain-text scan of the DSC comments of a PostScript file, written from the
conventions, to check the program's DSC parser against.

Usage: dsc_scan.py FILE

Prints one value per line: "bbox llx lly urx ury" (the header's, or the trailer's
after "(atend)"), "hires ..." likewise, "pages N" (%%Pages:), "count N" (the
%%Page: comments outside embedded documents and counted data), and the byte ranges
"header", "prolog", "setup", "page" (one line each) and "trailer" as begin and end,
each section running to the start of the next one that is present. A file whose
first line is no "%!PS-Adobe" line prints "notdsc".
"""
import re
import sys

SECTION_STARTS = ("%%BeginPreview", "%%BeginDefaults", "%%BeginProlog", "%%BeginSetup", "%%Page:", "%%Trailer",
                  "%%EOF")


def lines_of(data):
    out, at = [], 0
    for m in re.finditer(rb"[^\r\n]*(\r\n|\r|\n|$)", data):
        if m.end() == m.start():
            break
        out.append((m.start(), m.end(), data[m.start():m.end()].decode("latin-1")))
    return out


def is_word(line, word):
    return line == word or line.startswith(word) and line[len(word)] in " \t\r\n"


def is_start(line):
    return any(is_word(line, w) if not w.endswith(":") else line.startswith(w) for w in SECTION_STARTS)


def ints(text):
    parts = text.split()
    if len(parts) < 4 or not all(re.fullmatch(r"[+-]?\d+", p) for p in parts[:4]):
        return None
    return [int(p) for p in parts[:4]]


def reals(text):
    parts = text.split()
    try:
        return [float(p) for p in parts[:4]] if len(parts) >= 4 else None
    except ValueError:
        return None


def main():
    data = open(sys.argv[1], "rb").read()
    lines = lines_of(data)
    if not lines or not lines[0][2].startswith("%!PS-Adobe"):
        print("notdsc")
        return 0
    values = {}
    # The header: up to %%EndComments, or before the first line that is no comment.
    i, header_end = 1, lines[0][1]
    while i < len(lines):
        b, e, line = lines[i]
        if is_word(line.rstrip("\r\n") + "\n", "%%EndComments"):
            header_end = e
            i += 1
            break
        if is_start(line) or (line.startswith("%%Begin") and not is_word(line, "%%BeginComments")) or \
                not line.startswith("%") or len(line) == 1 or line[1] in " \t\r\n":
            break
        header_end = e
        for key, name in (("%%BoundingBox:", "bbox"), ("%%HiResBoundingBox:", "hires"), ("%%Pages:", "pages")):
            if line.startswith(key) and name not in values:
                values[name] = line[len(key):].strip()
        i += 1
    # What follows: sections found by their comments, embedded documents and counted
    # data passed over.
    skip_doc, skip_lines = 0, 0
    prolog = setup = trailer = None
    pages = []
    trailer_values = {}
    seen_content = False
    for b, e, line in lines[i:]:
        if skip_lines > 0:
            skip_lines -= 1
            continue
        if line.startswith("%%BeginDocument:"):
            skip_doc += 1
            continue
        if line.startswith("%%EndDocument"):
            skip_doc = max(0, skip_doc - 1)
            continue
        if skip_doc:
            continue
        m = re.match(r"%%BeginData:\s*(\d+)(.*)", line)
        if m:
            if "Lines" in m.group(2):
                skip_lines = int(m.group(1))
            continue
        if trailer is not None:
            for key, name in (("%%BoundingBox:", "bbox"), ("%%HiResBoundingBox:", "hires"), ("%%Pages:", "pages")):
                if line.startswith(key):
                    trailer_values[name] = line[len(key):].strip()
            continue
        if line.startswith("%%Page:"):
            pages.append(b)
            continue
        if is_word(line, "%%Trailer") or (is_word(line, "%%EOF") and not pages):
            trailer = b
            continue
        if pages:
            continue
        if is_word(line, "%%BeginSetup") and setup is None:
            setup = b
            continue
        if setup is None and prolog is None and line.strip() and not seen_content:
            seen_content = True
            if not is_start(line) or is_word(line, "%%BeginProlog"):
                prolog = b
    for name, value in trailer_values.items():
        if values.get(name, "(atend)").startswith("(atend)"):
            values[name] = value
    end = len(data)
    box = ints(values.get("bbox", ""))
    print("bbox", *box) if box else print("bbox none")
    hires = reals(values.get("hires", ""))
    print("hires", *["%.2f" % v for v in hires]) if hires else print("hires none")
    n = values.get("pages", "").split()
    print("pages", n[0] if n and n[0].isdigit() else ("1" if len(pages) == 1 and "pages" not in values else "0"))
    print("count", len(pages))
    begins = [("prolog", prolog), ("setup", setup)] + [("page", p) for p in pages] + [("trailer", trailer)]
    present = [(k, v) for k, v in begins if v is not None]
    first = present[0][1] if present else end
    print("header", 0, first)
    for j, (k, v) in enumerate(present):
        print(k, v, present[j + 1][1] if j + 1 < len(present) else end)
    return 0


if __name__ == "__main__":
    sys.exit(main())
