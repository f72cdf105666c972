#include "app/ui/properties/Mivo_ClassifyPolygon.h"

#include <cstddef>

namespace {
// The direction of an edge compared lexicographically, x first: +1 or -1 (never 0
// for an edge of non-zero length).
int LexicalDirection(const CQV_Point<double>& e)
{
    if (e.x != 0.0)
        return e.x > 0.0 ? 1 : -1;
    return e.y > 0.0 ? 1 : -1;
}

int Sign(double v) { return v > 0.0 ? 1 : v < 0.0 ? -1 : 0; }
} // namespace

int Mivo_ClassifyPolygon(const std::vector<CQV_Point<double>>& points)
{
    const size_t n = points.size();
    if (n == 0)
        return QV_POLYGON_EMPTY;
    if (n < 3)
        return QV_POLYGON_CONVEX_DEGENERATE;
    std::vector<CQV_Point<double>> edges;
    edges.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const CQV_Point<double>& a = points[i];
        const CQV_Point<double>& b = points[(i + 1) % n];
        const CQV_Point<double> e(b.x - a.x, b.y - a.y);
        if (e.x != 0.0 || e.y != 0.0)
            edges.push_back(e);
    }
    const size_t m = edges.size();
    if (m < 2)
        return QV_POLYGON_CONVEX_DEGENERATE;
    int directionChanges = 0;
    int turnSign = 0;
    for (size_t j = 0; j < m; ++j) {
        const CQV_Point<double>& prev = edges[(j + m - 1) % m];
        const CQV_Point<double>& cur = edges[j];
        if (LexicalDirection(prev) != LexicalDirection(cur))
            ++directionChanges;
        const int turn = Sign(prev.x * cur.y - prev.y * cur.x);
        if (turn == 0)
            continue;
        if (turnSign == 0)
            turnSign = turn;
        else if (turn != turnSign)
            return QV_POLYGON_NOT_CONVEX;
    }
    // A convex outline changes its lexical direction exactly twice; more means it
    // winds round more than once.
    if (directionChanges > 2)
        return turnSign ? QV_POLYGON_NOT_CONVEX : QV_POLYGON_NOT_CONVEX_DEGENERATE;
    if (turnSign > 0)
        return QV_POLYGON_CONVEX_POSITIVE;
    if (turnSign < 0)
        return QV_POLYGON_CONVEX_NEGATIVE;
    return QV_POLYGON_CONVEX_DEGENERATE;
}
