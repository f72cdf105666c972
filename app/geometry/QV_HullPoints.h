// The point-set record of the convex-hull computation and the operations its users
// call on it: set it up, empty it, feed it, and join its two chains into the hull.
#pragma once

#include <cstdint>

#include "app/geometry/CQV_ConvexHull.h"

// Fields in order: hull, input, left end, right end, first side, second side, first
// chain (built from the second side), second chain (built from the first side).
using QV_HULL_POINTS = CQV_ConvexHull;

// Every vector empty, both end points (0, 0).
void QV_HullPoints_Init(QV_HULL_POINTS& record);
// Empties the vectors, keeping their storage; the end points keep their values.
void QV_HullPoints_Clear(QV_HULL_POINTS& record);
void QV_HullPoints_AddPoint(QV_HULL_POINTS& record, int32_t x, int32_t y);
// Appends the first chain, then the second chain from its next-to-last point back to
// its first, so the hull comes back to its first point.
void QV_HullPoints_JoinChains(QV_HULL_POINTS& record);
// Sorts the input, takes its ends, splits the rest by side and builds both chains.
void QV_HullPoints_Compute(QV_HULL_POINTS& record);
