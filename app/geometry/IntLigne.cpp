// Integer run line: borders swept into pixel runs, conversions from the real and bit-mask
// lines, and painting through the span painters.
#include "app/geometry/IntLigne.h"

#include "app/geometry/MaskLigne.h"
#include "app/geometry/RasterSupport_p.h"
#include "app/geometry/RealLigne.h"
#include "app/geometry/RunCombine_p.h"
#include "app/geometry/SpanPainters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

IntLigne::~IntLigne() { FreeRasterArrays(borders, borderCapacity, runs, runCapacity); }

void IntLigne::Clear()
{
    borderCount = 0;
    runCount = 0;
    firstActive = lastActive = -1;
}

int IntLigne::AddEdge(int startX, int endX, double startValue, double endValue)
{
    if (borderCount + 1 >= borderCapacity && !GrowRasterArray(borders, borderCapacity, 2LL * borderCount + 2)) {
        m_overflow = true;
        return -1;
    }
    const int s = borderCount;
    borders[s] = IntLigneBorder{startX, true, startValue, s + 1, -1, -1};
    borders[s + 1] = IntLigneBorder{endX, false, endValue, s, -1, -1};
    borderCount += 2;
    return s;
}

int IntLigne::CmpBord(const void* a, const void* b) { return RasterCmpBord<IntLigneBorder>(a, b); }

double IntLigne::ValueAt(int x) const
{
    double sum = 0.0;
    // The active list holds end borders, and each leads to its start through other. An edge from 0
    // to 4 with values 0 to 1 adds 0.25 at x = 1.
    for (int e = firstActive; e >= 0; e = borders[e].nextActive) {
        const IntLigneBorder& end = borders[e];
        const IntLigneBorder& start = borders[end.other];
        const double span = static_cast<double>(end.position) - start.position;
        // An edge without width would divide by zero, so its start value is taken.
        if (span == 0.0) {
            sum += start.value;
            continue;
        }
        sum += start.value + (end.value - start.value) * (static_cast<double>(x) - start.position) / span;
    }
    return sum;
}

void IntLigne::Activate(int index) { RasterActivate(borders, borderCount, firstActive, lastActive, index); }

void IntLigne::Deactivate(int index) { RasterDeactivate(borders, borderCount, firstActive, lastActive, index); }

void IntLigne::BuildRuns()
{
    if (borderCount < 2) {
        Clear();
        return;
    }
    runCount = 0;
    firstActive = lastActive = -1;
    // prevActive is free until the sweep begins, so it carries the old index through the sort and
    // is reset to -1 below.
    for (int i = 0; i < borderCount; i++) {
        borders[i].prevActive = i;
    }
    std::qsort(borders, static_cast<size_t>(borderCount), sizeof(IntLigneBorder), CmpBord);
    // From former to new numbers, then the partners rewritten through it.
    std::vector<int32_t> fresh(static_cast<size_t>(borderCount));
    for (int i = 0; i < borderCount; i++) {
        fresh[static_cast<size_t>(borders[i].prevActive)] = i;
    }
    for (int i = 0; i < borderCount; i++) {
        borders[i].other = fresh[static_cast<size_t>(borders[i].other)];
        borders[i].prevActive = borders[i].nextActive = -1;
    }
    bool open = false;
    int openX = 0;
    double openValue = 0.0;
    int i = 0;
    while (i < borderCount) {
        const int p = borders[i].position;
        int j = i;
        double ending = 0.0, starting = 0.0;
        // This loop relies on ends being sorted before starts at the same position. Ending edges
        // leave the active list before ValueAt runs, and starting ones join after it, so neither
        // is counted twice.
        for (; j < borderCount && borders[j].position == p && !borders[j].isStart; j++) {
            Deactivate(j);
            ending += borders[j].value;
        }
        const double continuing = ValueAt(p);
        for (; j < borderCount && borders[j].position == p; j++) {
            Activate(borders[j].other);
            starting += borders[j].value;
        }
        // The run up to p closes with the ending and continuing edges, and the next opens with the
        // continuing and starting ones, so the value can jump at p. Edges 0 to 4 of value 1 and 2
        // to 6 of value 0.5 give runs 0 to 2 at 1, 2 to 4 at 1.5 and 4 to 6 at 0.5.
        if (open) {
            PushRun(openX, p, openValue, ending + continuing);
        }
        open = firstActive >= 0;
        if (open) {
            openX = p;
            openValue = continuing + starting;
        }
        i = j;
    }
}

int IntLigne::PushRun(int startX, int endX, double startValue, double endValue)
{
    // Unlike the coverage line's PushRun, this one never joins neighbours, so touching runs keep
    // their own values.
    if (startX >= endX) {
        return -1;
    }
    if (runCount >= runCapacity && !GrowRasterArray(runs, runCapacity, 2LL * runCount + 1)) {
        m_overflow = true;
        return -1;
    }
    runs[runCount] = IntLigneRun{startX, endX, startValue, endValue};
    return runCount++;
}

void IntLigne::CopyRuns(const IntLigne& source)
{
    // The source must be another line: clearing would empty it before the copy.
    Clear();
    if (!CopyRasterRuns(runs, runCapacity, runCount, source.runs, source.runCount)) {
        m_overflow = true;
    }
}

void IntLigne::Combine(const IntLigne& first, const IntLigne& second, int mode)
{
    CombineLines<int>(*this, first, second, mode);
}

void IntLigne::Dump() const
{
    std::printf("%i : \n", runCount);
    for (int i = 0; i < runCount; i++) {
        std::printf("(%i %f -> %i %f) ", runs[i].startX, runs[i].startValue, runs[i].endX, runs[i].endValue);
    }
    std::printf("\n");
}

void IntLigne::CopyRuns(const RealLigne& source)
{
    Clear();
    constexpr double eps = 1e-5;
    // A pixel only partly covered is held back here, because the next source run may cover more of
    // the same pixel. It is pushed once a run moves past it, which keeps the output in ascending
    // order provided the source runs are ascending and disjoint.
    bool pending = false;
    int pendingPixel = 0;
    double pendingValue = 0.0;
    auto emitPending = [&]() {
        if (pending) {
            PushRun(pendingPixel, pendingPixel + 1, pendingValue, pendingValue);
        }
        pending = false;
    };
    for (int i = 0; i < source.runCount; i++) {
        const RealLigneRun& r = source.runs[i];
        const double s = r.startX, e = r.endX, a = r.startValue, b = r.endValue, k = r.slope;
        // m is the pixel holding the start, f the first pixel covered from its left edge, and A
        // the pixel holding the end. A bound less than 1e-5 past a pixel edge counts as lying on
        // it. A run from 0.5 to 3.25 has m = 0, f = 1 and A = 3; at value 1 it gives 0.5 for pixel
        // 0, a run 1 to 3 at 1, and 0.25 pending for pixel 3.
        const int m = RasterFloor(s);
        const bool startOn = s - m < eps;
        const int f = startOn ? m : m + 1;
        const int A = RasterFloor(e);
        const bool endOn = e - A < eps;
        // At the run's own ends the stored values are used directly; the slope serves only
        // positions between them.
        const double valF = (s == f) ? a : (f == e ? b : a + (static_cast<double>(f) - s) * k);
        const double valA = (s == A) ? a : (e == A ? b : a + (static_cast<double>(A) - s) * k);
        if (!startOn) {
            if (endOn || m < A) {
                // Width times the mean of the two end values, the area of a trapezoid. The run
                // leaves pixel m here, so the pixel is complete and can be pushed with any pending
                // share added: 0.25 pending and a run of value 1 starting 0.75 into the pixel give
                // 0.5.
                double area = (static_cast<double>(m) + 1 - s) * (a + valF) / 2;
                if (pending && pendingPixel == m) {
                    area += pendingValue;
                    pending = false;
                } else {
                    emitPending();
                }
                PushRun(m, m + 1, area, area);
            } else {
                // The run starts and ends inside one pixel, so its area only adds to the pending
                // share; a later run may still reach this pixel.
                const double area = (e - s) * (a + b) / 2;
                if (pending && pendingPixel == m) {
                    pendingValue += area;
                } else {
                    emitPending();
                    pending = true;
                    pendingPixel = m;
                    pendingValue = area;
                }
            }
        }
        if (f < A) {
            if (pending && pendingPixel < f) {
                emitPending();
            }
            PushRun(f, A, valF, valA);
            pending = false;
        }
        // Of the runs that end inside a pixel, one that also started inside that same pixel was
        // already added above, so only runs coming from an earlier pixel or starting on the
        // pixel's edge are handled here.
        if (!endOn) {
            if (m < A) {
                emitPending();
                pending = true;
                pendingPixel = A;
                pendingValue = (e - A) * (valA + b) / 2;
            } else if (startOn) {
                emitPending();
                pending = true;
                pendingPixel = A;
                pendingValue = (e - A) * (valF + b) / 2;
            }
        }
    }
    emitPending();
}

namespace {

// Set sub-samples (full or partial) of pixel p of a line: bits of the nibble that holds it.
inline int PixelBits(const MaskLigne& line, int p)
{
    // Each pixel takes 4 bits, the leftmost in the highest bits of a word. Pixel min + 9 gives k =
    // 36, which is word 1 and shift 24. A pixel outside the words counts as empty, so lines of
    // different extent can be read together.
    const int k = 4 * (p - line.min);
    const int word = k >> 5;
    if (word < 0 || word >= line.wordCount) {
        return 0;
    }
    const int shift = 28 - (k & 31);
    return static_cast<int>(((line.fullBits[word] | line.partialBits[word]) >> shift) & 0xF);
}

constexpr int kNibbleBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

}  // namespace

void IntLigne::CopyRuns(const MaskLigne& source)
{
    // The cast only fits the pointer array's type; the other overload just reads the lines.
    MaskLigne* one[1] = {const_cast<MaskLigne*>(&source)};
    CopyRuns(1, one);
}

void IntLigne::CopyRuns(int count, MaskLigne* const* sources)
{
    Clear();
    if (count <= 0 || !sources || !sources[0]) {
        return;
    }
    const MaskLigne& first = *sources[0];
    int lo = first.touchedMin, hi = first.touchedMax;
    // Only the first pointer is tested for null, so the others must be valid.
    for (int c = 1; c < count; c++) {
        lo = std::min(lo, sources[c]->touchedMin);
        hi = std::max(hi, sources[c]->touchedMax);
    }
    // The touched ranges of all lines are joined, then cut to the first line's extent, where max
    // is exclusive.
    lo = std::max(lo, first.min);
    hi = std::min(hi, first.max - 1);
    if (lo > hi) {
        return;
    }
    // A pixel with all 4 samples set in each line reaches 1. With 4 lines, 10 set samples give 10
    // / 16 = 0.625.
    const double perSample = 1.0 / (4.0 * count);
    int runStart = 0, runN = 0;
    for (int p = lo; p <= hi; p++) {
        int n = 0;
        for (int c = 0; c < count; c++) {
            n += kNibbleBits[PixelBits(*sources[c], p)];
        }
        // Neighbouring pixels with the same sample count share one run. A count of 0 marks a gap
        // and is never pushed.
        if (n != runN) {
            if (runN > 0) {
                PushRun(runStart, p, runN * perSample, runN * perSample);
            }
            runStart = p;
            runN = n;
        }
    }
    // The loop pushes a run only when the count changes, so one reaching hi is still open here.
    if (runN > 0) {
        PushRun(runStart, hi + 1, runN * perSample, runN * perSample);
    }
}

template <typename Source> void IntLigne::PaintWith(SpanTarget& target, Source& source) const
{
    // Looking at just the first and last run is enough because the runs are in ascending order.
    if (runCount <= 0 || runs[0].startX >= target.endPixel || runs[runCount - 1].endX <= target.firstPixel) {
        return;
    }
    int i = 0;
    while (i < runCount && runs[i].endX <= target.firstPixel) {
        i++;
    }
    // With a target from 10 to 20, runs 8 to 12 and 15 to 18 are painted, while 0 to 5 is skipped
    // and 25 to 30 ends the loop. Runs crossing a target edge are passed on with their full
    // bounds.
    for (; i < runCount && runs[i].startX < target.endPixel; i++) {
        PaintSpan(target, source, runs[i].startX, runs[i].endX, runs[i].startValue, runs[i].endValue);
    }
}

// Source takes its constness from the argument, so one template serves the three read-only paints
// and the callbacks, which are passed as modifiable.
void IntLigne::Paint(SpanTarget& target, const PaintColor& source) const { PaintWith(target, source); }
void IntLigne::Paint(SpanTarget& target, const PaintLinearGradient& source) const { PaintWith(target, source); }
void IntLigne::Paint(SpanTarget& target, const PaintRadialGradient& source) const { PaintWith(target, source); }
void IntLigne::Paint(SpanTarget& target, PaintCallbacks& source) const { PaintWith(target, source); }
