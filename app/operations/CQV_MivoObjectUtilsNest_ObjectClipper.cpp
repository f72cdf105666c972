#include "app/operations/CQV_MivoObjectUtilsNest_ObjectClipper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Beyond this a scaled coordinate is refused: the clipper's range checks would throw
// and the cast to an integer would be undefined.
constexpr double kNestMaxScaled = 1.0e15;
// A sub-path that would flatten into more points than this is refused rather than
// flattened: a shape a billion units long must not stall the run.
constexpr double kNestMaxFlattenPoints = 2.0e6;
constexpr double kNestFlattenStep = 0.4;
// Cleaning merges near-collinear vertices one after another, and the chords it leaves
// cut into curves: at 1.415 steps a grown circle lost 0.7 units, more than the spacing
// may lose. This distance keeps that below 0.1 units; the thinning before the no-fit
// polygons is the step that makes outlines small, and it grows them to make up for it.
constexpr double kNestCleanOutline = 0.1;
// Curve points closer than this to the chord of their neighbours are left out before
// rounding to the integer grid: rounded, such dense points zigzag, and each mitred
// zigzag would stick out of the grown outline by up to a fifth of a unit.
constexpr double kNestCurveThinning = 0.02;

bool NestToInt(double v, cInt& out)
{
    if (!std::isfinite(v) || std::fabs(v) > kNestMaxScaled)
        return false;
    out = static_cast<cInt>(v + 0.5);
    return true;
}

template <typename P>
double NestSegmentDistanceSq(const P& p, const P& a, const P& b)
{
    const double dx = double(b.X) - double(a.X), dy = double(b.Y) - double(a.Y);
    const double px = double(p.X) - double(a.X), py = double(p.Y) - double(a.Y);
    const double len = dx * dx + dy * dy;
    if (len == 0)
        return px * px + py * py;
    const double t = std::clamp((px * dx + py * dy) / len, 0.0, 1.0);
    const double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey;
}

// Douglas-Peucker of the open run path[first..last], keeping both ends.
template <typename PathT>
void NestThinRun(const PathT& path, size_t first, size_t last, double toleranceSq, std::vector<char>& keep)
{
    std::vector<std::pair<size_t, size_t>> stack{{first, last}};
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        if (b <= a + 1)
            continue;
        double worst = -1;
        size_t at = a;
        for (size_t k = a + 1; k < b; ++k) {
            const double d = NestSegmentDistanceSq(path[k], path[a], path[b % path.size()]);
            if (d > worst) {
                worst = d;
                at = k;
            }
        }
        if (worst > toleranceSq) {
            keep[at] = 1;
            stack.push_back({a, at});
            stack.push_back({at, b});
        }
    }
}

// Douglas-Peucker of a closed path, split at its first point and the point farthest
// from it; the vertices kept lie on the path.
template <typename PathT>
PathT NestThinClosed(const PathT& g, double tolerance)
{
    if (g.size() < 4)
        return g;
    size_t far = 0;
    double farthest = -1;
    for (size_t k = 1; k < g.size(); ++k) {
        const double dx = double(g[k].X) - double(g[0].X), dy = double(g[k].Y) - double(g[0].Y);
        if (dx * dx + dy * dy > farthest) {
            farthest = dx * dx + dy * dy;
            far = k;
        }
    }
    std::vector<char> keep(g.size(), 0);
    keep[0] = keep[far] = 1;
    NestThinRun(g, 0, far, tolerance * tolerance, keep);
    NestThinRun(g, far, g.size(), tolerance * tolerance, keep);
    PathT thin;
    for (size_t k = 0; k < g.size(); ++k)
        if (keep[k])
            thin.push_back(g[k]);
    return thin;
}

struct NestDPoint {
    double X = 0, Y = 0;
};

// The path of largest absolute area, the first on ties; null for none.
const Path* NestLargestPath(const Paths& paths)
{
    const Path* largest = nullptr;
    double largestArea = -1;
    for (const Path& p : paths) {
        const double a = std::fabs(ClipperLib::Area(p));
        if (a > largestArea) {
            largestArea = a;
            largest = &p;
        }
    }
    return largest;
}

bool NestIsConvex(const Path& p)
{
    if (p.size() < 3)
        return false;
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const IntPoint &a = p[i], &b = p[(i + 1) % p.size()], &c = p[(i + 2) % p.size()];
        const __int128 cross = __int128(b.X - a.X) * (c.Y - b.Y) - __int128(b.Y - a.Y) * (c.X - b.X);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign)
            return false;
        if (s != 0)
            sign = s;
    }
    return sign != 0;
}

// The convex hull of a path (monotone chain), or the path itself when it is convex.
Path NestConvexHull(const Path& p)
{
    Path pts = p;
    std::sort(pts.begin(), pts.end(), [](const IntPoint& a, const IntPoint& b) {
        return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    });
    auto cross = [](const IntPoint& o, const IntPoint& a, const IntPoint& b) {
        return __int128(a.X - o.X) * (b.Y - o.Y) - __int128(a.Y - o.Y) * (b.X - o.X);
    };
    Path hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// The outline the sum may use in place of p: p when convex, its hull when the hull adds
// no more than a tenth of a unit along the perimeter on average (the zigzag of rounding
// to the grid), else nothing. A hull only grows the no-fit polygon, so parts never
// come closer for it.
bool NestNearlyConvex(const Path& p, Path& out)
{
    if (NestIsConvex(p)) {
        out = p;
        return true;
    }
    if (p.size() < 3)
        return false;
    Path hull = NestConvexHull(p);
    double perimeter = 0;
    for (size_t i = 0; i < hull.size(); ++i)
        perimeter += std::hypot(double(hull[(i + 1) % hull.size()].X - hull[i].X),
                                double(hull[(i + 1) % hull.size()].Y - hull[i].Y));
    const double extra = std::fabs(ClipperLib::Area(hull)) - std::fabs(ClipperLib::Area(p));
    if (hull.size() < 3 || extra > perimeter * 0.1 * kNestClipperScale)
        return false;
    out = std::move(hull);
    return true;
}

// The sum of two convex outlines by merging their edges in angle order: linear in the
// vertices, where the clipper's sum unites one quadrilateral per pair of edges.
Path NestConvexSum(Path a, Path b)
{
    if (ClipperLib::Area(a) < 0)
        std::reverse(a.begin(), a.end());
    if (ClipperLib::Area(b) < 0)
        std::reverse(b.begin(), b.end());
    auto lowest = [](const Path& p) {
        size_t k = 0;
        for (size_t i = 1; i < p.size(); ++i)
            if (p[i].Y < p[k].Y || (p[i].Y == p[k].Y && p[i].X < p[k].X))
                k = i;
        return k;
    };
    std::rotate(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(lowest(a)), a.end());
    std::rotate(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(lowest(b)), b.end());
    const size_t n = a.size(), m = b.size();
    Path out;
    out.reserve(n + m);
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        out.push_back(IntPoint(a[i % n].X + b[j % m].X, a[i % n].Y + b[j % m].Y));
        const IntPoint ea(a[(i + 1) % n].X - a[i % n].X, a[(i + 1) % n].Y - a[i % n].Y);
        const IntPoint eb(b[(j + 1) % m].X - b[j % m].X, b[(j + 1) % m].Y - b[j % m].Y);
        const __int128 cross = __int128(ea.X) * eb.Y - __int128(ea.Y) * eb.X;
        if (j >= m || (i < n && cross > 0))
            ++i;
        else if (i >= n || cross < 0)
            ++j;
        else {
            ++i;
            ++j;
        }
    }
    return out;
}

// The turn at b from a to c: positive to the left (counter-clockwise with y up).
__int128 NestTurn(const IntPoint& a, const IntPoint& b, const IntPoint& c)
{
    return __int128(b.X - a.X) * (c.Y - b.Y) - __int128(b.Y - a.Y) * (c.X - b.X);
}

// Whether q lies inside the counter-clockwise triangle or on its sides.
bool NestInTriangle(const IntPoint& q, const IntPoint& a, const IntPoint& b, const IntPoint& c)
{
    return NestTurn(a, b, q) >= 0 && NestTurn(b, c, q) >= 0 && NestTurn(c, a, q) >= 0;
}

// Convex pieces of a simple outline (either turn) that together cover it exactly: ear
// clipping, then neighbouring pieces joined across their shared side while the join
// stays convex. False past `most` pieces or for an outline the clipping cannot take
// (one that crosses or touches itself). The no-fit polygon of two outlines is the union
// of the sums of their pieces, each sum linear in the vertices.
bool NestConvexPieces(Path p, std::vector<Path>& out, size_t most)
{
    out.clear();
    if (p.size() < 3 || p.size() > 512)
        return false;
    if (ClipperLib::Area(p) < 0)
        std::reverse(p.begin(), p.end());
    std::vector<size_t> left(p.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    std::vector<std::vector<size_t>> pieces;
    while (left.size() > 3) {
        const size_t n = left.size();
        bool clipped = false;
        for (size_t k = 0; k < n && !clipped; ++k) {
            const size_t i0 = left[(k + n - 1) % n], i1 = left[k], i2 = left[(k + 1) % n];
            if (NestTurn(p[i0], p[i1], p[i2]) <= 0)
                continue;
            bool empty = true;
            for (size_t j : left)
                if (j != i0 && j != i1 && j != i2 && NestInTriangle(p[j], p[i0], p[i1], p[i2])) {
                    empty = false;
                    break;
                }
            if (!empty)
                continue;
            pieces.push_back({i0, i1, i2});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
        }
        if (!clipped)
            return false;
    }
    if (NestTurn(p[left[0]], p[left[1]], p[left[2]]) > 0)
        pieces.push_back(left);
    // Joins two pieces across a side they share (u to v in a, v to u in b) when both
    // ends stay convex.
    auto join = [&p](const std::vector<size_t>& a, const std::vector<size_t>& b, std::vector<size_t>& joined) {
        for (size_t i = 0; i < a.size(); ++i) {
            const size_t u = a[i], v = a[(i + 1) % a.size()];
            for (size_t j = 0; j < b.size(); ++j) {
                if (b[j] != v || b[(j + 1) % b.size()] != u)
                    continue;
                joined.clear();
                for (size_t k = 1; k <= a.size(); ++k)
                    joined.push_back(a[(i + k) % a.size()]);  // v ... u
                for (size_t k = 2; k < b.size(); ++k)
                    joined.push_back(b[(j + k) % b.size()]);  // after u in b, up to before v
                const size_t m = joined.size();
                for (size_t k = 0; k < m; ++k)
                    if (NestTurn(p[joined[(k + m - 1) % m]], p[joined[k]], p[joined[(k + 1) % m]]) < 0)
                        return false;
                return true;
            }
        }
        return false;
    };
    std::vector<size_t> joined;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t a = 0; a < pieces.size() && !changed; ++a)
            for (size_t b = a + 1; b < pieces.size() && !changed; ++b)
                if (join(pieces[a], pieces[b], joined)) {
                    pieces[a] = joined;
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(b));
                    changed = true;
                }
    }
    if (pieces.size() > most)
        return false;
    for (const std::vector<size_t>& piece : pieces) {
        Path q;
        for (size_t i : piece)
            q.push_back(p[i]);
        out.push_back(std::move(q));
    }
    return true;
}

// The outer outline of the sum of two outlines from their convex pieces; false when
// either has too many pieces for that to be quicker than the clipper's own sum.
bool NestSumOfPieces(const Path& a, const Path& b, Paths& sum)
{
    constexpr size_t kMostSums = 48;
    std::vector<Path> pa, pb;
    Path hull;
    if (NestNearlyConvex(a, hull))
        pa.push_back(hull);
    else if (!NestConvexPieces(a, pa, kMostSums))
        return false;
    if (NestNearlyConvex(b, hull))
        pb.push_back(hull);
    else if (!NestConvexPieces(b, pb, kMostSums))
        return false;
    if (pa.size() * pb.size() > kMostSums)
        return false;
    ClipperLib::Clipper c;
    try {
        for (const Path& x : pa)
            for (const Path& y : pb)
                c.AddPath(NestConvexSum(x, y), ClipperLib::ptSubject, true);
        Paths united;
        if (!c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
            return false;
        // The outer outline: the one of largest area (the holes turn the other way).
        const Path* outer = nullptr;
        for (const Path& u : united)
            if (!outer || ClipperLib::Area(u) > ClipperLib::Area(*outer))
                outer = &u;
        if (!outer || ClipperLib::Area(*outer) <= 0)
            return false;
        sum.assign(1, *outer);
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace

CQV_MivoObjectUtilsNest_ObjectClipper::CQV_MivoObjectUtilsNest_ObjectClipper()
{
    m_Type = kMivoTypeNestPart;
}

CQV_MivoObjectUtilsNest_ObjectClipper::~CQV_MivoObjectUtilsNest_ObjectClipper()
{
    DeleteAllPolygons();
}

void CQV_MivoObjectUtilsNest_ObjectClipper::AddPolygon()
{
    m_vPolygons.push_back(new QV_NEST_POLYGON());
    m_pPolygon = m_vPolygons.front();
}

void CQV_MivoObjectUtilsNest_ObjectClipper::ClearPolygon(QV_NEST_POLYGON* polygon)
{
    if (!polygon)
        return;
    if (m_bOwnsPoints)
        for (QV_NEST_POINT* p : *polygon)
            delete p;
    polygon->clear();
}

void CQV_MivoObjectUtilsNest_ObjectClipper::DeleteAllPolygons()
{
    for (QV_NEST_POLYGON* polygon : m_vPolygons) {
        ClearPolygon(polygon);
        delete polygon;
    }
    m_vPolygons.clear();
    m_pPolygon = nullptr;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::SubPathToIntPath(const CQV_MivoSubPath* subPath, Path& path,
                                                            const QV_CLIPPER_OPTIONS& options)
{
    path.clear();
    if (!subPath)
        return false;
    for (const CQV_MivoPoint* p : subPath->m_Points)
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || std::fabs(p->x) * kNestClipperScale > kNestMaxScaled ||
            std::fabs(p->y) * kNestClipperScale > kNestMaxScaled)
            return false;
    // The control polygon is at least as long as the curve, so this bounds the points
    // the flattening could make.
    double length = 0;
    for (size_t i = 1; i < subPath->m_Points.size(); ++i)
        length += std::hypot(subPath->m_Points[i]->x - subPath->m_Points[i - 1]->x,
                             subPath->m_Points[i]->y - subPath->m_Points[i - 1]->y);
    if (!(length / kNestFlattenStep < kNestMaxFlattenPoints))
        return false;
    // Straight segments as they are, each cubic at equal parameter steps no longer than
    // the step: the points lie on the curve, which the spacing relies on.
    std::vector<NestDPoint> flat;
    bool curved = false;
    auto append = [&](double x, double y) { flat.push_back({x, y}); };
    const std::vector<CQV_MivoPoint*>& n = subPath->m_Points;
    size_t i = 0;
    while (i < n.size() && n[i]->IsControlPoint())
        ++i;
    if (i < n.size()) {
        double lx = n[i]->x, ly = n[i]->y;
        append(lx, ly);
        for (++i; i < n.size();) {
            if (n[i]->IsAnchor()) {
                lx = n[i]->x;
                ly = n[i]->y;
                append(lx, ly);
                ++i;
                continue;
            }
            if (i + 2 >= n.size())
                break;
            const CQV_MivoPoint *c1 = n[i], *c2 = n[i + 1], *e = n[i + 2];
            curved = true;
            const double hull = std::hypot(c1->x - lx, c1->y - ly) + std::hypot(c2->x - c1->x, c2->y - c1->y) +
                                std::hypot(e->x - c2->x, e->y - c2->y);
            const int steps = std::max(1, static_cast<int>(std::ceil(hull / kNestFlattenStep)));
            for (int k = 1; k <= steps; ++k) {
                const double t = double(k) / steps, u = 1 - t;
                const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
                append(b0 * lx + b1 * c1->x + b2 * c2->x + b3 * e->x, b0 * ly + b1 * c1->y + b2 * c2->y + b3 * e->y);
            }
            lx = e->x;
            ly = e->y;
            i += 3;
        }
    }
    if (curved && subPath->m_Closed && flat.size() > 3)
        flat = NestThinClosed(flat, kNestCurveThinning);
    bool ok = true;
    for (const NestDPoint& p : flat) {
        IntPoint q;
        if (!NestToInt(p.X * kNestClipperScale, q.X) || !NestToInt(p.Y * kNestClipperScale, q.Y)) {
            ok = false;
            break;
        }
        if (path.empty() || !(path.back() == q))
            path.push_back(q);
    }
    if (!ok) {
        path.clear();
        return false;
    }
    if (options.bClosedPaths)
        while (path.size() > 1 && path.back() == path.front())
            path.pop_back();
    return true;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::ObjectToPaths(CQV_MivoObject* object, Paths& closed, Paths& open,
                                                         const QV_CLIPPER_OPTIONS& options)
{
    if (!object)
        return false;
    CQV_MivoPathList* list = object->GetPathList(static_cast<int>(options.nPathMask));
    if (!list)
        return true;
    int32_t style = 0;
    object->GetStyle(style);
    const bool skipping = options.bSkipDuplicates || style == 2 || style == 3;
    if (skipping)
        list->MarkDuplicates();
    closed.reserve(closed.size() + list->SubPaths().size());
    for (const CQV_MivoSubPath* sp : list->SubPaths()) {
        if (skipping && sp->m_State == 2)
            continue;
        Path path;
        if (!SubPathToIntPath(sp, path, options))
            return false;
        if (sp->m_Closed && options.bClosedPaths)
            closed.push_back(std::move(path));
        else
            open.push_back(std::move(path));
    }
    return true;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::BuildFromObject(CQV_MivoObject* object, double offset)
{
    AddPolygon();
    if (!object)
        return false;
    m_pSource = object->m_Type == kMivoTypeNestPart
                    ? static_cast<CQV_MivoObjectUtilsNest_ObjectClipper*>(object)->m_pSource
                    : object;
    QV_CLIPPER_OPTIONS options;
    m_vClosedPaths.clear();
    m_vOpenPaths.clear();
    if (!ObjectToPaths(object, m_vClosedPaths, m_vOpenPaths, options)) {
        m_vClosedPaths.clear();
        m_vOpenPaths.clear();
        return false;
    }
    return SetFromOwnPaths(offset);
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::SetFromOwnPaths(double offset)
{
    if (!std::isfinite(offset))
        return false;
    try {
        Paths s;
        ClipperLib::SimplifyPolygons(m_vClosedPaths, s, ClipperLib::pftNonZero);
        if (s.empty())
            return false;
        if (offset != 0) {
            ClipperLib::ClipperOffset grow(10.0, 0.25);
            grow.AddPaths(s, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
            grow.AddPaths(m_vOpenPaths, ClipperLib::jtMiter, ClipperLib::etOpenButt);
            ClipperLib::PolyTree tree;
            grow.Execute(tree, offset * Mivo_UnitsPerInch * kNestClipperScale);
            s.clear();
            ClipperLib::ClosedPathsFromPolyTree(tree, s);
        }
        const Path* largest = NestLargestPath(s);
        if (!largest)
            return false;
        Path c;
        ClipperLib::CleanPolygon(*largest, c, kNestCleanOutline);
        if (c.empty())
            return false;
        SetFromIntPath(c);
        return true;
    } catch (...) {
        // The clipper throws on coordinates out of its range; such a part stays empty.
        return false;
    }
}

void CQV_MivoObjectUtilsNest_ObjectClipper::ToIntPath(Path& path, bool scale) const
{
    path.clear();
    if (!m_pPolygon)
        return;
    const double k = scale ? kNestClipperScale : 1.0;
    path.reserve(m_pPolygon->size());
    for (const QV_NEST_POINT* p : *m_pPolygon) {
        IntPoint q;
        // Every point of a part passed the range check once; a rotated or shifted one
        // that leaves the range is clamped rather than cast out of range.
        if (!NestToInt(p->x * k, q.X))
            q.X = p->x < 0 ? cInt(-kNestMaxScaled) : cInt(kNestMaxScaled);
        if (!NestToInt(p->y * k, q.Y))
            q.Y = p->y < 0 ? cInt(-kNestMaxScaled) : cInt(kNestMaxScaled);
        path.push_back(q);
    }
}

void CQV_MivoObjectUtilsNest_ObjectClipper::SetFromIntPath(const Path& path)
{
    if (!m_pPolygon)
        AddPolygon();
    ClearPolygon(m_pPolygon);
    m_pPolygon->reserve(path.size());
    for (const IntPoint& q : path)
        m_pPolygon->push_back(new QV_NEST_POINT{double(q.X) / kNestClipperScale, double(q.Y) / kNestClipperScale, 0});
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::Thin(double tolerance)
{
    if (!m_pPolygon || m_pPolygon->size() < 3 || !(tolerance > 0))
        return false;
    Path path;
    ToIntPath(path, true);
    try {
        ClipperLib::ClipperOffset grow(10.0, 0.25);
        grow.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        Paths grown;
        grow.Execute(grown, tolerance * kNestClipperScale);
        const Path* largest = NestLargestPath(grown);
        if (!largest || largest->size() < 3)
            return false;
        const Path thin = NestThinClosed(*largest, tolerance * kNestClipperScale);
        if (thin.size() < 3)
            return false;
        SetFromIntPath(thin);
        return true;
    } catch (...) {
        return false;
    }
}

CQV_MivoObjectUtilsNest_ObjectClipper* CQV_MivoObjectUtilsNest_ObjectClipper::RotatedCopy(double angle) const
{
    auto* copy = new CQV_MivoObjectUtilsNest_ObjectClipper();
    copy->AddPolygon();
    const double t = std::numbers::pi * angle / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    if (m_pPolygon) {
        copy->m_pPolygon->reserve(m_pPolygon->size());
        for (const QV_NEST_POINT* p : *m_pPolygon)
            copy->m_pPolygon->push_back(new QV_NEST_POINT{p->x * c - p->y * s, p->x * s + p->y * c, 0});
    }
    copy->RefreshBoundsMembers();
    copy->m_fOffsetX = m_fOffsetX;
    copy->m_fOffsetY = m_fOffsetY;
    copy->m_nId = m_nId;
    copy->m_pSource = m_pSource;
    copy->m_fRotation = angle;
    return copy;
}

void CQV_MivoObjectUtilsNest_ObjectClipper::Rotate(double angle)
{
    if (m_pPolygon) {
        const double t = std::numbers::pi * angle / 180.0;
        const double c = std::cos(t), s = std::sin(t);
        for (QV_NEST_POINT* p : *m_pPolygon) {
            const double x = p->x * c - p->y * s, y = p->x * s + p->y * c;
            p->x = x;
            p->y = y;
        }
    }
    RefreshBoundsMembers();
}

void CQV_MivoObjectUtilsNest_ObjectClipper::RefreshBoundsMembers()
{
    double minX, minY, maxX, maxY;
    GetBounds(minX, minY, maxX, maxY);
    m_fMinX = minX;
    m_fMinY = minY;
    m_fWidth = maxX - minX;
    m_fHeight = maxY - minY;
}

void CQV_MivoObjectUtilsNest_ObjectClipper::GetBounds(double& minX, double& minY, double& maxX, double& maxY) const
{
    minX = minY = maxX = maxY = 0;
    if (!m_pPolygon || m_pPolygon->size() < 3)
        return;
    GetExtent(minX, maxX, minY, maxY);
}

void CQV_MivoObjectUtilsNest_ObjectClipper::GetExtent(double& minX, double& maxX, double& minY, double& maxY) const
{
    minX = maxX = minY = maxY = 0;
    if (!m_pPolygon || m_pPolygon->empty())
        return;
    minX = maxX = m_pPolygon->front()->x;
    minY = maxY = m_pPolygon->front()->y;
    for (const QV_NEST_POINT* p : *m_pPolygon) {
        minX = std::min(minX, p->x);
        maxX = std::max(maxX, p->x);
        minY = std::min(minY, p->y);
        maxY = std::max(maxY, p->y);
    }
}

double CQV_MivoObjectUtilsNest_ObjectClipper::GetArea() const
{
    if (!m_pPolygon || m_pPolygon->empty())
        return 0;
    double a = 0;
    const QV_NEST_POINT* prev = m_pPolygon->back();
    for (const QV_NEST_POINT* p : *m_pPolygon) {
        a += (prev->x + p->x) * (prev->y - p->y);
        prev = p;
    }
    return a * 0.5;
}

void CQV_MivoObjectUtilsNest_ObjectClipper::Reverse()
{
    if (m_pPolygon)
        std::reverse(m_pPolygon->begin(), m_pPolygon->end());
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::IsRectangle() const
{
    double minX, minY, maxX, maxY;
    GetBounds(minX, minY, maxX, maxY);
    if (!m_pPolygon)
        return false;
    for (const QV_NEST_POINT* p : *m_pPolygon) {
        const bool onX = AlmostEqual(p->x, minX) || AlmostEqual(p->x, maxX);
        const bool onY = AlmostEqual(p->y, minY) || AlmostEqual(p->y, maxY);
        if (!onX || !onY)
            return false;
    }
    return true;
}

void CQV_MivoObjectUtilsNest_ObjectClipper::MoveFirstPoint(double dx, double dy)
{
    if (!m_pPolygon || m_pPolygon->empty())
        return;
    m_pPolygon->front()->x += dx;
    m_pPolygon->front()->y += dy;
}

CQV_MivoObjectUtilsNest_ObjectClipper* CQV_MivoObjectUtilsNest_ObjectClipper::Copy() const
{
    auto* copy = new CQV_MivoObjectUtilsNest_ObjectClipper();
    copy->m_bOwnsPoints = false;
    copy->m_fMinX = m_fMinX;
    copy->m_fMinY = m_fMinY;
    copy->m_fWidth = m_fWidth;
    copy->m_fHeight = m_fHeight;
    copy->m_fOffsetX = m_fOffsetX;
    copy->m_fOffsetY = m_fOffsetY;
    copy->m_nId = m_nId;
    for (const QV_NEST_POLYGON* polygon : m_vPolygons) {
        copy->m_vPolygons.push_back(new QV_NEST_POLYGON(*polygon));
        if (polygon == m_pPolygon)
            copy->m_pPolygon = copy->m_vPolygons.back();
    }
    return copy;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::AlmostEqual(double a, double b, double tolerance) const
{
    return std::fabs(a - b) < (tolerance == 0 ? m_fTolerance : tolerance);
}

double CQV_MivoObjectUtilsNest_ObjectClipper::Length(double x, double y) { return std::sqrt(x * x + y * y); }
double CQV_MivoObjectUtilsNest_ObjectClipper::SquaredLength(double x, double y) { return x * x + y * y; }
double CQV_MivoObjectUtilsNest_ObjectClipper::Dot(double ax, double ay, double bx, double by)
{
    return ax * bx + ay * by;
}
bool CQV_MivoObjectUtilsNest_ObjectClipper::WithinDistance(double ax, double ay, double bx, double by, double distance)
{
    return SquaredLength(ax - bx, ay - by) < distance * distance;
}

void CQV_MivoObjectUtilsNest_ObjectClipper::Normalize(double& x, double& y) const
{
    const double sq = x * x + y * y;
    if (AlmostEqual(sq, 1.0) || sq == 0)
        return;
    const double len = std::sqrt(sq);
    x /= len;
    y /= len;
}

std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> CQV_MivoObjectUtilsNest_ObjectClipper::RectangleNfp(
    const CQV_MivoObjectUtilsNest_ObjectClipper* a, const CQV_MivoObjectUtilsNest_ObjectClipper* b)
{
    std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> out;
    if (!a || !b || !b->m_pPolygon || b->m_pPolygon->empty())
        return out;
    double aMinX, aMaxX, aMinY, aMaxY, bMinX, bMaxX, bMinY, bMaxY;
    a->GetExtent(aMinX, aMaxX, aMinY, aMaxY);
    b->GetExtent(bMinX, bMaxX, bMinY, bMaxY);
    if (bMaxX - bMinX > aMaxX - aMinX || bMaxY - bMinY > aMaxY - aMinY)
        return out;
    const double x0 = b->m_pPolygon->front()->x, y0 = b->m_pPolygon->front()->y;
    auto* r = new CQV_MivoObjectUtilsNest_ObjectClipper();
    r->AddPolygon();
    r->m_pPolygon->push_back(new QV_NEST_POINT{aMinX - bMinX + x0, aMinY - bMinY + y0, 0});
    r->m_pPolygon->push_back(new QV_NEST_POINT{aMaxX - bMaxX + x0, aMinY - bMinY + y0, 0});
    r->m_pPolygon->push_back(new QV_NEST_POINT{aMaxX - bMaxX + x0, aMaxY - bMaxY + y0, 0});
    r->m_pPolygon->push_back(new QV_NEST_POINT{aMinX - bMinX + x0, aMaxY - bMaxY + y0, 0});
    out.push_back(r);
    return out;
}

std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> CQV_MivoObjectUtilsNest_ObjectClipper::MinkowskiNfp(
    const CQV_MivoObjectUtilsNest_ObjectClipper* a, const CQV_MivoObjectUtilsNest_ObjectClipper* b)
{
    std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> out;
    if (!a || !b || !b->m_pPolygon || b->m_pPolygon->empty() || !a->m_pPolygon || a->m_pPolygon->empty())
        return out;
    Path pa, pb;
    a->ToIntPath(pa, true);
    b->ToIntPath(pb, true);
    for (IntPoint& q : pb) {
        q.X = -q.X;
        q.Y = -q.Y;
    }
    Paths sum;
    ClipperLib::CleanPolygon(pa, 0.001);
    ClipperLib::CleanPolygon(pb, 0.001);
    Path ca, cb;
    if (NestNearlyConvex(pa, ca) && NestNearlyConvex(pb, cb)) {
        sum.push_back(NestConvexSum(ca, cb));
    } else if (!NestSumOfPieces(pa, pb, sum)) {
        try {
            ClipperLib::MinkowskiSum(pa, pb, sum, true);
        } catch (...) {
            return out;
        }
    }
    CQV_MivoObjectUtilsNest_ObjectClipper* best = nullptr;
    double bestArea = 0;
    for (const Path& p : sum) {
        auto* part = new CQV_MivoObjectUtilsNest_ObjectClipper();
        part->SetFromIntPath(p);
        const double area = part->GetArea();
        if (!best || area < bestArea) {
            delete best;
            best = part;
            bestArea = area;
        } else {
            delete part;
        }
    }
    if (!best)
        return out;
    const double x0 = b->m_pPolygon->front()->x, y0 = b->m_pPolygon->front()->y;
    for (QV_NEST_POINT* p : *best->m_pPolygon) {
        p->x += x0;
        p->y += y0;
    }
    out.push_back(best);
    return out;
}

std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> CQV_MivoObjectUtilsNest_ObjectClipper::SweptInnerNfp(
    const CQV_MivoObjectUtilsNest_ObjectClipper* a, const CQV_MivoObjectUtilsNest_ObjectClipper* b)
{
    std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> out;
    if (!a || !b || a->GetPointCount() < 3 || b->GetPointCount() < 3)
        return out;
    double aMinX, aMaxX, aMinY, aMaxY, bMinX, bMaxX, bMinY, bMaxY;
    a->GetExtent(aMinX, aMaxX, aMinY, aMaxY);
    b->GetExtent(bMinX, bMaxX, bMinY, bMaxY);
    if (bMaxX - bMinX > aMaxX - aMinX || bMaxY - bMinY > aMaxY - aMinY)
        return out;
    // B shifted so that its first point is the origin lies within A at t exactly when t
    // is in A and B's outline, so placed, does not cross A's border: the positions are
    // A less the border of A swept by B reflected through its first point.
    Path pa, pb;
    a->ToIntPath(pa, true);
    b->ToIntPath(pb, true);
    const IntPoint b0 = pb.front();
    for (IntPoint& q : pb) {
        q.X = b0.X - q.X;
        q.Y = b0.Y - q.Y;
    }
    try {
        Paths swept;
        ClipperLib::MinkowskiSum(pb, pa, swept, true);
        ClipperLib::Clipper clipper;
        clipper.AddPath(pa, ClipperLib::ptSubject, true);
        clipper.AddPaths(swept, ClipperLib::ptClip, true);
        Paths result;
        if (!clipper.Execute(ClipperLib::ctDifference, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
            return out;
        ClipperLib::CleanPolygons(result, 0.001);
        for (const Path& p : result) {
            if (p.size() < 3 || ClipperLib::Area(p) <= 0)
                continue;  // holes of the region and slivers
            auto* part = new CQV_MivoObjectUtilsNest_ObjectClipper();
            part->SetFromIntPath(p);
            out.push_back(part);
        }
    } catch (...) {
        for (auto* p : out)
            delete p;
        out.clear();
    }
    return out;
}
