// Band of sub-scan lines: shapes scanned line by line into it, runs built and capped.
#include "app/geometry/LigneBand.h"

#include "app/geometry/PixelBlock.h"
#include "app/geometry/RasterSupport_p.h"
#include "app/geometry/RealLigne.h"
#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

namespace {
constexpr const char* kBandTooLarge =
    "The area to draw is too tall to hold at this resolution. Draw a smaller area or at a smaller scale.";
}

LigneBand::LigneBand(int sy, int ey, int unit, int perSpan)
{
    startY = sy;
    // An empty or reversed range becomes one row: sy 10 with ey 7 gives the rows from 10 to 11.
    endY = ey > sy ? ey : sy + 1;
    unitSpan = unit < 1 ? 1 : unit;
    linesPerSpan = perSpan < 1 ? 1 : perSpan;
    // Worked out in double so that a tall area cannot overflow int before the limit is tested. Ten
    // rows at 4 lines per span and a unit of 3 give 40 / 3, rounded up to 14 lines.
    const double count = std::ceil(static_cast<double>(linesPerSpan) * (static_cast<double>(endY) - startY) / unitSpan);
    if (!(count <= kMaxLines)) {
        m_refusal = kBandTooLarge;
        return;
    }
    const int n = static_cast<int>(count);
    RealLigne** array = static_cast<RealLigne**>(std::calloc(static_cast<size_t>(n) + 1, sizeof(RealLigne*)));
    if (!array) {
        m_refusal = kBandTooLarge;
        return;
    }
    for (int i = 0; i < n; i++) {
        array[i] = new (std::nothrow) RealLigne();
        if (!array[i]) {
            for (int k = 0; k < i; k++) {
                delete array[k];
            }
            std::free(array);
            m_refusal = kBandTooLarge;
            return;
        }
    }
    // Published only once the whole array is filled. Until here lines is null and lineCount is 0,
    // so a refused band fails Valid() and its destructor has no line to delete.
    lines = array;
    lineCount = n;
    m_spare = new RealLigne();
    // An empty range is written as first above end, so the min and max in Scan give the right
    // result from the first shape on.
    touchedFirst = lineCount;
    touchedEnd = 0;
}

LigneBand::~LigneBand()
{
    for (int i = 0; i < lineCount; i++) {
        delete lines[i];
    }
    std::free(lines);
    delete m_spare;
    lines = nullptr;
    lineCount = 0;
}

void LigneBand::Clear()
{
    for (int i = 0; i < lineCount; i++) {
        lines[i]->Clear();
    }
    touchedFirst = lineCount;
    touchedEnd = 0;
}

bool LigneBand::Scan(Shape& shape)
{
    if (!Valid()) {
        NoteRasterRefusal(m_refusal);
        return false;
    }
    if (const char* problem = shape.RasterProblem()) {
        NoteRasterRefusal(problem);
        return false;
    }
    shape.ComputeBounds();
    // An empty shape, or one outside the band, counts as success and leaves the touched range
    // alone.
    if (shape.PointCount() <= 0 || shape.Top() >= endY || shape.Bottom() <= startY) {
        return true;
    }
    const double spacing = Spacing();
    const int first = RasterTrunc((std::max<double>(startY, shape.Top()) - startY) * linesPerSpan / unitSpan);
    const int end = std::min(
        lineCount, RasterCeil((std::min<double>(endY, shape.Bottom()) - startY) * linesPerSpan / unitSpan));
    if (first >= end) {
        return true;
    }
    touchedFirst = std::min(touchedFirst, first);
    touchedEnd = std::max(touchedEnd, end);
    double scanY = 0.0;
    int next = 0;
    shape.StartScan(&scanY, &next, spacing);
    // Brings the scan to the top of the first line before that line is filled. Later positions are
    // multiplied out from startY, not summed, so rounding does not build up down a tall band.
    shape.ScanTo(&scanY, &next, startY + first * spacing, spacing);
    for (int k = first; k < end; k++) {
        shape.ScanRealLigne(&scanY, &next, lines[k], k % 4 == 0, startY + (k + 1) * spacing, spacing);
    }
    shape.FinishScan();
    return true;
}

void LigneBand::BuildRuns()
{
    for (int i = 0; i < lineCount; i++) {
        lines[i]->BuildRuns();
    }
}

void LigneBand::CapValues()
{
    if (!m_spare) {
        return;
    }
    const double cap = Spacing();
    for (int i = 0; i < lineCount; i++) {
        // The capped copy is built in the spare and swapped in, and the old line becomes the spare
        // for the next index. A pointer taken from lines before this call no longer stands for the
        // same row.
        m_spare->ClampMax(*lines[i], cap, true);
        std::swap(lines[i], m_spare);
    }
}
