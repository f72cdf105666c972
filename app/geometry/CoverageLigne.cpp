// Coverage interval line: border pairs sorted and merged into runs; union, intersection, difference.
#include "app/geometry/CoverageLigne.h"

#include "app/geometry/RasterSupport_p.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

CoverageLigne::~CoverageLigne() { FreeRasterArrays(borders, borderCapacity, runs, runCapacity); }

void CoverageLigne::Clear()
{
    // Only the counts go back to zero. The arrays stay for reuse, and m_overflow stays set, so
    // Complete still reports an earlier failure.
    borderCount = 0;
    runCount = 0;
}

int CoverageLigne::AddInterval(double startX, double endX)
{
    if (!(startX < endX) || !std::isfinite(startX) || !std::isfinite(endX)) {
        return -1;
    }
    // Two borders are written below, so index borderCount + 1 must lie inside the array.
    if (borderCount + 1 >= borderCapacity && !GrowRasterArray(borders, borderCapacity, 2LL * borderCount + 2)) {
        m_overflow = true;
        return -1;
    }
    const int s = borderCount;
    // The two borders of an interval name each other by index in other; BuildRuns has to rewrite
    // these links after sorting.
    borders[s] = CoverageLigneBorder{startX, true, s + 1, -1, -1};
    borders[s + 1] = CoverageLigneBorder{endX, false, s, -1, -1};
    borderCount += 2;
    return s + 1;
}

int CoverageLigne::CmpBord(const void* a, const void* b) { return RasterCmpBord<CoverageLigneBorder>(a, b); }

int CoverageLigne::PushRun(double startX, double endX, double tolerance)
{
    if (!(startX < endX)) {
        return -1;
    }
    // Expects runs in ascending order, since only the last one is compared. With tolerance 0,
    // (1.00005, 2) after (0, 1) widens that run to (0, 2), and the result is -1 because no run was
    // added.
    if (runCount > 0 && startX < runs[runCount - 1].endX + 1e-4 + tolerance) {
        runs[runCount - 1].endX = std::max(runs[runCount - 1].endX, endX);
        return -1;
    }
    if (runCount >= runCapacity && !GrowRasterArray(runs, runCapacity, 2LL * runCount + 1)) {
        m_overflow = true;
        return -1;
    }
    runs[runCount] = CoverageLigneRun{startX, endX};
    return runCount++;
}

void CoverageLigne::BuildRuns(double tolerance)
{
    if (borderCount < 2) {
        Clear();
        return;
    }
    runCount = 0;
    // Sorting breaks the partner indices, so each border first notes its old place. For intervals
    // (5, 9) and (0, 2) fresh becomes 2, 3, 0, 1, and the border at 5, now at index 2, has its
    // partner changed from 1 to 3. Afterwards the links fit the new order, so more intervals can
    // be added and the runs built again.
    for (int i = 0; i < borderCount; i++) {
        borders[i].formerIndex = i;
    }
    std::qsort(borders, static_cast<size_t>(borderCount), sizeof(CoverageLigneBorder), CmpBord);
    std::vector<int32_t> fresh(static_cast<size_t>(borderCount));
    for (int i = 0; i < borderCount; i++) {
        fresh[static_cast<size_t>(borders[i].formerIndex)] = i;
    }
    for (int i = 0; i < borderCount; i++) {
        borders[i].other = fresh[static_cast<size_t>(borders[i].other)];
        borders[i].formerIndex = borders[i].newIndex = -1;
    }
    int open = 0;
    bool inside = false;
    double runStart = 0.0;
    int i = 0;
    while (i < borderCount) {
        const double x = borders[i].position;
        int j = i;
        // All borders at one position are counted before open is judged, so their order among
        // themselves is irrelevant. For (0, 2) and (2, 5) the count at 2 goes down and up again,
        // and one run (0, 5) results.
        for (; j < borderCount && borders[j].position == x; j++) {
            open += borders[j].isStart ? 1 : -1;
        }
        if (open > 0) {
            if (!inside) {
                runStart = x;
            }
            inside = true;
        } else {
            if (inside) {
                PushRun(runStart, x, tolerance);
            }
            inside = false;
        }
        i = j;
    }
}

void CoverageLigne::CopyRuns(const CoverageLigne& source)
{
    borderCount = 0;
    runCount = 0;
    if (!CopyRasterRuns(runs, runCapacity, runCount, source.runs, source.runCount)) {
        m_overflow = true;
    }
}

void CoverageLigne::Combine(const CoverageLigne& first, const CoverageLigne& second, int mode, double tolerance)
{
    // This empties the target before the operands are read, so neither operand may be this line
    // itself.
    Clear();
    if (first.runCount <= 0) {
        if (mode == 0 || mode == 3) {
            CopyRuns(second);
        }
        return;
    }
    if (second.runCount <= 0) {
        if (mode == 0 || mode == 2 || mode == 3) {
            CopyRuns(first);
        }
        return;
    }
    if (mode < 0 || mode > 3) {
        return;
    }
    std::vector<double> cuts;
    for (int i = 0; i < first.runCount; i++) {
        cuts.push_back(first.runs[i].startX);
        cuts.push_back(first.runs[i].endX);
    }
    for (int i = 0; i < second.runCount; i++) {
        cuts.push_back(second.runs[i].startX);
        cuts.push_back(second.runs[i].endX);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    int ia = 0, ib = 0;
    // The index only moves forward, which works because the cuts are visited in ascending order. A
    // run counts as covering its start but not its end.
    auto covers = [](const CoverageLigne& l, int& index, double a) {
        while (index < l.runCount && l.runs[index].endX <= a) {
            index++;
        }
        return index < l.runCount && l.runs[index].startX <= a;
    };
    // No run starts or ends between two neighbouring cuts, so testing the left cut decides the
    // whole piece. For (0, 4) and (2, 6) the cuts are 0, 2, 4, 6: mode 1 keeps (2, 4), mode 2
    // keeps (0, 2), and modes 0 and 3 keep all three pieces, which PushRun joins into (0, 6).
    for (size_t k = 0; k + 1 < cuts.size(); k++) {
        const double a = cuts[k], b = cuts[k + 1];
        const bool inA = covers(first, ia, a), inB = covers(second, ib, a);
        const bool keep = mode == 1 ? (inA && inB) : mode == 2 ? (inA && !inB) : (inA || inB);
        if (keep) {
            PushRun(a, b, tolerance);
        }
    }
}

void CoverageLigne::Dump() const
{
    std::printf("%i : \n", runCount);
    for (int i = 0; i < runCount; i++) {
        std::printf("(%f -> %f) ", runs[i].startX, runs[i].endX);
    }
    std::printf("\n");
}
