#!/usr/bin/python3
"""Reads one batch result against its source, independently of the program: the
cut file by the machines' layout (fcm_reader.py) and the source's drawing by
svgelements. Prints one line: PATHS WIDTH HEIGHT POINTS_WIDTH POINTS_HEIGHT SOURCE_WIDTH
SOURCE_HEIGHT: the cut file's path count, its piece size, the extent of its outlines'
points (control points included) and the source's drawn bounds (in its units).
Usage: batch_fcm_read.py SOURCE.svg RESULT.fcm"""
import os
import subprocess
import sys

import svgelements


def main():
    source, result = sys.argv[1], sys.argv[2]
    reader = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'files', 'data', 'fcm', 'fcm_reader.py')
    out = subprocess.run([sys.executable, reader, result], capture_output=True, text=True)
    if out.returncode != 0:
        print('BAD', out.stdout.strip(), out.stderr.strip())
        sys.exit(1)
    paths, xs, ys, piece_w, piece_h = 0, [], [], 0, 0
    for line in out.stdout.splitlines():
        words = line.split()
        if words[0] == 'PIECE':
            piece_w, piece_h = max(piece_w, int(words[2])), max(piece_h, int(words[3]))
        if words[0] in ('PATH', 'CIRCLE'):
            paths += int(words[3]) if words[0] == 'CIRCLE' else 1
        if words[0] == 'PATH':
            xs.append(int(words[3]))
            ys.append(int(words[4]))
        elif words[0] == 'SEG':
            numbers = [int(w) for w in words[2:]]
            xs.extend(numbers[0::2])
            ys.extend(numbers[1::2])
    # The extent of every point of the outlines, control points included.
    width = max(xs) - min(xs) if xs else 0
    height = max(ys) - min(ys) if ys else 0
    svg = svgelements.SVG.parse(source)
    boxes = [e.bbox() for e in svg.elements() if isinstance(e, svgelements.Shape) and e.bbox()]
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[2] for b in boxes)
    y1 = max(b[3] for b in boxes)
    print(paths, piece_w, piece_h, width, height, '%.4f' % (x1 - x0), '%.4f' % (y1 - y0))


if __name__ == '__main__':
    main()
