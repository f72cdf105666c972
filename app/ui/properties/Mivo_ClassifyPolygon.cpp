#include "app/ui/properties/Mivo_ClassifyPolygon.h"

#include <cstddef>

#include "app/geometry/QV_PointList.h"

namespace {
using Point = CQV_Point<double>;

// -1, 0 or +1 by the edge's x first, then its y; only opposite values count as a
// change of direction.
int Direction(const Point& d)
{
    if (d.x > 0.0)
        return -1;
    if (d.x < 0.0)
        return 1;
    if (d.y > 0.0)
        return -1;
    if (d.y < 0.0)
        return 1;
    return 0;
}

double Cross(const Point& a, const Point& b) { return a.x * b.y - a.y * b.x; }

// Folds one turn into the sign so far; false when it turns the other way.
bool Turn(double c, int& sign)
{
    if (c > 0.0) {
        if (sign == -1)
            return false;
        sign = 1;
    } else if (c < 0.0) {
        if (sign == 1)
            return false;
        sign = -1;
    }
    return true;
}
} // namespace

void QV_PolygonAddPoint(std::vector<CQV_Point<double>*>& polygon, double x, double y)
{
    QV_PushNewPoint(polygon, x, y);
}

int QV_ClassifyPolygon(const std::vector<CQV_Point<double>*>& polygon)
{
    const size_t n = polygon.size();
    if (n == 0)
        return QV_POLYGON_EMPTY;
    if (n < 3)
        return QV_POLYGON_CONVEX_DEGENERATE;
    const Point p0 = *polygon[0];
    size_t i = 1;
    while (i < n && polygon[i]->x == p0.x && polygon[i]->y == p0.y)
        ++i;
    if (i == n)
        return QV_POLYGON_CONVEX_DEGENERATE;
    const Point p1 = *polygon[i];
    Point e(p1.x - p0.x, p1.y - p0.y);
    int direction = Direction(e);
    int sign = 0;
    int changes = 0;
    Point last = p1;
    // Counts a reversal of direction and folds in the turn from e to d.
    const auto step = [&](const Point& d, int dir) {
        if (dir + direction == 0)
            ++changes;
        return Turn(Cross(e, d), sign);
    };
    for (++i; i < n; ++i) {
        const Point q = *polygon[i];
        const Point d(q.x - last.x, q.y - last.y);
        if (d.x == 0.0 && d.y == 0.0)
            continue;
        const int dir = Direction(d);
        if (!step(d, dir))
            return QV_POLYGON_NOT_CONVEX;
        last = q;
        direction = dir;
        e = d;
    }
    // The closing edge, unless the polygon already repeats its first point.
    Point reference = last;
    Point previous = e;
    int previousDirection = direction;
    const Point d(p0.x - last.x, p0.y - last.y);
    if (d.x != 0.0 || d.y != 0.0) {
        const int dir = Direction(d);
        if (!step(d, dir))
            return QV_POLYGON_NOT_CONVEX;
        reference = p0;
        previous = d;
        previousDirection = dir;
    }
    // And the first edge again, turning from the last one.
    const Point f(p1.x - reference.x, p1.y - reference.y);
    if (Direction(f) + previousDirection == 0)
        ++changes;
    if (!Turn(Cross(previous, f), sign))
        return QV_POLYGON_NOT_CONVEX;
    if (changes >= 3)
        return sign == 0 ? QV_POLYGON_NOT_CONVEX_DEGENERATE : QV_POLYGON_NOT_CONVEX;
    if (sign > 0)
        return QV_POLYGON_CONVEX_POSITIVE;
    if (sign < 0)
        return QV_POLYGON_CONVEX_NEGATIVE;
    return QV_POLYGON_CONVEX_DEGENERATE;
}

int Mivo_ClassifyPolygon(const std::vector<CQV_Point<double>>& points)
{
    std::vector<CQV_Point<double>*> polygon;
    polygon.reserve(points.size());
    for (const CQV_Point<double>& p : points)
        QV_PolygonAddPoint(polygon, p.x, p.y);
    const int kind = QV_ClassifyPolygon(polygon);
    QV_DeletePoints(polygon);
    return kind;
}
