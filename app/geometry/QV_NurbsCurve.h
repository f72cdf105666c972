#pragma once
// Rational B-spline curve sampled into a polyline at a fixed number of parameters per
// knot interval, for the spline entities of the drawing-exchange readers.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Point.h"

struct QV_NURBS_CURVE {
    std::vector<CQV_Point<double>> points;
    std::vector<double> knots;
    std::vector<double> weights;  // one per control point; 0 or missing means 1
    int64_t degree = 3;
};

struct QV_NURBS_ITERATOR {
    int64_t steps = 0;       // samples per knot interval
    double step = 0.0;       // parameter increment in the current interval
    double u = 0.0;          // the next parameter to sample
    size_t endIndex = 0;     // knot that ends the current interval
    size_t lastIndex = 0;    // last knot an interval may end at
    const QV_NURBS_CURVE* curve = nullptr;  // not owned
    bool valid = false;      // the curve passed the checks of QV_NurbsIterStart
    bool yielded = false;    // some point has been sampled
    double lastU = 0.0;      // parameter of the last sampled point
    bool endPending = false; // the end point of the range is still to come
    bool endDone = false;
};

void QV_NurbsInit(QV_NURBS_CURVE& curve);
void QV_NurbsFree(QV_NURBS_CURVE& curve);
// With no weights, one per control point; then every weight 0 becomes 1.
void QV_NurbsNormalizeWeights(QV_NURBS_CURVE& curve);

// degree + 1 basis values of the span at u (empty when the span is out of range).
std::vector<double> QV_NurbsBasis(const QV_NURBS_CURVE& curve, size_t span, double u);
// The curve point at u computed in the given span; false for a span outside the
// curve or a point without finite weight.
bool QV_NurbsPointInSpan(const QV_NURBS_CURVE& curve, size_t span, double u, CQV_Point<double>& out);
// Span of u, u clamped to the curve's range; false for a malformed curve.
bool QV_NurbsFindSpan(const QV_NURBS_CURVE& curve, double u, size_t& span);
bool QV_NurbsEvaluate(const QV_NURBS_CURVE& curve, double u, CQV_Point<double>& out);

// False (and an iterator that yields nothing) when the curve's degree, knots, control
// points or weights do not fit together or steps is below 1. Sampling ends with the
// end point of the range.
bool QV_NurbsIterStart(QV_NURBS_ITERATOR& it, const QV_NURBS_CURVE& curve, int64_t steps);
bool QV_NurbsIterHasNext(QV_NURBS_ITERATOR& it);
CQV_Point<double> QV_NurbsIterNext(QV_NURBS_ITERATOR& it);
