#!/usr/bin/env python3
"""An independent reader and writer of design packages and bundles, written from the
format tables alone, to check the program's files against.

  package_tool.py read FILE      prints what the package holds, one "key value" a line;
                                 exit 1 with a reason when the file breaks the format
  package_tool.py bundle FILE    the same for a bundle
  package_tool.py write FILE     writes a package of its own: a header tag (title
                                 "Python", artist "Zip", category "Tools", two keywords)
                                 and an extra-contents tag of two items without objects
  package_tool.py dump FILE DIR  reads as "read" does and also writes the pictures it
                                 finds into DIR, each cut where its own format ends:
                                 tagN.thumb.EXT and tagN.data.EXT of a pattern tag,
                                 tagN.previewK.EXT of a preview tag
"""
import os
import struct
import sys
import zlib

MARKER = 0xAABBCCDD
DUMP_DIR = None


def picture_end(b):
    """The length of the PNG or JPEG picture at the start of b, which may have other
    bytes after it; None when b starts with neither or the picture is cut short."""
    if b[:8] == b"\x89PNG\r\n\x1a\n":
        i = 8
        while i + 8 <= len(b):
            n, kind = struct.unpack(">I4s", b[i:i + 8])
            i += 12 + n
            if kind == b"IEND":
                return i if i <= len(b) else None
        return None
    if b[:2] == b"\xff\xd8":
        i = 2
        while i + 2 <= len(b):
            if b[i] != 0xFF:
                return None
            marker = b[i + 1]
            if marker == 0xD9:
                return i + 2
            if i + 4 > len(b):
                return None
            i += 2 + struct.unpack(">H", b[i + 2:i + 4])[0]
            if marker == 0xDA:
                # Entropy-coded data: a 0xFF in it is followed by 0 or a restart marker.
                while i + 1 < len(b):
                    if b[i] == 0xFF and b[i + 1] != 0 and not 0xD0 <= b[i + 1] <= 0xD7:
                        break
                    i += 1
        return None
    return None


def dump(b, name):
    """Writes the picture at the start of b into the dump folder, when there is one."""
    if DUMP_DIR is None or not b:
        return
    n = picture_end(b)
    if n is None:
        raise ValueError("%s: no whole PNG or JPEG picture" % name)
    ext = "png" if b[:1] == b"\x89" else "jpg"
    with open(os.path.join(DUMP_DIR, "%s.%s" % (name, ext)), "wb") as f:
        f.write(b[:n])


class Reader:
    def __init__(self, data, pos=0, end=None):
        self.data, self.pos = data, pos
        self.end = len(data) if end is None else end

    def take(self, n):
        if self.pos + n > self.end:
            raise ValueError("cut short at %d (wanted %d bytes)" % (self.pos, n))
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def s8(self):
        return self.take(self.u8()).decode("utf-8")

    def s16(self):
        return self.take(self.u16()).decode("utf-8")


def check_filler(block, out, name):
    """The block ends in 0xAABBCCDD words, up to 3 random bytes and 48 random bytes;
    its length is a multiple of 32 plus 48."""
    if (len(block) - 48) % 32 != 0 or len(block) < 80:
        raise ValueError("%s: block of %d bytes is not 32k + 48" % (name, len(block)))
    words = 0
    body = block[:-48]
    # The words of the filler sit just before the random bytes at the end of the body.
    for tail in range(0, 4):
        k = len(body) - tail
        n = 0
        while k >= 4 and struct.unpack("<I", body[k - 4:k])[0] == MARKER:
            n += 1
            k -= 4
        words = max(words, n)
    out.append("%s.filler_words %d" % (name, words))


def read_contents(r, out, name):
    info = r.u32()
    start = r.pos
    if r.u32() != MARKER:
        raise ValueError(name + ": no marker")
    out.append("%s.name %s" % (name, r.s8()))
    out.append("%s.thumb %d %d %d" % (name, r.u8(), r.u16(), r.u16()))
    r.take(r.u32())
    if r.pos - start != info:
        raise ValueError(name + ": info length %d, counted %d" % (info, r.pos - start))
    out.append("%s.flags %d" % (name, r.u32()))
    r.u32()
    out.append("%s.type %d" % (name, r.u8()))
    size = r.u32()
    out.append("%s.block %d" % (name, size))
    if size:
        check_filler(r.take(size), out, name)


def picture_size(b):
    """Width and height from a PNG's IHDR or a JPEG's start-of-frame marker."""
    if b[:8] == b"\x89PNG\r\n\x1a\n":
        return "png", struct.unpack(">II", b[16:24])
    if b[:2] == b"\xff\xd8":
        i = 2
        while i + 9 < len(b):
            if b[i] != 0xFF:
                raise ValueError("jpeg: lost at %d" % i)
            marker, length = b[i + 1], struct.unpack(">H", b[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", b[i + 5:i + 9])
                return "jpeg", (w, h)
            i += 2 + length
    return "unknown", (0, 0)


def read_pattern(t, out, name):
    t.u32()
    fmt, w, h, n = t.u8(), t.u16(), t.u16(), t.u32()
    thumb = t.take(n)
    out.append("%s.thumb %d %d %d %d" % (name, fmt, w, h, n))
    if n:
        kind, (pw, ph) = picture_size(thumb)
        out.append("%s.thumb_picture %s %d %d" % (name, kind, pw, ph))
        dump(thumb, name + ".thumb")
    if t.pos == t.end:
        return
    out.append("%s.image %d %d %d" % (name, t.u16(), t.u16(), t.u8()))
    t.u16()
    t.u16()
    out.append("%s.format %d" % (name, t.u8()))
    block = t.take(t.u32())
    kind, (pw, ph) = picture_size(block)
    out.append("%s.data_picture %s %d %d" % (name, kind, pw, ph))
    dump(block, name + ".data")
    # The picture is the block less its filler, which is 49 to 80 bytes long.
    for n in range(max(0, len(block) - 80), len(block) - 48):
        out.append("%s.data_prefix %d %d" % (name, n, zlib.crc32(block[:n])))


def read_package(data, out, base=0, end=None):
    r = Reader(data, base, end)
    out.append("magic " + r.take(5).decode("ascii"))
    out.append("version %d.%d" % (r.u16(), r.u16()))
    out.append("ids %d %d %d" % (r.u32(), r.u32(), r.u32()))
    out.append("price %d" % r.u16())
    flags = r.u32()
    out.append("flags %d" % flags)
    out.append("collection %d kind %d" % (r.u8(), r.u8()))
    if flags & 4:
        sku = r.take(r.u8())
        out.append("sku_length %d" % len(sku))
    out.append("extra %d" % r.u8())
    r.u8()
    out.append("package_flags %d" % r.u32())
    r.u32()
    dir_size = r.u16()
    count = r.u16()
    out.append("directory_size %d" % dir_size)
    out.append("entries %d" % count)
    if dir_size != 2 + 9 * count:
        raise ValueError("directory size %d for %d entries" % (dir_size, count))
    entries = [(r.u8(), r.u32(), r.u32()) for _ in range(count)]
    payload = r.pos
    expect = 0
    for i, (kind, offset, size) in enumerate(entries):
        out.append("entry %d kind %d offset %d size %d" % (i, kind, offset, size))
        if offset != expect:
            raise ValueError("entry %d at %d, expected %d" % (i, offset, expect))
        expect += size
        t = Reader(data, payload + offset, payload + offset + size)
        name = "tag%d" % i
        if kind == 1:
            out.append("title " + t.s8())
            out.append("artist " + t.s8())
            out.append("category " + t.s8())
            out.append("description " + t.s16())
            for k in range(t.u8()):
                out.append("keyword %s" % t.s8())
            t.u16()
            for which in ("first", "second"):
                month, day, year, hour, minute = t.u8(), t.u8(), t.u16(), t.u8(), t.u8()
                out.append("%s_date %04d-%02d-%02d %02d:%02d" % (which, year, month, day, hour, minute))
            t.u32()
            out.append("header_reserved %d" % t.u16())
        elif kind == 4:
            t.u32()
            files = t.u16()
            length = t.u32()
            block_start = t.pos
            for k in range(files):
                fname = t.s8()
                out.append("instruction %s %d" % (fname, len(t.take(t.u32()))))
            if t.pos - block_start != length:
                raise ValueError("instruction block length")
        elif kind in (5, 10):
            read_contents(t, out, name)
        elif kind == 7:
            read_pattern(t, out, name)
        elif kind in (6, 11):
            t.u32()
            out.append("%s.extra_name %s" % (name, t.s8()))
            n = t.u16()
            sizes = [t.u32() for _ in range(n)]
            out.append("%s.items %d" % (name, n))
            for k, s in enumerate(sizes):
                item = Reader(data, t.pos, t.pos + s)
                read_contents(item, out, "%s.item%d" % (name, k))
                if item.pos != item.end:
                    raise ValueError("item %d of %s: size %d, used %d" % (k, name, s, item.pos - t.pos))
                t.pos += s
        elif kind == 8:
            out.append("%s.project_extension %s" % (name, t.s8()))
            ids = [t.u32() for _ in range(t.u16())]
            out.append("%s.project_ids %s" % (name, " ".join(str(i) for i in ids)))
            project = t.take(t.u32())
            out.append("%s.project %d %d" % (name, len(project), zlib.crc32(project)))
        elif kind == 2:
            words = [t.s8() for _ in range(t.u8())]
            out.append("%s.keywords %d" % (name, len(words)))
            for k, word in enumerate(words):
                out.append("%s.keyword%d %d %s" % (name, k, len(word.encode("utf-8")), word[:8]))
        elif kind == 9:
            t.u32()
            font_name = t.take(t.u8())
            out.append("%s.font_name %s" % (name, font_name.decode("utf-8")))
            out.append("%s.font_file %s" % (name, t.s8()))
            crc = t.u32()
            if crc != zlib.crc32(font_name):
                raise ValueError("%s: name check %d, zlib says %d" % (name, crc, zlib.crc32(font_name)))
            out.append("%s.font_crc %d" % (name, crc))
            t.u8()
            thumb_type, tw, th = t.u8(), t.u16(), t.u16()
            thumb = t.take(t.u32())
            out.append("%s.font_thumb %d %d %d %d" % (name, thumb_type, tw, th, len(thumb)))
            if thumb:
                kind_, (pw, ph) = picture_size(thumb)
                out.append("%s.font_thumb_picture %s %d %d" % (name, kind_, pw, ph))
                dump(thumb, name + ".font_thumb")
            block = t.take(t.u32())
            out.append("%s.font_data %d" % (name, len(block)))
            if block:
                check_filler(block, out, name + ".font")
        elif kind == 3:
            for k in range(t.u16()):
                flags, click = t.u8(), t.u8()
                t.u32()
                line = "%s.preview%d flags %d click %d" % (name, k, flags, click)
                if click == 1:
                    url = t.s8()
                    line += " url %s size %d %d" % (url, t.u16(), t.u16())
                picture = t.take(t.u32())
                kind_, (pw, ph) = picture_size(picture)
                out.append(line + " picture %s %d %d" % (kind_, pw, ph))
                if picture:
                    out.append("%s.preview%d png_crc %d" % (name, k, zlib.crc32(picture)))
                    dump(picture, "%s.preview%d" % (name, k))
        if kind in (1, 2, 3, 4, 5, 6, 8, 9, 10, 11) and t.pos != t.end:
            raise ValueError("%s kind %d: %d bytes left over" % (name, kind, t.end - t.pos))
    if payload + expect != r.end:
        raise ValueError("payloads end at %d, file at %d" % (payload + expect, r.end))


def read_bundle(data, out):
    r = Reader(data)
    if r.take(5) != b"BMIVO":
        raise ValueError("not a bundle")
    out.append("version %d.%d" % (r.u16(), r.u16()))
    r.u32()
    out.append("kind %d" % r.u8())
    out.append("bundle_flags %d" % r.u32())
    r.u32()
    r.u32()
    dir_size = r.u16()
    count = r.u16()
    out.append("directory_size %d" % dir_size)
    out.append("parts %d" % count)
    if dir_size != 4 + 9 * count:
        raise ValueError("directory size")
    entries = [(r.u8(), r.u32(), r.u32()) for _ in range(count)]
    at = r.pos
    for i, (kind, offset, size) in enumerate(entries):
        out.append("part %d kind %d offset %d size %d" % (i, kind, offset, size))
        if offset != at:
            raise ValueError("part %d at %d, expected %d" % (i, offset, at))
        at += size
    if at != len(data):
        raise ValueError("parts end at %d, file at %d" % (at, len(data)))


def s8(text):
    b = text.encode("utf-8")
    return struct.pack("<B", len(b)) + b


def contents_item(name):
    info = struct.pack("<I", MARKER) + s8(name) + struct.pack("<BHHI", 3, 1, 1, 0)
    return struct.pack("<I", len(info)) + info + struct.pack("<IIBI", 0, 0, 0, 0)


def write_package(path):
    header = (s8("Python") + s8("Zip") + s8("Tools") + struct.pack("<H", 5) + b"a\tb c" +
              struct.pack("<B", 2) + s8("one") + s8("two") + struct.pack("<H", 1) +
              struct.pack("<BBHBB", 3, 4, 2021, 5, 6) * 2 + struct.pack("<IH", 77, 96))
    items = [contents_item("first"), contents_item("second")]
    extra = (struct.pack("<I", 0) + s8("more") + struct.pack("<H", len(items)) +
             b"".join(struct.pack("<I", len(i)) for i in items) + b"".join(items))
    tags = [(1, header), (6, extra)]
    head = b"DMIVO" + struct.pack("<HHIIIHIBB", 1, 0, 4242, 7, 9, 300, 0, 1, 4) + struct.pack("<BBII", 1, 0, 0, 1)
    directory = struct.pack("<H", len(tags))
    offset = 0
    for kind, body in tags:
        directory += struct.pack("<BII", kind, offset, len(body))
        offset += len(body)
    with open(path, "wb") as f:
        f.write(head + struct.pack("<H", len(directory)) + directory + b"".join(b for _, b in tags))


def main():
    global DUMP_DIR
    what, path = sys.argv[1], sys.argv[2]
    if what == "dump":
        DUMP_DIR, what = sys.argv[3], "read"
    if what == "write":
        write_package(path)
        return 0
    data = open(path, "rb").read()
    out = []
    try:
        (read_package if what == "read" else read_bundle)(data, out)
    except (ValueError, UnicodeDecodeError) as e:
        print("\n".join(out))
        print("error", e)
        return 1
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
