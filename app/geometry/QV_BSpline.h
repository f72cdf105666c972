#pragma once
// Single-precision B-splines of cutter-file spline elements, turned into Bézier chains
// by knot insertion; every function returns 0 or a negative status (QV_BSplineErrorText).

#include <cstddef>
#include <cstdint>
#include <vector>

enum : int {
    QV_BSPLINE_OK = 0,
    QV_BSPLINE_MALLOC = -1,
    QV_BSPLINE_OVER_UNDERFLOW = -2,
    QV_BSPLINE_DIM_ZERO = -3,
    QV_BSPLINE_DEG_GE_NCTRLP = -4,
    QV_BSPLINE_U_UNDEFINED = -5,
    QV_BSPLINE_MULTIPLICITY = -6,
    QV_BSPLINE_INPUT_EQ_OUTPUT = -7,
};

// Knot layouts for QV_BSplineNew and QV_BSplineSetupKnots.
enum : int {
    QV_BSPLINE_UNIFORM = 0,  // knot i = i / (knot count - 1)
    QV_BSPLINE_CLAMPED = 1,  // order knots 0 and order knots 1 at the ends
    QV_BSPLINE_NONE = 2,     // knots left as they are
};

struct QV_BSPLINE {
    uint64_t degree = 0;
    uint64_t order = 0;       // degree + 1
    uint64_t dimension = 0;   // floats per control point
    uint64_t pointCount = 0;  // control points
    uint64_t knotCount = 0;   // pointCount + degree + 1
    std::vector<float> points;  // pointCount x dimension
    std::vector<float> knots;
};

// The triangle of de Boor's algorithm for one parameter.
struct QV_DEBOOR_NET {
    float u = 0.0f;
    uint64_t k = 0;  // knot span: the last knot not greater than u
    uint64_t s = 0;  // multiplicity of u
    uint64_t h = 0;  // insertions that would raise the multiplicity to the order
    uint64_t dimension = 0;
    uint64_t pointCount = 0;
    std::vector<float> points;
    // The evaluated point: the last one of the net (null for an empty net).
    const float* Result() const;
};

bool QV_FloatEquals(float a, float b);
const char* QV_BSplineErrorText(int code);

void QV_BSplineInit(QV_BSPLINE& spline);
void QV_DeBoorNetInit(QV_DEBOOR_NET& net);
void QV_BSplineFree(QV_BSPLINE& spline);
void QV_DeBoorNetFree(QV_DEBOOR_NET& net);

// Unless said otherwise `out` may be the input itself. On failure an input used as
// output is left unchanged and a separate output is left empty.
int QV_BSplineNew(uint64_t degree, uint64_t dimension, uint64_t pointCount, int layout, QV_BSPLINE& out);
int QV_BSplineSetupKnots(const QV_BSPLINE& spline, int layout, QV_BSPLINE& out);
int QV_BSplineCopy(const QV_BSPLINE& spline, QV_BSPLINE& out);  // -7 when out is the input
int QV_DeBoorNetCopy(const QV_DEBOOR_NET& net, QV_DEBOOR_NET& out);
// Changes the control point count by delta (and the knot count with it), at the back
// or at the front. New entries are 0.
int QV_BSplineResize(const QV_BSPLINE& spline, int64_t delta, bool atBack, QV_BSPLINE& out);
int QV_BSplineEvaluate(const QV_BSPLINE& spline, float u, QV_DEBOOR_NET& net);
// Inserts u `times` times; index gets the index of the last inserted knot.
int QV_BSplineInsertKnot(const QV_BSPLINE& spline, float u, uint64_t times, QV_BSPLINE& out, uint64_t& index);
// Raises the multiplicity of u to the order, so that the curve breaks there.
int QV_BSplineSplit(const QV_BSPLINE& spline, float u, QV_BSPLINE& out, uint64_t& index);
// Every knot at full multiplicity: each run of order control points is one Bézier segment.
// A spline of more than kMaxBezierConversionPoints control points is refused (-1).
constexpr uint64_t kMaxBezierConversionPoints = 2048;
int QV_BSplineToBeziers(const QV_BSPLINE& spline, QV_BSPLINE& out);
// b = 1 keeps the spline, b = 0 lays every control point on the line first-to-last.
int QV_BSplineStraighten(const QV_BSPLINE& spline, float b, QV_BSPLINE& out);
// Cubic spline of Bézier segments through count points of dimension floats each.
int QV_BSplineInterpolateCubic(const float* points, uint64_t count, uint64_t dimension, QV_BSPLINE& out);
