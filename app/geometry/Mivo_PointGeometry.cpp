/*
 * Projects points onto segments and lines in double arithmetic, with no state between calls. A
 * shared helper turns a point into a parameter t along a segment, 0 at the first end and 1 at the
 * second; the foot and the segment distance both build on it and differ in how they treat a t
 * outside that range. The signed line distance uses a cross product instead and needs no foot.
 */
#include "app/geometry/Mivo_PointGeometry.h"

#include <cmath>

namespace {

// The segment's parameter of the point's foot; false when the segment has no length.
bool FootParameter(double x, double y, double x1, double y1, double x2, double y2, double* t)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0)
        return false;
    *t = ((x - x1) * dx + (y - y1) * dy) / length2;
    return true;
}

} // namespace

void Mivo_PointAtDistance(const double* from, const double* toward, double* out, double distance)
{
    if (!from || !toward || !out)
        return;
    const double dx = toward[0] - from[0], dy = toward[1] - from[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) {
        out[0] = from[0];
        out[1] = from[1];
        return;
    }
    // The distance may be negative or reach past toward: from (0, 0) toward (3, 4), a distance of
    // 10 gives (6, 8).
    out[0] = from[0] + distance * dx / length;
    out[1] = from[1] + distance * dy / length;
}

void Mivo_FootOnSegment(double* outX, double* outY, bool clamp, double x, double y, double x1, double y1, double x2,
                        double y2)
{
    double t = 0.0;
    if (!FootParameter(x, y, x1, y1, x2, y2, &t))
        t = 0.0;
    if (clamp)
        t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    if (outX)
        *outX = x1 + t * (x2 - x1);
    if (outY)
        *outY = y1 + t * (y2 - y1);
}

bool Mivo_DistanceToSegment(double* distance, double x, double y, double x1, double y1, double x2, double y2)
{
    double t = 0.0;
    // Feet exactly on an end, t = 0 or 1, still count.
    if (!FootParameter(x, y, x1, y1, x2, y2, &t) || t < 0.0 || t > 1.0)
        return false;
    const double fx = x1 + t * (x2 - x1), fy = y1 + t * (y2 - y1);
    if (distance)
        *distance = std::sqrt((x - fx) * (x - fx) + (y - fy) * (y - fy));
    return true;
}

double Mivo_DistanceToLine(double x, double y, double x1, double y1, double x2, double y2)
{
    // The length in single precision, as the gradient fills were drawn with it.
    const float length2 = static_cast<float>((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    const double length = static_cast<double>(std::sqrt(length2));
    if (length == 0.0)
        return 0.0;
    // Twice the signed triangle area over the base: for (0, 0) to (10, 0) and the point (5, 2) it
    // is 20 / 10 = 2.
    return (x1 * y2 - x2 * y1 + x * (y1 - y2) + y * (x2 - x1)) / length;
}
