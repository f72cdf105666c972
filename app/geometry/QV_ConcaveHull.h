#pragma once
// Concave outline around a cloud of points: the convex hull dug into the cloud
// wherever an edge is longer than the concavity. Point lists hold heap points
// (QV_PushNewPoint / QV_DeletePoints).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Point.h"

// Square cells of points, for finding the points near an edge.
struct QV_POINT_GRID {
    int64_t m_CellSize = 1;
    std::map<int64_t, std::map<int64_t, std::vector<CQV_Point<double>*>>> m_Cells;  // column -> row -> copies

    QV_POINT_GRID() = default;
    ~QV_POINT_GRID();
    QV_POINT_GRID(const QV_POINT_GRID&) = delete;
    QV_POINT_GRID& operator=(const QV_POINT_GRID&) = delete;

    void Build(const std::vector<CQV_Point<double>*>& points, int64_t cellSize);
    std::vector<CQV_Point<double>*>* CellPoints(int64_t column, int64_t row);
    // Appends copies of the points of every cell of the box, bounds inclusive.
    void RangePoints(double x0, double y0, double x1, double y1, std::vector<CQV_Point<double>*>& out) const;
    // The same points without copies (pointers into the grid).
    void RangeRefs(double x0, double y0, double x1, double y1, std::vector<CQV_Point<double>*>& out) const;
    bool RemovePoint(const CQV_Point<double>& point);
    void Clear();
    int64_t CellOf(double v) const;
};

struct QV_CONCAVE_HULL {
    double m_MaxConcaveAngleCos = 6.123233995736766e-17;  // cos 90 degrees
    double m_SearchBoxFraction = 0.6;

    // Sorts the points, deletes their duplicates (and points that are not finite
    // numbers) and leaves them in reversed order; output receives the hull as a closed
    // ring (first point repeated). Always true.
    bool Compute(std::vector<CQV_Point<double>*>& points, long concavity, std::vector<CQV_Point<double>*>& output);

    void ConvexHull(std::vector<CQV_Point<double>*>& points, std::vector<CQV_Point<double>*>& output);
    void Concave(std::vector<CQV_Point<double>*>& hull, QV_POINT_GRID& grid, std::map<std::string, bool>& skip,
                 double squaredConcavity, double limitWidth, double limitHeight);
    CQV_Point<double>* MidPoint(const CQV_Point<double>& a, const CQV_Point<double>& b,
                                const std::vector<CQV_Point<double>*>& candidates,
                                const std::vector<CQV_Point<double>*>& hull) const;
    static bool Intersects(const CQV_Point<double>& s, const CQV_Point<double>& t,
                           const std::vector<CQV_Point<double>*>& hull);
    static bool SegmentsCross(const CQV_Point<double>& p1, const CQV_Point<double>& p2, const CQV_Point<double>& p3,
                              const CQV_Point<double>& p4);
    static void RemoveDuplicates(std::vector<CQV_Point<double>*>& points);
    static void Bounds(const std::vector<CQV_Point<double>*>& points, CQV_Rect<double>& out);
};
