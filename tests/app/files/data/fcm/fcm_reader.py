#!/usr/bin/python3
"""Reads a cut file by the machines' layout, independently of the program, and
prints what it holds one item a line:
  NAME <8-byte field as hex> <unit count> <name as hex of its UTF-8>
  THUMB <length> <size field> <width> <height> <black pixels> <mode>
  OFFSETS <the 0 word> <offset> ...   SIZES <record size> ...
  PIECE <label> <width> <height> <cx> <cy> <paths>
  PATH <flags> <closed byte> <start x> <start y> then per segment
  SEG <kind> <x> <y> ...
  CIRCLE <flags> <radius> <count> <cx> <cy> ...
Any departure from the layout ends it with status 1 and a message."""
import io
import struct
import sys

from PIL import Image


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError('cut short at %d' % self.at)
        b = self.data[self.at:self.at + n]
        self.at += n
        return b

    def u8(self): return self.take(1)[0]
    def u16(self): return struct.unpack('<H', self.take(2))[0]
    def u32(self): return struct.unpack('<I', self.take(4))[0]
    def s32(self): return struct.unpack('<i', self.take(4))[0]
    def f32(self): return struct.unpack('<f', self.take(4))[0]

    def expect(self, what, value):
        if value != what:
            raise ValueError('expected %r, found %r at %d' % (what, value, self.at))


def main(path):
    out = []
    r = Reader(open(path, 'rb').read())
    r.expect(b'#FCM0100', r.take(8))
    r.expect(400000001, r.u32())
    info_size = r.u32()
    info_start = r.at
    field = r.take(8)
    units = r.u8()
    name = r.take(2 * units).decode('utf-16-le')
    out.append('NAME %s %d %s' % (field.hex(), units, name.encode('utf-8').hex() or '-'))
    r.expect(bytes([1, 0x20, 0, 1, 0x20, 0, 3, 3]), r.take(8))
    length = r.u32()
    thumb = r.take(length)
    size_field = struct.unpack('<I', thumb[2:6])[0]
    image = Image.open(io.BytesIO(thumb))
    image.load()
    black = sum(1 for p in image.convert('L').getdata() if p == 0)
    out.append('THUMB %d %d %d %d %d %s' % (length, size_field, image.width, image.height, black, image.mode))
    if len(sys.argv) > 2:
        image.convert('L').save(sys.argv[2])
    r.expect(b'1WEB', r.take(4))
    r.expect(200, r.u32())
    r.expect(info_size, r.at - info_start)
    for word in (16, 0, 29667, 29880, 700):
        r.expect(word, r.u32())
    n = r.u32()
    offsets = [r.u32() for _ in range(n + 1)]
    r.expect(n, r.u32())
    for i in range(n):
        r.expect(i, r.u16())
    sizes = []
    pieces = []
    for i in range(n):
        start = r.at
        for word in (0, 0):
            r.expect(word, r.u32())
        width, height = r.u32(), r.u32()
        r.expect(1, r.u32())
        r.expect((1.0, 0.0, 0.0, 1.0), (r.f32(), r.f32(), r.f32(), r.f32()))
        cx, cy = r.f32(), r.f32()
        for word in (0, 0, 4, 4):
            r.expect(word, r.u32())
        r.expect(1, r.u8())
        label = r.take(3).decode('ascii')
        paths = r.u32()
        pieces.append('PIECE %s %d %d %.4f %.4f %d' % (label, width, height, cx, cy, paths))
        for _ in range(paths):
            size = r.u32()
            path_start = r.at
            r.expect(4, r.u32())
            flags = r.u32()
            if flags & 0x10:
                r.expect(0, r.u32())
                count = r.u32()
                radius = r.u32()
                centres = [(r.s32(), r.s32()) for _ in range(count)]
                pieces.append('CIRCLE %d %d %d %s' % (flags, radius, count,
                                                       ' '.join('%d %d' % c for c in centres)))
            else:
                segments = r.u32()
                r.expect(0, r.u32())
                r.expect(b'\0\0\0', r.take(3))
                closed = r.u8()
                sx, sy = r.s32(), r.s32()
                pieces.append('PATH %d %d %d %d' % (flags, closed, sx, sy))
                for _ in range(segments):
                    kind = r.u32()
                    count = r.u32()
                    if kind not in (0, 1):
                        raise ValueError('segment kind %d' % kind)
                    points = [(r.s32(), r.s32()) for _ in range(count * (3 if kind == 1 else 1))]
                    pieces.append('SEG %d %s' % (kind, ' '.join('%d %d' % p for p in points)))
            r.expect(size, r.at - path_start)
        sizes.append(r.at - start)
    if r.at != len(r.data):
        raise ValueError('%d bytes after the last piece' % (len(r.data) - r.at))
    out.append('OFFSETS ' + ' '.join(str(o) for o in offsets))
    out.append('SIZES ' + ' '.join(str(s) for s in sizes))
    out.extend(pieces)
    print('\n'.join(out))


if __name__ == '__main__':
    try:
        main(sys.argv[1])
    except Exception as e:  # noqa: BLE001 - any departure is the finding
        print('BAD %s' % e)
        sys.exit(1)
