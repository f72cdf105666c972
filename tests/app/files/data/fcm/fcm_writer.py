#!/usr/bin/python3
"""Writes cut files in the machines' layout, for the reader's tests, and beside
each good one an "<name>.expect" file: per path "P <piece> <closed> x y ..." or
"C <piece> r cx cy" in absolute 1/100 mm (centre + point)."""
import os
import struct
import sys


def u8(v): return struct.pack('<B', v)
def u16(v): return struct.pack('<H', v)
def u32(v): return struct.pack('<I', v & 0xFFFFFFFF)
def s32(v): return struct.pack('<i', v)
def f32(v): return struct.pack('<f', v)


def bmp_1bit(width=92, height=100):
    row = ((width + 31) // 32) * 4
    pixels = b'\xff' * (row * height)
    header_size = 14 + 40 + 8
    size = header_size + len(pixels)
    return (b'BM' + u32(size) + u32(0) + u32(header_size) +
            u32(40) + s32(width) + s32(height) + u16(1) + u16(1) + u32(0) + u32(len(pixels)) +
            u32(2835) + u32(2835) + u32(2) + u32(0) + b'\x00\x00\x00\x00\xff\xff\xff\x00' + pixels)


def thumb_bytes():
    return bmp_1bit()


def info_block(name, fixed=b'\x01\x20\x00\x01\x20\x00\x03\x03'):
    raw = name.encode('utf-8')
    units = name.encode('utf-16-le')
    first = (raw[:8] + b'\0' * 8)[:8] + u8((len(units) // 2) & 0xFF) + units + fixed
    thumb = bmp_1bit()
    first += u32(len(thumb))
    web = b'1WEB' + u32(200)
    return u32(len(first) + len(thumb) + len(web)) + first + thumb + web


def line_path(start, points, closed, flags=None):
    if flags is None:
        flags = 2 if closed else 3
    body = u32(4) + u32(flags) + u32(1) + u32(0) + b'\0\0\0' + u8(63 if closed else 0)
    body += s32(start[0]) + s32(start[1]) + u32(0) + u32(len(points))
    for x, y in points:
        body += s32(x) + s32(y)
    return body


def curve_path(start, triples, closed, flags):
    body = u32(4) + u32(flags) + u32(1) + u32(0) + b'\0\0\0' + u8(63 if closed else 0)
    body += s32(start[0]) + s32(start[1]) + u32(1) + u32(len(triples))
    for t in triples:
        for x, y in t:
            body += s32(x) + s32(y)
    return body


def circle_path(radius, centres):
    body = u32(4) + u32(0x12) + u32(0) + u32(len(centres)) + u32(radius)
    for x, y in centres:
        body += s32(x) + s32(y)
    return body


def piece(centre, paths, label=b'A01', width=1000, height=1000, path_count=None):
    body = u32(0) + u32(0) + u32(width) + u32(height) + u32(1)
    body += f32(1.0) + f32(0.0) + f32(0.0) + f32(1.0) + f32(centre[0]) + f32(centre[1])
    body += u32(0) + u32(0) + u32(4) + u32(4) + u8(1) + label
    body += u32(len(paths) if path_count is None else path_count)
    for p in paths:
        body += u32(len(p)) + p
    return body


def fcm(pieces, name='design', magic=b'#FCM0100', info=None, piece_count=None):
    out = magic + u32(400000001) + (info if info is not None else info_block(name))
    n = len(pieces) if piece_count is None else piece_count
    out += u32(16) + u32(0) + u32(29667) + u32(29880) + u32(700) + u32(n) + u32(0)
    total = 0
    for p in pieces:
        total += len(p)
        out += u32(total)
    out += u32(len(pieces))
    for i in range(len(pieces)):
        out += u16(i)
    for p in pieces:
        out += p
    return out


def main(folder):
    os.makedirs(folder, exist_ok=True)
    expect = []
    c1 = (1000.0, 2000.0)
    square = [(500, -500), (500, 500), (-500, 500)]
    closed = line_path((-500, -500), square, True)
    expect.append('P 0 1 ' + ' '.join('%g %g' % (x + c1[0], y + c1[1])
                                      for x, y in [(-500, -500)] + square))
    triples = [((-300, -700), (300, -700), (400, 0)), ((300, 700), (-300, 700), (-400, 100))]
    opened = curve_path((-400, 0), triples, False, 5)
    expect.append('P 0 0 ' + ' '.join('%g %g' % (x + c1[0], y + c1[1])
                                      for x, y in [(-400, 0)] + [p for t in triples for p in t]))
    c2 = (-1500.0, 250.0)
    centres = [(0, 0), (700, -300), (-700, 300)]
    circles = circle_path(250, centres)
    for x, y in centres:
        expect.append('C 1 250 %g %g' % (x + c2[0], y + c2[1]))
    good = fcm([piece(c1, [closed, opened]), piece(c2, [circles], label=b'A02')], name='Fixture')
    with open(os.path.join(folder, 'good.fcm'), 'wb') as f:
        f.write(good)
    with open(os.path.join(folder, 'good.expect'), 'w') as f:
        f.write('\n'.join(expect) + '\n')

    # Twenty words without a marker, the last of them not 0: the read goes on from there.
    words = b'name\0\0\0\0' + u8(0) + u16(7) * 20
    words += u32(len(thumb_bytes())) + thumb_bytes() + b'1WEB' + u32(200)
    nearly = line_path((0, 0), [(1000, 0), (1000, 1000), (5, 5)], False)
    with open(os.path.join(folder, 'good_nomarker_goes_on.fcm'), 'wb') as f:
        f.write(fcm([piece(c1, [nearly])], info=u32(len(words)) + words))

    # A design that lies on a 12 inch mat: a star of lines, a drop of curves and three stones.
    star = line_path((0, -3000), [(900, -900), (3000, -900), (1300, 400), (1900, 2500),
                                  (0, 1200), (-1900, 2500), (-1300, 400), (-3000, -900),
                                  (-900, -900)], True)
    drop = curve_path((0, -2000), [((1800, 0), (1500, 2000), (0, 2000)),
                                   ((-1500, 2000), (-1800, 0), (0, -2000))], True, 2)
    stones = circle_path(300, [(-1500, 0), (0, 0), (1500, 0)])
    mat = fcm([piece((6000.0, 6000.0), [star], width=6000, height=5500),
               piece((14000.0, 6000.0), [drop], label=b'A02', width=3600, height=4000),
               piece((10000.0, 12000.0), [stones], label=b'A03', width=3600, height=600)], name='mat')
    with open(os.path.join(folder, 'mat.fcm'), 'wb') as f:
        f.write(mat)

    bad = {}
    bad['magic'] = fcm([piece(c1, [closed])], magic=b'#FCX0100')
    # Twenty words without a marker, the last of them 0.
    nomarker = b'name\0\0\0\0' + u8(0) + u16(7) * 19 + u16(0)
    thumb = bmp_1bit()
    nomarker += u32(len(thumb)) + thumb + b'1WEB' + u32(200)
    bad['nomarker'] = fcm([piece(c1, [closed])], info=u32(len(nomarker)) + nomarker)
    kind2 = line_path((0, 0), [(10, 10)], True)
    kind2 = kind2[:28] + u32(2) + kind2[32:]
    bad['kind2'] = fcm([piece(c1, [closed]), piece(c1, [kind2])])
    bad['pieces_past_end'] = fcm([piece(c1, [closed])], piece_count=0xFFFFFFFF)
    bad['paths_past_end'] = fcm([piece(c1, [closed], path_count=0x7FFFFFFF)])
    huge_circles = circle_path(10, [(0, 0)])
    huge_circles = huge_circles[:12] + u32(0xFFFFFFFF) + huge_circles[16:]
    bad['circles_past_end'] = fcm([piece(c1, [huge_circles])])
    huge_points = line_path((0, 0), [(1, 1)], True)
    huge_points = huge_points[:32] + u32(0xFFFFFFF0) + huge_points[36:]
    bad['points_past_end'] = fcm([piece(c1, [huge_points])])
    bad['truncated'] = good[:len(good) - 30]
    for name, data in bad.items():
        with open(os.path.join(folder, 'bad_%s.fcm' % name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main(sys.argv[1])
