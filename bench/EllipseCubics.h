#pragma once
// An ellipse as the benchmark pages draw it: the start point, then four cubic quarter
// arcs from the right over the bottom, left and top back to the start.
#include <vector>

inline std::vector<double> Bench_EllipseCubics(double cx, double cy, double rx, double ry)
{
    constexpr double k = 0.5522847498;
    return {cx + rx, cy,
            cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry,
            cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy,
            cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry,
            cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy};
}
