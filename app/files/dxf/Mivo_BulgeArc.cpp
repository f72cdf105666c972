/*
 * Finds the circle through both ends of a polyline segment, taking the radius from the chord
 * length and sagitta and the centre from the chord's perpendicular bisector.
 */
#include "app/files/dxf/Mivo_BulgeArc.h"

#include <cmath>

void Mivo_BulgeArc(double bulge, double x1, double y1, double x2, double y2, double* centerX, double* centerY,
                   double* radius, bool* clockwise)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    const double c = std::sqrt(dx * dx + dy * dy);
    const double s = c * bulge * 0.5;
    const double r = c * c / (8.0 * s) + s * 0.5;
    // Signed distance from chord midpoint to centre, zero for a half circle. Bulge 0.5 from (0,0)
    // to (2,0) gives s 0.5, r 1.25, d -0.75 and centre (1, 0.75).
    const double d = bulge < 0 ? std::fabs(r) - std::fabs(s) : std::fabs(s) - std::fabs(r);
    const double mx = x2 + dx * 0.5;
    const double my = y2 + dy * 0.5;
    *centerX = mx - (dy / c) * d;
    *centerY = my + (dx / c) * d;
    *radius = r;
    *clockwise = bulge < 0;
}
