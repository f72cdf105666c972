#pragma once
// Our 3 x 3 row-vector matrices (x' = x·m0 + y·m3 + m6, y' = x·m1 + y·m4 + m7) applied to
// a cairo context, with the terms producing x scaled by sx and those producing y by sy.

#include <cairo.h>

inline void Mivo_CairoTransform(cairo_t* cr, const double* m, double sx = 1.0, double sy = 1.0)
{
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m[0] * sx, m[1] * sy, m[3] * sx, m[4] * sy, m[6] * sx, m[7] * sy);
    cairo_transform(cr, &cm);
}
