// Real-valued coverage line: border pairs kept in position order, swept into runs.
#include "app/geometry/RealLigne.h"

#include "app/geometry/IntLigne.h"
#include "app/geometry/RasterSupport_p.h"
#include "app/geometry/RunCombine_p.h"

#include <cstdio>
#include <cstdlib>

RealLigne::~RealLigne() { FreeRasterArrays(borders, borderCapacity, runs, runCapacity); }

// Empties the line but keeps both arrays and their capacity for reuse; m_overflow is left as it
// was.
void RealLigne::Clear()
{
    borderCount = 0;
    runCount = 0;
    firstActive = lastActive = firstSorted = lastSorted = -1;
}

// Stores an edge as two neighbouring borders that name each other through other, without linking
// them into the sorted list; the callers do that. Returns the start's index, the end being one
// higher, or -1 for an edge without width, a NaN coordinate or a failed growth.
int RealLigne::AddPair(double startX, double startValue, double endX, double endValue, double slope)
{
    if (!(startX < endX)) {
        return -1;
    }
    // Two free slots are needed, hence the + 1. Capacity goes 2, 6, 14, and growth may move the
    // array, so references into borders are taken after it.
    if (borderCount + 1 >= borderCapacity &&
        !GrowRasterArray(borders, borderCapacity, 2LL * borderCount + 2)) {
        m_overflow = true;
        return -1;
    }
    const int s = borderCount, e = borderCount + 1;
    RealLigneBorder& bs = borders[s];
    bs = RealLigneBorder();
    bs.position = startX;
    bs.isStart = true;
    bs.value = startValue;
    bs.slope = slope;
    bs.other = e;
    RealLigneBorder& be = borders[e];
    be = RealLigneBorder();
    be.position = endX;
    be.isStart = false;
    be.value = endValue;
    be.slope = slope;
    be.other = s;
    borderCount += 2;
    return s;
}

int RealLigne::AddEdge(int guess, double startX, double startValue, double endX, double endValue)
{
    if (!(startX < endX)) {
        return -1;
    }
    return AddEdgeWithSlope(guess, startX, startValue, endX, endValue, (endValue - startValue) / (endX - startX));
}

int RealLigne::AddEdgeWithSlope(int guess, double startX, double startValue, double endX, double endValue,
                                double slope)
{
    const int s = AddPair(startX, startValue, endX, endValue, slope);
    if (s < 0) {
        return -1;
    }
    // guess must name a border already in the list, and s and s + 1 are not in it yet. The end
    // lies to the right of its start, so its search begins there. The returned end index can be
    // the guess for an edge further right.
    InsertSorted(s, guess >= 0 && guess < s ? guess : -1);
    InsertSorted(s + 1, s);
    return s + 1;
}

// Mirror of AddEdgeWithSlope that suits edges arriving from right to left: the end goes in first,
// and the start's index comes back as the next guess.
int RealLigne::AddEdgeWithSlopeEndFirst(int guess, double startX, double startValue, double endX, double endValue,
                                        double slope)
{
    const int s = AddPair(startX, startValue, endX, endValue, slope);
    if (s < 0) {
        return -1;
    }
    InsertSorted(s + 1, guess >= 0 && guess < s ? guess : -1);
    InsertSorted(s, s + 1);
    return s;
}

// Links the pair at the tail without comparing positions, so edges must come in order: one that
// starts before lastSorted would break the order BuildRuns relies on.
int RealLigne::AppendEdge(double startX, double startValue, double endX, double endValue, double slope)
{
    const int s = AddPair(startX, startValue, endX, endValue, slope);
    if (s < 0) {
        return -1;
    }
    const int e = s + 1;
    borders[s].prevSorted = lastSorted;
    if (lastSorted >= 0) {
        borders[lastSorted].nextSorted = s;
    } else {
        firstSorted = s;
    }
    borders[s].nextSorted = e;
    borders[e].prevSorted = s;
    borders[e].nextSorted = -1;
    lastSorted = e;
    return e;
}

bool RealLigne::BelongsBefore(int b, int n) const
{
    const RealLigneBorder& B = borders[b];
    const RealLigneBorder& N = borders[n];
    return B.position < N.position || (B.position == N.position && !B.isStart && N.isStart);
}

void RealLigne::LinkBefore(int n, int at)
{
    const int p = borders[at].prevSorted;
    borders[n].prevSorted = p;
    borders[n].nextSorted = at;
    borders[at].prevSorted = n;
    if (p >= 0) {
        borders[p].nextSorted = n;
    } else {
        firstSorted = n;
    }
}

void RealLigne::LinkAfter(int n, int at)
{
    const int q = borders[at].nextSorted;
    borders[n].prevSorted = at;
    borders[n].nextSorted = q;
    borders[at].nextSorted = n;
    if (q >= 0) {
        borders[q].prevSorted = n;
    } else {
        lastSorted = n;
    }
}

// Passes the borders that must stand before n and links n in front of the first one that need not;
// running off the list puts it at the tail.
void RealLigne::WalkRight(int n, int from)
{
    int b = from;
    while (b >= 0 && BelongsBefore(b, n)) {
        b = borders[b].nextSorted;
    }
    if (b >= 0) {
        LinkBefore(n, b);
    } else {
        LinkAfter(n, lastSorted);
    }
}

// Finds a border's place by walking from guess in whichever direction the order demands. A distant
// guess costs time but not correctness, as long as it names a linked border; one out of range
// falls back to a walk from the head.
void RealLigne::InsertSorted(int index, int guess)
{
    if (index < 0 || index >= borderCount) {
        return;
    }
    RealLigneBorder& N = borders[index];
    if (firstSorted < 0) {
        N.prevSorted = N.nextSorted = -1;
        firstSorted = lastSorted = index;
        return;
    }
    if (guess < 0 || guess >= borderCount || guess == index) {
        WalkRight(index, firstSorted);
        return;
    }
    const RealLigneBorder& G = borders[guess];
    bool right;
    if (G.position == N.position) {
        if (G.isStart == N.isStart) {
            LinkBefore(index, guess);
            return;
        }
        right = !G.isStart;
    } else {
        right = N.position > G.position;
    }
    if (right) {
        WalkRight(index, guess);
        return;
    }
    // Going left, the first border allowed to stand before N ends the walk; if there is none, N
    // becomes the head.
    for (int b = guess; b >= 0; b = borders[b].prevSorted) {
        const RealLigneBorder& B = borders[b];
        if (B.position < N.position || (B.position == N.position && (!B.isStart || N.isStart))) {
            LinkAfter(index, b);
            return;
        }
    }
    LinkBefore(index, firstSorted);
}

// Sums the pending edges' straight lines at x. The pending list lives inside the borders array:
// pendingSlot of entry k names the k-th pending border and has nothing to do with border k itself.
double RealLigne::ValueAt(int pendingCount, double x) const
{
    double sum = 0.0;
    for (int k = 0; k < pendingCount; k++) {
        const RealLigneBorder& b = borders[borders[k].pendingSlot];
        sum += b.value + (x - b.position) * b.slope;
    }
    return sum;
}

// Sweeps the sorted borders position by position and emits a run between neighbouring positions
// while an edge is open, adding up overlapping edges. An edge 0 to 4 rising from 0 to 4 plus an
// edge 2 to 6 constant at 1 gives runs 0-2 (0 to 2), 2-4 (3 to 5) and 4-6 (1 to 1).
void RealLigne::BuildRuns()
{
    if (borderCount < 2) {
        Clear();
        return;
    }
    runCount = 0;
    firstActive = lastActive = -1;
    int pending = 0;
    double totalSlope = 0.0;
    bool open = false;
    double openX = 0.0, openValue = 0.0;
    int b = firstSorted;
    while (b >= 0) {
        const double x = borders[b].position;
        double ending = 0.0, starting = 0.0;
        int g = b;
        for (; g >= 0 && borders[g].position == x; g = borders[g].nextSorted) {
            if (borders[g].isStart) {
                continue;
            }
            ending += borders[g].slope;
            const int partner = borders[g].other;
            const int slot = borders[partner].pendingIndex;
            if (slot >= 0 && slot < pending) {
                // The last pending entry fills the hole. If the partner is itself the last, moved
                // equals partner, so its pendingIndex must become -1 after the move, not before.
                const int moved = borders[pending - 1].pendingSlot;
                borders[slot].pendingSlot = moved;
                borders[moved].pendingIndex = slot;
                borders[partner].pendingIndex = -1;
                pending--;
            }
        }
        for (g = b; g >= 0 && borders[g].position == x; g = borders[g].nextSorted) {
            if (!borders[g].isStart) {
                continue;
            }
            starting += borders[g].slope;
            borders[pending].pendingSlot = g;
            borders[g].pendingIndex = pending;
            pending++;
        }
        if (open) {
            // The run that ends at x still has the old slope, so it is pushed before totalSlope
            // changes.
            PushRun(openX, x, openValue, openValue + (x - openX) * totalSlope, totalSlope);
        }
        totalSlope += starting - ending;
        open = false;
        if (pending > 0) {
            open = true;
            openX = x;
            // Computed anew from the pending edges, so a jump at x is caught and rounding in the
            // running slope does not carry into later start values.
            openValue = ValueAt(pending, x);
        }
        b = g;
    }
}

// Appends at the end without checking order or overlap. A run without width is refused, which lets
// the clamping code pass empty pieces.
int RealLigne::PushRun(double startX, double endX, double startValue, double endValue, double slope)
{
    if (!(startX < endX)) {
        return -1;
    }
    if (runCount >= runCapacity && !GrowRasterArray(runs, runCapacity, 2LL * runCount + 1)) {
        m_overflow = true;
        return -1;
    }
    RealLigneRun& r = runs[runCount];
    r.startX = startX;
    r.endX = endX;
    r.startValue = startValue;
    r.endValue = endValue;
    r.slope = slope;
    return runCount++;
}

int RealLigne::PushRun(double startX, double endX, double startValue, double endValue)
{
    if (!(startX < endX)) {
        return -1;
    }
    return PushRun(startX, endX, startValue, endValue, (endValue - startValue) / (endX - startX));
}

void RealLigne::CopyRuns(const RealLigne& source)
{
    // This line is emptied before source is read, so source must be another line.
    Clear();
    if (!CopyRasterRuns(runs, runCapacity, runCount, source.runs, source.runCount)) {
        m_overflow = true;
    }
}

void RealLigne::CopyRuns(const IntLigne& source)
{
    Clear();
    if (source.runCount <= 0) {
        return;
    }
    if (runCapacity < source.runCount && !GrowRasterArray(runs, runCapacity, 2LL * source.runCount)) {
        m_overflow = true;
        return;
    }
    for (int i = 0; i < source.runCount; i++) {
        const IntLigneRun& s = source.runs[i];
        RealLigneRun& r = runs[i];
        r.startX = s.startX;
        r.endX = s.endX;
        r.startValue = s.startValue;
        r.endValue = s.endValue;
        r.slope = (s.endValue - s.startValue) / static_cast<double>(s.endX - s.startX);
    }
    runCount = source.runCount;
}

void RealLigne::Activate(int index) { RasterActivate(borders, borderCount, firstActive, lastActive, index); }

void RealLigne::Deactivate(int index) { RasterDeactivate(borders, borderCount, firstActive, lastActive, index); }

void RealLigne::Dump() const
{
    std::printf("%i : \n", borderCount);
    for (int i = 0; i < borderCount; i++) {
        std::printf("(%f %f %f %i) ", borders[i].position, borders[i].value, borders[i].slope,
                    borders[i].isStart ? 1 : 0);
    }
    std::printf("\n");
    std::printf("%i : \n", runCount);
    for (int i = 0; i < runCount; i++) {
        std::printf("(%f %f -> %f %f) ", runs[i].startX, runs[i].startValue, runs[i].endX, runs[i].endValue);
    }
    std::printf("\n");
}

void RealLigne::Combine(const RealLigne& first, const RealLigne& second, int mode)
{
    CombineLines<double>(*this, first, second, mode);
}

// Cuts the source runs at the threshold. above chooses which side counts as saturated, keep writes
// saturated stretches as flat runs at t instead of leaving a gap, and maskOnly drops the rest.
// Clear comes first, so source must be another line.
void RealLigne::ClampImpl(const RealLigne& source, double t, bool keep, bool above, bool maskOnly)
{
    Clear();
    auto saturated = [&](double v) { return above ? v >= t : v <= t; };
    bool pendingOpen = false;
    double ps = 0.0, pe = 0.0;
    auto flush = [&]() {
        if (pendingOpen && keep) {
            PushRun(ps, pe, t, t);
        }
        pendingOpen = false;
    };
    for (int i = 0; i < source.runCount; i++) {
        const RealLigneRun& r = source.runs[i];
        const bool satS = saturated(r.startValue), satE = saturated(r.endValue);
        // Saturated runs no more than 1e-5 apart are merged into one flat run, held back in ps and
        // pe until something ends it.
        const bool contiguous = pendingOpen && r.startX - pe <= 1e-5;
        if (satS && satE) {
            if (contiguous) {
                pe = r.endX;
            } else {
                flush();
                pendingOpen = true;
                ps = r.startX;
                pe = r.endX;
            }
            continue;
        }
        // Where the run's straight line meets t: a run from 0 to 10 with values 0 to 4 and t = 1
        // gives (-1 * 10 + -3 * 0) / -4 = 2.5.
        const double cross = (r.startValue != r.endValue)
                                 ? ((r.startValue - t) * r.endX + (t - r.endValue) * r.startX) /
                                       (r.startValue - r.endValue)
                                 : r.startX;
        // The run leaves saturation, so the held stretch is extended to the crossing and written
        // as one flat run.
        if (satS) {
            double from = r.startX;
            if (contiguous) {
                from = ps;
                pendingOpen = false;
            } else {
                flush();
            }
            if (keep) {
                PushRun(from, cross, t, t);
            }
            if (!maskOnly) {
                PushRun(cross, r.endX, t, r.endValue);
            }
            pendingOpen = false;
        } else if (satE) {
            flush();
            if (!maskOnly) {
                PushRun(r.startX, cross, r.startValue, t);
            }
            // Held back rather than pushed, since the next run may continue the flat stretch.
            pendingOpen = true;
            ps = cross;
            pe = r.endX;
        } else {
            flush();
            if (!maskOnly) {
                PushRun(r.startX, r.endX, r.startValue, r.endValue);
            }
        }
    }
    flush();
}

void RealLigne::ClampMax(const RealLigne& source, double threshold, bool keepSaturated)
{
    ClampImpl(source, threshold, keepSaturated, true, false);
}

void RealLigne::ClampMin(const RealLigne& source, double threshold, bool keepSaturated)
{
    ClampImpl(source, threshold, keepSaturated, false, false);
}

void RealLigne::ThresholdMask(const RealLigne& source, double threshold)
{
    ClampImpl(source, threshold, true, true, true);
}

// Splits the source into runs below t, kept here, and runs at or above it, appended to upper,
// which is not emptied first and may be null. upper must not be the source, whose array a push
// could move.
void RealLigne::SplitByValue(const RealLigne& source, double t, RealLigne* upper)
{
    Clear();
    for (int i = 0; i < source.runCount; i++) {
        const RealLigneRun& r = source.runs[i];
        const bool upS = r.startValue >= t, upE = r.endValue >= t;
        if (upS && upE) {
            if (upper) {
                upper->PushRun(r.startX, r.endX, r.startValue, r.endValue);
            }
            continue;
        }
        if (!upS && !upE) {
            PushRun(r.startX, r.endX, r.startValue, r.endValue);
            continue;
        }
        // The ends lie on different sides of t, so their values differ and the divisor is not 0. A
        // run 0 to 10 falling from 4 to 0 is cut at 7.5 for t = 1.
        const double cross =
            ((r.startValue - t) * r.endX + (t - r.endValue) * r.startX) / (r.startValue - r.endValue);
        if (upS) {
            if (upper) {
                upper->PushRun(r.startX, cross, r.startValue, t);
            }
            PushRun(cross, r.endX, t, r.endValue);
        } else {
            PushRun(r.startX, cross, r.startValue, t);
            if (upper) {
                upper->PushRun(cross, r.endX, t, r.endValue);
            }
        }
    }
}
