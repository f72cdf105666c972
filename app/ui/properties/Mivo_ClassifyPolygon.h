#pragma once
// Whether a closed point list is a convex polygon, and which way it turns; the
// Distort tool keeps its four-cornered frame convex with it.

#include <vector>

#include "app/geometry/QV_PointList.h"
#include "toolkit/core/CQV_Point.h"

enum : int {
    QV_POLYGON_EMPTY = 0,
    QV_POLYGON_NOT_CONVEX = 1,
    QV_POLYGON_NOT_CONVEX_DEGENERATE = 2,
    QV_POLYGON_CONVEX_DEGENERATE = 3,
    // Positive cross products of successive edges (clockwise on the y-down mat).
    QV_POLYGON_CONVEX_POSITIVE = 4,
    QV_POLYGON_CONVEX_NEGATIVE = 5,
};

// A polygon: its points in order, owned by the vector (freed with QV_DeletePoints).
void QV_PolygonAddPoint(std::vector<CQV_Point<double>*>& polygon, double x, double y);

// 0 without points, 3 for one or two; otherwise one of the codes above. Repeated
// points are skipped, comparisons exact.
int QV_ClassifyPolygon(const std::vector<CQV_Point<double>*>& polygon);

// The same for points held by value.
int Mivo_ClassifyPolygon(const std::vector<CQV_Point<double>>& points);
