#pragma once
// Cubic Bézier to lines and tangent-continuous arc pairs for cutters with arc commands.
// Settings travel with each call, so concurrent cut jobs cannot disturb each other.

#include <cstdint>
#include <vector>

struct QV_VEC2 {
    double x = 0.0;
    double y = 0.0;

    QV_VEC2() = default;
    QV_VEC2(double px, double py) : x(px), y(py) {}

    QV_VEC2 operator-(const QV_VEC2& o) const { return QV_VEC2(x - o.x, y - o.y); }
    QV_VEC2 operator+(const QV_VEC2& o) const { return QV_VEC2(x + o.x, y + o.y); }
    QV_VEC2 operator-() const { return QV_VEC2(-x, -y); }
    QV_VEC2 operator*(double s) const { return QV_VEC2(x * s, y * s); }
    QV_VEC2 operator/(double s) const { return QV_VEC2(x / s, y / s); }

    double Dot(const QV_VEC2& o) const { return x * o.x + y * o.y; }
    double Length() const;      // through hypot
    double LengthSqrt() const;  // through a square root of the sum of squares
    double Distance(const QV_VEC2& o) const { return (*this - o).Length(); }
    double Angle() const;       // atan2(y, x)
    QV_VEC2 Unit() const;       // the zero vector stays zero
    void Print(const char* name) const;
};

// A curve node: incoming control, anchor, outgoing control. A cubic P0 C1 C2 P3 is
// the node pair (P0, P0, C1), (C2, P3, P3).
struct QV_BIARC_NODE {
    QV_VEC2 in;
    QV_VEC2 anchor;
    QV_VEC2 out;
    void Print(const char* name) const;
};

struct QV_ARC {
    QV_VEC2 start;
    QV_VEC2 end;
    QV_VEC2 centre;
    double sweep = 0.0;  // radians, positive for increasing direction angle
    void Print(const char* name) const;
};

struct QV_ARC_PROJECTION {
    double distance = 0.0;
    QV_VEC2 point;
    void Print(const char* name) const;
};

// One output piece: kind 0 line, 1 arc.
struct QV_BIARC_SEGMENT {
    int64_t kind = 0;
    QV_VEC2 start;
    QV_VEC2 end;
    QV_VEC2 centre;      // (0, 0) for lines
    double sweep = 0.0;  // 0 for lines
    double t0 = 0.0;
    double t1 = 0.0;
    uint8_t clockwise = 1;

    QV_BIARC_SEGMENT() = default;
    explicit QV_BIARC_SEGMENT(int64_t k) : kind(k) {}
    // For arcs: clockwise when the sweep is negative.
    void UpdateClockwise() { clockwise = sweep < 0.0 ? 1 : 0; }
    void Print(const char* name) const;
};

using QV_BIARC_SEGMENTS = std::vector<QV_BIARC_SEGMENT>;

struct QV_BIARC_SETTINGS {
    double angleTolerance = 0.001;     // parallel tangents, angle ranges, smallest arc radius
    double minControlLength = 0.1;     // a shorter control arm counts as missing
    double radiusRoot = 0.1;           // arcs with a radius below its square are refused
    double errorTolerance = 1.0;       // largest deviation of the arcs from the curve
    int maxDepth = 4;                  // subdivision limit
    bool arcsOnly = false;             // false: arcs with a chord under 10 become lines
};

// 0 or 1: standard values, 2: fine values; other types change nothing.
void Mivo_BiarcSetMode(QV_BIARC_SETTINGS& settings, int type);

// Empties the list, then fits the cubic. On failure the list may hold the pieces done
// so far; callers discard it and emit the curve itself.
bool Mivo_BiarcConvertCubic(const QV_BIARC_SETTINGS& settings, QV_BIARC_SEGMENTS& list,
                            double x0, double y0, double x1, double y1,
                            double x2, double y2, double x3, double y3);
bool Mivo_BiarcFit(const QV_BIARC_SETTINGS& settings, QV_BIARC_SEGMENTS& list, int depth,
                   double t0, double t1, const QV_BIARC_NODE& a, const QV_BIARC_NODE& b);
bool Mivo_BiarcSubdivide(const QV_BIARC_SETTINGS& settings, QV_BIARC_SEGMENTS& list, int depth,
                         double t0, double t1, const QV_BIARC_NODE& a, const QV_BIARC_NODE& b);
// de Casteljau at t on (a.anchor, a.out, b.in, b.anchor); the halves are
// (first, middle) and (middle, last).
void Mivo_BiarcSplitNodes(const QV_BIARC_NODE& a, const QV_BIARC_NODE& b, double t,
                          QV_BIARC_NODE& first, QV_BIARC_NODE& middle, QV_BIARC_NODE& last);
// Arc from a to c, tangent at a to the line ab and at c to the line cb.
bool Mivo_ArcFromTangentPoints(const QV_BIARC_SETTINGS& settings, QV_VEC2& centre, double& sweep,
                               const QV_VEC2& a, const QV_VEC2& b, const QV_VEC2& c);
double Mivo_BiarcMaxDeviation(const QV_BIARC_SETTINGS& settings, const QV_BIARC_NODE& a,
                              const QV_BIARC_NODE& b, const QV_ARC& arc1, const QV_ARC& arc2,
                              double tolerance);
void Mivo_DistanceToArc(const QV_BIARC_SETTINGS& settings, QV_ARC_PROJECTION& out,
                        const QV_VEC2& p, const QV_ARC& arc);
QV_VEC2 Mivo_BiarcCurvePoint(const QV_BIARC_NODE& a, const QV_BIARC_NODE& b, double t);
// angle modulo period, in [0, period) for a positive period.
double Mivo_WrapAngle(double angle, double period);
bool Mivo_AngleInRange(const QV_BIARC_SETTINGS& settings, double a, double b, double c);
void Mivo_BiarcClearSegments(QV_BIARC_SEGMENTS& list);

// The names the cut command builders call the conversion by. The profile fills a
// record the builder owns, so two builders never share tolerances.
inline void Mivo_SetArcFitProfile(QV_BIARC_SETTINGS& settings, int profile)
{
    Mivo_BiarcSetMode(settings, profile);
}
inline bool Mivo_FitArcs(const QV_BIARC_SETTINGS& settings, QV_BIARC_SEGMENTS& list, double x0, double y0,
                         double x1, double y1, double x2, double y2, double x3, double y3)
{
    return Mivo_BiarcConvertCubic(settings, list, x0, y0, x1, y1, x2, y2, x3, y3);
}
void Mivo_BiarcFreeSegments(QV_BIARC_SEGMENTS& list);
