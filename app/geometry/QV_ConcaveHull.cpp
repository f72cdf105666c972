#include "app/geometry/QV_ConcaveHull.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/geometry/QV_PointList.h"

QV_POINT_GRID::~QV_POINT_GRID()
{
    Clear();
}

void QV_POINT_GRID::Clear()
{
    for (auto& column : m_Cells)
        for (auto& cell : column.second)
            QV_DeletePoints(cell.second);
    m_Cells.clear();
}

int64_t QV_POINT_GRID::CellOf(double v) const
{
    // Truncation towards zero, kept inside the integer range for far-out values.
    const double c = std::trunc(v / static_cast<double>(m_CellSize));
    return static_cast<int64_t>(std::clamp(c, -9.0e18, 9.0e18));
}

void QV_POINT_GRID::Build(const std::vector<CQV_Point<double>*>& points, int64_t cellSize)
{
    Clear();
    m_CellSize = std::max<int64_t>(1, cellSize);
    for (const CQV_Point<double>* p : points)
        QV_PushNewPoint(m_Cells[CellOf(p->x)][CellOf(p->y)], p->x, p->y);
}

std::vector<CQV_Point<double>*>* QV_POINT_GRID::CellPoints(int64_t column, int64_t row)
{
    auto c = m_Cells.find(column);
    if (c == m_Cells.end())
        return nullptr;
    auto r = c->second.find(row);
    return r == c->second.end() ? nullptr : &r->second;
}

void QV_POINT_GRID::RangePoints(double x0, double y0, double x1, double y1,
                                std::vector<CQV_Point<double>*>& out) const
{
    const int64_t c0 = CellOf(x0), c1 = CellOf(x1), r0 = CellOf(y0), r1 = CellOf(y1);
    // Only the cells that exist are visited, so a wide box over a sparse grid is cheap.
    for (auto c = m_Cells.lower_bound(c0); c != m_Cells.end() && c->first <= c1; ++c)
        for (auto r = c->second.lower_bound(r0); r != c->second.end() && r->first <= r1; ++r)
            for (const CQV_Point<double>* p : r->second)
                QV_PushNewPoint(out, p->x, p->y);
}

void QV_POINT_GRID::RangeRefs(double x0, double y0, double x1, double y1,
                              std::vector<CQV_Point<double>*>& out) const
{
    const int64_t c0 = CellOf(x0), c1 = CellOf(x1), r0 = CellOf(y0), r1 = CellOf(y1);
    for (auto c = m_Cells.lower_bound(c0); c != m_Cells.end() && c->first <= c1; ++c)
        for (auto r = c->second.lower_bound(r0); r != c->second.end() && r->first <= r1; ++r)
            out.insert(out.end(), r->second.begin(), r->second.end());
}

bool QV_POINT_GRID::RemovePoint(const CQV_Point<double>& point)
{
    auto c = m_Cells.find(CellOf(point.x));
    if (c == m_Cells.end())
        return false;
    auto r = c->second.find(CellOf(point.y));
    if (r == c->second.end())
        return false;
    std::vector<CQV_Point<double>*>& cell = r->second;
    if (cell.empty())
        return true;
    auto it = std::find_if(cell.begin(), cell.end(), [&](const CQV_Point<double>* p) { return *p == point; });
    if (it == cell.end())
        it = cell.begin();
    delete *it;
    cell.erase(it);
    return true;
}

namespace {

constexpr uint64_t kHullWorkBudget = 40000000;

double HullCross(const CQV_Point<double>& o, const CQV_Point<double>& a, const CQV_Point<double>& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool HullCcw(const CQV_Point<double>& u, const CQV_Point<double>& v, const CQV_Point<double>& w)
{
    return (w.y - u.y) * (v.x - u.x) - (v.y - u.y) * (w.x - u.x) >= 0;
}

CQV_Point<double> HullTrunc(const CQV_Point<double>& p)
{
    return {std::trunc(p.x), std::trunc(p.y)};
}

void HullChain(const std::vector<CQV_Point<double>*>& points, std::vector<CQV_Point<double>*>& chain)
{
    for (const CQV_Point<double>* p : points) {
        while (chain.size() >= 2 && HullCross(*chain[chain.size() - 2], *chain.back(), *p) <= 0) {
            delete chain.back();
            chain.pop_back();
        }
        QV_PushNewPoint(chain, p->x, p->y);
    }
    if (!chain.empty()) {
        delete chain.back();
        chain.pop_back();
    }
}

std::string HullEdgeKey(const CQV_Point<double>& a, const CQV_Point<double>& b)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f,%f,%f,%f", a.x, a.y, b.x, b.y);
    return buf;
}

}  // namespace

bool QV_CONCAVE_HULL::SegmentsCross(const CQV_Point<double>& p1, const CQV_Point<double>& p2,
                                    const CQV_Point<double>& p3, const CQV_Point<double>& p4)
{
    const CQV_Point<double> a = HullTrunc(p1), b = HullTrunc(p2), c = HullTrunc(p3), d = HullTrunc(p4);
    return HullCcw(a, c, d) != HullCcw(b, c, d) && HullCcw(a, b, c) != HullCcw(a, b, d);
}

bool QV_CONCAVE_HULL::Intersects(const CQV_Point<double>& s, const CQV_Point<double>& t,
                                 const std::vector<CQV_Point<double>*>& hull)
{
    for (size_t i = 0; i + 1 < hull.size(); ++i) {
        const CQV_Point<double>& e0 = *hull[i];
        const CQV_Point<double>& e1 = *hull[i + 1];
        if (s == e0 || s == e1)
            continue;
        // Segments whose boxes are apart cannot cross: a cheap test before the exact one.
        if (std::max(s.x, t.x) + 1 < std::min(e0.x, e1.x) || std::min(s.x, t.x) - 1 > std::max(e0.x, e1.x) ||
            std::max(s.y, t.y) + 1 < std::min(e0.y, e1.y) || std::min(s.y, t.y) - 1 > std::max(e0.y, e1.y))
            continue;
        if (SegmentsCross(s, t, e0, e1))
            return true;
    }
    return false;
}

void QV_CONCAVE_HULL::RemoveDuplicates(std::vector<CQV_Point<double>*>& points)
{
    std::vector<CQV_Point<double>*> kept;
    kept.reserve(points.size());
    for (CQV_Point<double>* p : points) {
        if (!kept.empty() && *kept.back() == *p)
            delete p;
        else
            kept.push_back(p);
    }
    points.swap(kept);
}

void QV_CONCAVE_HULL::Bounds(const std::vector<CQV_Point<double>*>& points, CQV_Rect<double>& out)
{
    if (points.empty()) {
        out = {};
        return;
    }
    out = {points[0]->x, points[0]->y, points[0]->x, points[0]->y};
    for (const CQV_Point<double>* p : points) {
        out.left = std::min(out.left, p->x);
        out.right = std::max(out.right, p->x);
        out.top = std::min(out.top, p->y);
        out.bottom = std::max(out.bottom, p->y);
    }
}

void QV_CONCAVE_HULL::ConvexHull(std::vector<CQV_Point<double>*>& points, std::vector<CQV_Point<double>*>& output)
{
    if (points.empty())
        return;
    std::vector<CQV_Point<double>*> forward, backward;
    HullChain(points, forward);
    std::reverse(points.begin(), points.end());
    HullChain(points, backward);
    for (const CQV_Point<double>* p : backward)
        QV_PushNewPoint(output, p->x, p->y);
    for (const CQV_Point<double>* p : forward)
        QV_PushNewPoint(output, p->x, p->y);
    QV_PushNewPoint(output, points[0]->x, points[0]->y);
    QV_DeletePoints(forward);
    QV_DeletePoints(backward);
}

CQV_Point<double>* QV_CONCAVE_HULL::MidPoint(const CQV_Point<double>& a, const CQV_Point<double>& b,
                                             const std::vector<CQV_Point<double>*>& candidates,
                                             const std::vector<CQV_Point<double>*>& hull) const
{
    double best1 = m_MaxConcaveAngleCos, best2 = m_MaxConcaveAngleCos;
    CQV_Point<double>* result = nullptr;
    const double abx = b.x - a.x, aby = b.y - a.y;
    const double ab2 = abx * abx + aby * aby;
    for (CQV_Point<double>* p : candidates) {
        const double apx = p->x - a.x, apy = p->y - a.y;
        const double c1 = (abx * apx + aby * apy) / std::sqrt((apx * apx + apy * apy) * ab2);
        if (!(c1 > best1))
            continue;
        const double bpx = p->x - b.x, bpy = p->y - b.y;
        const double c2 = (-abx * bpx - aby * bpy) / std::sqrt((bpx * bpx + bpy * bpy) * ab2);
        if (c2 > best2 && !Intersects(a, *p, hull) && !Intersects(b, *p, hull)) {
            result = p;
            best1 = c1;
            best2 = c2;
        }
    }
    return result;
}

void QV_CONCAVE_HULL::Concave(std::vector<CQV_Point<double>*>& hull, QV_POINT_GRID& grid,
                              std::map<std::string, bool>& skip, double squaredConcavity, double limitWidth,
                              double limitHeight)
{
    // Passes repeat while one inserts a point; each insertion takes a point out of the
    // grid, so the loop ends at the latest when the grid is empty.
    bool inserted = true;
    std::vector<CQV_Point<double>*> candidates;
    // Digging a large sparse cloud costs about hull size times candidates per edge and
    // pass; past this budget the hull found so far is kept (it still encloses every
    // point) rather than keeping the user waiting.
    uint64_t work = 0;
    const double cell = static_cast<double>(grid.m_CellSize);
    while (inserted && work < kHullWorkBudget) {
        inserted = false;
        for (size_t i = 0; i + 1 < hull.size() && work < kHullWorkBudget; ++i) {
            const CQV_Point<double> a = *hull[i];
            const CQV_Point<double> b = *hull[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y;
            if (dx * dx + dy * dy < squaredConcavity)
                continue;
            const std::string key = HullEdgeKey(a, b);
            auto known = skip.find(key);
            if (known != skip.end() && known->second)
                continue;
            CQV_Rect<double> box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
            double width = 0.0, height = 0.0;
            CQV_Point<double>* found = nullptr;
            double factor = 0.0;
            do {
                const double grow = cell * factor;
                box.left -= grow;
                box.top -= grow;
                box.right += grow;
                box.bottom += grow;
                width = box.right - box.left;
                height = box.bottom - box.top;
                // References into the grid: the found point is copied before it leaves it.
                candidates.clear();
                grid.RangeRefs(box.left, box.top, box.right, box.bottom, candidates);
                work += candidates.size() * (hull.size() / 64 + 1);
                found = MidPoint(a, b, candidates, hull);
                factor += 1.0;
            } while (!found && (limitWidth > width || limitHeight > height));
            if (width >= limitWidth && height >= limitHeight)
                skip[key] = true;
            if (found) {
                const CQV_Point<double> p = *found;
                auto* copy = new CQV_Point<double>(p);
                hull.insert(hull.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1, hull.size())), copy);
                grid.RemovePoint(p);
                inserted = true;
            }
        }
    }
}

bool QV_CONCAVE_HULL::Compute(std::vector<CQV_Point<double>*>& points, long concavity,
                              std::vector<CQV_Point<double>*>& output)
{
    QV_DeletePoints(output);
    // Points that are not numbers would break the ordering; they carry no outline.
    std::vector<CQV_Point<double>*> finite;
    finite.reserve(points.size());
    for (CQV_Point<double>* p : points) {
        if (p && std::isfinite(p->x) && std::isfinite(p->y))
            finite.push_back(p);
        else
            delete p;
    }
    points.swap(finite);
    std::sort(points.begin(), points.end(), [](const CQV_Point<double>* a, const CQV_Point<double>* b) {
        return a->x < b->x || (a->x == b->x && a->y < b->y);
    });
    RemoveDuplicates(points);
    if (points.empty())
        return true;
    CQV_Rect<double> box;
    Bounds(points, box);
    const double w = box.right - box.left, h = box.bottom - box.top;
    const double n = static_cast<double>(points.size());

    std::vector<CQV_Point<double>*> hull;
    ConvexHull(points, hull);

    std::vector<CQV_Point<double>*> inner;
    {
        std::vector<CQV_Point<double>> onHull;
        for (const CQV_Point<double>* p : hull)
            onHull.push_back(*p);
        std::sort(onHull.begin(), onHull.end(),
                  [](const auto& a, const auto& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        for (const CQV_Point<double>* p : points) {
            if (!std::binary_search(onHull.begin(), onHull.end(), *p,
                                    [](const auto& a, const auto& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }))
                QV_PushNewPoint(inner, p->x, p->y);
        }
    }

    // At least one unit per cell: thin or collinear clouds would otherwise give cells of
    // size 0 and a search box that never grows.
    const double cellSize = std::clamp(std::trunc(1.0 / (n / (w * h)) + 0.5), 1.0, 1.0e15);
    QV_POINT_GRID grid;
    grid.Build(inner, std::isfinite(cellSize) ? static_cast<int64_t>(cellSize) : 1);
    std::map<std::string, bool> skip;
    const double c = static_cast<double>(concavity);
    Concave(hull, grid, skip, c * c, w * m_SearchBoxFraction, h * m_SearchBoxFraction);

    for (const CQV_Point<double>* p : hull)
        QV_PushNewPoint(output, p->x, p->y);
    QV_DeletePoints(inner);
    QV_DeletePoints(hull);
    return true;
}
