#pragma once
// Grid positions and vectors of a swept shape's points and edges; shapes not being swept
// fall back to their plain coordinates.

#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

inline void ShapeGridPosition(Shape* shape, int point, double& x, double& y)
{
    if (shape->HasFlags(Shape::kHasPointAux)) {
        x = shape->PointAux(point).gridX;
        y = shape->PointAux(point).gridY;
    } else {
        x = shape->Point(point).x;
        y = shape->Point(point).y;
    }
}

inline void ShapeGridVector(Shape* shape, int edge, double& x, double& y)
{
    if (shape->HasFlags(Shape::kHasEdgeAux)) {
        x = shape->EdgeAux(edge).gridDx;
        y = shape->EdgeAux(edge).gridDy;
    } else {
        x = shape->Edge(edge).dx;
        y = shape->Edge(edge).dy;
    }
}

// False when (px, py) is too far from the box of the edge for the edge's line to cut the
// point's grid cell where the point's foot lies on the edge: such a cell is within
// (1 + sqrt 2) half-steps of the box, and two whole steps leave room for rounding. Most
// points the sweep tries against an edge are far off and then cost no root and no division.
inline constexpr double kNearGrid = 2.0 / 32.0;

inline bool ShapeEdgeBoxNear(Shape* shape, int edge, double px, double py)
{
    const int tail = shape->Edge(edge).tail;
    if (tail < 0) {
        return true;
    }
    double x0, y0, dx, dy;
    ShapeGridPosition(shape, tail, x0, y0);
    ShapeGridVector(shape, edge, dx, dy);
    return !(px < std::min(x0, x0 + dx) - kNearGrid || px > std::max(x0, x0 + dx) + kNearGrid ||
             py < std::min(y0, y0 + dy) - kNearGrid || py > std::max(y0, y0 + dy) + kNearGrid);
}

// Shape::RoundToGrid without branches, for the loops that round every point of a shape: off
// the grid the fractions fall anywhere, and a branch on them goes the wrong way for every
// other point. The same values.
inline double RoundEveryPointToGrid(double v)
{
    const double x = v * 32.0;
    if (!(std::fabs(x) < 4503599627370496.0)) {
        return Shape::RoundToGrid(v);
    }
    const double r = static_cast<double>(static_cast<int64_t>(x));
    const double f = x - r;
    return std::copysign(r + static_cast<double>(f >= 0.5) - static_cast<double>(f <= -0.5), x) / 32.0;
}
