#pragma once
// A fill or stroke of very many edges (a star of many thousands of long spikes: a
// million points take cairo half a minute in one fill) painted in bands of whole pixel
// rows, each clipped to its rows. A band's clip is whole pixels, so its pixels come
// out as one painting of the whole path makes them; cairo leaves out the edges outside
// it, so that all the bands take about as long as one painting, and a stop is heard
// between two of them.

#include <cairo.h>

#include <functional>

// The rows of device space [0, height) the path's edges cross, added up over its edges
// (curves by their control points), each edge's rows widened by pad pixels either way.
double QV_PathEdgeRows(cairo_t* cr, const cairo_path_t* path, int height, double pad);

// Paints the path (in the user space of cr's matrix) filled, or stroked with cr's stroke
// state, in cr's source, over device rows [0, height) of width pixels, in bands each
// crossing about bandEdgeRows edge rows. stop is asked before each band: false once it
// answered true, what was painted staying. cr's current path is left as it was.
bool QV_PaintInBands(cairo_t* cr, const cairo_path_t* path, int width, int height, bool fill, double pad,
                     double bandEdgeRows, const std::function<bool()>& stop);
