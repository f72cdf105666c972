// Normalisation and booleans by a downward sweep: source points and crossings are taken top
// to bottom, rounded to the 1/32 grid and gathered line by line; at each line's close the
// coincident points are merged and every touched source edge is cut at the line's points.
// Parallel pieces are merged with weights, windings are carried around every point, and the
// fill rule keeps the edges between inside and outside with the inside on their left.
#include "app/geometry/Shape.h"
#include "app/geometry/ShapeGrid_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr double kGridStep = 1.0 / 32.0;
// Coordinates beyond this are refused: their grid positions (32 per unit) and the sums and
// differences the sweep takes of them must stay exact in doubles.
constexpr double kMaxCoordinate = 1e9;
// Crossing events handled before the sweep gives up; the work budget stops it well before.
constexpr long long kMaxEventsCap = 20000000;

// False when a point is not finite or too far out for the sweep.
bool Sweepable(const Shape* s)
{
    for (int i = 0; i < s->PointCount(); i++) {
        const SHAPE_POINT& p = s->Point(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kMaxCoordinate ||
            std::fabs(p.y) > kMaxCoordinate) {
            return false;
        }
    }
    return true;
}

// Whether an edge between windings wl (left) and wr (right) stays: 1 as it is, -1 flipped,
// 0 dropped. mode 0 applies fill rule `rule`, mode 1 the boolean operation `rule`.
// Inline: the windings walk asks it for every edge it reaches.
__attribute__((always_inline)) inline int SelectEdge(int mode, int rule, bool invert, int wl, int wr)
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

// The checks every normalisation starts with: -1 when the source is to be swept, otherwise
// the result code (the result is cleared unless the request itself is refused).
int StartNormalizing(Shape* result, Shape* source)
{
    if (!source || source == result) {
        return Shape::kRefused;
    }
    result->Clear();
    result->UseBackRefs(false);
    if (source->PointCount() < 2 || source->EdgeCount() < 2) {
        return Shape::kDone;
    }
    if (!source->IsBalanced(true) || !Sweepable(source)) {
        return Shape::kRefused;
    }
    return -1;
}

ActiveEdge* NodeOf(Shape* shape, int edge)
{
    return static_cast<ActiveEdge*>(shape->SweepSource(edge).activeNode);
}

bool EdgeTouchesPoint(Shape* shape, int edge, int point)
{
    const SHAPE_EDGE& e = shape->Edge(edge);
    return e.tail == point || e.head == point;
}

}  // namespace

void Shape::EndSweepSources()
{
    DropSweepStretches();
    UsePointAux(false);
    UseEdgeAux(false);
    UseSweepSourceAux(false);
}

void Shape::SetSweepEdgeAux(int edge)
{
    const SHAPE_EDGE& e = m_edges[edge];
    SHAPE_EDGE_AUX& a = m_edgeAux[edge];
    a.gridDx = a.gridDy = 0.0;
    if (e.tail >= 0 && e.head >= 0) {
        a.gridDx = m_pointAux[e.head].gridX - m_pointAux[e.tail].gridX;
        a.gridDy = m_pointAux[e.head].gridY - m_pointAux[e.tail].gridY;
    }
    // The same bounds ShapeEdgeBoxNear works out, once per edge rather than per point tried.
    if (e.tail >= 0) {
        const double x0 = m_pointAux[e.tail].gridX, y0 = m_pointAux[e.tail].gridY;
        a.nearLeft = std::min(x0, x0 + a.gridDx) - kNearGrid;
        a.nearRight = std::max(x0, x0 + a.gridDx) + kNearGrid;
        a.nearTop = std::min(y0, y0 + a.gridDy) - kNearGrid;
        a.nearBottom = std::max(y0, y0 + a.gridDy) + kNearGrid;
    } else {
        a.nearLeft = a.nearTop = -HUGE_VAL;
        a.nearRight = a.nearBottom = HUGE_VAL;
    }
}

void Shape::PrepareSweepSource()
{
    PlaceSweepSourcePoints();
    for (int i = 0; i < m_edgeCount; i++) {
        m_edgeMerged[i] = 0;
        m_edgeWeights[i] = 1;
        SetSweepEdgeAux(i);
        m_sweepSources[i] = SHAPE_SWEEP_SOURCE();
        m_waitingLists[i] = -1;
    }
    SplitOverlappingSweepEdges();
    OrderSweepSourcePoints();
}

void Shape::SweptEnds(int point, int& lastUp, int& lastDown, std::vector<int32_t>& ups,
                      std::vector<int32_t>& downs) const
{
    ups.clear();
    downs.clear();
    int guard = m_points[point].inDegree + m_points[point].outDegree + 1;
    for (int e = m_points[point].firstEdge; e >= 0 && guard-- > 0; e = NextEdgeAt(point, e)) {
        if (!m_edgeMerged[e]) {
            const SHAPE_EDGE& ed = m_edges[e];
            (std::max(ed.tail, ed.head) == point ? ups : downs).push_back(e);
        }
    }
    lastUp = ups.empty() ? -1 : ups.back();
    lastDown = downs.empty() ? -1 : downs.back();
}

// The edge's span on the current line is the point alone, and the edge heads the line's
// touched list.
inline void Shape::PutOnTouchedList(Shape* s, int e, int point)
{
    SHAPE_SWEEP_SOURCE& src = s->m_sweepSources[e];
    src.firstOnLine = src.lastOnLine = point;
    src.nextTouchedShape = m_touchedShape;
    src.nextTouchedEdge = m_touchedEdge;
    m_touchedShape = s;
    m_touchedEdge = e;
}

// Built into each of its few callers: as a call, saving and passing its seven arguments cost
// about a quarter of its work, and it runs for every edge end and crossing.
__attribute__((always_inline)) inline void Shape::RecordChange(int point, int lineStart, int kind,
                                                               Shape* firstShape, int firstEdge,
                                                               Shape* secondShape, int secondEdge)
{
    if (m_changeCount >= m_changeCapacity) {
        m_changeCapacity = 2 * m_changeCount + 1;
        m_changes.resize(static_cast<size_t>(m_changeCapacity));
    }
    SHAPE_CHANGE& c = m_changes[m_changeCount++];
    c.kind = kind;
    c.point = point;
    c.firstShape = firstShape;
    c.firstEdge = firstEdge;
    c.secondShape = secondShape;
    c.secondEdge = secondEdge;
    c.leftShape = nullptr;
    c.leftEdge = -1;
    c.rightShape = nullptr;
    c.rightEdge = -1;
    if (firstShape && firstEdge >= 0) {
        if (ActiveEdge* n = NodeOf(firstShape, firstEdge)) {
            if (ActiveEdge* l = n->Prev()) {
                c.leftShape = l->shape;
                c.leftEdge = l->edge;
            }
        }
    }
    Shape* rs = secondShape ? secondShape : firstShape;
    const int re = secondShape ? secondEdge : firstEdge;
    if (rs && re >= 0) {
        if (ActiveEdge* n = NodeOf(rs, re)) {
            if (ActiveEdge* r = n->Next()) {
                c.rightShape = r->shape;
                c.rightEdge = r->edge;
            }
        }
    }
    auto touch = [&](Shape* s, int e) {
        if (!s || e < 0) {
            return;
        }
        SHAPE_SWEEP_SOURCE& src = s->m_sweepSources[e];
        const double x = m_points[point].x;
        if (src.firstOnLine < lineStart) {
            PutOnTouchedList(s, e, point);
            return;
        }
        if (x < m_points[src.firstOnLine].x) {
            src.firstOnLine = point;
        }
        if (src.lastOnLine < lineStart || x > m_points[src.lastOnLine].x) {
            src.lastOnLine = point;
        }
    };
    touch(firstShape, firstEdge);
    touch(secondShape, secondEdge);
}

int Shape::MergeCoincidentPoints(int first, int end)
{
    if (!(m_flags & kHasPointAux) || first < 0 || end > m_pointCount || end <= first) {
        return std::max(first, std::min(end, m_pointCount));
    }
    if (end == first + 1) {
        // Most lines of curved outlines hold one point: nothing to order or merge.
        m_pointAux[first].oldIndex = first;
        m_pointAux[first].newIndex = first;
        return end;
    }
    for (int i = first; i < end; i++) {
        m_pointAux[i].oldIndex = i;
    }
    OrderPointRangeByRank(first, end - 1);
    // Most lines hold no two points at one place: nothing moves past the sort, and each point's
    // new number is written straight away.
    bool distinct = true;
    for (int i = first + 1; i < end && distinct; i++) {
        distinct = m_points[i].x != m_points[i - 1].x || m_points[i].y != m_points[i - 1].y;
    }
    if (distinct) {
        for (int i = first; i < end; i++) {
            m_pointAux[m_pointAux[i].oldIndex].newIndex = i;
        }
        return end;
    }
    // Pairs of (creation index, merged index); the column is written once all points have moved.
    std::vector<int>& map = m_sweepScratch;
    map.clear();
    int w = first - 1;
    for (int i = first; i < end; i++) {
        const int created = m_pointAux[i].oldIndex;
        if (w < first || m_points[i].x != m_points[w].x || m_points[i].y != m_points[w].y) {
            w++;
            if (w != i) {
                m_points[w] = m_points[i];
                m_pointAux[w] = m_pointAux[i];
            }
        } else if (!m_pointAux[w].leftShape && m_pointAux[i].leftShape) {
            m_pointAux[w].leftShape = m_pointAux[i].leftShape;
            m_pointAux[w].leftEdge = m_pointAux[i].leftEdge;
        }
        map.push_back(created);
        map.push_back(w);
    }
    for (size_t k = 0; k + 1 < map.size(); k += 2) {
        m_pointAux[map[k]].newIndex = map[k + 1];
    }
    return w + 1;
}

namespace {

// One step of a walk over the neighbours of a line's changed edges: the points it tested
// and the walk it belonged to (its place among the line's walks).
struct TouchStep {
    uint32_t line = 0;
    uint32_t walk = 0;
    int from = 0, to = -1;
};

static_assert(sizeof(TouchStep) == 16, "a walk step is kept in 16 bytes");
static_assert(sizeof(SHAPE_SWEEP_SOURCE) == 48, "the touch check's answer fills the record's padding");

// The steps of the shapes being swept, two per edge (walking left, walking right).
struct TouchSteps {
    const Shape* shape = nullptr;
    std::vector<TouchStep> steps;
};

thread_local uint32_t t_TouchLine = 0;
thread_local TouchSteps t_TouchSteps[4];
thread_local unsigned t_TouchStepsNext = 0;

// The number of the next line walked. Steps keep it in 32 bits (16 bytes a step, four to a
// cache line of the walks' hottest reads); when it wraps round, every step kept is cleared, so
// that none left from four billion lines before can pass for one of this line.
uint32_t NextTouchLine()
{
    if (++t_TouchLine == 0) {
        for (TouchSteps& t : t_TouchSteps) {
            t.steps.assign(t.steps.size(), TouchStep());
        }
        t_TouchLine = 1;
    }
    return t_TouchLine;
}

// Per walk of the current line, the count of span changes on the line once it was over
// (0 while it runs): one entry per walk stamps all its steps at once.
thread_local std::vector<uint64_t> t_WalkStamps;

thread_local TouchSteps* t_LastSteps = nullptr;

// The steps of shape s, two per edge, kept until four other shapes have been walked.
TouchStep* StepsOf(const Shape* s)
{
    TouchSteps* slot = t_LastSteps && t_LastSteps->shape == s ? t_LastSteps : nullptr;
    if (!slot)
        for (TouchSteps& t : t_TouchSteps)
            if (t.shape == s)
                slot = &t;
    if (!slot) {
        slot = &t_TouchSteps[t_TouchStepsNext++ % 4];
        slot->shape = s;
        slot->steps.assign(slot->steps.size(), TouchStep());
    }
    t_LastSteps = slot;
    const size_t need = 2 * static_cast<size_t>(s->EdgeCount());
    if (slot->steps.size() < need)
        slot->steps.resize(need);
    return slot->steps.data();
}

// Most lines walk the edges of the shape the line before walked: its steps without the search.
inline TouchStep* StepsOfRecent(const Shape* s)
{
    TouchSteps* last = t_LastSteps;
    if (last && last->shape == s && last->steps.size() >= 2 * static_cast<size_t>(s->EdgeCount())) {
        return last->steps.data();
    }
    return StepsOf(s);
}

}  // namespace

// The first touch any walk of a line could find is on one of a record's own edges beyond its
// span, or on a neighbour a walk reaches; a walk goes past a neighbour only when that one
// touches a point, and one that touches no point of the line but those already on its span
// changes nothing there. So when no record's edge and no neighbour a walk could reach touches
// a point off that edge's span, nothing is collected (crossings put their points on both
// edges' spans before the line closes). With exact false, a point in an edge's near box counts
// as touching it. xs holds the x of the line's points, level and in order, at most 16, and
// then a NaN.
__attribute__((always_inline)) inline bool Shape::LineCollectsNothing(int L0, int L1, const double* xs, bool exact)
{
    // Each edge's answer is kept in its record under the line's first point and the kind of
    // check; past 2^28 points the numbers would not fit, and the walks decide.
    if (L0 >= (1 << 28)) {
        return false;
    }
    const uint32_t key = static_cast<uint32_t>(L0) << 3 | (exact ? 4u : 0u);
    const double ly = m_points[L0].y;
    enum Near : uint32_t { kNone, kOnSpan, kOff };
    // Whether edge e touches points of the line other than its own ends (with exact false,
    // holds them in its near box), and if so whether all of them lie on its span on this line.
    // xs ends in a NaN, which no near box holds: the scan stops there.
    auto nearLine = [&](Shape* s, int e, const SHAPE_SWEEP_SOURCE& own) __attribute__((always_inline)) {
        const SHAPE_EDGE_AUX& a = s->m_edgeAux[e];
        if (ly < a.nearTop || ly > a.nearBottom) {
            return kNone;
        }
        // An edge off the line has no span here: from = to + 1.
        const bool onLine = own.firstOnLine >= L0 && own.lastOnLine < L1;
        const int from = onLine ? own.firstOnLine : L1, to = onLine ? own.lastOnLine : L0;
        Near near = kNone;
        for (int i = 0; xs[i] <= a.nearRight; i++) {
            const int p = L0 + i;
            if (xs[i] < a.nearLeft || p == own.resultTail || p == own.resultHead) {
                continue;
            }
            const bool off = p < from || p > to;
            if (exact) {
                // A walk goes on past an edge only when it touches a point: one on its span that
                // it does not touch takes no walk further.
                if (!off && near == kOnSpan) {
                    continue;
                }
                m_sweepWork++;
                if (!PointTouchesEdge(s, e, p, false, xs[i], ly)) {
                    continue;
                }
            }
            if (off) {
                return kOff;
            }
            near = kOnSpan;
        }
        return near;
    };
    // The walks of a line's records meet the same few edges again and again (on bars, three
    // looks an edge): each edge's answer is kept for the line in its record.
    auto nearOf = [&](Shape* s, int e) __attribute__((always_inline)) {
        SHAPE_SWEEP_SOURCE& own = s->m_sweepSources[e];
        if ((own.checkedNear & ~3u) == key) {
            return static_cast<Near>(own.checkedNear & 3u);
        }
        const Near near = nearLine(s, e, own);
        own.checkedNear = key | near;
        return near;
    };
    const int guard = m_activeSet.Count() + 1;
    // False when some neighbour the walk from (s, e) could reach might change.
    auto walkStill = [&](Shape* s, int e, bool left) __attribute__((always_inline)) {
        for (int steps = 0; s && e >= 0 && steps < guard; steps++) {
            const Near near = nearOf(s, e);
            if (near == kOff) {
                return false;
            }
            if (near == kNone) {
                return true;
            }
            ActiveEdge* node = NodeOf(s, e);
            ActiveEdge* next = node ? (left ? node->Prev() : node->Next()) : nullptr;
            if (!next) {
                return true;
            }
            s = next->shape;
            e = next->edge;
        }
        // Cut short by the guard: the walks decide.
        return !(s && e >= 0);
    };
    for (int k = 0; k < m_changeCount; k++) {
        const SHAPE_CHANGE& c = m_changes[k];
        if ((c.firstShape && c.firstEdge >= 0 && nearOf(c.firstShape, c.firstEdge) == kOff) ||
            (c.secondShape && c.secondEdge >= 0 && nearOf(c.secondShape, c.secondEdge) == kOff) ||
            !walkStill(c.leftShape, c.leftEdge, true) || !walkStill(c.rightShape, c.rightEdge, false)) {
            return false;
        }
    }
    return true;
}

// The exact check apart from the line close: built in there, it slowed the box check of every line.
__attribute__((noinline)) bool Shape::LineCollectsNothingExactly(int L0, int L1, const double* xs)
{
    return LineCollectsNothing(L0, L1, xs, true);
}

// This and EmitChangedEdges are built into the line close, their one caller, which runs per line.
__attribute__((always_inline)) inline void Shape::CollectTouchingPoints(int lineStart, int lineEnd)
{
    if (lineEnd - lineStart == 1) {
        CollectTouchingPointsAt(lineStart);
        return;
    }
    const int L0 = lineStart;
    const int L1 = lineEnd;
    const SHAPE_POINT* points = m_points.data();
    auto touches = [&](Shape* s, int e, int p) {
        m_sweepWork++;
        const double px = points[p].x, py = points[p].y;
        const SHAPE_EDGE_AUX& a = s->m_edgeAux[e];
        if (px < a.nearLeft || px > a.nearRight || py < a.nearTop || py > a.nearBottom) {
            return false;
        }
        // The edge's own ends on the line never count, as PointTouchesEdge says first.
        const SHAPE_SWEEP_SOURCE& own = s->m_sweepSources[e];
        return p != own.resultTail && p != own.resultHead && PointTouchesEdge(s, e, p, false, px, py);
    };
    // Most lines meet no edge beyond their records' own points, and then every walk below stops
    // having changed nothing (see LineCollectsNothing). The near boxes tell most such lines of
    // bars at once; on curves a slanted edge's box holds many points it misses, and the exact
    // test then tells them, at less cost than the walks it spares.
    if (L1 > L0 && L1 - L0 <= 16) {
        double xs[17];
        const double ly = points[L0].y;
        bool level = true;
        for (int p = L0; p < L1; p++) {
            xs[p - L0] = points[p].x;
            // Out of order, the early stop in the check could miss a point: then the walks decide.
            level = level && points[p].y == ly && (p == L0 || xs[p - L0] > xs[p - L0 - 1]);
        }
        xs[L1 - L0] = std::numeric_limits<double>::quiet_NaN();
        if (level && (LineCollectsNothing(L0, L1, xs, false) || LineCollectsNothingExactly(L0, L1, xs))) {
            return;
        }
    }
    // Every change of an edge's span on this line counts: a walk that starts where an
    // earlier one passed, on points it tested, with nothing changed since that walk was
    // over, would only repeat it. Many edges through one point (nested outlines sharing
    // a side) otherwise had every one of them walk all the others.
    const uint32_t line = NextTouchLine();
    uint64_t stamp = 0;
    auto widen = [&](Shape* s, int e, int p) {
        SHAPE_SWEEP_SOURCE& src = s->m_sweepSources[e];
        if (src.firstOnLine < L0) {
            PutOnTouchedList(s, e, p);
            ++stamp;
        } else if (p < src.firstOnLine || p > src.lastOnLine) {
            src.firstOnLine = std::min(src.firstOnLine, p);
            src.lastOnLine = std::max(src.lastOnLine, p);
            ++stamp;
        }
    };
    // The steps of the last shape looked up: a walk stays among the edges of one or two shapes,
    // and looking the shape up again for every step cost more than the step.
    const Shape* stepShape = nullptr;
    TouchStep* stepBase = nullptr;
    auto stepOf = [&](const Shape* sh, int e, int side) -> TouchStep& {
        if (sh != stepShape) {
            stepBase = StepsOfRecent(sh);
            stepShape = sh;
        }
        return stepBase[2 * static_cast<size_t>(e) + static_cast<size_t>(side)];
    };
    std::vector<uint64_t>& walkStamps = t_WalkStamps;
    walkStamps.clear();
    // The span of each record as it stood before any edge was widened.
    std::vector<int>& span = m_sweepScratch;
    span.assign(static_cast<size_t>(2 * m_changeCount), 0);
    for (int k = 0; k < m_changeCount; k++) {
        const SHAPE_CHANGE& c = m_changes[k];
        int lo = c.point, hi = c.point;
        auto cover = [&](Shape* s, int e) {
            if (!s || e < 0) {
                return;
            }
            const SHAPE_SWEEP_SOURCE& src = s->m_sweepSources[e];
            if (src.firstOnLine >= L0 && src.firstOnLine < L1) {
                lo = std::min(lo, src.firstOnLine);
                hi = std::max(hi, src.lastOnLine);
            }
        };
        cover(c.firstShape, c.firstEdge);
        cover(c.secondShape, c.secondEdge);
        span[2 * k] = std::max(lo, L0);
        span[2 * k + 1] = std::min(hi, L1 - 1);
    }
    const int guard = m_activeSet.Count() + 1;
    for (int k = 0; k < m_changeCount; k++) {
        const SHAPE_CHANGE& c = m_changes[k];
        const int lo = span[2 * k];
        const int hi = span[2 * k + 1];
        auto extend = [&](Shape* s, int e) {
            if (!s || e < 0) {
                return;
            }
            SHAPE_SWEEP_SOURCE& src = s->m_sweepSources[e];
            if (src.firstOnLine < L0) {
                return;
            }
            while (src.firstOnLine - 1 >= L0 && touches(s, e, src.firstOnLine - 1)) {
                src.firstOnLine--;
                ++stamp;
            }
            while (src.lastOnLine + 1 < L1 && touches(s, e, src.lastOnLine + 1)) {
                src.lastOnLine++;
                ++stamp;
            }
        };
        extend(c.firstShape, c.firstEdge);
        extend(c.secondShape, c.secondEdge);
        // Neighbours with no point of their own on the line may still pass through its points.
        // Each neighbour is tried on the points the one before it reached: an edge beyond one
        // that passes through a point may pass through the same point, and an edge already on
        // the line may have been reached from a record whose points it does not cover.
        for (int side = 0; side < 2; side++) {
            const bool left = side == 0;
            Shape* s = left ? c.leftShape : c.rightShape;
            int e = left ? c.leftEdge : c.rightEdge;
            int from = lo, to = hi;
            const uint32_t walk = static_cast<uint32_t>(walkStamps.size());
            walkStamps.push_back(0);
            bool over = false;
            for (int steps = 0; s && e >= 0 && steps < guard; steps++) {
                TouchStep& step = stepOf(s, e, side);
                if (step.line == line && walkStamps[step.walk] == stamp && from >= step.from && to <= step.to) {
                    over = true;
                    break;
                }
                step = {line, walk, from, to};
                SHAPE_SWEEP_SOURCE& src = s->m_sweepSources[e];
                bool any = false;
                if (left) {
                    for (int p = to; p >= from; p--) {
                        if (touches(s, e, p)) {
                            widen(s, e, p);
                            any = true;
                        }
                    }
                    for (int p = from - 1; p >= L0 && touches(s, e, p); p--) {
                        widen(s, e, p);
                        any = true;
                    }
                } else {
                    for (int p = from; p <= to; p++) {
                        if (touches(s, e, p)) {
                            widen(s, e, p);
                            any = true;
                        }
                    }
                    for (int p = to + 1; p < L1 && touches(s, e, p); p++) {
                        widen(s, e, p);
                        any = true;
                    }
                }
                ActiveEdge* node = NodeOf(s, e);
                ActiveEdge* next = node ? (left ? node->Prev() : node->Next()) : nullptr;
                if (!any || !next) {
                    over = true;
                    break;
                }
                from = std::max(src.firstOnLine, L0);
                to = std::min(src.lastOnLine, L1 - 1);
                s = next->shape;
                e = next->edge;
            }
            // A walk cut short by the guard leaves its steps unstamped: nothing may stop at them.
            walkStamps[walk] = over ? stamp : ~uint64_t(0);
        }
    }
}

void Shape::CollectTouchingPointsAt(int point)
{
    // A line of one point: every walk tries that point alone, so a step taken once on the
    // line would go the same way again and ends any walk that comes to it. Apart from the
    // longer lines' walks, which ran slower with it inlined among them.
    const uint32_t line = NextTouchLine();
    const double px = m_points[point].x, py = m_points[point].y;
    const int guard = m_activeSet.Count() + 1;
    const Shape* stepShape = nullptr;
    TouchStep* stepBase = nullptr;
    for (int k = 0; k < m_changeCount; k++) {
        const SHAPE_CHANGE& c = m_changes[k];
        for (int side = 0; side < 2; side++) {
            const bool left = side == 0;
            Shape* s = left ? c.leftShape : c.rightShape;
            int e = left ? c.leftEdge : c.rightEdge;
            for (int steps = 0; s && e >= 0 && steps < guard; steps++) {
                if (s != stepShape) {
                    stepBase = StepsOfRecent(s);
                    stepShape = s;
                }
                TouchStep& step = stepBase[2 * static_cast<size_t>(e) + static_cast<size_t>(side)];
                if (step.line == line) {
                    break;
                }
                step.line = line;
                m_sweepWork++;
                const SHAPE_EDGE_AUX& a = s->m_edgeAux[e];
                SHAPE_SWEEP_SOURCE& src = s->m_sweepSources[e];
                if (px < a.nearLeft || px > a.nearRight || py < a.nearTop || py > a.nearBottom ||
                    point == src.resultTail || point == src.resultHead ||
                    !PointTouchesEdge(s, e, point, false, px, py)) {
                    break;
                }
                if (src.firstOnLine < point) {
                    PutOnTouchedList(s, e, point);
                }
                ActiveEdge* node = NodeOf(s, e);
                ActiveEdge* next = node ? (left ? node->Prev() : node->Next()) : nullptr;
                if (!next) {
                    break;
                }
                s = next->shape;
                e = next->edge;
            }
        }
    }
}

__attribute__((always_inline)) inline void Shape::EmitChangedEdges(int lineStart, int lineEnd, Shape* a, Shape* b,
                                                                   int operation)
{
    (void)a;
    const bool reverseB = b && (operation == kDifference || operation == kSymmetricDifference);
    auto orientation = [&](Shape* s) { return reverseB && s == b ? 0 : 1; };
    for (int k = 0; k < m_changeCount; k++) {
        const SHAPE_CHANGE& c = m_changes[k];
        if (c.firstShape && c.firstEdge >= 0) {
            EmitEdgePieces(lineStart, lineEnd, c.firstShape, c.firstEdge, orientation(c.firstShape));
        }
        if (c.secondShape && c.secondEdge >= 0) {
            EmitEdgePieces(lineStart, lineEnd, c.secondShape, c.secondEdge, orientation(c.secondShape));
        }
    }
    // The neighbours that gained points on the line are all on the touched list: emitting from
    // the list reaches the same edges as walking the neighbours of every record, without walking
    // long runs of coincident edges once per record. The list's tail holds the records' own
    // edges, emitted above.
    Shape* s = m_touchedShape;
    int e = m_touchedEdge;
    int guard = m_activeSet.capacity + 1;
    while (s && e >= 0 && guard-- > 0 && !(s == m_recordedShape && e == m_recordedEdge)) {
        EmitEdgePieces(lineStart, lineEnd, s, e, orientation(s));
        const SHAPE_SWEEP_SOURCE& src = s->m_sweepSources[e];
        s = src.nextTouchedShape;
        e = src.nextTouchedEdge;
    }
}

// Built into the loops over a line's changed edges: most calls find the edge done already and
// return at once, and the call cost more than that test.
__attribute__((always_inline)) inline void Shape::EmitEdgePieces(int lineStart, int lineEnd, Shape* source, int edge,
                                                                 int orientation)
{
    SHAPE_SWEEP_SOURCE& src = source->m_sweepSources[edge];
    if (src.emittedTo >= lineStart && src.emittedTo < lineEnd) {
        return;
    }
    if (src.firstOnLine < lineStart || src.firstOnLine >= lineEnd || src.lastOnLine < src.firstOnLine ||
        src.lastOnLine >= lineEnd) {
        return;
    }
    if (src.firstOnLine == src.lastOnLine && src.pieceStart == src.firstOnLine) {
        // An edge that starts on the line and meets it nowhere else: no piece yet.
        src.emittedTo = lineEnd - 1;
        return;
    }
    const SHAPE_EDGE_AUX& aux = source->m_edgeAux[edge];
    // Its direction down the sweep points right (or straight down); level edges are taken left to right.
    const bool rightward = aux.gridDy == 0.0 || (aux.gridDy > 0.0 ? aux.gridDx >= 0.0 : aux.gridDx <= 0.0);
    const int downward = (aux.gridDy > 0.0 || (aux.gridDy == 0.0 && aux.gridDx >= 0.0)) ? 1 : 0;
    const int step = rightward ? 1 : -1;
    int from = rightward ? src.firstOnLine : src.lastOnLine;
    const int to = rightward ? src.lastOnLine : src.firstOnLine;
    // A piece that would cut the corner of a one-step stair goes through the point below its start.
    const int s0 = src.pieceStart;
    if (s0 >= 0 && s0 < m_pointCount) {
        const SHAPE_POINT& ps = m_points[s0];
        const SHAPE_POINT& pf = m_points[from];
        const int before = from - step;
        if (ps.y == pf.y - kGridStep && pf.x == ps.x + step * kGridStep && before >= lineStart &&
            before < lineEnd && m_points[before].x == ps.x) {
            EmitEdgePiece(source, edge, before, orientation, downward);
        }
        // The mirror case: an edge through a cell corner touches the cell one step behind its
        // start as well; stepping back there and forward again would zigzag across the corner
        // and cross the pieces of an edge through the same corner the other way. It goes
        // straight down instead.
        const int after = from + step;
        if (from != to && ps.y == pf.y - kGridStep && pf.x == ps.x - step * kGridStep &&
            m_points[after].x == ps.x) {
            from = after;
        }
    }
    for (int q = from;; q += step) {
        EmitEdgePiece(source, edge, q, orientation, downward);
        if (q == to) {
            break;
        }
    }
    source->m_sweepSources[edge].emittedTo = lineEnd - 1;
}

// Built into its two loops in EmitEdgePieces: it runs once per piece of every swept edge.
__attribute__((always_inline)) inline void Shape::EmitEdgePiece(Shape* source, int edge, int point, int orientation,
                                                                int downward)
{
    const int s0 = source->m_sweepSources[edge].pieceStart;
    if (s0 == point) {
        return;  // an edge starting on the line: no piece yet, and NewEdge would refuse it
    }
    const int tail = orientation == downward ? s0 : point;
    const int head = orientation == downward ? point : s0;
    const int n = NewEdge(tail, head);
    source->m_sweepSources[edge].pieceStart = point;
    if (n < 0) {
        return;
    }
    m_edgeWeights[n] = source->m_edgeWeights[edge];
    if ((m_flags & kHasBackRefs) && (source->m_flags & kHasBackRefs)) {
        const SHAPE_BACK_REF& from = source->m_backRefs[edge];
        const SHAPE_EDGE_AUX& aux = source->m_edgeAux[edge];
        SHAPE_BACK_REF& to = m_backRefs[n];
        to.pathIndex = from.pathIndex;
        to.pieceIndex = from.pieceIndex;
        const double len2 = aux.GridLength2();
        if (len2 < 1e-5) {
            to.tStart = to.tEnd = from.tStart;
        } else {
            const SHAPE_POINT_AUX& t0 = source->m_pointAux[source->m_edges[edge].tail];
            auto param = [&](int p) {
                const double t =
                    ((m_points[p].y - t0.gridY) * aux.gridDy + (m_points[p].x - t0.gridX) * aux.gridDx) / len2;
                return (1.0 - t) * from.tStart + t * from.tEnd;
            };
            to.tStart = param(tail);
            to.tEnd = param(head);
        }
    }
    int guard = m_pointCount + 1;
    int32_t& waiting = source->m_waitingLists[edge];
    for (int p = waiting; p >= 0 && guard-- > 0; p = m_pointAux[p].nextWaiting) {
        m_pointAux[p].leftShape = this;
        m_pointAux[p].leftEdge = n;
    }
    m_waitingLists[n] = waiting;
    waiting = -1;
}

void Shape::MergeParallelEdges(bool removeMerged)
{
    std::vector<int>& seen = m_sweepScratch;
    seen.assign(static_cast<size_t>(m_pointCount), -1);
    std::vector<char> dead(static_cast<size_t>(m_edgeCount), 0);
    std::vector<int> list;
    std::vector<SHAPE_STAR_ENTRY> star;
    const bool orderStars = !removeMerged;
    int ends = 0;
    auto appendWaiting = [&](int survivor, int other) {
        int guard = m_pointCount + 1;
        int last = -1;
        for (int p = m_waitingLists[other]; p >= 0 && guard-- > 0; p = m_pointAux[p].nextWaiting) {
            m_pointAux[p].leftEdge = survivor;
            last = p;
        }
        if (last < 0) {
            return;
        }
        m_pointAux[last].nextWaiting = m_waitingLists[survivor];
        m_waitingLists[survivor] = m_waitingLists[other];
        m_waitingLists[other] = -1;
    };
    for (int p = 0; p < m_pointCount; p++) {
        const int degree = m_points[p].inDegree + m_points[p].outDegree;
        if (degree < 2) {
            ends += degree;
            continue;
        }
        if (degree == 2) {
            // Most points: two edges, parallel only when they lead to the same point.
            const int a = m_points[p].firstEdge;
            const int b = a >= 0 ? NextEdgeAt(p, a) : -1;
            if (a >= 0 && b >= 0) {
                const SHAPE_EDGE& ea = m_edges[a];
                const SHAPE_EDGE& eb = m_edges[b];
                if ((ea.tail == p ? ea.head : ea.tail) != (eb.tail == p ? eb.head : eb.tail)) {
                    ends += 2;
                    continue;
                }
            }
        }
        CollectPointList(p, list);
        for (int e : list) {
            const SHAPE_EDGE& ed = m_edges[e];
            const int other = ed.tail == p ? ed.head : ed.tail;
            if (other < 0) {
                continue;
            }
            const int survivor = seen[other];
            if (survivor < 0) {
                seen[other] = e;
                continue;
            }
            const bool same = m_edges[survivor].tail == ed.tail;
            m_edgeWeights[survivor] += same ? m_edgeWeights[e] : -m_edgeWeights[e];
            appendWaiting(survivor, e);
            DetachTail(e);
            DetachHead(e);
            dead[e] = 1;
        }
        for (int e : list) {
            const SHAPE_EDGE& ed = m_edges[e];
            if (ed.tail >= 0 && ed.head >= 0) {
                seen[ed.tail == p ? ed.head : ed.tail] = -1;
            }
        }
        // The point's edges are all merged now (a pair is merged at its lower point, and the
        // later points' merges leave this one's list alone): ordered here, while they are at
        // hand, rather than in a pass of their own. Two edges are left for the keeping.
        const int left = m_points[p].inDegree + m_points[p].outDegree;
        ends += left;
        if (orderStars && left > 2) {
            OrderStarAt(p, left, list, star);
        }
    }
    m_starsOrderedEnds = orderStars ? ends : -1;
    if (removeMerged) {
        // The edges end up where deleting the dead ones highest first, each hole taken by the last
        // edge, would put them, in one move: one at a time, every move rebuilt the lists of its ends,
        // which at a point of many edges made the merge quadratic.
        std::vector<int> order(static_cast<size_t>(m_edgeCount));
        for (int e = 0; e < m_edgeCount; e++) {
            order[e] = e;
        }
        int count = m_edgeCount;
        for (int e = m_edgeCount - 1; e >= 0; e--) {
            if (dead[e]) {
                order[e] = order[count - 1];
                count--;
            }
        }
        if (count < m_edgeCount) {
            KeepEdgesInOrder(order, count);
            for (int e = 0; e < count; e++) {
                if (order[e] == e) {
                    continue;
                }
                int guard = m_pointCount + 1;
                for (int p = m_waitingLists[e]; p >= 0 && guard-- > 0; p = m_pointAux[p].nextWaiting) {
                    m_pointAux[p].leftEdge = e;
                }
            }
        }
        dead.assign(static_cast<size_t>(m_edgeCount), 0);
    }
    // Otherwise the merged-away edges stay where they are, detached from their points: the
    // windings never reach them and the fill rule removes them with the other dropped edges,
    // in one move of the arrays instead of two. Their waiting points went to the survivors.
    for (int e = 0; e < m_edgeCount; e++) {
        if (!dead[e] && m_edgeWeights[e] < 0) {
            FlipEdge(e);
        }
    }
}

int Shape::WindingLeftOf(int point) const
{
    if (!(m_flags & kHasPointAux) || !(m_flags & kHasSweepResults) || point < 0 || point >= m_pointCount) {
        return 0;
    }
    const SHAPE_POINT_AUX& a = m_pointAux[point];
    if (a.leftShape != this || a.leftEdge < 0 || a.leftEdge >= m_edgeCount) {
        return 0;
    }
    const SHAPE_EDGE& e = m_edges[a.leftEdge];
    return e.tail < e.head ? m_sweepResults[a.leftEdge].windingLeft : m_sweepResults[a.leftEdge].windingRight;
}

void Shape::ComputeWindings(bool rayTest)
{
    if (!(m_flags & kHasSweepResults)) {
        return;
    }
    for (int e = 0; e < m_edgeCount; e++) {
        m_sweepResults[e].visited = 0;
    }
    OrderEdgesAroundPoints();
    WalkWindings(
        rayTest, [&](int e) { return m_sweepResults[e].visited != 0; }, [&](int e) { m_sweepResults[e].visited = 1; },
        -1);
}

template <typename Visited, typename Reached>
void Shape::WalkWindings(bool rayTest, const Visited& visited, const Reached& reached, int ends)
{
    auto weightOf = [&](int e) { return (m_flags & kHasEdgeWeights) ? m_edgeWeights[e] : 1; };
    // Winding of the region met when turning backward past edge e around point q.
    auto beyond = [&](int e, int q) {
        return m_edges[e].head == q ? m_sweepResults[e].windingRight : m_sweepResults[e].windingLeft;
    };
    // The edge before e round q, the list taken as a ring. Round a point of two edges that is
    // the other one whichever comes first: the point's record is read only for more edges.
    auto ringPrev = [&](int q, int e) {
        const int prev = PrevEdgeAt(q, e);
        if (prev >= 0) {
            return prev;
        }
        const int after = NextEdgeAt(q, e);
        if (after < 0) {
            return e;
        }
        return NextEdgeAt(q, after) < 0 ? after : m_points[q].lastEdge;
    };
    auto endsOf = [&](int e) { return (m_edges[e].tail >= 0 ? 1 : 0) + (m_edges[e].head >= 0 ? 1 : 0); };
    struct Step {
        int edge;    // edge the walk came along
        int point;   // point it reached
        int cursor;  // last edge examined around the point
    };
    std::vector<Step> chain;
    int reachedEnds = 0;
    for (int p = 0; p < m_pointCount; p++) {
        // Every edge end on the points reached: no point has an edge left to start from.
        if (ends >= 0 && reachedEnds >= ends) {
            break;
        }
        if (m_points[p].firstEdge < 0 || visited(m_points[p].firstEdge)) {
            continue;
        }
        // The walk starts on the point's first edge: a point of two edges may not be ordered yet.
        if (m_points[p].inDegree + m_points[p].outDegree == 2) {
            OrderEdgePair(p);
        }
        const int first = m_points[p].firstEdge;
        int w = 0;
        if (p != 0) {
            w = rayTest ? WindingAt(m_points[p].x, m_points[p].y) : WindingLeftOf(p);
        }
        if (m_points[p].inDegree + m_points[p].outDegree == 1 && m_edges[first].head == p) {
            if (weightOf(first) == 0) {
                FlipEdge(first);
            } else if ((m_flags & kHasPointAux) && m_edges[first].tail >= 0) {
                m_pointAux[m_edges[first].tail].leftShape = m_pointAux[p].leftShape;
                m_pointAux[m_edges[first].tail].leftEdge = m_pointAux[p].leftEdge;
            }
        }
        SHAPE_SWEEP_RESULT& r = m_sweepResults[first];
        if (m_edges[first].head == p) {
            w += weightOf(first);
        }
        r.windingLeft = w;
        r.windingRight = w - weightOf(first);
        reached(first);
        reachedEnds += endsOf(first);
        // Both ends of the first edge are explored, the far one first.
        const int far = m_edges[first].tail == p ? m_edges[first].head : m_edges[first].tail;
        chain.clear();
        chain.push_back({first, p, first});
        if (far >= 0) {
            chain.push_back({first, far, first});
        }
        while (!chain.empty()) {
            Step& s = chain.back();
            const int q = s.point;
            int found = -1;
            int c = s.cursor;
            // At most as many turns as the point has edges, and one; a point of two edges
            // needs two, so its degree is read only past three.
            for (int k = 0; k < 3 || k <= m_points[q].inDegree + m_points[q].outDegree; k++) {
                const int prev = ringPrev(q, c);
                if (prev < 0 || prev == s.edge) {
                    break;
                }
                if (!visited(prev)) {
                    found = prev;
                    break;
                }
                c = prev;
            }
            if (found < 0) {
                chain.pop_back();
                continue;
            }
            // The region before the new edge is the one beyond the last edge passed.
            const int carried = beyond(c, q);
            SHAPE_SWEEP_RESULT& n = m_sweepResults[found];
            if (m_edges[found].tail == q) {
                n.windingRight = carried;
                n.windingLeft = carried + weightOf(found);
            } else {
                n.windingLeft = carried;
                n.windingRight = carried - weightOf(found);
            }
            reached(found);
            reachedEnds += endsOf(found);
            const int from = s.edge;
            // The new edge the last round q before the one the walk came along (the other edge
            // of a point of two): the point's step is done, and gives way to the far end's
            // rather than waiting under it to be read again.
            if (ringPrev(q, found) == from) {
                chain.pop_back();
            } else {
                s.cursor = found;
            }
            const int next = m_edges[found].tail == q ? m_edges[found].head : m_edges[found].tail;
            if (next >= 0) {
                // The walk goes on from the far end at once: the edge it turns to there is asked
                // for now, rather than one cache miss after the other.
                const int before = PrevEdgeAt(next, found);
                const int turn = before >= 0 ? before : NextEdgeAt(next, found);
                if (turn >= 0) {
                    __builtin_prefetch(&m_edges[turn]);
                }
                chain.push_back({found, next, found});
            }
        }
    }
}

int Shape::WindingAt(double x, double y) const
{
    const bool grid = (m_flags & kHasPointAux) != 0;
    auto at = [&](int p, double& px, double& py) {
        if (grid) {
            px = m_pointAux[p].gridX;
            py = m_pointAux[p].gridY;
        } else {
            px = RoundToGrid(m_points[p].x);
            py = RoundToGrid(m_points[p].y);
        }
    };
    int whole = 0;
    int halves = 0;
    for (int e = 0; e < m_edgeCount; e++) {
        const SHAPE_EDGE& ed = m_edges[e];
        if (ed.tail < 0 || ed.head < 0) {
            continue;
        }
        const int weight = (m_flags & kHasEdgeWeights) ? m_edgeWeights[e] : 1;
        double ax, ay, bx, by;
        at(ed.tail, ax, ay);
        at(ed.head, bx, by);
        if (ax == bx) {
            continue;  // vertical edges never cross the upward ray sideways
        }
        const int sign = bx < ax ? weight : -weight;
        if ((ax < x && x < bx) || (bx < x && x < ax)) {
            const double yl = ay + (by - ay) * (x - ax) / (bx - ax);
            if (std::min(ay, by) < y && yl < y) {
                whole += sign;
            }
            continue;
        }
        if (ax == x && ay < y) {
            halves += sign;
        }
        if (bx == x && by < y) {
            halves += sign;
        }
    }
    return whole + halves / 2;
}

int Shape::CloseLine(int lineStart, int end, Shape* a, Shape* b, int operation)
{
    // Most lines come with their points in order and no two at one place: then nothing is
    // ordered or merged, every point keeps its number, and the pass below does the rest.
    const SHAPE_POINT* pts = m_points.data();
    bool ordered = true;
    for (int p = lineStart + 1; p < end && ordered; p++) {
        ordered = pts[p].y > pts[p - 1].y || (pts[p].y == pts[p - 1].y && pts[p].x > pts[p - 1].x);
    }
    const int merged = ordered ? end : MergeCoincidentPoints(lineStart, end);
    // Whether every point of the line kept its number (none merged, none moved).
    bool renumbered = merged != end;
    for (int p = lineStart; p < merged; p++) {
        SHAPE_POINT_AUX& aux = m_pointAux[p];
        if (ordered) {
            aux.oldIndex = aux.newIndex = p;
        }
        renumbered = renumbered || aux.newIndex != p;
        aux.nextWaiting = -1;
        if (aux.leftShape && aux.leftEdge >= 0) {
            int32_t& waiting = aux.leftShape->m_waitingLists[aux.leftEdge];
            aux.nextWaiting = waiting;
            waiting = p;
        }
    }
    auto renumber = [&](int p) { return p >= lineStart && p < end ? m_pointAux[p].newIndex : p; };
    // A line whose points all kept their numbers, as one of one point does, has nothing to
    // renumber on the touched list.
    int guard = renumbered ? 2 * m_changeCount + 1 : 0;
    Shape* ts = m_touchedShape;
    int te = m_touchedEdge;
    while (ts && te >= 0 && guard-- > 0) {
        SHAPE_SWEEP_SOURCE& src = ts->m_sweepSources[te];
        src.firstOnLine = renumber(src.firstOnLine);
        src.lastOnLine = renumber(src.lastOnLine);
        ts = src.nextTouchedShape;
        te = src.nextTouchedEdge;
    }
    for (int k = 0; k < m_changeCount; k++) {
        SHAPE_CHANGE& c = m_changes[k];
        if (renumbered) {
            c.point = renumber(c.point);
        }
        if (!c.firstShape || c.firstEdge < 0) {
            continue;
        }
        const SHAPE_EDGE& e = c.firstShape->m_edges[c.firstEdge];
        SHAPE_SWEEP_SOURCE& src = c.firstShape->m_sweepSources[c.firstEdge];
        if (c.kind == SHAPE_CHANGE::kEdgeEnds) {
            (e.tail > e.head ? src.resultTail : src.resultHead) = c.point;
        } else if (c.kind == SHAPE_CHANGE::kEdgeStarts) {
            (e.tail < e.head ? src.resultTail : src.resultHead) = c.point;
            // Pieces of an edge starting here start at its merged point.
            src.pieceStart = c.point;
        }
    }
    m_recordedShape = m_touchedShape;
    m_recordedEdge = m_touchedEdge;
    CollectTouchingPoints(lineStart, merged);
    EmitChangedEdges(lineStart, merged, a, b, operation);
    m_changeCount = 0;
    m_touchedShape = nullptr;
    m_touchedEdge = -1;
    return merged;
}

// Built into the sweep's one loop over the points: it runs once per source point.
__attribute__((always_inline)) inline bool Shape::SweepSourcePoint(Shape* source, int point, int n, int lineStart,
                                                                   bool otherShapesOnly, int lastUp, int lastDown)
{
    const int cont = lastUp >= 0 && lastDown >= 0 && NodeOf(source, lastUp) ? lastUp : -1;

    for (const int e : m_sweptUps) {
        ActiveEdge* node = NodeOf(source, e);
        if (e == cont || !node) {
            continue;
        }
        RecordChange(n, lineStart, SHAPE_CHANGE::kEdgeEnds, source, e, nullptr, -1);
        ActiveEdge* l = node->Prev();
        ActiveEdge* r = node->Next();
        Shape* ls = l ? l->shape : nullptr;
        const int le = l ? l->edge : -1;
        Shape* rs = r ? r->shape : nullptr;
        const int re = r ? r->edge : -1;
        source->m_sweepSources[e].activeNode = nullptr;
        node->Remove(m_activeSet, m_eventHeap, true);
        // Removal may have moved the neighbours' records: find them again through their edges.
        if (ls && rs && !(ls == source && EdgeTouchesPoint(ls, le, point)) &&
            !(rs == source && EdgeTouchesPoint(rs, re, point))) {
            TestNeighbours(NodeOf(ls, le), false, otherShapesOnly);
        }
    }
    if (lastDown < 0) {
        return true;
    }

    ActiveEdge* node = nullptr;
    bool leftRecorded = false;
    if (cont >= 0) {
        node = NodeOf(source, cont);
        RecordChange(n, lineStart, SHAPE_CHANGE::kEdgeEnds, source, cont, nullptr, -1);
        source->m_sweepSources[cont].activeNode = nullptr;
        node->DropEvents(m_eventHeap);
        node->Reuse(source, lastDown, 1, n);
    } else {
        node = m_activeSet.NewNode(source, lastDown, 1, n);
        if (!node) {
            return false;
        }
        node->Insert(m_activeSet, m_eventHeap, this, n, true, true);
        ActiveEdge* prev = node->Prev();
        m_pointAux[n].leftShape = prev ? prev->shape : nullptr;
        m_pointAux[n].leftEdge = prev ? prev->edge : -1;
        leftRecorded = true;
    }
    source->m_sweepSources[lastDown].activeNode = node;
    TestNeighbours(node, true, otherShapesOnly);
    TestNeighbours(node, false, otherShapesOnly);
    source->m_sweepSources[lastDown].pieceStart = n;
    RecordChange(n, lineStart, SHAPE_CHANGE::kEdgeStarts, source, lastDown, nullptr, -1);

    for (const int e : m_sweptDowns) {
        if (e == lastDown) {
            continue;
        }
        ActiveEdge* extra = m_activeSet.NewNode(source, e, 1, n);
        if (!extra) {
            return false;
        }
        extra->InsertBeside(m_activeSet, m_eventHeap, NodeOf(source, lastDown), point, true, true);
        if (!leftRecorded) {
            ActiveEdge* prev = extra->Prev();
            m_pointAux[n].leftShape = prev ? prev->shape : nullptr;
            m_pointAux[n].leftEdge = prev ? prev->edge : -1;
            leftRecorded = true;
        }
        TestNeighbours(extra, true, otherShapesOnly);
        TestNeighbours(extra, false, otherShapesOnly);
        source->m_sweepSources[e].pieceStart = n;
        RecordChange(n, lineStart, SHAPE_CHANGE::kEdgeStarts, source, e, nullptr, -1);
    }
    return true;
}

void Shape::SweepCrossing(ActiveEdge* left, ActiveEdge* right, int n, int lineStart, bool otherShapesOnly)
{
    left->DropEvent(m_eventHeap, true);
    right->DropEvent(m_eventHeap, false);
    RecordChange(n, lineStart, SHAPE_CHANGE::kEdgesCross, left->shape, left->edge, right->shape, right->edge);
    left->SwapWithNext();
    TestNeighbours(left, true, otherShapesOnly);
    TestNeighbours(right, false, otherShapesOnly);
}

void Shape::ApplyFillRule(bool boolean, int rule, bool invert)
{
    std::vector<signed char> keep(static_cast<size_t>(m_edgeCount));
    for (int e = 0; e < m_edgeCount; e++) {
        const SHAPE_SWEEP_RESULT& r = m_sweepResults[e];
        const SHAPE_EDGE& ed = m_edges[e];
        // Edges merged into a parallel one are detached and go.
        keep[e] = ed.tail < 0 || ed.head < 0
                      ? 0
                      : static_cast<signed char>(
                            SelectEdge(boolean ? 1 : 0, rule, invert, r.windingLeft, r.windingRight));
    }
    // Every caller drops the sweep's records of the edges next: dropped first, they are not
    // moved along with the kept edges.
    UseSweepResultAux(false);
    UseSweepSourceAux(false);
    UseEdgeAux(false);
    RemoveEdges(keep);
    for (int e = 0; e < m_edgeCount; e++) {
        if (keep[e] < 0) {
            FlipEdge(e);
        }
    }
}

bool Shape::WindAndFill(bool boolean, int rule, bool invert)
{
    const int mode = boolean ? 1 : 0;
    const int orderedEnds = m_starsOrderedEnds;
    m_starsOrderedEnds = -1;
    if (!(m_flags & kHasSweepResults) || SelectEdge(mode, rule, invert, 0, 0) != 0) {
        // A rule keeping edges with nothing on either side keeps the ones the walk never
        // reaches too: those go through the separate passes.
        ComputeWindings(false);
        ApplyFillRule(boolean, rule, invert);
        return IsBalanced(true);
    }
    // Round a point of two edges either order is the same to the walk: those (most points)
    // are ordered when the chosen edges are kept, where their records are read anyway.
    m_flags &= ~kEdgesUnsorted;
    // The sweep's merge of parallel edges ordered the points of more edges already.
    const int ends = orderedEnds >= 0 ? orderedEnds : OrderStars(false);
    // Each edge is judged as soon as its windings are known, while its records are at hand,
    // instead of in a pass over all edges after the walk; the edges the walk never reaches
    // (the merged-away ones) are dropped. The walk's marks are these, one byte an edge, rather
    // than in the result records, which then need no clearing.
    std::vector<signed char> keep(static_cast<size_t>(m_edgeCount), 0);
    WalkWindings(
        false, [&](int e) { return keep[e] != 0; },
        [&](int e) {
            const SHAPE_EDGE& ed = m_edges[e];
            int select = 0;
            if (ed.tail >= 0 && ed.head >= 0) {
                const SHAPE_SWEEP_RESULT& r = m_sweepResults[e];
                select = SelectEdge(mode, rule, invert, r.windingLeft, r.windingRight);
            }
            keep[e] = select > 0 ? kKeepMarkKept : (select < 0 ? kKeepMarkFlipped : kKeepMarkDropped);
        },
        ends);
    // Dropped first, the sweep's records are not moved along with the kept edges.
    UseSweepResultAux(false);
    UseSweepSourceAux(false);
    UseEdgeAux(false);
    return KeepSelectedEdges(keep);
}

void Shape::EndSweep(Shape* a, Shape* b)
{
    m_activeSet.Free();
    m_eventHeap.Free();
    m_flags &= ~kHasSweepLine;
    std::vector<SHAPE_CHANGE>().swap(m_changes);
    m_changeCount = m_changeCapacity = 0;
    std::vector<SHAPE_CROSSING>().swap(m_crossings);
    m_crossingCount = m_crossingCapacity = 0;
    std::vector<int>().swap(m_sweepScratch);
    m_touchedShape = nullptr;
    m_touchedEdge = -1;
    UsePointAux(false);
    UseEdgeAux(false);
    UseSweepSourceAux(false);
    UseSweepResultAux(false);
    if (a) {
        a->EndSweepSources();
    }
    if (b) {
        b->EndSweepSources();
    }
}

int Shape::RunSweep(Shape* a, Shape* b, int fillRule, bool invert, int operation)
{
    const bool boolean = b != nullptr;
    a->BeginSweepSources();
    a->PrepareSweepSource();
    if (b) {
        b->BeginSweepSources();
        b->PrepareSweepSource();
    }
    const int capacity = a->m_edgeCount + (b ? b->m_edgeCount : 0);
    // The result has at least about as many points and edges as the sources, and crossings
    // add to both: room for twice as many up front saves growing, that is copying, every
    // array it carries during the sweep.
    Clear(2 * capacity);
    m_activeSet.Init(capacity);
    m_eventHeap.Init(capacity);
    m_flags |= kHasSweepLine;
    UsePointAux(true);
    // The result's edges carry weights and waiting lists only: they are never swept as sources here.
    UseEdgeWeights(true);
    UseWaitingLists(true);
    UseBackRefs(boolean ? (a->HasFlags(kHasBackRefs) && b->HasFlags(kHasBackRefs)) : a->HasFlags(kHasBackRefs));
    m_changeCount = 0;
    m_crossingCount = 0;
    m_touchedShape = nullptr;
    m_touchedEdge = -1;
    m_sweepWork = 0;

    double lineY = a->m_pointAux[0].gridY;
    if (b && b->m_pointCount > 0) {
        lineY = std::min(lineY, b->m_pointAux[0].gridY);
    }
    lineY -= 1.0;
    int lineStart = 0;
    int ia = 0;
    int ib = 0;
    const long long edges = capacity;
    const long long maxEvents = std::min<long long>(kMaxEventsCap, 8 * edges * edges + 1024);
    long long events = 0;
    bool overrun = false;

    int lastUp = -1, lastDown = -1;
    for (;;) {
        Shape* src = nullptr;
        int p = -1;
        if (ia < a->m_pointCount) {
            src = a;
            p = ia;
        }
        if (b && ib < b->m_pointCount) {
            const SHAPE_POINT_AUX& pb = b->m_pointAux[ib];
            // At the same grid position the second source's point comes first.
            if (!src || pb.gridY < a->m_pointAux[ia].gridY ||
                (pb.gridY == a->m_pointAux[ia].gridY && pb.gridX <= a->m_pointAux[ia].gridX)) {
                src = b;
                p = ib;
            }
        }
        ActiveEdge* left = nullptr;
        ActiveEdge* right = nullptr;
        double ex = 0.0, ey = 0.0, tl = 0.0, tr = 0.0;
        const bool haveEvent = m_eventHeap.Peek(left, right, ex, ey, tl, tr);
        if (!src && !haveEvent) {
            break;
        }
        bool takeEvent = false;
        if (haveEvent) {
            if (!src) {
                takeEvent = true;
            } else {
                // A point still waiting for crossings above it lets them go first; with the heap
                // empty it is taken whatever its count says.
                const SHAPE_POINT_AUX& pa = src->m_pointAux[p];
                takeEvent = pa.pendingEvents > 0 || pa.gridY > ey || (pa.gridY == ey && pa.gridX > ex);
            }
        }
        double x, y;
        if (takeEvent) {
            if (++events > maxEvents) {
                overrun = true;
                break;
            }
            m_eventHeap.Pop(left, right, ex, ey, tl, tr);
            if (!left || !right || left->Next() != right || !std::isfinite(ex) || !std::isfinite(ey)) {
                continue;
            }
            x = ex;
            y = ey;
        } else {
            (src == a ? ia : ib)++;
            // The point's last swept edges ending and starting there, found once for the skip
            // here and the point's changes below (the source's edges do not change meanwhile).
            src->SweptEnds(p, lastUp, lastDown, m_sweptUps, m_sweptDowns);
            if (lastUp < 0 && lastDown < 0) {
                continue;
            }
            x = src->m_pointAux[p].gridX;
            y = src->m_pointAux[p].gridY;
        }
        // A source point's grid place is rounded already (rounding it again changes nothing).
        const double rx = takeEvent ? RoundToGrid(x) : x;
        // A crossing found a hair above the line joins the line rather than going back up.
        const double ry = std::max(takeEvent ? RoundToGrid(y) : y, lineY);
        // Past the budget the sweep stops rather than run on for minutes: the estimate before
        // it sees only the crossings between its sample lines.
        m_sweepWork += takeEvent ? kCrossingWork : 1;
        if (m_sweepWork > kSweepWorkBudget) {
            overrun = true;
            break;
        }
        int n = NewPoint(rx, ry);
        if (ry > lineY) {
            if (n > lineStart) {
                const int merged = CloseLine(lineStart, n, a, b, operation);
                if (merged != n) {
                    m_points[merged] = m_points[n];
                    m_pointAux[merged] = m_pointAux[n];
                    m_pointCount = merged + 1;
                    n = merged;
                }
            }
            lineStart = n;
            lineY = ry;
        }
        if (takeEvent) {
            SweepCrossing(left, right, n, lineStart, boolean);
        } else if (!SweepSourcePoint(src, p, n, lineStart, boolean, lastUp, lastDown)) {
            overrun = true;
            break;
        }
    }
    if (overrun) {
        // Given up on for its size: empty, and said so.
        Clear();
        EndSweep(a, b);
        NoteRefusedForSize(true);
        return kRefused;
    }
    m_pointCount = CloseLine(lineStart, m_pointCount, a, b, operation);
    std::vector<SHAPE_CHANGE>().swap(m_changes);
    m_changeCount = m_changeCapacity = 0;
    std::vector<SHAPE_CROSSING>().swap(m_crossings);
    m_crossingCount = m_crossingCapacity = 0;

    MergeParallelEdges(false);
    for (int i = 0; i < m_pointCount; i++) {
        m_points[i].recordedDegree = m_points[i].inDegree + m_points[i].outDegree;
    }
    m_flags |= kEdgesUnsorted;
    // Nothing before the windings writes the result records: switched on only now, they are
    // not carried through the sweep and the merge of parallel edges at their defaults.
    UseSweepResultAux(true);
    const bool balanced = WindAndFill(boolean, boolean ? operation : fillRule, invert);
    // The windings ordered the edges around every point; dropping and flipping edges keeps that
    // order, so an offset of the result need not order them again.
    m_flags &= ~kEdgesUnsorted;
    EndSweep(a, b);
    TrimEdgeCapacity();
    return KeepIfBalanced(balanced);
}

void Shape::TrimEdgeCapacity()
{
    // The sweep made room for twice its sources' edges, and the fill rule often keeps a small
    // part of them. The passes that take the result as their source (an offset, a boolean)
    // give every edge of the capacity a record of their own: a union of many overlapping
    // shapes then had them set up and clear tens of megabytes for a few thousand edges. The
    // arrays keep their memory; only their used length comes down.
    const int wanted = m_edgeCount + m_edgeCount / 2 + 16;
    if (m_edgeCapacity <= 2 * wanted) {
        return;
    }
    m_edgeCapacity = wanted;
    GrowEdges();
}

int Shape::KeepIfBalanced() { return KeepIfBalanced(IsBalanced(true)); }

int Shape::KeepIfBalanced(bool balanced)
{
    // A result that came out unbalanced is emptied rather than returned half-built.
    if (!balanced) {
        m_pointCount = 0;
        m_edgeCount = 0;
        m_clean = 1;
        return kUnbalanced;
    }
    m_clean = 1;
    return kDone;
}

int Shape::Normalize(Shape* source, int fillRule, bool invert)
{
    if (const int early = StartNormalizing(this, source); early >= 0) {
        return early;
    }
    if (!WithinSweepBudget(source, nullptr)) {
        return kRefused;
    }
    return RunSweep(source, nullptr, fillRule, invert, 0);
}

int Shape::Boolean(Shape* a, Shape* b, int operation)
{
    if (!a || !b || a == b || a == this || b == this) {
        return kRefused;
    }
    Clear();
    UseBackRefs(false);
    if (a->m_pointCount < 2 || a->m_edgeCount < 2 || b->m_pointCount < 2 || b->m_edgeCount < 2) {
        return kDone;
    }
    if (a->m_clean != 1 || b->m_clean != 1 || !Sweepable(a) || !Sweepable(b) || !WithinSweepBudget(a, b)) {
        return kRefused;
    }
    return RunSweep(a, b, 0, false, operation);
}

int Shape::NormalizeBalanced(Shape* source)
{
    if (const int early = StartNormalizing(this, source); early >= 0) {
        return early;
    }
    CopyGeometry(source);
    UsePointAux(true);
    UseEdgeAux(true);
    UseSweepResultAux(true);
    for (int i = 0; i < m_pointCount; i++) {
        SHAPE_POINT& p = m_points[i];
        p.x = RoundToGrid(p.x);
        p.y = RoundToGrid(p.y);
        m_pointAux[i] = SHAPE_POINT_AUX();
        m_pointAux[i].gridX = p.x;
        m_pointAux[i].gridY = p.y;
        p.recordedDegree = p.inDegree + p.outDegree;
    }
    for (int e = 0; e < m_edgeCount; e++) {
        SHAPE_EDGE& ed = m_edges[e];
        SHAPE_EDGE_AUX& a = m_edgeAux[e];
        a = SHAPE_EDGE_AUX();
        if (ed.tail >= 0 && ed.head >= 0) {
            ed.dx = m_points[ed.head].x - m_points[ed.tail].x;
            ed.dy = m_points[ed.head].y - m_points[ed.tail].y;
        }
        m_edgeWeights[e] = 1;
        a.gridDx = ed.dx;
        a.gridDy = ed.dy;
    }
    OrderPointsOnGrid();
    m_flags |= kEdgesUnsorted;
    ComputeWindings(true);
    ApplyFillRule(false, 0, false);  // even-odd
    UsePointAux(false);
    UseEdgeAux(false);
    UseSweepResultAux(false);
    return KeepIfBalanced();
}

void Shape::MergeAllPoints(Shape* source)
{
    const bool hadAux = (m_flags & kHasPointAux) != 0;
    UsePointAux(true);
    const int count = m_pointCount;
    const int merged = MergeCoincidentPoints(0, count);
    auto renumber = [&](int p) { return p >= 0 && p < count ? m_pointAux[p].newIndex : p; };
    if (source && (source->m_flags & kHasSweepSources)) {
        for (int e = 0; e < source->m_edgeCount; e++) {
            SHAPE_SWEEP_SOURCE& s = source->m_sweepSources[e];
            s.resultTail = renumber(s.resultTail);
            s.resultHead = renumber(s.resultHead);
        }
    }
    for (int k = 0; k < m_crossingCount; k++) {
        m_crossings[k].point = renumber(m_crossings[k].point);
    }
    m_pointCount = merged;
    if (!hadAux) {
        UsePointAux(false);
    }
}
