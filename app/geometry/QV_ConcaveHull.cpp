#include "app/geometry/QV_ConcaveHull.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>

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

// Candidate and edge tests allowed for one hull; past it the hull found so far is kept
// (it still encloses every point) rather than keeping the user waiting.
constexpr uint64_t kHullWorkBudget = 60000000;

double HullCross(const CQV_Point<double>& o, const CQV_Point<double>& a, const CQV_Point<double>& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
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

// The side of b from the line o -> a: 1 left, -1 right, 0 on it. Near-collinear points
// decide in quadruple precision, where the differences and products of doubles come out
// exact, so that two tests of one configuration never disagree.
int Orient(const CQV_Point<double>& o, const CQV_Point<double>& a, const CQV_Point<double>& b)
{
    const double l = (a.x - o.x) * (b.y - o.y), r = (a.y - o.y) * (b.x - o.x);
    const double det = l - r, bound = 1e-13 * (std::fabs(l) + std::fabs(r));
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;
    using Quad = __float128;
    const Quad q = (Quad(a.x) - Quad(o.x)) * (Quad(b.y) - Quad(o.y)) - (Quad(a.y) - Quad(o.y)) * (Quad(b.x) - Quad(o.x));
    return (q > 0) - (q < 0);
}

bool OnSegment(const CQV_Point<double>& a, const CQV_Point<double>& b, const CQV_Point<double>& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// True when the closed segments share any point: a touch at a vertex or a collinear
// overlap would make the outline meet itself just as a crossing does.
bool SegmentsMeet(const CQV_Point<double>& p1, const CQV_Point<double>& p2, const CQV_Point<double>& p3,
                  const CQV_Point<double>& p4)
{
    const int o1 = Orient(p1, p2, p3), o2 = Orient(p1, p2, p4);
    const int o3 = Orient(p3, p4, p1), o4 = Orient(p3, p4, p2);
    if (o1 != o2 && o3 != o4 && o1 * o2 <= 0 && o3 * o4 <= 0 && (o1 | o2 | o3 | o4) != 0)
        return (o1 != 0 || OnSegment(p1, p2, p3)) && (o2 != 0 || OnSegment(p1, p2, p4)) &&
               (o3 != 0 || OnSegment(p3, p4, p1)) && (o4 != 0 || OnSegment(p3, p4, p2));
    if (o1 == 0 && OnSegment(p1, p2, p3))
        return true;
    if (o2 == 0 && OnSegment(p1, p2, p4))
        return true;
    if (o3 == 0 && OnSegment(p3, p4, p1))
        return true;
    return o4 == 0 && OnSegment(p3, p4, p2);
}

// Whether the new side s -> t meets the ring's edge e0 -> e1 anywhere but at s; along
// an edge that ends or starts at s only a fold back is a meeting.
bool SegmentMeetsEdge(const CQV_Point<double>& s, const CQV_Point<double>& t, const CQV_Point<double>& e0,
                      const CQV_Point<double>& e1)
{
    if (s == e0 || s == e1) {
        const CQV_Point<double>& o = s == e0 ? e1 : e0;
        return Orient(s, t, o) == 0 && (t.x - s.x) * (o.x - s.x) + (t.y - s.y) * (o.y - s.y) > 0;
    }
    return SegmentsMeet(s, t, e0, e1);
}

// Of the candidates, the last one (in order) whose angles at both ends of the edge a b
// are each smaller than those of every point taken before it (cosines strictly above,
// starting from minCos) and that accept() allows: the flattest notch. Null when none.
template <class Accept>
CQV_Point<double>* FlattestNotchPoint(const CQV_Point<double>& a, const CQV_Point<double>& b,
                                      const std::vector<CQV_Point<double>*>& candidates, double minCos,
                                      Accept&& accept)
{
    double best1 = minCos, best2 = minCos;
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
        if (c2 > best2 && accept(*p)) {
            result = p;
            best1 = c1;
            best2 = c2;
        }
    }
    return result;
}

// One vertex of the ring; the edge it starts runs to next.
struct HullNode {
    CQV_Point<double> p;
    HullNode* next = nullptr;
    uint64_t seen = 0;
};

// The ring's edges in square cells, each edge listed in every cell it passes through,
// so that a crossing test visits only the edges near the tested segment.
class HullEdgeIndex {
public:
    explicit HullEdgeIndex(double cell) : m_Cell(cell) {}

    void Add(HullNode* e)
    {
        ForCells(e->p, e->next->p, [&](uint64_t key) {
            m_Cells[key].push_back(e);
            return false;
        });
    }

    void Remove(HullNode* e)
    {
        ForCells(e->p, e->next->p, [&](uint64_t key) {
            auto it = m_Cells.find(key);
            if (it != m_Cells.end()) {
                auto& v = it->second;
                auto pos = std::find(v.begin(), v.end(), e);
                if (pos != v.end()) {
                    *pos = v.back();
                    v.pop_back();
                }
            }
            return false;
        });
    }

    // True when the segment from s to t meets an edge of the ring other than at s
    // itself; the edge being dug (skip) is the one the new point replaces.
    bool Meets(const CQV_Point<double>& s, const CQV_Point<double>& t, const HullNode* skip, uint64_t& work)
    {
        ++m_Stamp;
        return ForCells(s, t, [&](uint64_t key) {
            auto it = m_Cells.find(key);
            if (it == m_Cells.end())
                return false;
            for (HullNode* e : it->second) {
                if (e->seen == m_Stamp || e == skip)
                    continue;
                e->seen = m_Stamp;
                ++work;
                if (SegmentMeetsEdge(s, t, e->p, e->next->p))
                    return true;
            }
            return false;
        });
    }

private:
    int64_t Index(double v) const
    {
        return static_cast<int64_t>(std::clamp(std::floor(v / m_Cell), -1.0e9, 1.0e9));
    }

    static uint64_t Key(int64_t c, int64_t r)
    {
        return (static_cast<uint64_t>(c) << 32) ^ static_cast<uint64_t>(r & 0xffffffff);
    }

    // Every cell holding a point of the segment, column by column; f returning true stops.
    template <class F>
    bool ForCells(const CQV_Point<double>& a, const CQV_Point<double>& b, F&& f) const
    {
        const CQV_Point<double>& l = a.x <= b.x ? a : b;
        const CQV_Point<double>& r = a.x <= b.x ? b : a;
        const int64_t c0 = Index(l.x), c1 = Index(r.x);
        const double dx = r.x - l.x;
        for (int64_t c = c0; c <= c1; ++c) {
            double y0 = l.y, y1 = r.y;
            if (dx > 0) {
                const double x0 = std::max(l.x, static_cast<double>(c) * m_Cell);
                const double x1 = std::min(r.x, static_cast<double>(c + 1) * m_Cell);
                y0 = l.y + (r.y - l.y) * ((x0 - l.x) / dx);
                y1 = l.y + (r.y - l.y) * ((x1 - l.x) / dx);
            }
            // A margin for the rounding of the interpolation: a neighbouring cell too many costs little.
            const double pad = m_Cell * 1e-6;
            const int64_t r0 = Index(std::min(y0, y1) - pad), r1 = Index(std::max(y0, y1) + pad);
            for (int64_t row = r0; row <= r1; ++row)
                if (f(Key(c, row)))
                    return true;
        }
        return false;
    }

    double m_Cell;
    uint64_t m_Stamp = 0;
    std::unordered_map<uint64_t, std::vector<HullNode*>> m_Cells;
};

}  // namespace

bool QV_CONCAVE_HULL::SegmentsCross(const CQV_Point<double>& p1, const CQV_Point<double>& p2,
                                    const CQV_Point<double>& p3, const CQV_Point<double>& p4)
{
    return SegmentsMeet(p1, p2, p3, p4);
}

bool QV_CONCAVE_HULL::Intersects(const CQV_Point<double>& s, const CQV_Point<double>& t,
                                 const std::vector<CQV_Point<double>*>& hull)
{
    for (size_t i = 0; i + 1 < hull.size(); ++i) {
        if (SegmentMeetsEdge(s, t, *hull[i], *hull[i + 1]))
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
    return FlattestNotchPoint(a, b, candidates, m_MaxConcaveAngleCos, [&](const CQV_Point<double>& p) {
        return !Intersects(a, p, hull) && !Intersects(b, p, hull);
    });
}

void QV_CONCAVE_HULL::Concave(std::vector<CQV_Point<double>*>& hull, QV_POINT_GRID& grid,
                              std::map<std::string, bool>& skip, double squaredConcavity, double limitWidth,
                              double limitHeight)
{
    // An edge that found no point never finds one later: its candidates only leave the
    // grid and the ring only moves inwards, adding obstacles. So each pass needs to look
    // only at the edges the last pass made, in ring order, which is what the passes over
    // the whole ring amount to; the skip list is not needed for that.
    (void)skip;
    if (hull.size() < 3)
        return;
    std::vector<std::unique_ptr<HullNode>> nodes;
    nodes.reserve(hull.size() * 2);
    for (size_t i = 0; i + 1 < hull.size(); ++i)
        nodes.push_back(std::make_unique<HullNode>(HullNode{*hull[i]}));
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->next = nodes[(i + 1) % nodes.size()].get();
    // Edges after digging are about as long as the points are apart or the concavity.
    CQV_Rect<double> box;
    Bounds(hull, box);
    const double cell = static_cast<double>(grid.m_CellSize);
    // The point grid's cells hold an area per point (a length squared); the edges want
    // cells about one point spacing wide.
    const double edgeCell = std::max({std::sqrt(cell), std::sqrt(squaredConcavity),
                                      1e-9 * std::max(box.Width(), box.Height()), 1e-12});
    HullEdgeIndex edges(edgeCell);
    for (auto& n : nodes)
        edges.Add(n.get());
    HullNode* const first = nodes.front().get();
    const bool flat = nodes.size() < 3;

    uint64_t work = 0;
    std::vector<HullNode*> pass{}, nextPass;
    for (HullNode* n = first;;) {
        pass.push_back(n);
        n = n->next;
        if (n == first)
            break;
    }
    std::vector<CQV_Point<double>*> candidates;
    while (!pass.empty() && work < kHullWorkBudget) {
        nextPass.clear();
        for (size_t k = 0; k < pass.size() && work < kHullWorkBudget; ++k) {
            HullNode* e = pass[k];
            for (;;) {
                const CQV_Point<double> a = e->p;
                const CQV_Point<double> b = e->next->p;
                const double dx = b.x - a.x, dy = b.y - a.y;
                if (dx * dx + dy * dy < squaredConcavity)
                    break;
                CQV_Point<double>* found = nullptr;
                CQV_Rect<double> r(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
                int64_t oc0 = 1, oc1 = 0, or0 = 1, or1 = 0;  // cells already searched: none
                double factor = 0.0, width = 0.0, height = 0.0;
                do {
                    const double grow = cell * factor;
                    r.left -= grow;
                    r.top -= grow;
                    r.right += grow;
                    r.bottom += grow;
                    width = r.right - r.left;
                    height = r.bottom - r.top;
                    // Only the cells the box gained: those searched before held no point
                    // that could ever be taken for this edge.
                    const int64_t c0 = grid.CellOf(r.left), c1 = grid.CellOf(r.right);
                    const int64_t r0 = grid.CellOf(r.top), r1 = grid.CellOf(r.bottom);
                    candidates.clear();
                    for (auto c = grid.m_Cells.lower_bound(c0); c != grid.m_Cells.end() && c->first <= c1; ++c) {
                        const bool oldColumn = c->first >= oc0 && c->first <= oc1;
                        for (auto row = c->second.lower_bound(r0); row != c->second.end() && row->first <= r1;
                             ++row) {
                            if (oldColumn && row->first >= or0 && row->first <= or1) {
                                row = c->second.upper_bound(or1);
                                if (row == c->second.end() || row->first > r1)
                                    break;
                            }
                            candidates.insert(candidates.end(), row->second.begin(), row->second.end());
                        }
                    }
                    oc0 = c0, oc1 = c1, or0 = r0, or1 = r1;
                    work += candidates.size() + 1;
                    // A cloud on one line has no area to keep simple: its outline runs
                    // along the line and back.
                    found = FlattestNotchPoint(a, b, candidates, m_MaxConcaveAngleCos, [&](const CQV_Point<double>& p) {
                        return flat || (!edges.Meets(a, p, e, work) && !edges.Meets(b, p, e, work));
                    });
                    // Where the angles tie in rounding, a point inside the new notch would
                    // be left out of the outline: such a point is taken instead, until the
                    // notch holds none (each turn makes it smaller).
                    for (bool changed = found != nullptr; changed;) {
                        changed = false;
                        for (CQV_Point<double>* q : candidates) {
                            if (q == found)
                                continue;
                            const int s1 = Orient(a, *found, *q), s2 = Orient(*found, b, *q), s3 = Orient(b, a, *q);
                            if (s1 != 0 && s1 == s2 && s2 == s3 && !edges.Meets(a, *q, e, work) &&
                                !edges.Meets(b, *q, e, work)) {
                                found = q;
                                changed = true;
                            }
                        }
                    }
                    factor += 1.0;
                } while (!found && (limitWidth > width || limitHeight > height) && work < kHullWorkBudget);
                if (!found)
                    break;
                const CQV_Point<double> p = *found;
                grid.RemovePoint(p);
                edges.Remove(e);
                nodes.push_back(std::make_unique<HullNode>(HullNode{p}));
                HullNode* n = nodes.back().get();
                n->next = e->next;
                e->next = n;
                edges.Add(e);
                edges.Add(n);
                // The edge into the new point waits for the next pass; the one out of it
                // is looked at now, as a pass over the ring would.
                nextPass.push_back(e);
                e = n;
            }
        }
        pass.swap(nextPass);
    }

    const size_t count = nodes.size();
    QV_DeletePoints(hull);
    hull.reserve(count + 1);
    HullNode* n = first;
    do {
        QV_PushNewPoint(hull, n->p.x, n->p.y);
        n = n->next;
    } while (n != first);
    QV_PushNewPoint(hull, first->p.x, first->p.y);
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
