// Raw offset outline of a clean shape: moved edges joined at every point.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// At most as many edges as one join adds: a round one is two quadratic arcs, each cut into
// up to 256 pieces, more of them the wider the offset.
long long JoinEdgesAtMost(int joinType, double width)
{
    if (joinType != 1) {
        return 4;
    }
    const double pieces = std::min(256.0, 1.0 + std::ceil(std::fabs(width) / 2.0));
    return 3 + 2 * static_cast<long long>(pieces);
}

// How far ahead of the edge being joined its successors' points are fetched.
constexpr int kPointAhead = 8;

// How far a piece of the outline must stay from the ones around it before it counts as
// touching nothing: the sweep rounds to a 1/32 grid and merges what lies within it.
constexpr double kApartMargin = 0.25;

// Room left for the grid rounding when a closing ring is judged covered.
constexpr double kCoverMargin = 0.125;

// Directions across which a ring's width is measured: every 11.25 degrees of a half turn.
constexpr int kWidthDirections = 16;
constexpr double kWidthCos[kWidthDirections] = {1.0, 0.98078528040323043, 0.92387953251128674, 0.83146961230254524,
                                                0.70710678118654757, 0.55557023301960218, 0.38268343236508984, 0.19509032201612833,
                                                0.0, -0.19509032201612819, -0.38268343236508973, -0.55557023301960196,
                                                -0.70710678118654746, -0.83146961230254535, -0.92387953251128674, -0.98078528040323043};
constexpr double kWidthSin[kWidthDirections] = {0.0, 0.19509032201612825, 0.38268343236508978, 0.55557023301960218,
                                                0.70710678118654746, 0.83146961230254524, 0.92387953251128674, 0.98078528040323043,
                                                1.0, 0.98078528040323043, 0.92387953251128674, 0.83146961230254524,
                                                0.70710678118654757, 0.55557023301960229, 0.38268343236508989, 0.19509032201612861};

struct RingBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Meets(const RingBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// Boxes of the rings the offset may leave out, found through the cells of a grid laid over
// them, a cell as wide as the widest box.
class BoxGrid {
public:
    explicit BoxGrid(const std::vector<RingBox>& boxes) : m_boxes(boxes)
    {
        double cell = 0;
        m_all = boxes.front();
        for (const RingBox& b : boxes) {
            cell = std::max({cell, b.x1 - b.x0, b.y1 - b.y0});
            m_all = {std::min(m_all.x0, b.x0), std::min(m_all.y0, b.y0), std::max(m_all.x1, b.x1),
                     std::max(m_all.y1, b.y1)};
        }
        // Few boxes spread over a wide field would need more cells than boxes can fill.
        const double limit = 4.0 * static_cast<double>(boxes.size()) + 64;
        while (((m_all.x1 - m_all.x0) / cell + 1) * ((m_all.y1 - m_all.y0) / cell + 1) > limit) {
            cell *= 2;
        }
        m_scale = 1 / cell;
        m_columns = CellX(m_all.x1) + 1;
        m_rows = CellY(m_all.y1) + 1;
        m_first.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows) + 1, 0);
        // Counted, then filled: each cell's boxes in one run of m_inCell.
        for (int pass = 0; pass < 2; pass++) {
            for (size_t k = 0; k < boxes.size(); k++) {
                for (int cy = CellY(boxes[k].y0); cy <= CellY(boxes[k].y1); cy++) {
                    for (int cx = CellX(boxes[k].x0); cx <= CellX(boxes[k].x1); cx++) {
                        const size_t c = static_cast<size_t>(cy) * static_cast<size_t>(m_columns) + static_cast<size_t>(cx);
                        if (pass == 0) {
                            m_first[c + 1]++;
                        } else {
                            m_inCell[static_cast<size_t>(m_fill[c]++)] = static_cast<int>(k);
                        }
                    }
                }
            }
            if (pass == 0) {
                for (size_t c = 1; c < m_first.size(); c++) {
                    m_first[c] += m_first[c - 1];
                }
                m_inCell.resize(static_cast<size_t>(m_first.back()));
                m_fill.assign(m_first.begin(), m_first.end() - 1);
            }
        }
    }

    // Calls f with every box that q meets (a box may come more than once); answers how many
    // cells it looked at.
    template <class F>
    long long ForEachMeeting(const RingBox& q, F&& f) const
    {
        if (!m_all.Meets(q)) {
            return 0;
        }
        long long cells = 0;
        for (int cy = CellY(q.y0); cy <= CellY(q.y1); cy++) {
            for (int cx = CellX(q.x0); cx <= CellX(q.x1); cx++) {
                cells++;
                const size_t c = static_cast<size_t>(cy) * static_cast<size_t>(m_columns) + static_cast<size_t>(cx);
                for (int k = m_first[c]; k < m_first[c + 1]; k++) {
                    if (m_boxes[static_cast<size_t>(m_inCell[static_cast<size_t>(k)])].Meets(q)) {
                        f(m_inCell[static_cast<size_t>(k)]);
                    }
                }
            }
        }
        return cells;
    }

private:
    // The cell of a coordinate, clamped to the grid: a query reaching past it asks its edge cells.
    int CellX(double x) const { return Cell(x, m_all.x0, m_columns); }
    int CellY(double y) const { return Cell(y, m_all.y0, m_rows); }
    int Cell(double v, double origin, int count) const
    {
        const double c = (v - origin) * m_scale;
        if (!(c > 0)) {
            return 0;
        }
        const int last = count > 0 ? count - 1 : 1 << 30;
        return c >= last ? last : static_cast<int>(c);
    }

    const std::vector<RingBox>& m_boxes;
    RingBox m_all;
    double m_scale = 1;
    int m_columns = 0, m_rows = 0;
    std::vector<int> m_first, m_fill, m_inCell;
};

// Unit direction of an edge, as the joins get it: left as it is when too short to divide.
void JoinUnitOf(const SHAPE_EDGE& e, double& x, double& y)
{
    x = e.dx;
    y = e.dy;
    const double l = x * x + y * y;
    if (l > 1e-4) {
        const double r = std::sqrt(l);
        x /= r;
        y /= r;
    }
}

// The rings of a source that its offset closes up and that may be left out of the outline:
// a hole when it grows, an island when it shrinks, so narrow that the moved edges and joins
// around it cover all of it, and (told by KeepClosingRingsThatMeet) whose outline meets
// nothing else. Such a ring's outline lies inside the result with every side of it and adds
// nothing but crossings for the sweep.
struct ClosingRings {
    std::vector<int> ringOf;     // per source edge, its ring among boxes, or -1
    std::vector<RingBox> boxes;      // per ring, a box holding all of its outline
    std::vector<char> leftOut;   // per ring, whether it stays out
};

ClosingRings FindClosingRings(const Shape& s, const std::vector<int>& partner, double w, bool right)
{
    ClosingRings out;
    const int n = s.EdgeCount();
    std::vector<char> seen(static_cast<size_t>(n), 0);
    std::vector<int> members;
    int rings = 0;
    for (int first = 0; first < n; first++) {
        if (partner[first] < 0 || seen[first]) {
            continue;
        }
        rings++;
        members.clear();
        // Backwards along the ring through the edge arriving at each tail, as the joins link it.
        // Its extent from the edges' vectors alone, so that most rings are turned down without
        // reading their points.
        // Its extent along the axes and the diagonals (u = x + y, v = x - y, both stretched by
        // the root of two), from the edges' vectors alone, so that most rings are turned down
        // without reading their points.
        double x = 0, y = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        int j = first;
        do {
            seen[j] = 1;
            members.push_back(j);
            const SHAPE_EDGE& e = s.Edge(j);
            x -= e.dx;
            y -= e.dy;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
            u0 = std::min(u0, x + y);
            u1 = std::max(u1, x + y);
            v0 = std::min(v0, x - y);
            v1 = std::max(v1, x - y);
            j = partner[j];
        } while (j >= 0 && !seen[j]);
        bool fits = j == first && std::min({x1 - x0, y1 - y0, (u1 - u0) * M_SQRT1_2, (v1 - v0) * M_SQRT1_2}) <= 2 * w + 1;
        double low[kWidthDirections], high[kWidthDirections];
        std::fill(low, low + kWidthDirections, HUGE_VAL);
        std::fill(high, high + kWidthDirections, -HUGE_VAL);
        double area = 0, minCos = 1;
        RingBox box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (int m : members) {
            if (!fits) {
                break;
            }
            const SHAPE_EDGE& b = s.Edge(m);
            const SHAPE_EDGE& a = s.Edge(partner[m]);
            const SHAPE_POINT& t = s.Point(b.tail);
            const SHAPE_POINT& h = s.Point(b.head);
            // A point shared with another ring pairs its edges across both: the ring alone
            // would not be the same outline.
            if (a.head != b.tail || t.inDegree != 1 || t.outDegree != 1 || b.dx * b.dx + b.dy * b.dy <= 1e-4) {
                fits = false;
                break;
            }
            double ax, ay, bx, by;
            JoinUnitOf(a, ax, ay);
            JoinUnitOf(b, bx, by);
            const double cross = ax * by - ay * bx;
            const double dot = ax * bx + ay * by;
            // The inner side of a turn goes back through the point and needs no cover; the outer
            // side is a fan from the point that holds at least the chord of the whole turn.
            if (!std::isfinite(cross) || std::fabs(cross) < 1e-4) {
                minCos = std::min(minCos, dot > 0.9999 ? 1.0 : 0.0);
            } else if (right ? cross <= -1e-4 : cross >= 1e-4) {
                minCos = std::min(minCos, std::sqrt(std::max(0.0, (1 + dot) / 2)));
            }
            area += t.x * h.y - h.x * t.y;
            box.x0 = std::min(box.x0, t.x);
            box.y0 = std::min(box.y0, t.y);
            box.x1 = std::max(box.x1, t.x);
            box.y1 = std::max(box.y1, t.y);
            for (int k = 0; k < kWidthDirections; k++) {
                const double along = t.x * kWidthCos[k] + t.y * kWidthSin[k];
                low[k] = std::min(low[k], along);
                high[k] = std::max(high[k], along);
            }
        }
        double narrowest = HUGE_VAL;
        for (int k = 0; k < kWidthDirections; k++) {
            narrowest = std::min(narrowest, high[k] - low[k]);
        }
        // Every point of the ring's area lies within half the ring's narrowest width (across any
        // direction, the line through the point leaves the ring within it) of its edges, so the
        // moved edges and the fans cover it when that is short of w times the cosine of the
        // widest half turn.
        const double reach = w * minCos - kCoverMargin;
        if (!fits || !(right ? area > 0 : area < 0) || minCos < 0.75 || reach <= 0 || !(narrowest <= 2 * reach)) {
            continue;
        }
        if (out.ringOf.empty()) {
            out.ringOf.assign(static_cast<size_t>(n), -1);
        }
        for (int m : members) {
            out.ringOf[m] = static_cast<int>(out.boxes.size());
        }
        // No point of its outline is farther from its edges than w over that cosine.
        const double grow = w / minCos + kApartMargin;
        out.boxes.push_back({box.x0 - grow, box.y0 - grow, box.x1 + grow, box.y1 + grow});
    }
    // An outline of closing rings alone stays as it is: what is left after them is nothing.
    if (static_cast<int>(out.boxes.size()) == rings) {
        out = ClosingRings();
    }
    out.leftOut.assign(out.boxes.size(), 1);
    return out;
}

RingBox EdgeBox(const Shape& s, int from, int to)
{
    const SHAPE_POINT& p = s.Point(from);
    const SHAPE_POINT& q = s.Point(to);
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

// Keeps every closing ring whose outline's box meets an edge of the rest of the outline (its
// join edges built so far, and the moved edges still to come) or another closing ring's box.
void KeepClosingRingsThatMeet(const Shape& raw, Shape& source, ClosingRings& closing)
{
    const BoxGrid grid(closing.boxes);
    auto keep = [&](int ring) { closing.leftOut[ring] = 0; };
    // Many long edges over many closing rings would cross cells by the million: past this
    // much looking, every ring is kept, which is always right.
    const long long budget = 64LL * (raw.EdgeCount() + source.EdgeCount()) + 4096;
    long long looked = 0;
    auto ask = [&](int from, int to) {
        looked += grid.ForEachMeeting(EdgeBox(raw, from, to), keep);
        return looked <= budget;
    };
    bool within = true;
    for (int k = 0; k < raw.EdgeCount() && within; k++) {
        const SHAPE_EDGE& e = raw.Edge(k);
        if (e.tail >= 0 && e.head >= 0) {
            within = ask(e.tail, e.head);
        }
    }
    for (int i = 0; i < source.EdgeCount() && within; i++) {
        const int from = source.SweepSource(i).resultTail;
        const int to = source.SweepSource(i).resultHead;
        if (closing.ringOf[i] < 0 && from >= 0 && to >= 0) {
            within = ask(from, to);
        }
    }
    if (!within) {
        std::fill(closing.leftOut.begin(), closing.leftOut.end(), 0);
        return;
    }
    for (size_t c = 0; c < closing.boxes.size(); c++) {
        grid.ForEachMeeting(closing.boxes[c], [&](int d) {
            if (d != static_cast<int>(c)) {
                keep(d);
            }
        });
    }
}

}  // namespace

int Shape::Offset(Shape* source, int joinType, double width, double miterLimit)
{
    if (!source || source == this) {
        return kRefused;
    }
    Clear();
    UseBackRefs(false);
    if (width == 0.0) {
        CopyGeometry(source);
        return kDone;
    }
    // A non-finite width or limit would put non-finite points into the outline.
    if (!std::isfinite(width) || std::isnan(miterLimit)) {
        return kRefused;
    }
    if (source->m_pointCount < 2 || source->m_edgeCount < 2 || source->m_clean != 1) {
        return kRefused;
    }
    // The outline is built in one pass, but one of this many edges would take seconds and
    // gigabytes before the sweep after it refused it for its size.
    if (static_cast<long long>(source->m_edgeCount) * JoinEdgesAtMost(joinType, width) > 8 * kMaxSweepEdges) {
        NoteRefusedForSize(false);
        return kRefused;
    }
    // Ordered only when changed since the last ordering (a fresh normalisation leaves its edges
    // in order).
    source->OrderEdgesAroundPoints();
    // Room for three points and edges per source edge (the moved edge and a join of a piece or two)
    // up front: most outlines fit, and growing by doubling copied the arrays a dozen times.
    if (source->m_edgeCount > 0) {
        Clear(3 * source->m_edgeCount + 16);
    }
    const int edgeCount = source->m_edgeCount;
    // The edge arriving at each edge's tail, whose moved edge the join there meets.
    std::vector<int> partner(static_cast<size_t>(edgeCount), -1);
    for (int i = 0; i < edgeCount; i++) {
        const int t = source->m_edges[i].tail;
        if (t < 0) {
            continue;
        }
        int e;
        if (width > 0) {
            e = source->NextEdgeAt(t, i);
            if (e < 0) {
                e = source->m_points[t].firstEdge;
            }
        } else {
            e = source->PrevEdgeAt(t, i);
            if (e < 0) {
                e = source->m_points[t].lastEdge;
            }
        }
        partner[i] = e < 0 ? i : e;
    }
    ClosingRings closing = FindClosingRings(*source, partner, std::fabs(width), width > 0);
    const bool mayLeaveOut = !closing.boxes.empty();
    source->UseSweepResultAux(true);
    source->UseSweepSourceAux(true);
    for (int i = 0; i < edgeCount; i++) {
        source->m_sweepSources[i].resultTail = -1;
        source->m_sweepSources[i].resultHead = -1;
    }
    auto join = [&](int i) {
        const SHAPE_EDGE& ei = source->m_edges[i];
        const int t = ei.tail;
        const int e = partner[i];
        double ax, ay, bx, by;
        JoinUnitOf(source->m_edges[e], ax, ay);
        JoinUnitOf(ei, bx, by);
        const double px = source->m_points[t].x;
        const double py = source->m_points[t].y;
        int start = -1, end = -1;
        if (width > 0) {
            LivarotPath::JoinOnRight(this, joinType, start, end, width, px, py, ax, ay, bx, by, miterLimit);
        } else {
            LivarotPath::JoinOnLeft(this, joinType, start, end, -width, px, py, ax, ay, bx, by, miterLimit);
        }
        source->m_sweepSources[e].resultHead = start;
        source->m_sweepSources[i].resultTail = end;
    };
    for (int i = 0; i < edgeCount; i++) {
        // The edges come in order but their points lie scattered among the points a
        // normalisation created and dropped: each would be a cache miss waited for, so the
        // point of an edge a few places ahead is asked for now.
        if (i + kPointAhead < edgeCount) {
            const int ahead = source->m_edges[i + kPointAhead].tail;
            if (ahead >= 0) {
                __builtin_prefetch(&source->m_points[ahead]);
            }
        }
        if (partner[i] < 0 || (mayLeaveOut && closing.ringOf[i] >= 0)) {
            continue;
        }
        join(i);
    }
    if (mayLeaveOut) {
        KeepClosingRingsThatMeet(*this, *source, closing);
        for (int i = 0; i < edgeCount; i++) {
            if (partner[i] >= 0 && closing.ringOf[i] >= 0 && !closing.leftOut[closing.ringOf[i]]) {
                join(i);
            }
        }
    }
    if (width < 0) {
        for (int k = 0; k < m_edgeCount; k++) {
            FlipEdge(k);
        }
    }
    for (int i = 0; i < edgeCount; i++) {
        NewEdge(source->m_sweepSources[i].resultTail, source->m_sweepSources[i].resultHead);
    }
    source->UseSweepSourceAux(false);
    source->UseSweepResultAux(false);
    return kDone;
}
