// Exact arrangement behind the sweeps: the source edges are cut at every crossing on the 1/32
// grid (snap rounding through "hot" grid cells, so rounded pieces never cross), coincident
// pieces are merged with weights, windings are carried around every point, and the fill
// rule keeps the edges between inside and outside with the inside on their left.
#include "app/geometry/Shape.h"
#include "app/geometry/ShapeArrangement_p.h"
#include "app/geometry/ShapeDirection_p.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

using i64 = int64_t;
using i128 = __int128;

// Coordinates beyond this are refused: the grid products of the sweep and of the
// arrangement must stay exact (128 bits here).
constexpr double kMaxCoordinate = 1e9;
constexpr int kMaxRoundingPasses = 8;
constexpr i64 kLongSegmentSamples = 4096;

struct GridPoint {
    i64 x = 0, y = 0;
    bool operator==(const GridPoint& o) const { return x == o.x && y == o.y; }
    bool operator<(const GridPoint& o) const { return y < o.y || (y == o.y && x < o.x); }
};

// Where a segment came from, for the back references of its pieces.
struct SegmentSource {
    int shape = 0;
    int edge = -1;
    bool reversed = false;
};

struct Segment {
    GridPoint a, b;
    int source = -1;  // index into the source table
    int weight = 1;
    bool dirty = true;  // may still need cutting; a piece left whole by a pass stays whole
};

struct Fragment {
    int p = -1, q = -1;  // hot point indices, p -> q
    int source = -1;
    double tp = 0.0, tq = 0.0;  // back-reference parameters at p and q
    int weight = 1;
};

// Identical segments (either direction) become one with the summed weight, so that thousands of
// coincident edges cost no more than one; cancelled ones leave only their end points.
void MergeIdentical(std::vector<Segment>& segs, std::vector<GridPoint>& points)
{
    auto key = [](const Segment& s) {
        const bool fwd = s.a < s.b;
        return std::make_pair(fwd ? s.a : s.b, fwd ? s.b : s.a);
    };
    std::stable_sort(segs.begin(), segs.end(), [&](const Segment& x, const Segment& y) {
        const auto kx = key(x), ky = key(y);
        return kx.first < ky.first || (kx.first == ky.first && kx.second < ky.second);
    });
    std::vector<Segment> out;
    for (size_t k = 0; k < segs.size();) {
        Segment m = segs[k];
        m.weight = 0;
        size_t j = k;
        while (j < segs.size() && key(segs[j]) == key(segs[k])) {
            m.weight += segs[j].a == m.a ? segs[j].weight : -segs[j].weight;
            m.dirty = m.dirty || segs[j].dirty;
            j++;
        }
        if (m.weight < 0) {
            std::swap(m.a, m.b);
            m.weight = -m.weight;
        }
        if (m.weight != 0) {
            out.push_back(m);
        } else {
            points.push_back(m.a);
            points.push_back(m.b);
        }
        k = j;
    }
    segs.swap(out);
}

struct MergedEdge {
    int p = -1, q = -1;
    int weight = 0;
    int source = -1;
    double tp = 0.0, tq = 0.0;
    int windLeft = 0, windRight = 0;
    bool assigned = false;
};

i64 ToGrid(double v) { return std::llround(static_cast<double>(static_cast<float>(v)) * 32.0); }

int Sign(i128 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

i128 Orient(const GridPoint& a, const GridPoint& b, const GridPoint& c)
{
    return static_cast<i128>(b.x - a.x) * (c.y - a.y) - static_cast<i128>(b.y - a.y) * (c.x - a.x);
}

i64 FloorDiv(i64 a, i64 b)
{
    i64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        q--;
    }
    return q;
}

// Uniform cells for finding segments and hot points near each other.
class CellIndex {
public:
    explicit CellIndex(i64 cell) : m_cell(std::max<i64>(cell, 2)) {}
    i64 Cell() const { return m_cell; }

    // Cells the segment passes through (with their neighbours when asked); false when the segment is
    // too long to walk.
    bool CellsAlong(const GridPoint& a, const GridPoint& b, std::vector<std::pair<i64, i64>>& out,
                    bool neighbours) const
    {
        out.clear();
        const i64 span = std::max(std::llabs(b.x - a.x), std::llabs(b.y - a.y));
        const i64 steps = 2 * (span / m_cell) + 1;
        if (steps > kLongSegmentSamples) {
            return false;
        }
        const double dx = static_cast<double>(b.x - a.x);
        const double dy = static_cast<double>(b.y - a.y);
        const double cell = static_cast<double>(m_cell);
        i64 lastX = 0, lastY = 0;
        for (i64 j = 0; j <= steps; j++) {
            const double f = static_cast<double>(j) / static_cast<double>(steps);
            // The end points themselves are taken exactly; between them a sample may sit a hair off.
            const double px = j == steps ? static_cast<double>(b.x) : static_cast<double>(a.x) + dx * f;
            const double py = j == steps ? static_cast<double>(b.y) : static_cast<double>(a.y) + dy * f;
            const i64 cx = static_cast<i64>(std::floor(px / cell));
            const i64 cy = static_cast<i64>(std::floor(py / cell));
            if (neighbours) {
                for (i64 oy = -1; oy <= 1; oy++) {
                    for (i64 ox = -1; ox <= 1; ox++) {
                        out.emplace_back(cx + ox, cy + oy);
                    }
                }
            } else {
                out.emplace_back(cx, cy);
                // Samples are not exact: near a cell border the cell beyond is listed as well.
                const double fx = px / cell - static_cast<double>(cx);
                const double fy = py / cell - static_cast<double>(cy);
                const i64 ex = fx < 1e-6 ? -1 : (fx > 1 - 1e-6 ? 1 : 0);
                const i64 ey = fy < 1e-6 ? -1 : (fy > 1 - 1e-6 ? 1 : 0);
                if (ex != 0) {
                    out.emplace_back(cx + ex, cy);
                }
                if (ey != 0) {
                    out.emplace_back(cx, cy + ey);
                }
                if (ex != 0 && ey != 0) {
                    out.emplace_back(cx + ex, cy + ey);
                }
                // A diagonal step may pass through either corner cell.
                if (j > 0 && cx != lastX && cy != lastY) {
                    out.emplace_back(lastX, cy);
                    out.emplace_back(cx, lastY);
                }
            }
            lastX = cx;
            lastY = cy;
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return true;
    }

    std::pair<i64, i64> CellOf(const GridPoint& p) const { return {FloorDiv(p.x, m_cell), FloorDiv(p.y, m_cell)}; }

private:
    i64 m_cell;
};

struct CellEntry {
    std::pair<i64, i64> cell;
    int index;
    bool operator<(const CellEntry& o) const { return cell < o.cell || (cell == o.cell && index < o.index); }
};

i64 ChooseCellSize(const std::vector<Segment>& segs)
{
    if (segs.empty()) {
        return 64;
    }
    long double total = 0;
    for (const Segment& s : segs) {
        total += static_cast<long double>(std::max(std::llabs(s.b.x - s.a.x), std::llabs(s.b.y - s.a.y)));
    }
    const long double avg = total / static_cast<long double>(segs.size());
    return std::max<i64>(4, static_cast<i64>(std::min<long double>(avg * 2, 1e15L)));
}

// Proper crossing of two segments (interiors cross at one point); the crossing is rounded to the grid.
bool ProperCrossing(const Segment& s, const Segment& t, GridPoint& at)
{
    if (std::max(s.a.x, s.b.x) < std::min(t.a.x, t.b.x) || std::max(t.a.x, t.b.x) < std::min(s.a.x, s.b.x) ||
        std::max(s.a.y, s.b.y) < std::min(t.a.y, t.b.y) || std::max(t.a.y, t.b.y) < std::min(s.a.y, s.b.y)) {
        return false;
    }
    const i128 o1 = Orient(s.a, s.b, t.a);
    const i128 o2 = Orient(s.a, s.b, t.b);
    if (Sign(o1) * Sign(o2) >= 0) {
        return false;
    }
    const i128 o3 = Orient(t.a, t.b, s.a);
    const i128 o4 = Orient(t.a, t.b, s.b);
    if (Sign(o3) * Sign(o4) >= 0) {
        return false;
    }
    // The crossing goes to the grid cell that owns it: floor(v + 1/2), exactly, so that the cell it
    // lands in is the one both segments are routed through.
    i128 den = o3 - o4;
    i128 f = o3;
    if (den < 0) {
        den = -den;
        f = -f;
    }
    auto own = [&](i64 base, i64 delta) {
        const i128 num = static_cast<i128>(base) * den + static_cast<i128>(delta) * f;
        const i128 n2 = 2 * num + den;
        const i128 d2 = 2 * den;
        i128 q = n2 / d2;
        if ((n2 % d2 != 0) && (n2 < 0)) {
            q--;
        }
        return static_cast<i64>(q);
    };
    at.x = own(s.a.x, s.b.x - s.a.x);
    at.y = own(s.a.y, s.b.y - s.a.y);
    return true;
}

// Calls visit(i, j) for candidate pairs of segments that may meet (duplicates possible).
template <typename Visit>
void ForCandidatePairs(const std::vector<Segment>& segs, const CellIndex& index, Visit visit)
{
    std::vector<CellEntry> entries;
    std::vector<int> longOnes;
    std::vector<std::pair<i64, i64>> cells;
    for (int i = 0; i < static_cast<int>(segs.size()); i++) {
        if (!index.CellsAlong(segs[i].a, segs[i].b, cells, false)) {
            longOnes.push_back(i);
            continue;
        }
        for (const auto& c : cells) {
            entries.push_back({c, i});
        }
    }
    std::sort(entries.begin(), entries.end());
    size_t k = 0;
    while (k < entries.size()) {
        size_t end = k + 1;
        while (end < entries.size() && entries[end].cell == entries[k].cell) {
            end++;
        }
        for (size_t i = k; i < end; i++) {
            for (size_t j = i + 1; j < end; j++) {
                visit(entries[i].index, entries[j].index);
            }
        }
        k = end;
    }
    for (int l : longOnes) {
        for (int j = 0; j < static_cast<int>(segs.size()); j++) {
            if (j != l) {
                visit(l, j);
            }
        }
    }
}

// Whether the segment a-b meets the half-open grid cell [h - 1/2, h + 1/2) around h. Each point of
// the plane belongs to exactly one cell, so a segment through a cell corner is routed through one
// cell only (closed cells would zigzag between the two beside the corner). Doubled units: the
// segment's ends are even, the cell's borders odd, so an end never lies on a border.
bool TouchesHotPoint(const GridPoint& a, const GridPoint& b, const GridPoint& h)
{
    const i64 ax = 2 * a.x, ay = 2 * a.y, bx = 2 * b.x, by = 2 * b.y;
    const i64 left = 2 * h.x - 1, right = 2 * h.x + 1, top = 2 * h.y - 1, bottom = 2 * h.y + 1;
    if (std::min(ax, bx) > right || std::max(ax, bx) < left || std::min(ay, by) > bottom ||
        std::max(ay, by) < top) {
        return false;
    }
    const i64 dx = bx - ax, dy = by - ay;
    auto side = [&](i64 cx, i64 cy) {
        return Sign(static_cast<i128>(dx) * (cy - ay) - static_cast<i128>(dy) * (cx - ax));
    };
    const int s1 = side(left, top), s2 = side(right, top), s3 = side(left, bottom), s4 = side(right, bottom);
    const bool pos = s1 > 0 || s2 > 0 || s3 > 0 || s4 > 0;
    const bool neg = s1 < 0 || s2 < 0 || s3 < 0 || s4 < 0;
    if (pos && neg) {
        return true;  // the line crosses the open cell and the ranges overlap
    }
    // The line only touches the border: the cell owns its top-left corner, top edge and left edge.
    if (s1 != 0) {
        return false;
    }
    if (s2 == 0) {
        return std::min(ax, bx) < right && std::max(ax, bx) > left;  // along the top edge
    }
    if (s3 == 0) {
        return std::min(ay, by) < bottom && std::max(ay, by) > top;  // along the left edge
    }
    return std::min(ax, bx) < left && std::max(ax, bx) > left;  // through the top-left corner only
}

// Parameter along a-b where the segment's line enters the cell around h.
long double EntryParameter(const GridPoint& a, const GridPoint& b, const GridPoint& h)
{
    const long double dx = static_cast<long double>(b.x - a.x);
    const long double dy = static_cast<long double>(b.y - a.y);
    long double lo = -1e30L;
    auto slab = [&](long double d, long double origin, long double centre) {
        if (d != 0) {
            const long double t1 = (centre - 0.5L - origin) / d;
            const long double t2 = (centre + 0.5L - origin) / d;
            lo = std::max(lo, std::min(t1, t2));
        }
    };
    slab(dx, static_cast<long double>(a.x), static_cast<long double>(h.x));
    slab(dy, static_cast<long double>(a.y), static_cast<long double>(h.y));
    return lo;
}

// True when direction a comes before b around a point (codes ascending, then turning).
bool DirectionBefore(i64 ax, i64 ay, i64 bx, i64 by)
{
    const int ca = ShapeDirectionCode(ax, ay);
    const int cb = ShapeDirectionCode(bx, by);
    if (ca != cb) {
        return ca < cb;
    }
    return static_cast<i128>(ax) * by - static_cast<i128>(ay) * bx > 0;
}

}  // namespace

bool ShapeArrangement::Sweepable(const Shape* s)
{
    for (int i = 0; i < s->m_pointCount; i++) {
        const SHAPE_POINT& p = s->m_points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kMaxCoordinate ||
            std::fabs(p.y) > kMaxCoordinate) {
            return false;
        }
    }
    return true;
}

int ShapeArrangement::Select(int mode, int rule, bool invert, int wl, int wr)
{
    auto pick = [](bool left, bool right) { return left == right ? 0 : (left ? 1 : -1); };
    auto odd = [](int w) { return ((w % 2) + 2) % 2 == 1; };
    if (mode == 0) {
        switch (rule) {
        case 0: return pick(odd(wl), odd(wr));
        case 1: return pick(wl != 0, wr != 0);
        case 2: return invert ? pick(wl < 0, wr < 0) : pick(wl > 0, wr > 0);
        default: return 1;
        }
    }
    switch (rule) {
    case Shape::kIntersection: return pick(wl >= 2, wr >= 2);
    // Parity on both sides: a one-sided rule would keep an edge by its direction alone.
    case Shape::kSymmetricDifference: return pick(odd(wl), odd(wr));
    default: return pick(wl > 0, wr > 0);
    }
}

int ShapeArrangement::Run(Shape* result, Shape* const* sources, int sourceCount, const bool* reversed, int mode,
                          int fillRule, bool invert, bool backRefs)
{
    // Source edges as grid segments.
    std::vector<SegmentSource> table;
    std::vector<Segment> segs;
    std::vector<GridPoint> isolated;
    for (int s = 0; s < sourceCount; s++) {
        const Shape* src = sources[s];
        if (!Sweepable(src)) {
            return Shape::kRefused;
        }
        for (int e = 0; e < src->m_edgeCount; e++) {
            const SHAPE_EDGE& edge = src->m_edges[e];
            if (edge.tail < 0 || edge.head < 0) {
                continue;
            }
            GridPoint a{ToGrid(src->m_points[edge.tail].x), ToGrid(src->m_points[edge.tail].y)};
            GridPoint b{ToGrid(src->m_points[edge.head].x), ToGrid(src->m_points[edge.head].y)};
            if (a == b) {
                // A piece shorter than the grid step only leaves its point behind.
                isolated.push_back(a);
                continue;
            }
            table.push_back({s, e, reversed[s]});
            if (reversed[s]) {
                std::swap(a, b);
            }
            segs.push_back({a, b, static_cast<int>(table.size()) - 1, 1});
        }
        for (int i = 0; i < src->m_pointCount; i++) {
            const SHAPE_POINT& p = src->m_points[i];
            if (p.inDegree + p.outDegree > 0) {
                isolated.push_back({ToGrid(p.x), ToGrid(p.y)});
            }
        }
    }

    MergeIdentical(segs, isolated);

    // Snap rounding, repeated while rounded pieces still cross (rare; bounded).
    std::vector<GridPoint> hot;
    std::vector<Fragment> frags;
    std::vector<CellEntry> hotCells;
    std::vector<std::pair<i64, i64>> cells;
    std::vector<int> stamp;
    for (int pass = 0; pass < kMaxRoundingPasses; pass++) {
        bool changed = false;
        const CellIndex index(ChooseCellSize(segs));
        hot = isolated;
        for (const Segment& s : segs) {
            hot.push_back(s.a);
            hot.push_back(s.b);
        }
        bool crossed = false;
        ForCandidatePairs(segs, index, [&](int i, int j) {
            GridPoint at;
            if ((segs[i].dirty || segs[j].dirty) && ProperCrossing(segs[i], segs[j], at)) {
                hot.push_back(at);
                crossed = true;
            }
        });
        changed = crossed;
        std::sort(hot.begin(), hot.end());
        hot.erase(std::unique(hot.begin(), hot.end()), hot.end());

        // Each hot point is listed in every cell its cell square (grown by one step) overlaps, so a
        // segment only looks into the cells it passes through.
        hotCells.clear();
        for (int h = 0; h < static_cast<int>(hot.size()); h++) {
            const auto lo = index.CellOf({hot[h].x - 1, hot[h].y - 1});
            const auto hi = index.CellOf({hot[h].x + 1, hot[h].y + 1});
            for (i64 cy = lo.second; cy <= hi.second; cy++) {
                for (i64 cx = lo.first; cx <= hi.first; cx++) {
                    hotCells.push_back({{cx, cy}, h});
                }
            }
        }
        std::sort(hotCells.begin(), hotCells.end());
        stamp.assign(hot.size(), -1);

        auto hotIndex = [&](const GridPoint& p) {
            return static_cast<int>(std::lower_bound(hot.begin(), hot.end(), p) - hot.begin());
        };
        frags.clear();
        std::vector<std::pair<long double, int>> route;
        std::vector<char> whole;
        whole.reserve(segs.size());
        for (int si = 0; si < static_cast<int>(segs.size()); si++) {
            const Segment& s = segs[si];
            const int ia = hotIndex(s.a);
            const int ib = hotIndex(s.b);
            route.clear();
            // Without new crossings the hot points are those of the last pass: a piece it left whole
            // meets none of them.
            const bool check = s.dirty || crossed || pass == 0;
            auto consider = [&](int h) {
                if (stamp[h] == si || h == ia || h == ib) {
                    return;
                }
                stamp[h] = si;
                if (TouchesHotPoint(s.a, s.b, hot[h])) {
                    route.emplace_back(EntryParameter(s.a, s.b, hot[h]), h);
                }
            };
            if (!check) {
                // nothing to look up
            } else if (index.CellsAlong(s.a, s.b, cells, false)) {
                for (const auto& c : cells) {
                    auto it = std::lower_bound(hotCells.begin(), hotCells.end(), CellEntry{c, -1});
                    for (; it != hotCells.end() && it->cell == c; ++it) {
                        consider(it->index);
                    }
                }
            } else {
                for (int h = 0; h < static_cast<int>(hot.size()); h++) {
                    consider(h);
                }
            }
            std::sort(route.begin(), route.end());
            changed |= !route.empty();
            const SegmentSource& src = table[s.source];
            const Shape* owner = sources[src.shape];
            const bool refs = backRefs && (owner->m_flags & Shape::kHasBackRefs);
            // Back-reference parameters come from the projection on the original edge.
            GridPoint t0{}, t1{};
            double pt0 = 0.0, pt1 = 0.0;
            if (refs) {
                const SHAPE_EDGE& oe = owner->m_edges[src.edge];
                t0 = {ToGrid(owner->m_points[oe.tail].x), ToGrid(owner->m_points[oe.tail].y)};
                t1 = {ToGrid(owner->m_points[oe.head].x), ToGrid(owner->m_points[oe.head].y)};
                pt0 = owner->m_backRefs[src.edge].tStart;
                pt1 = owner->m_backRefs[src.edge].tEnd;
            }
            auto param = [&](int h) {
                if (!refs) {
                    return 0.0;
                }
                const long double dx = static_cast<long double>(t1.x - t0.x);
                const long double dy = static_cast<long double>(t1.y - t0.y);
                const long double l2 = dx * dx + dy * dy;
                if (l2 <= 0) {
                    return pt0;
                }
                long double t = (static_cast<long double>(hot[h].x - t0.x) * dx +
                                 static_cast<long double>(hot[h].y - t0.y) * dy) /
                                l2;
                t = std::clamp(t, 0.0L, 1.0L);
                return static_cast<double>((1 - t) * pt0 + t * pt1);
            };
            int prev = ia;
            auto emit = [&](int h) {
                if (h != prev) {
                    frags.push_back({prev, h, s.source, param(prev), param(h), s.weight});
                    prev = h;
                }
            };
            for (const auto& r : route) {
                emit(r.second);
            }
            emit(ib);
            whole.resize(frags.size(), route.empty() ? 1 : 0);
        }

        // Rounded pieces may pass through other hot cells or cross again: round them once more until
        // nothing moves (iterated snap rounding; bounded).
        if (!changed || pass + 1 == kMaxRoundingPasses) {
            break;
        }
        std::vector<Segment> pieces;
        pieces.reserve(frags.size());
        for (size_t k = 0; k < frags.size(); k++) {
            const Fragment& f = frags[k];
            pieces.push_back({hot[f.p], hot[f.q], f.source, f.weight, !whole[k]});
        }
        segs.swap(pieces);
        MergeIdentical(segs, isolated);
    }

    // Merge pieces joining the same two points; opposite directions cancel.
    const int nh = static_cast<int>(hot.size());
    std::vector<int> order(frags.size());
    std::iota(order.begin(), order.end(), 0);
    auto keyOf = [&](const Fragment& f) { return std::make_pair(std::min(f.p, f.q), std::max(f.p, f.q)); };
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keyOf(frags[a]) < keyOf(frags[b]); });
    std::vector<MergedEdge> edges;
    for (size_t k = 0; k < order.size();) {
        const Fragment& first = frags[order[k]];
        MergedEdge m;
        m.p = first.p;
        m.q = first.q;
        m.source = first.source;
        m.tp = first.tp;
        m.tq = first.tq;
        size_t j = k;
        while (j < order.size() && keyOf(frags[order[j]]) == keyOf(first)) {
            m.weight += frags[order[j]].p == first.p ? frags[order[j]].weight : -frags[order[j]].weight;
            j++;
        }
        if (m.weight < 0) {
            std::swap(m.p, m.q);
            std::swap(m.tp, m.tq);
            m.weight = -m.weight;
        }
        edges.push_back(m);
        k = j;
    }

    // Edges around every point in direction order.
    const int ne = static_cast<int>(edges.size());
    std::vector<int> adjStart(nh + 1, 0);
    for (const MergedEdge& e : edges) {
        adjStart[e.p + 1]++;
        adjStart[e.q + 1]++;
    }
    for (int i = 0; i < nh; i++) {
        adjStart[i + 1] += adjStart[i];
    }
    std::vector<int> adj(adjStart[nh]);
    {
        std::vector<int> fill(adjStart.begin(), adjStart.end() - 1);
        for (int e = 0; e < ne; e++) {
            adj[fill[edges[e].p]++] = e;
            adj[fill[edges[e].q]++] = e;
        }
    }
    auto away = [&](int e, int point, i64& x, i64& y) {
        const MergedEdge& m = edges[e];
        const int other = m.p == point ? m.q : m.p;
        x = hot[other].x - hot[point].x;
        y = hot[other].y - hot[point].y;
    };
    for (int v = 0; v < nh; v++) {
        std::sort(adj.begin() + adjStart[v], adj.begin() + adjStart[v + 1], [&](int a, int b) {
            i64 ax, ay, bx, by;
            away(a, v, ax, ay);
            away(b, v, bx, by);
            return DirectionBefore(ax, ay, bx, by);
        });
    }

    // Rows of edges for the winding just above the first point of every connected part.
    i64 minY = 0, maxY = 0;
    if (nh > 0) {
        minY = hot.front().y;
        maxY = hot.back().y;
    }
    const i64 rowCount = std::max<i64>(1, std::min<i64>(ne / 4 + 1, maxY - minY + 1));
    const i64 rowHeight = std::max<i64>(1, (maxY - minY + rowCount) / rowCount);
    std::vector<std::vector<int>> rows(static_cast<size_t>(rowCount));
    std::vector<int> tallEdges;
    for (int e = 0; e < ne; e++) {
        const i64 y0 = std::min(hot[edges[e].p].y, hot[edges[e].q].y);
        const i64 y1 = std::max(hot[edges[e].p].y, hot[edges[e].q].y);
        if (y0 == y1 || edges[e].weight == 0) {
            continue;
        }
        const i64 r0 = (y0 - minY) / rowHeight;
        const i64 r1 = std::min(rowCount - 1, (y1 - minY) / rowHeight);
        if (r1 - r0 > 64) {
            tallEdges.push_back(e);
            continue;
        }
        for (i64 r = r0; r <= r1; r++) {
            rows[static_cast<size_t>(r)].push_back(e);
        }
    }
    auto windingAbove = [&](int v) {
        // Edges crossing the level just above v, to the left of v: down-going add their weight.
        const GridPoint& pv = hot[v];
        int w = 0;
        auto count = [&](int e) {
            const MergedEdge& m = edges[e];
            const GridPoint& a = hot[m.p];
            const GridPoint& b = hot[m.q];
            const GridPoint& top = a.y < b.y ? a : b;
            const GridPoint& bottom = a.y < b.y ? b : a;
            if (!(top.y < pv.y && pv.y <= bottom.y)) {
                return;
            }
            // Side of v against the edge taken downward; 0 means the edge meets v's level at v.
            const int side = Sign(Orient(top, bottom, pv));
            bool left;
            if (side != 0) {
                left = side < 0;  // v lies to the right of the downward edge on screen
            } else {
                left = bottom.x > top.x;  // just above v the edge lies to its left when it leans right
            }
            if (left) {
                w += b.y > a.y ? m.weight : -m.weight;
            }
        };
        const i64 r = (pv.y - minY) / rowHeight;
        if (r >= 0 && r < rowCount) {
            for (int e : rows[static_cast<size_t>(r)]) {
                count(e);
            }
        }
        for (int e : tallEdges) {
            count(e);
        }
        return w;
    };

    // Carry the windings around every point, part by part.
    std::vector<char> done(nh, 0);
    std::vector<int> queue;
    auto setFrom = [&](int e, int point, bool preceding, int value) {
        // preceding: the wedge before the edge in direction order at this point.
        MergedEdge& m = edges[e];
        const bool atTail = m.p == point;
        const bool leftSide = preceding == atTail;
        if (leftSide) {
            m.windLeft = value;
            m.windRight = value - m.weight;
        } else {
            m.windRight = value;
            m.windLeft = value + m.weight;
        }
        m.assigned = true;
    };
    auto followingValue = [&](int e, int point) {
        const MergedEdge& m = edges[e];
        const bool atTail = m.p == point;
        return atTail ? m.windRight : m.windLeft;
    };
    for (int v = 0; v < nh; v++) {
        if (done[v] || adjStart[v] == adjStart[v + 1] || edges[adj[adjStart[v]]].assigned) {
            continue;
        }
        setFrom(adj[adjStart[v]], v, true, windingAbove(v));
        queue.clear();
        queue.push_back(v);
        while (!queue.empty()) {
            const int u = queue.back();
            queue.pop_back();
            if (done[u]) {
                continue;
            }
            const int b = adjStart[u];
            const int k = adjStart[u + 1] - b;
            int start = -1;
            for (int j = 0; j < k; j++) {
                if (edges[adj[b + j]].assigned) {
                    start = j;
                    break;
                }
            }
            if (start < 0) {
                continue;
            }
            done[u] = 1;
            for (int m = 1; m < k; m++) {
                const int cur = adj[b + (start + m - 1) % k];
                const int nxt = adj[b + (start + m) % k];
                if (!edges[nxt].assigned) {
                    setFrom(nxt, u, true, followingValue(cur, u));
                }
            }
            for (int j = 0; j < k; j++) {
                const MergedEdge& e = edges[adj[b + j]];
                const int other = e.p == u ? e.q : e.p;
                if (!done[other]) {
                    queue.push_back(other);
                }
            }
        }
    }

    // The result: every grid point, and the edges the rule keeps, inside on the left.
    const bool withRefs = backRefs;
    result->Clear(std::max(nh, 1));
    result->UseBackRefs(withRefs);
    for (int h = 0; h < nh; h++) {
        result->NewPoint(static_cast<double>(hot[h].x) / 32.0, static_cast<double>(hot[h].y) / 32.0);
    }
    for (int h = 0; h < nh; h++) {
        result->m_points[h].recordedDegree = adjStart[h + 1] - adjStart[h];
    }
    for (const MergedEdge& m : edges) {
        const int keep = Select(mode, fillRule, invert, m.windLeft, m.windRight);
        if (keep == 0) {
            continue;
        }
        const int tail = keep > 0 ? m.p : m.q;
        const int head = keep > 0 ? m.q : m.p;
        const int e = result->NewEdge(tail, head);
        if (e >= 0 && withRefs) {
            const SegmentSource& src = table[m.source];
            const SHAPE_BACK_REF& from = sources[src.shape]->m_backRefs[src.edge];
            SHAPE_BACK_REF& to = result->m_backRefs[e];
            to.pathIndex = from.pathIndex;
            to.pieceIndex = from.pieceIndex;
            to.tStart = keep > 0 ? m.tp : m.tq;
            to.tEnd = keep > 0 ? m.tq : m.tp;
        }
    }
    if (!result->IsBalanced(true)) {
        result->m_pointCount = 0;
        result->m_edgeCount = 0;
        result->m_clean = 1;
        return Shape::kUnbalanced;
    }
    result->m_clean = 1;
    return Shape::kDone;
}
