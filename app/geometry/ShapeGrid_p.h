#pragma once
// Grid positions and vectors of a swept shape's points and edges; shapes not being swept
// fall back to their plain coordinates.

#include "app/geometry/Shape.h"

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
