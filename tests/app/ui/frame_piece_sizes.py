# Prints "name width height" for each SVG file named on the command line: the
# bounding box of its shapes (strokes left out) in user units, as svgelements reads it.
import os
import sys
import svgelements

for path in sys.argv[1:]:
    box = svgelements.SVG.parse(path, reify=True).bbox(with_stroke=False)
    if box is None:
        print(os.path.basename(path), "none", "none")
    else:
        print(os.path.basename(path), box[2] - box[0], box[3] - box[1])
