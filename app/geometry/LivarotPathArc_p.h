// Arc frame shared by the flattening and the piece evaluation of the path engine.
#pragma once

#include <algorithm>
#include <cmath>

namespace livarot_arc {


inline constexpr double kTwoPi = 2.0 * M_PI;

// Angle of a frame vector by its x part, as the arc rule asks (x clamped to [-1, 1]).
inline double FrameAngle(double vx, double vy)
{
    double a;
    if (vx <= -1.0) {
        a = M_PI;
    } else if (vx >= 1.0) {
        a = 0.0;
    } else {
        a = std::acos(vx);
    }
    if (vy < 0) {
        a = kTwoPi - a;
    }
    if (a >= kTwoPi) {
        a -= kTwoPi;
    }
    return a;
}

// Centre and start/end angles of an arc; false when no point can be produced.
inline bool ArcFrame(double x0, double y0, double x1, double y1, double rx, double ry, double angle, bool large,
              bool sweep, bool capChord, double& cx, double& cy, double& sa, double& ea)
{
    const double ca = std::cos(angle);
    const double sn = std::sin(angle);
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double qx = (ca * dx + sn * dy) / rx;
    const double qy = (ca * dy - sn * dx) / ry;
    double l2 = qx * qx + qy * qy;
    if (capChord && l2 > 4.0) {
        l2 = 4.0;
    }
    const double l = std::sqrt(l2);
    // A zero chord has no defined centre: the direction of the offset would divide by zero.
    if (!(l > 1e-12) || !std::isfinite(l)) {
        return false;
    }
    const double h = std::sqrt(std::max(0.0, 1.0 - l2 / 4.0));
    const double ox = qy * h / l;
    const double oy = -qx * h / l;
    const double s1 = FrameAngle(-qx / 2 - ox, -qy / 2 - oy);
    const double e1 = FrameAngle(qx / 2 - ox, qy / 2 - oy);
    const double mx = (x0 + x1) / 2;
    const double my = (y0 + y1) / 2;
    const double wx = ca * rx * ox - sn * ry * oy;
    const double wy = sn * rx * ox + ca * ry * oy;
    if (large != sweep) {
        sa = s1;
        ea = e1;
        cx = mx + wx;
        cy = my + wy;
    } else {
        sa = e1 + M_PI;
        ea = s1 + M_PI;
        if (sa >= kTwoPi) {
            sa -= kTwoPi;
        }
        if (ea >= kTwoPi) {
            ea -= kTwoPi;
        }
        cx = mx - wx;
        cy = my - wy;
    }
    return true;
}


}  // namespace livarot_arc
