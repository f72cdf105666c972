#pragma once
// Lists of heap-allocated points shared by the geometry operations, the cutting
// formats and the effects: the vector's owner frees the points with QV_DeletePoints.

#include <vector>

#include "toolkit/core/CQV_Point.h"

// Allocates the point (x, y) and appends its pointer.
inline void QV_PushNewPoint(std::vector<CQV_Point<double>*>& points, double x, double y)
{
    points.push_back(new CQV_Point<double>(x, y));
}

// Deletes every point (null entries skipped) and empties the vector.
inline void QV_DeletePoints(std::vector<CQV_Point<double>*>& points)
{
    for (CQV_Point<double>* p : points)
        delete p;
    points.clear();
}

// The name the cutting-file readers use for the same.
inline void QV_ClearPointList(std::vector<CQV_Point<double>*>& points)
{
    QV_DeletePoints(points);
}
