#pragma once
// One cubic Bézier segment as a plain value: measured, walked, split, bounded and
// queried by the cut-command builders, the document model, the tools and the operations.

#include <vector>

#include "toolkit/core/CQV_Point.h"

class CQV_BezierCurve {
public:
    CQV_Point<double> m_P0;  // start point
    CQV_Point<double> m_P1;  // first control point
    CQV_Point<double> m_P2;  // second control point
    CQV_Point<double> m_P3;  // end point
    // The length computed last: written by ComputeLength and by a PointAtLength that
    // did not reach its length, so callers can walk a chain of curves.
    double m_Length = 0.0;

    CQV_BezierCurve() = default;
    CQV_BezierCurve(const CQV_Point<double>& p0, const CQV_Point<double>& p1,
                    const CQV_Point<double>& p2, const CQV_Point<double>& p3);

    void Set(double x0, double y0, double x1, double y1,
             double x2, double y2, double x3, double y3);
    // The cubic equal to the quadratic (x0,y0) - control (cx,cy) - (x2,y2).
    void SetQuadratic(double x0, double y0, double cx, double cy, double x2, double y2);
    // Copies the four points, not m_Length.
    CQV_BezierCurve& CopyFrom(const CQV_BezierCurve& other);

    // fromEnd works on the reversed curve (m_P3, m_P2, m_P1, m_P0).
    void PointAt(CQV_Point<double>& out, bool fromEnd, double t) const;
    void PointAndTangentAt(CQV_Point<double>& point, CQV_Point<double>& tangent,
                           bool fromEnd, double t) const;
    // Arc length over 50 chords; also stored in m_Length.
    double ComputeLength();
    // The parameter at which the arc length from the start (or the end) reaches
    // length. False when the curve is shorter: m_Length then holds its length and t
    // is not written.
    bool PointAtLength(double& t, bool fromEnd, double length);
    void Split(CQV_BezierCurve& first, CQV_BezierCurve& second, double t) const;
    // first covers [0, a], middle [a, b], last [b, 1]; 0 <= a < b <= 1.
    void SplitInThree(CQV_BezierCurve& first, CQV_BezierCurve& middle, CQV_BezierCurve& last,
                      double a, double b) const;
    // Exact box of the curve (extreme points included).
    void GetBounds(CQV_Rect<double>& out) const;
    // True when both control points lie within tolerance of the chord segment.
    bool IsFlat(double tolerance) const;

    // Crossings with the segment a-b: both vectors are cleared, then the points and
    // their parameters are appended at the same index (not sorted by t).
    int IntersectLine(const CQV_Point<double>& a, const CQV_Point<double>& b,
                      std::vector<CQV_Point<double>>& points, std::vector<double>& params) const;
    // The point of the curve nearest to p, and its parameter when t is given.
    void NearestPoint(const CQV_Point<double>& p, CQV_Point<double>& out, double* t) const;
    // One Newton-Raphson step from t towards the parameter nearest to (x, y); not clamped.
    double NewtonStep(double x, double y, double t) const;

    // Appends the roots of a t^2 + b t + c in [0, 1]; returns how many were appended.
    static int QuadraticRootsInUnit(std::vector<double>& roots, double a, double b, double c);

    // Small building blocks on single coordinates.
    static void Lerp(const CQV_Point<double>& p, const CQV_Point<double>& q,
                     CQV_Point<double>& out, double t);
    static double BernsteinValue(double c0, double c1, double c2, double c3, double t);
    static double DerivativeCoefA(double c0, double c1, double c2, double c3);
    static double DerivativeCoefB(double c0, double c1, double c2);
    static double DerivativeCoefC(double c0, double c1);
    static double Discriminant(double a, double b, double c);
    // (+-sqrt(b^2 - 4ac) - b) / 2a; false (root untouched) when a is 0 or there is no real root.
    static bool QuadraticRoot(bool plus, double a, double b, double c, double& root);
};
