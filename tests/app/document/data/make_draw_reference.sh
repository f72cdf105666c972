#!/bin/sh
# Renders the drawing reference with an independent SVG renderer (Debian: librsvg2-bin).
cd "$(dirname "$0")" && rsvg-convert -b white draw_reference.svg -o draw_reference.png
