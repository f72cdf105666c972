#pragma once
// Thin wrappers over the shared cubic-curve helper, in the point form the
// sub-path walks use.

#include "toolkit/core/CQV_Point.h"

namespace mivo_curve {

using Pt = CQV_Point<double>;

// Exact bounds of a cubic: the end points widened by the curve's values at the
// roots of dx/dt and dy/dt in [0, 1].
CQV_Rect<double> Bounds(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3);

// Length by 50 chords at parameter steps of 0.02.
double Length(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3);

// Point of the curve nearest to q; its parameter into t when given.
Pt Nearest(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, const Pt& q, double* t);

// De Casteljau split at t into two cubics a[4], b[4].
void Split(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, double t, Pt* a, Pt* b);

}  // namespace mivo_curve
