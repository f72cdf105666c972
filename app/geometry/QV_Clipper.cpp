#include "app/geometry/QV_Clipper.h"

#include <algorithm>
#include <cmath>

using namespace ClipperLib;

bool QV_ClipperToInt(double v, double scale, cInt& out)
{
    const double s = v * scale;
    if (!std::isfinite(s) || std::fabs(s) > kQvClipperMaxCoordinate)
        return false;
    out = static_cast<cInt>(s >= 0 ? std::trunc(s + 0.5) : std::trunc(s - 0.5));
    return true;
}

namespace {
thread_local bool g_RefusedForSize = false;

// Every vertex height, sorted, each once.
std::vector<cInt> ClipperVertexHeights(const std::vector<const Paths*>& sets)
{
    std::vector<cInt> heights;
    for (const Paths* paths : sets)
        if (paths)
            for (const Path& path : *paths)
                for (const IntPoint& p : path)
                    heights.push_back(p.Y);
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    return heights;
}

// Calls f with the heights of each edge's two ends.
template <typename F>
void ClipperForEachEdge(const std::vector<const Paths*>& sets, const F& f)
{
    for (const Paths* paths : sets)
        if (paths)
            for (const Path& path : *paths)
                for (size_t i = 0, n = path.size(); i < n; ++i)
                    f(path[i].Y, path[(i + 1) % n].Y);
}

// Each vertex starts one edge, and an edge's work is at most the number of heights, so
// the work never exceeds the square of the vertex count: below the budget's root there
// is nothing to count. keptVertices are those of prepared paths not in sets.
bool SurelyWithinBudget(uint64_t keptVertices, const std::vector<const Paths*>& sets)
{
    uint64_t vertices = keptVertices;
    for (const Paths* paths : sets)
        if (paths)
            for (const Path& path : *paths)
                vertices += path.size();
    return vertices <= (1u << 20) && vertices * vertices <= kQvClipperWorkBudget;
}

// Adds each edge's sweep work, its beams counted by the rank of its ends' heights.
template <typename Rank>
void ClipperAddEdgeWork(const std::vector<const Paths*>& sets, const Rank& rank, uint64_t& work)
{
    ClipperForEachEdge(sets, [&](cInt a, cInt b) { work += 1 + (a < b ? rank(b) - rank(a) : rank(a) - rank(b)); });
}
}  // namespace

// The vertex heights are counted into as many equal bands as there are vertices, and an
// edge spans at most the heights of the bands its ends lie in.
uint64_t QV_ClipperSweepWorkBound(const std::vector<const Paths*>& sets)
{
    uint64_t vertices = 0;
    cInt lo = 0, hi = 0;
    for (const Paths* paths : sets)
        if (paths)
            for (const Path& path : *paths)
                for (const IntPoint& p : path) {
                    if (vertices++ == 0)
                        lo = hi = p.Y;
                    lo = std::min(lo, p.Y);
                    hi = std::max(hi, p.Y);
                }
    if (vertices == 0)
        return 0;
    const size_t bands = static_cast<size_t>(std::min<uint64_t>(vertices, 1u << 22));
    // Heights lie within the clipper's range (under 2^53 apart): a double keeps the band exact enough,
    // and the clamp keeps a rounding at the top inside the last band.
    const double per = static_cast<double>(bands) / (static_cast<double>(hi - lo) + 1.0);
    auto band = [&](cInt y) {
        return std::min(bands - 1, static_cast<size_t>(static_cast<double>(y - lo) * per));
    };
    std::vector<uint64_t> upTo(bands + 1, 0);
    for (const Paths* paths : sets)
        if (paths)
            for (const Path& path : *paths)
                for (const IntPoint& p : path)
                    ++upTo[band(p.Y) + 1];
    for (size_t i = 1; i <= bands; ++i)
        upTo[i] += upTo[i - 1];
    uint64_t work = 0;
    ClipperForEachEdge(sets, [&](cInt a, cInt b) {
        const size_t ba = band(std::min(a, b)), bb = band(std::max(a, b));
        work += 1 + (a == b ? 0 : upTo[bb + 1] - upTo[ba]);
    });
    return work;
}

uint64_t QV_ClipperSweepWork(const std::vector<const Paths*>& sets)
{
    const std::vector<cInt> heights = ClipperVertexHeights(sets);
    auto rank = [&](cInt y) { return static_cast<uint64_t>(std::lower_bound(heights.begin(), heights.end(), y) - heights.begin()); };
    uint64_t work = 0;
    ClipperAddEdgeWork(sets, rank, work);
    return work;
}

void QV_ClipperSweepPrepare(const std::vector<const Paths*>& sets, QV_CLIPPER_SWEEP_PART& out)
{
    out = QV_CLIPPER_SWEEP_PART();
    out.heights = ClipperVertexHeights(sets);
    ClipperForEachEdge(sets, [&out](cInt a, cInt b) {
        out.lows.push_back(std::min(a, b));
        out.highs.push_back(std::max(a, b));
    });
    std::sort(out.lows.begin(), out.lows.end());
    std::sort(out.highs.begin(), out.highs.end());
    out.work = QV_ClipperSweepWork(sets);
}

uint64_t QV_ClipperSweepWork(const QV_CLIPPER_SWEEP_PART& kept, const std::vector<const Paths*>& sets)
{
    // The heights of the new paths that the kept ones lack.
    std::vector<cInt> extra = ClipperVertexHeights(sets);
    extra.erase(std::remove_if(extra.begin(), extra.end(),
                               [&](cInt y) { return std::binary_search(kept.heights.begin(), kept.heights.end(), y); }),
                extra.end());
    auto below = [](const std::vector<cInt>& v, cInt y) {
        return static_cast<uint64_t>(std::lower_bound(v.begin(), v.end(), y) - v.begin());
    };
    auto atOrBelow = [](const std::vector<cInt>& v, cInt y) {
        return static_cast<uint64_t>(std::upper_bound(v.begin(), v.end(), y) - v.begin());
    };
    uint64_t work = kept.work;
    // A kept edge spans one more beam for each new height at or above its lower end and
    // below its upper end.
    for (cInt y : extra)
        work += atOrBelow(kept.lows, y) - atOrBelow(kept.highs, y);
    // A new edge's beams in the heights of both.
    auto rank = [&](cInt y) { return below(kept.heights, y) + below(extra, y); };
    ClipperAddEdgeWork(sets, rank, work);
    return work;
}

bool QV_ClipperWithinBudget(const std::vector<const Paths*>& sets)
{
    if (SurelyWithinBudget(0, sets) || QV_ClipperSweepWorkBound(sets) <= kQvClipperWorkBudget ||
        QV_ClipperSweepWork(sets) <= kQvClipperWorkBudget)
        return true;
    g_RefusedForSize = true;
    return false;
}

bool QV_ClipperWithinBudget(const QV_CLIPPER_SWEEP_PART& kept, const std::vector<const Paths*>& sets)
{
    if (SurelyWithinBudget(kept.lows.size(), sets) || QV_ClipperSweepWork(kept, sets) <= kQvClipperWorkBudget)
        return true;
    g_RefusedForSize = true;
    return false;
}

bool QV_ClipperRefusedForSize()
{
    return g_RefusedForSize;
}

void QV_ClipperResetRefusal()
{
    g_RefusedForSize = false;
}

bool QV_ClipperSimplify(const Paths& in, Paths& out)
{
    try {
        SimplifyPolygons(in, out, pftEvenOdd);
        return true;
    } catch (...) {
        out.clear();
        return false;
    }
}

namespace {

using Wide = __int128;

// Sign of the turn a -> b -> c: positive counter-clockwise, 0 when collinear.
int Turn(const IntPoint& a, const IntPoint& b, const IntPoint& c)
{
    const Wide v = Wide(b.X - a.X) * Wide(c.Y - a.Y) - Wide(b.Y - a.Y) * Wide(c.X - a.X);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// p lies on the segment a b, given that it is collinear with it.
bool WithinBox(const IntPoint& a, const IntPoint& b, const IntPoint& p)
{
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y);
}

// The closed segments a b and c d share at least one point.
bool SegmentsMeet(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d)
{
    const int d1 = Turn(c, d, a), d2 = Turn(c, d, b), d3 = Turn(a, b, c), d4 = Turn(a, b, d);
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && WithinBox(c, d, a)) || (d2 == 0 && WithinBox(c, d, b)) || (d3 == 0 && WithinBox(a, b, c)) ||
           (d4 == 0 && WithinBox(a, b, d));
}

Wide TwiceArea(const Path& path)
{
    Wide a = 0;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
        const IntPoint& p = path[i];
        const IntPoint& q = path[(i + 1) % n];
        a += Wide(p.X) * Wide(q.Y) - Wide(q.X) * Wide(p.Y);
    }
    return a;
}

// p strictly inside the path by crossing count; p must not lie on the path.
bool Inside(const IntPoint& p, const Path& path)
{
    bool inside = false;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
        const IntPoint& a = path[i];
        const IntPoint& b = path[(i + 1) % n];
        if ((a.Y > p.Y) == (b.Y > p.Y))
            continue;
        const Wide lhs = Wide(p.X - a.X) * Wide(b.Y - a.Y), rhs = Wide(p.Y - a.Y) * Wide(b.X - a.X);
        if (b.Y > a.Y ? lhs < rhs : lhs > rhs)
            inside = !inside;
    }
    return inside;
}

// Small outlines that neither cross nor touch one another or themselves are already
// normalised once each is turned by its nesting depth (outer ones one way, holes the
// other): checking that is far cheaper than a clipper run per object. False when the
// paths do not qualify; out is then untouched.
bool NormalizeDisjoint(const Paths& in, Paths& out)
{
    constexpr size_t kMaxEdges = 64;
    size_t edges = 0;
    for (const Path& p : in) {
        if (p.size() < 3 || TwiceArea(p) == 0)
            return false;
        edges += p.size();
    }
    if (edges > kMaxEdges)
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        const Path& p = in[i];
        const size_t n = p.size();
        for (size_t e = 0; e < n; ++e) {
            const IntPoint &a = p[e], &b = p[(e + 1) % n], &c = p[(e + 2) % n];
            // A node doubling back over its own edge.
            if (Turn(a, b, c) == 0 && Wide(b.X - a.X) * Wide(c.X - b.X) + Wide(b.Y - a.Y) * Wide(c.Y - b.Y) <= 0)
                return false;
            for (size_t j = i; j < in.size(); ++j) {
                const Path& q = in[j];
                const size_t m = q.size();
                for (size_t f = (j == i ? e + 1 : 0); f < m; ++f) {
                    if (j == i && (f == e + 1 || (e == 0 && f == n - 1)))
                        continue;  // neighbouring edges share their node
                    if (SegmentsMeet(a, b, q[f], q[(f + 1) % m]))
                        return false;
                }
            }
        }
    }
    out = in;
    for (size_t i = 0; i < out.size(); ++i) {
        size_t depth = 0;
        for (size_t j = 0; j < in.size(); ++j)
            if (j != i && Inside(in[i][0], in[j]))
                ++depth;
        if ((TwiceArea(out[i]) > 0) != (depth % 2 == 0))
            std::reverse(out[i].begin(), out[i].end());
    }
    return true;
}

}  // namespace

bool QV_ClipperNormalize(const Paths& in, Paths& out)
{
    out.clear();
    if (NormalizeDisjoint(in, out))
        return true;
    try {
        Clipper c;
        c.AddPaths(in, ptSubject, true);
        c.Execute(ctUnion, out, pftEvenOdd, pftEvenOdd);
        return true;
    } catch (...) {
        out.clear();
        return false;
    }
}

bool QV_ClipperClean(Paths& paths, double distance)
{
    try {
        CleanPolygons(paths, distance);
        return true;
    } catch (...) {
        paths.clear();
        return false;
    }
}

bool QV_ClipperExecute(Clipper& clipper, ClipType type, PolyTree& out, PolyFillType fill)
{
    try {
        // The clipper also answers false when it was given no edge at all: that is an
        // empty result, not a failure.
        if (!clipper.Execute(type, out, fill, fill))
            out.Clear();
        return true;
    } catch (...) {
    }
    out.Clear();
    return false;
}

bool QV_ClipperExecuteOffset(ClipperOffset& offset, double delta, Paths& out)
{
    try {
        offset.Execute(out, delta);
        return true;
    } catch (...) {
        out.clear();
        return false;
    }
}

bool QV_ClipperExecuteOffset(ClipperOffset& offset, double delta, PolyTree& out)
{
    try {
        offset.Execute(out, delta);
        return true;
    } catch (...) {
        out.Clear();
        return false;
    }
}

bool QV_ClipperAddPaths(Clipper& clipper, const Paths& paths, PolyType type, bool closed)
{
    try {
        clipper.AddPaths(paths, type, closed);
        return true;
    } catch (...) {
        return false;
    }
}

bool QV_ClipperPolylineToPath(const std::vector<CQV_Point<double>>& points, Path& out)
{
    out.clear();
    auto add = [&out](const CQV_Point<double>& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kQvClipperMaxCoordinate ||
            std::fabs(p.y) > kQvClipperMaxCoordinate)
            return false;
        out.push_back(IntPoint(static_cast<cInt>(p.x), static_cast<cInt>(p.y)));
        return true;
    };
    for (const CQV_Point<double>& p : points)
        if (!add(p)) {
            out.clear();
            return false;
        }
    for (size_t i = points.size() >= 2 ? points.size() - 2 : 0; i >= 1 && i < points.size(); --i)
        add(points[i]);
    return !out.empty();
}

bool QV_ClipperPathBounds(const Path& path, cInt& minX, cInt& minY, cInt& maxX, cInt& maxY)
{
    minX = minY = maxX = maxY = 0;
    if (path.empty())
        return false;
    minX = maxX = path[0].X;
    minY = maxY = path[0].Y;
    for (const IntPoint& p : path) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    return true;
}

bool QV_ClipperPointInPaths(double x, double y, const Paths& paths)
{
    const double sx = x * kQvClipperScale, sy = y * kQvClipperScale;
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return false;
    const double px = std::trunc(sx), py = std::trunc(sy);
    long crossings = 0;
    for (const Path& path : paths) {
        const size_t n = path.size();
        for (size_t i = 0; i < n; ++i) {
            const double x1 = static_cast<double>(path[i].X), y1 = static_cast<double>(path[i].Y);
            const double x2 = static_cast<double>(path[(i + 1) % n].X), y2 = static_cast<double>(path[(i + 1) % n].Y);
            if ((py >= y1 && py < y2) || (py >= y2 && py < y1)) {
                const double xe = x1 + (py - y1) * (x2 - x1) / (y2 - y1);
                if (px < xe)
                    ++crossings;
            }
        }
    }
    return (crossings & 1) != 0;
}
