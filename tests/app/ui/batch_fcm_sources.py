#!/usr/bin/python3
"""Writes the batch FCM sources into a folder: ten drawings made by cairo's SVG
surface and ten written by hand in the forms drawing programs write (paths with
relative and arc commands, transforms, groups, basic shapes), one of them named
with two dots. Usage: batch_fcm_sources.py FOLDER"""
import math
import os
import sys

import cairo


def cairo_drawing(path, i):
    surface = cairo.SVGSurface(path, 200 + 10 * i, 150)
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(0.1 * i, 0.2, 0.6)
    ctx.rectangle(10 + i, 10, 60 + 4 * i, 40)
    ctx.fill()
    ctx.arc(120 + i, 80, 20 + i, 0, 2 * math.pi)
    ctx.fill()
    ctx.move_to(20, 140)
    ctx.curve_to(60, 90 - i, 100, 140, 150 + i, 100)
    ctx.line_to(150 + i, 140)
    ctx.close_path()
    ctx.fill()
    surface.finish()


HAND = [
    '<path d="M10 10 h80 v40 h-80 z"/>',
    '<path d="m 20,20 c 30,-20 60,20 90,0 l 0,50 -90,0 z"/>',
    '<circle cx="60" cy="60" r="40"/><rect x="120" y="20" width="40" height="80"/>',
    '<g transform="translate(30 10) rotate(15)"><rect width="70" height="30"/></g>',
    '<ellipse cx="80" cy="50" rx="60" ry="25"/>',
    '<polygon points="10,90 50,10 90,90"/><polyline points="100,90 120,20 140,90" fill="none" stroke="#000"/>',
    '<path d="M 10 50 A 40 40 0 0 1 90 50 L 90 90 L 10 90 Z"/>',
    '<g transform="scale(2)"><path d="M5 5 Q 25 0 45 5 T 85 5 V 40 H 5 Z"/></g>',
    '<path fill-rule="evenodd" d="M0 0H100V100H0Z M25 25V75H75V25Z"/>',
    '<rect x="10" y="10" width="100" height="60" rx="12"/>',
]


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for i in range(10):
        cairo_drawing(os.path.join(folder, 'cairo%02d.svg' % i), i)
    for i, body in enumerate(HAND):
        name = 'a.b.svg' if i == 0 else 'hand%02d.svg' % i
        with open(os.path.join(folder, name), 'w') as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                    '<svg xmlns="http://www.w3.org/2000/svg" width="200mm" height="120mm" '
                    'viewBox="0 0 200 120">\n  %s\n</svg>\n' % body)


if __name__ == '__main__':
    main()
