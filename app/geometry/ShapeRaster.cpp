// Scan conversion of a clean shape into coverage lines: a horizontal line moves down over the
// points; edges crossing it are kept in x order (in the sweep tree, or in an array re-sorted
// after each move), and between two positions every edge adds the piece it swept and every
// inside stretch between neighbouring edges a span.
#include "app/geometry/AlphaLigne.h"
#include "app/geometry/CoverageLigne.h"
#include "app/geometry/MaskLigne.h"
#include "app/geometry/RealLigne.h"
#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace {

// A coordinate of exactly this size is still accepted, since the check uses a strict comparison.
// Doubles just below it are 0.125 apart, so an accepted point is never coarser than an eighth of a
// unit.
constexpr double kMaxRasterCoordinate = 1e15;
constexpr const char* kNotANumber =
    "The shape has a point whose position is not a number, so it cannot be drawn. Redraw or repair the shape.";
constexpr const char* kTooFar =
    "The shape has a point too far from the page to be drawn. Move it closer or redraw the shape.";

// The line policies: Spans is called at the start of a move with the edges at the scan
// position, Piece for every edge after it moved (or before it ends at a point).
struct NoLine {
    // Both calls are empty, so a move with this policy only brings the active edges to the target.
    // It is also the only policy with which RasterMove accepts a target above the scan position.
    void Spans(Shape&, std::vector<SHAPE_RASTER_EDGE>&, const int*, int, double) {}
    void Piece(SHAPE_RASTER_EDGE&, double) {}
};

struct RealLine {
    RealLigne* line;
    bool nonZero;  // quick scan: spans by the non-zero rule
    // The border of the piece added last: the edges' pieces come in x order, so the search
    // for the next one's place starts next to it rather than where its edge's border was on
    // the line before, which on a cleared line may be anywhere.
    int running = -1;
    // Adds an inside stretch with the same height h at both ends. The callers read index as the
    // border at x1 and index - 1 as the border at x0, and they leave the edges' guesses at -1 when
    // it is negative.
    void AddSpan(double x0, double x1, double h, int guess, int& index)
    {
        // A band scans several shapes into one line: the span can only be appended when it lies
        // after everything there.
        if (line->lastSorted < 0 || line->borders[line->lastSorted].position <= x0) {
            index = line->AppendEdge(x0, h, x1, h, 0.0);
        } else {
            index = line->AddEdgeWithSlope(guess, x0, h, x1, h, 0.0);
        }
    }
    void Spans(Shape&, std::vector<SHAPE_RASTER_EDGE>& r, const int* order, int n, double T)
    {
        if (nonZero) {
            // c is the winding number to the right of the edge just passed. A span opens where it
            // leaves zero and closes where it returns: downward edges at 1 and 2 followed by
            // upward ones at 3 and 4 give the single span 1 to 4.
            int c = 0, open = -1, guess = -1;
            for (int k = 0; k < n; k++) {
                SHAPE_RASTER_EDGE& e = r[order[k]];
                e.guess = -1;
                const int before = c;
                c += e.downward ? 1 : -1;
                if (before == 0 && c != 0) {
                    open = order[k];
                } else if (before != 0 && c == 0 && open >= 0) {
                    int idx = -1;
                    // No edge has moved yet, so currentY is the old scan position and T - currentY
                    // is the full height of the move. The pieces added later correct this
                    // rectangle for the slant of its sides.
                    AddSpan(r[open].currentX, e.currentX, T - e.currentY, guess, idx);
                    if (idx >= 0) {
                        e.guess = idx;
                        r[open].guess = idx - 1;
                        guess = idx;
                    }
                }
            }
            return;
        }
        SHAPE_RASTER_EDGE* prev = nullptr;
        int guess = -1;
        for (int k = 0; k < n; k++) {
            SHAPE_RASTER_EDGE& e = r[order[k]];
            e.guess = -1;
            // An upward edge closes the stretch begun by its left neighbour, whichever way that
            // neighbour runs. Down at 2, up at 5, down at 7 and up at 9 give the spans 2 to 5 and
            // 7 to 9.
            if (!e.downward && prev) {
                int idx = -1;
                AddSpan(prev->currentX, e.currentX, T - prev->currentY, guess, idx);
                if (idx >= 0) {
                    prev->guess = idx - 1;
                    e.guess = idx;
                    guess = idx;
                }
            }
            prev = &e;
        }
    }
    // Corrects the rectangles from Spans by the area between the edge and its old x. Heights are
    // measured to T, not to the end of the piece, so a piece ending at a point joins the next one.
    // With T = 1, a span 2 to 8 whose sides meet at (5, 0.5) gets -1 to -0.5 from the left side
    // and -0.5 to -1 from the right, which leaves 0 at 2, 0.5 at 5 and 0 at 8.
    void Piece(SHAPE_RASTER_EDGE& e, double T)
    {
        const double lx = e.lastX, ly = e.lastY, cx = e.currentX, cy = e.currentY;
        // A piece along the target line (an edge lying on it) adds nothing of the line's height.
        if (cx == lx || (ly == T && cy == T)) {
            return;
        }
        const int guess = running >= 0 ? running : e.guess;
        int idx;
        // A downward edge has the inside on its right: moving right takes height away, moving left
        // adds it. For an upward edge the signs are swapped. The EndFirst calls serve leftward
        // moves, where the current end has the smaller x and is passed first.
        if (e.downward) {
            idx = cx > lx ? line->AddEdgeWithSlope(guess, lx, -(T - ly), cx, -(T - cy), e.dyPerDx)
                          : line->AddEdgeWithSlopeEndFirst(guess, cx, T - cy, lx, T - ly, -e.dyPerDx);
        } else {
            idx = cx > lx ? line->AddEdgeWithSlope(guess, lx, T - ly, cx, T - cy, -e.dyPerDx)
                          : line->AddEdgeWithSlopeEndFirst(guess, cx, -(T - cy), lx, -(T - ly), e.dyPerDx);
        }
        e.guess = idx;
        // A negative result does not replace the running border, so the next piece still searches
        // from the last usable place.
        if (idx >= 0) {
            running = idx;
        }
    }
};

// Spans of the interval lines by a fill rule: 0 odd-even, 1 non-zero, 2 positive.
template <typename Add>
void RuleSpans(std::vector<SHAPE_RASTER_EDGE>& r, const int* order, int n, int rule, const Add& add)
{
    // An unknown rule adds no spans at all; the callers' Piece calls are not affected by it.
    if (rule < 0 || rule > 2) {
        return;
    }
    int c = 0;
    double openX = 0.0;
    for (int k = 0; k < n; k++) {
        const SHAPE_RASTER_EDGE& e = r[order[k]];
        const int before = c;
        c += e.downward ? 1 : -1;
        if (rule == 0) {
            // Odd-even pairs the edges by position and ignores their direction. Edges at 1, 2, 3
            // and 4 give 1 to 2 and 3 to 4, and a last edge without a partner gives nothing.
            if (k % 2 == 1) {
                add(r[order[k - 1]].currentX, e.currentX);
            }
            continue;
        }
        // The two winding rules differ where the count goes negative: an upward edge followed by a
        // downward one takes it to -1 and back to 0, which is inside for non-zero and outside for
        // positive.
        const bool wasIn = rule == 1 ? before != 0 : before > 0;
        const bool isIn = rule == 1 ? c != 0 : c > 0;
        if (!wasIn && isIn) {
            openX = e.currentX;
        } else if (wasIn && !isIn) {
            add(openX, e.currentX);
        }
    }
}

struct MaskLine {
    MaskLigne* line;
    int rule;
    void Spans(Shape&, std::vector<SHAPE_RASTER_EDGE>& r, const int* order, int n, double)
    {
        // The flag separates the two sources of intervals: true for stretches that lie between
        // edges at the start of the move, false for the strips an edge sweeps in Piece.
        RuleSpans(r, order, n, rule, [this](double a, double b) { line->AddInterval(a, b, true); });
    }
    void Piece(SHAPE_RASTER_EDGE& e, double)
    {
        // An edge that kept its x swept no width and adds no interval. Otherwise the interval runs
        // from the smaller to the larger x, whichever way the edge leaned.
        if (e.lastX != e.currentX) {
            line->AddInterval(std::min(e.lastX, e.currentX), std::max(e.lastX, e.currentX), false);
        }
    }
};

struct CoverageLine {
    CoverageLigne* line;
    bool nonZero;
    void Spans(Shape&, std::vector<SHAPE_RASTER_EDGE>& r, const int* order, int n, double)
    {
        if (nonZero) {
            RuleSpans(r, order, n, 1, [this](double a, double b) { line->AddInterval(a, b); });
            return;
        }
        // Without the non-zero rule, only the interval left of an upward edge is added, as in
        // RealLine. Starting at 1 guarantees that a left neighbour exists.
        for (int k = 1; k < n; k++) {
            if (!r[order[k]].downward) {
                line->AddInterval(r[order[k - 1]].currentX, r[order[k]].currentX);
            }
        }
    }
    void Piece(SHAPE_RASTER_EDGE& e, double)
    {
        if (e.lastX != e.currentX) {
            line->AddInterval(std::min(e.lastX, e.currentX), std::max(e.lastX, e.currentX));
        }
    }
};

struct AlphaLine {
    AlphaLigne* line;
    // No spans are needed here: each edge hands over its own signed height, positive when downward
    // and negative when upward.
    void Spans(Shape&, std::vector<SHAPE_RASTER_EDGE>&, const int*, int, double) {}
    // Unlike the other policies, this one does not skip a piece whose x stayed the same, because a
    // vertical edge still has a height to add.
    void Piece(SHAPE_RASTER_EDGE& e, double)
    {
        const double value = e.downward ? e.currentY - e.lastY : e.lastY - e.currentY;
        const bool grows = e.currentX > e.lastX;
        double slope = e.dyPerDx;
        // Gives the slope the sign of value, since the ends are passed in rising x whatever the
        // edge's direction. A downward edge from (4, 0) to (2, 1) has dyPerDx -0.5; it is passed
        // as x 2 to 4 with value 1 and slope 0.5.
        if ((e.downward && !grows) || (!e.downward && grows)) {
            slope = -slope;
        }
        line->AddEdge(std::min(e.lastX, e.currentX), 0.0, std::max(e.lastX, e.currentX), value, slope);
    }
};

}  // namespace

// Returns the message for the first unusable point, or null when there is none. Infinite
// coordinates get the not-a-number message too.
const char* Shape::RasterProblem() const
{
    for (int i = 0; i < m_pointCount; i++) {
        const double x = m_points[i].x, y = m_points[i].y;
        // This test must come before the size test: comparisons with NaN are false, so a NaN would
        // pass the limit below.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return kNotANumber;
        }
        if (std::fabs(x) > kMaxRasterCoordinate || std::fabs(y) > kMaxRasterCoordinate) {
            return kTooFar;
        }
    }
    return nullptr;
}

void Shape::BeginRaster(double* scanY, int* nextPoint, bool quick)
{
    // Stays false on the early return below, and RasterMove then does nothing. A caller can
    // therefore run its scan loop on an empty or refused shape without a check of its own.
    m_scanStarted = false;
    *scanY = 0.0;
    *nextPoint = 0;
    if (m_pointCount < 2 || m_edgeCount < 2 || RasterProblem()) {
        return;
    }
    // The moves depend on this order: they take the points by index while y is not beyond the
    // target, and read an edge's direction from which of its ends has the lower index.
    OrderPoints();
    UsePointAux(true);
    UseEdgeAux(true);
    for (int i = 0; i < m_pointCount; i++) {
        m_pointAux[i].gridX = RoundToGrid(m_points[i].x);
        m_pointAux[i].gridY = RoundToGrid(m_points[i].y);
    }
    for (int e = 0; e < m_edgeCount; e++) {
        const SHAPE_EDGE& ed = m_edges[e];
        SHAPE_EDGE_AUX& a = m_edgeAux[e];
        // The grid vector is the difference of the rounded end points, so it agrees with them
        // exactly; rounding dx and dy on their own could be off by a grid step. An edge without
        // both ends keeps a zero vector.
        a.gridDx = a.gridDy = 0.0;
        if (ed.tail >= 0 && ed.head >= 0) {
            a.gridDx = m_pointAux[ed.head].gridX - m_pointAux[ed.tail].gridX;
            a.gridDy = m_pointAux[ed.head].gridY - m_pointAux[ed.tail].gridY;
        }
    }
    m_raster.assign(static_cast<size_t>(m_edgeCount), SHAPE_RASTER_EDGE());
    m_flags |= kHasRaster;
    if (quick) {
        // One array holds two tables. Slots below m_quickCount list the active edges with their x,
        // while edgeEntry is indexed by edge number and gives that edge's slot, or -1 when it is
        // not active. No more than m_edgeCount entries are ever needed for either.
        m_quick.assign(static_cast<size_t>(m_edgeCount), SHAPE_QUICK_ENTRY());
        m_quickCount = 0;
        m_flags |= kHasQuickRaster;
    } else {
        m_activeSet.Init(m_edgeCount);
        m_eventHeap.Init(m_edgeCount);
        m_flags |= kHasSweepLine;
    }
    // Set only once all tables exist. The line then starts one unit above the topmost point, where
    // no edge is active.
    m_scanStarted = true;
    *nextPoint = 0;
    *scanY = m_points[0].y - 1.0;
}

void Shape::StartScan(double* scanY, int* nextPoint, double step)
{
    (void)step;
    // The step is not used at the start, because each move is given its own.
    BeginRaster(scanY, nextPoint, false);
}

void Shape::StartQuickRaster(double* scanY, int* nextPoint) { BeginRaster(scanY, nextPoint, true); }

void Shape::FinishScan()
{
    // BeginRaster may have returned before the tree and heap were set up, so they are freed only
    // when the flag says they exist.
    if (m_flags & kHasSweepLine) {
        m_activeSet.Free();
        m_eventHeap.Free();
        m_flags &= ~static_cast<uint32_t>(kHasSweepLine);
    }
    UsePointAux(false);
    UseEdgeAux(false);
    m_raster.clear();
    m_flags &= ~static_cast<uint32_t>(kHasRaster);
    m_scanStarted = false;
}

void Shape::FinishQuickRaster()
{
    UsePointAux(false);
    UseEdgeAux(false);
    m_raster.clear();
    m_quick.clear();
    m_quickCount = 0;
    m_flags &= ~static_cast<uint32_t>(kHasRaster | kHasQuickRaster);
    m_scanStarted = false;
}

// Sets the edge at its upper point with last and current equal, so its first piece starts there.
// The node field is left alone, because RasterMove may already have stored the node it took over
// from the edge above.
void Shape::ActivateRasterEdge(int edge, double targetY, double step)
{
    const SHAPE_EDGE& e = m_edges[edge];
    SHAPE_RASTER_EDGE& r = m_raster[edge];
    const bool down = e.tail < e.head;
    const int start = down ? e.tail : e.head;
    const double dx = down ? e.dx : -e.dx, dy = down ? e.dy : -e.dy;
    r.downward = down ? 1 : 0;
    r.lastX = r.currentX = m_points[start].x;
    r.lastY = r.currentY = m_points[start].y;
    // Nearly level or nearly upright edges get a slope of 0 instead of a huge quotient.
    r.dxPerDy = std::fabs(dy) < 1e-5 ? 0.0 : dx / dy;
    r.dyPerDx = std::fabs(dx) < 1e-5 ? 0.0 : dy / dx;
    // This is the edge's x one step before the target, extended past its start if need be, so that
    // adding a whole step lands on the target. With start (10, 2.25), slope 0.5, target 3 and step
    // 1 it is 9.875, and the next advance gives 10.375, the true x at 3.
    r.exactX = m_points[start].x + (targetY - step - m_points[start].y) * r.dxPerDy;
    r.guess = -1;
}

void Shape::AdvanceRasterEdge(int edge, bool exact, double targetY, double step)
{
    const SHAPE_EDGE& e = m_edges[edge];
    SHAPE_RASTER_EDGE& r = m_raster[edge];
    const int start = r.downward ? e.tail : e.head;
    const int end = r.downward ? e.head : e.tail;
    const double dx = r.downward ? e.dx : -e.dx, dy = r.downward ? e.dy : -e.dy;
    double x;
    // The exact way computes x from the start point and gathers no rounding error, but divides on
    // each move. The other way only adds, and is right only if step equals the distance moved.
    // Both store exactX, so moves of either kind can follow each other.
    if (exact) {
        x = std::fabs(dy) < 1e-5 ? m_points[end].x : m_points[start].x + dx * (targetY - m_points[start].y) / dy;
    } else {
        x = r.exactX + step * r.dxPerDy;
    }
    r.exactX = x;
    r.lastX = r.currentX;
    r.lastY = r.currentY;
    r.currentX = x;
    r.currentY = targetY;
}

void Shape::RemoveRasterNode(int edge)
{
    ActiveEdge* node = m_raster[edge].node;
    if (!node) {
        return;
    }
    // The last pool node must be noted before Remove, which changes the count.
    ActiveEdge* last = m_activeSet.count > 0 ? &m_activeSet.pool[m_activeSet.count - 1] : nullptr;
    node->Remove(m_activeSet, m_eventHeap, true);
    m_raster[edge].node = nullptr;
    // Removal moves the pool's last node into the freed slot.
    if (last && last != node && node->edge >= 0 && node->edge < m_edgeCount) {
        m_raster[node->edge].node = node;
    }
}

int Shape::CmpQuickRaster(const void* a, const void* b)
{
    const double xa = static_cast<const SHAPE_QUICK_ENTRY*>(a)->x, xb = static_cast<const SHAPE_QUICK_ENTRY*>(b)->x;
    // Compares instead of subtracting: a difference of 0.3 converted to int would be 0 and make
    // two distinct positions equal.
    return xa < xb ? -1 : (xa > xb ? 1 : 0);
}

void Shape::SortQuickEntries()
{
    if (m_quickCount <= 1) {
        return;
    }
    // The live entries alone are sorted, apart from the edge-entry column, which is then
    // rewritten for them: the others stay -1.
    std::vector<SHAPE_QUICK_ENTRY> live(static_cast<size_t>(m_quickCount));
    for (int i = 0; i < m_quickCount; i++) {
        // The x stored in an entry dates from when it was written, so the current one is fetched
        // from the raster edge before sorting.
        live[i].x = m_raster[m_quick[i].entryEdge].currentX;
        live[i].entryEdge = m_quick[i].entryEdge;
    }
    std::qsort(live.data(), live.size(), sizeof(SHAPE_QUICK_ENTRY), CmpQuickRaster);
    for (int i = 0; i < m_quickCount; i++) {
        m_quick[i].x = live[i].x;
        m_quick[i].entryEdge = live[i].entryEdge;
        m_quick[live[i].entryEdge].edgeEntry = i;
    }
}

template <typename Line>
void Shape::RasterMove(double* scanY, int* nextPoint, double T, double step, bool exact, bool quick, Line& line)
{
    // A target equal to the scan position is a finished move, and a NaN or infinite one is
    // ignored; the position and the edges stay as they were.
    if (!m_scanStarted || T == *scanY || m_edgeCount <= 1 || !std::isfinite(T)) {
        return;
    }
    if (T < *scanY) {
        // Moving up starts again from the top and comes down to the target: the same edges
        // are then on the line, at the target.
        if constexpr (!std::is_same_v<Line, NoLine>) {
            // A coverage line cannot be taken back by going up, so with a real line policy the
            // call changes nothing.
            return;
        } else {
            if (quick) {
                m_quick.assign(static_cast<size_t>(m_edgeCount), SHAPE_QUICK_ENTRY());
                m_quickCount = 0;
            } else {
                m_activeSet.Init(m_edgeCount);
                m_eventHeap.Init(m_edgeCount);
            }
            m_raster.assign(static_cast<size_t>(m_edgeCount), SHAPE_RASTER_EDGE());
            *nextPoint = 0;
            *scanY = m_points[0].y - 1.0;
            // At or above the restart position no edge can be active, so placing the line is all
            // there is to do.
            if (T <= *scanY) {
                *scanY = T;
                return;
            }
        }
    }
    std::vector<int>& order = m_sweepScratch;
    auto collectOrder = [&]() {
        order.clear();
        if (quick) {
            for (int i = 0; i < m_quickCount; i++) {
                order.push_back(m_quick[i].entryEdge);
            }
        } else {
            for (ActiveEdge* n = m_activeSet.First(); n; n = n->Next()) {
                order.push_back(n->edge);
            }
        }
    };
    auto isActive = [&](int e) { return quick ? m_quick[e].edgeEntry >= 0 : m_raster[e].node != nullptr; };
    // Appends at the end without regard to x, so the array is out of order until SortQuickEntries
    // runs. The edge must have been activated first, because its currentX is copied.
    auto addEntry = [&](int e) {
        m_quick[m_quickCount].entryEdge = e;
        m_quick[m_quickCount].x = m_raster[e].currentX;
        m_quick[e].edgeEntry = m_quickCount;
        m_quickCount++;
    };
    // Fills the gap with the last entry. With edges 4, 7 and 9 in slots 0 to 2, removing 7 puts 9
    // in slot 1 and lowers the count to 2. This too can break the x order.
    auto removeEntry = [&](int e) {
        const int idx = m_quick[e].edgeEntry;
        const int last = m_quickCount - 1;
        if (idx < 0) {
            return;
        }
        if (idx != last) {
            m_quick[idx].x = m_quick[last].x;
            m_quick[idx].entryEdge = m_quick[last].entryEdge;
            m_quick[m_quick[idx].entryEdge].edgeEntry = idx;
        }
        m_quick[last].entryEdge = -1;
        m_quick[e].edgeEntry = -1;
        m_quickCount--;
    };
    // Takes the edge to its end point instead of the target and adds that last piece. It must run
    // before the edge leaves the active set or hands its place on.
    auto endAt = [&](int e, double px, double py) {
        SHAPE_RASTER_EDGE& r = m_raster[e];
        r.lastX = r.currentX;
        r.lastY = r.currentY;
        r.currentX = px;
        r.currentY = py;
        line.Piece(r, T);
    };

    collectOrder();
    // Spans must be added before any point is processed, while the edges still stand at the old
    // scan position in x order.
    line.Spans(*this, m_raster, order.data(), static_cast<int>(order.size()), T);

    std::vector<int32_t>& ups = m_sweptUps;
    std::vector<int32_t>& downs = m_sweptDowns;
    int p = *nextPoint;
    // Points lying on the target belong to this move, so an edge ending there is finished now and
    // is not advanced again below.
    for (; p < m_pointCount && m_points[p].y <= T; p++) {
        const SHAPE_POINT& pt = m_points[p];
        ups.clear();
        downs.clear();
        // Bounds the walk around the point by its degree, so it ends even if the edge links do
        // not.
        int guard = pt.inDegree + pt.outDegree + 1;
        for (int e = pt.firstEdge; e >= 0 && guard-- > 0; e = NextEdgeAt(p, e)) {
            const SHAPE_EDGE& ed = m_edges[e];
            if (ed.tail < 0 || ed.head < 0 || ed.tail == ed.head) {
                continue;
            }
            (std::max(ed.tail, ed.head) == p ? ups : downs).push_back(e);
        }
        const int lastUp = ups.empty() ? -1 : ups.back();
        const int lastDown = downs.empty() ? -1 : downs.back();
        // When an active edge ends here and another starts, the new one takes over its place in
        // the order, which saves a removal and an insertion. The edge taken over is left out of
        // the removals below.
        const int cont = lastUp >= 0 && lastDown >= 0 && isActive(lastUp) ? lastUp : -1;
        for (const int e : ups) {
            if (e == cont || !isActive(e)) {
                continue;
            }
            endAt(e, pt.x, pt.y);
            if (quick) {
                removeEntry(e);
            } else {
                RemoveRasterNode(e);
            }
        }
        // Nothing starts here, so cont is -1 and the loop above has already ended every active
        // edge that stops at this point.
        if (lastDown < 0) {
            continue;
        }
        if (cont >= 0) {
            endAt(cont, pt.x, pt.y);
            // Kept aside because activating the new edge resets its guess to -1, while its first
            // piece begins just where the old edge's last one stopped.
            const int guess = m_raster[cont].guess;
            if (quick) {
                const int idx = m_quick[cont].edgeEntry;
                m_quick[idx].entryEdge = lastDown;
                m_quick[lastDown].edgeEntry = idx;
                m_quick[cont].edgeEntry = -1;
            } else {
                // The node is looked up only now, since the removals above may have moved it to
                // another pool slot.
                ActiveEdge* node = m_raster[cont].node;
                m_raster[cont].node = nullptr;
                node->Reuse(this, lastDown, 1, p);
                m_raster[lastDown].node = node;
            }
            ActivateRasterEdge(lastDown, T, step);
            m_raster[lastDown].guess = guess;
        } else {
            ActivateRasterEdge(lastDown, T, step);
            if (quick) {
                addEntry(lastDown);
            } else {
                ActiveEdge* node = m_activeSet.NewNode(this, lastDown, 1, p);
                if (!node) {
                    continue;
                }
                node->Insert(m_activeSet, m_eventHeap, this, p, true, true);
                m_raster[lastDown].node = node;
            }
        }
        for (const int e : downs) {
            if (e == lastDown) {
                continue;
            }
            ActivateRasterEdge(e, T, step);
            if (quick) {
                addEntry(e);
            } else {
                ActiveEdge* node = m_activeSet.NewNode(this, e, 1, p);
                if (!node) {
                    continue;
                }
                // The other starting edges are placed relative to the node of lastDown, which is
                // why that edge had to enter the tree first.
                node->InsertBeside(m_activeSet, m_eventHeap, m_raster[lastDown].node, p, true, true);
                m_raster[e].node = node;
            }
        }
    }
    *nextPoint = p;
    // Collected again because the points have changed the active set. The edges left all end below
    // the target, so each can be advanced to it and add its closing piece.
    collectOrder();
    for (const int e : order) {
        AdvanceRasterEdge(e, exact, T, step);
        line.Piece(m_raster[e], T);
    }
    *scanY = T;
}

double Shape::ScanTo(double* scanY, int* nextPoint, double targetY, double step)
{
    NoLine none;
    RasterMove(scanY, nextPoint, targetY, step, true, false, none);
    return *scanY;
}

double Shape::QuickRasterTo(double* scanY, int* nextPoint, double targetY, bool sort, double step)
{
    NoLine none;
    RasterMove(scanY, nextPoint, targetY, step, true, true, none);
    if (sort) {
        SortQuickEntries();
    }
    // The return value is the position reached, which is still the old one when the move was
    // refused. Without sort, the entries keep the order the move left them in.
    return *scanY;
}

void Shape::ScanRealLigne(double* scanY, int* nextPoint, RealLigne* line, bool exact, double targetY, double step)
{
    // The policy object is made anew for each move, so its running border starts at -1 and never
    // refers to an earlier state of the line.
    RealLine l{line, false};
    RasterMove(scanY, nextPoint, targetY, step, exact, false, l);
}

void Shape::ScanMaskLigne(double* scanY, int* nextPoint, int fillRule, MaskLigne* line, bool exact, double targetY,
                          double step)
{
    MaskLine l{line, fillRule};
    RasterMove(scanY, nextPoint, targetY, step, exact, false, l);
}

void Shape::ScanCoverageLigne(double* scanY, int* nextPoint, CoverageLigne* line, bool exact, double targetY,
                              double step)
{
    CoverageLine l{line, false};
    RasterMove(scanY, nextPoint, targetY, step, exact, false, l);
}

void Shape::ScanAlphaLigne(double* scanY, int* nextPoint, AlphaLigne* line, bool exact, double targetY, double step)
{
    AlphaLine l{line};
    RasterMove(scanY, nextPoint, targetY, step, exact, false, l);
}

void Shape::QuickRasterRealLigne(double* scanY, int* nextPoint, RealLigne* line, double targetY, double step)
{
    RealLine l{line, true};
    // The quick moves are exact, so step does not affect the positions: the exactX it enters into
    // is overwritten when the edge advances.
    RasterMove(scanY, nextPoint, targetY, step, true, true, l);
    // The next move reads its spans from the entries in array order, so they must be back in x
    // order before it starts.
    SortQuickEntries();
}

void Shape::QuickRasterMaskLigne(double* scanY, int* nextPoint, int fillRule, MaskLigne* line, double targetY,
                                 double step)
{
    MaskLine l{line, fillRule};
    RasterMove(scanY, nextPoint, targetY, step, true, true, l);
    SortQuickEntries();
}

void Shape::QuickRasterCoverageLigne(double* scanY, int* nextPoint, CoverageLigne* line, double targetY,
                                     double step)
{
    CoverageLine l{line, true};
    RasterMove(scanY, nextPoint, targetY, step, true, true, l);
    SortQuickEntries();
}

void Shape::QuickRasterAlphaLigne(double* scanY, int* nextPoint, AlphaLigne* line, double targetY, double step)
{
    AlphaLine l{line};
    RasterMove(scanY, nextPoint, targetY, step, true, true, l);
    SortQuickEntries();
}
