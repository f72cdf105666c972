// Shape renderers: clipping to the block, the row-by-row scan and the painting of each row.
#include "app/geometry/ShapeRenderers.h"

#include "app/geometry/AlphaLigne.h"
#include "app/geometry/IntLigne.h"
#include "app/geometry/LigneBand.h"
#include "app/geometry/MaskLigne.h"
#include "app/geometry/PixelBlock.h"
#include "app/geometry/RasterSupport_p.h"
#include "app/geometry/RealLigne.h"
#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

namespace {

constexpr const char* kTooMuchWork =
    "The shape has too many points to draw in reasonable time. Simplify it or split it into smaller parts, "
    "then try again.";
constexpr const char* kNoBlock = "The picture has no pixels to draw into.";

// Rows times active edges past which a shape is refused rather than drawn for more than a
// few seconds: each is a piece added to a line and painted.
constexpr double kMaxRowWork = 4e7;

// Pixel rectangle in the same coordinates as the block's origin, half-open on both axes: x0 and y0
// are inside, x1 and y1 just past the end. A default Clip has no rows.
struct Clip {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Sources that paint without callbacks land here through the const void pointer made by Ptr. For a
// PaintCallbacks pointer the other overload is an exact match and wins, so the renderers can make
// one call for both kinds.
void BeginSource(const void*, int, int) {}
void BeginSource(PaintCallbacks* s, int x, int y)
{
    if (s->beginCallback) {
        s->beginCallback(x, y, s);
    }
}
void RowSource(const void*, int) {}
void RowSource(PaintCallbacks* s, int row)
{
    // The row number counts from the top of the block, not from the clip: with originY 10, y 12 is
    // reported as row 2. A null callback is skipped.
    if (s->rowCallback) {
        s->rowCallback(row, s);
    }
}

// False when the shape is refused; empty true when nothing of it lies in the block.
bool ClipShape(PixelBlock& block, Shape& shape, Clip& c, bool& empty)
{
    // Set first, so that the early "return true" exits below mean "nothing to paint" without
    // further work. On a refusal the flag carries no meaning, so callers test the return value
    // before it.
    empty = true;
    if (!block.Valid()) {
        NoteRasterRefusal(kNoBlock);
        return false;
    }
    if (const char* problem = shape.RasterProblem()) {
        NoteRasterRefusal(problem);
        return false;
    }
    // Fewer than two points or edges cannot enclose an area, so this counts as an empty shape and
    // not as a refusal.
    if (shape.PointCount() < 2 || shape.EdgeCount() < 2) {
        return true;
    }
    shape.ComputeBounds();
    const int l = RasterTrunc(shape.Left()), t = RasterTrunc(shape.Top());
    const int r = RasterCeil(shape.Right()), b = RasterCeil(shape.Bottom());
    const int bx1 = block.originX + block.width, by1 = block.originY + block.height;
    if (r <= block.originX || l >= bx1 || b <= block.originY || t >= by1) {
        return true;
    }
    c.x0 = std::max(l, block.originX);
    c.x1 = std::min(r, bx1);
    c.y0 = std::max(t, block.originY);
    c.y1 = std::min(b, by1);
    // A shape of no width or height on a whole coordinate gets past the test above: with l = r = 5
    // in a block from 0 to 10, x0 and x1 both become 5. It is caught here, so the scan never gets
    // an empty rectangle.
    if (c.x0 >= c.x1 || c.y0 >= c.y1) {
        return true;
    }
    // The cost is estimated before anything is painted, which lets a refusal leave the block
    // untouched. It starts with the rows themselves and adds, for an edge, the rows it shares with
    // the clip plus one. With rows 0 to 100, an edge from y = -50 to 30 adds 31, and one from 200
    // to 300 adds 1. For 1000 rows, 40,000 edges of full height come to 40,041,000 and are
    // refused.
    double work = c.y1 - c.y0;
    for (int e = 0; e < shape.EdgeCount(); e++) {
        const SHAPE_EDGE& ed = shape.Edge(e);
        // An edge with a negative end has no point to look up, so it must be skipped before Point
        // is called.
        if (ed.tail < 0 || ed.head < 0) {
            continue;
        }
        const double ya = shape.Point(ed.tail).y, yb = shape.Point(ed.head).y;
        const double top = std::max<double>(std::min(ya, yb), c.y0), bottom = std::min<double>(std::max(ya, yb), c.y1);
        work += std::max(0.0, bottom - top) + 1.0;
    }
    if (work > kMaxRowWork) {
        NoteRasterRefusal(kTooMuchWork);
        return false;
    }
    empty = false;
    return true;
}

// Runs draw(clip) when some of the shape lies in the block; false when it was refused.
template <typename Draw> bool WithClip(PixelBlock& block, Shape& shape, const Draw& draw)
{
    Clip c;
    bool empty;
    if (!ClipShape(block, shape, c, empty)) {
        return false;
    }
    // An empty shape is a success, but draw does not run, so a callback source gets no begin call
    // for it.
    if (!empty) {
        draw(c);
    }
    return true;
}

SpanTarget TargetOf(PixelBlock& block, const Clip& c, int y)
{
    SpanTarget t;
    // The row pointer and originX must name the same column, here c.x0. Moving one without the
    // other would shift the painted pixels sideways.
    t.firstPixel = c.x0;
    t.endPixel = c.x1;
    t.originX = c.x0;
    t.rowY = y;
    t.row = &block.At(c.x0, y);
    return t;
}

// Tied to the absolute row, not to the first clipped one: a clip starting at row 5 has its first
// such row at 8. Negative rows work too, since -4 % 4 is 0.
inline bool Exact(int y) { return y % 4 == 0; }

// The row scan shared by the shape renderers: start, move to the first row, a call per row, finish.
template <typename Row> void ScanRows(Shape& shape, const Clip& c, bool quick, double step, const Row& row)
{
    // sy and np are the scan's position and are handed by reference to the row call, which must
    // advance them to y + 1 before it returns. The quick and the plain scan have their own start,
    // move and finish, so the row call has to use the same kind as the quick flag given here.
    double sy = 0.0;
    int np = 0;
    if (quick) {
        shape.StartQuickRaster(&sy, &np);
        // Rows above the clip are passed over with the step used later for the painted rows: 1.0
        // for whole rows, 0.25 for quarter rows.
        shape.QuickRasterTo(&sy, &np, c.y0, true, step);
    } else {
        shape.StartScan(&sy, &np, step);
        shape.ScanTo(&sy, &np, c.y0, step);
    }
    for (int y = c.y0; y < c.y1; y++) {
        row(y, sy, np);
    }
    if (quick) {
        shape.FinishQuickRaster();
    } else {
        shape.FinishScan();
    }
}

// One row of the shape into ints through a real-valued line.
void RealRow(Shape& shape, bool quick, int y, double& sy, int& np, RealLigne& real, IntLigne& ints)
{
    // The line is reused from row to row, so it is cleared first. The scan then runs to y + 1, the
    // lower border of row y, and the runs have to be built before they are copied into ints.
    real.Clear();
    if (quick) {
        shape.QuickRasterRealLigne(&sy, &np, &real, y + 1, 1.0);
    } else {
        shape.ScanRealLigne(&sy, &np, &real, Exact(y), y + 1, 1.0);
    }
    real.BuildRuns();
    ints.CopyRuns(real);
}

template <typename Source> auto Ptr(Source& s)
{
    // Constness selects the overload: a const source becomes a const void pointer and gets no
    // callbacks, while a non-const PaintCallbacks keeps its type and gets them.
    if constexpr (std::is_const_v<Source>) {
        return static_cast<const void*>(&s);
    } else {
        return &s;
    }
}

template <typename Source> bool RenderShapeT(PixelBlock& block, Shape& shape, Source& source, bool quick)
{
    return WithClip(block, shape, [&](const Clip& c) {
        RealLigne real;
        IntLigne ints;
        BeginSource(Ptr(source), block.originX, block.originY);
        ScanRows(shape, c, quick, 1.0, [&](int y, double& sy, int& np) {
            RealRow(shape, quick, y, sy, np, real, ints);
            SpanTarget t = TargetOf(block, c, y);
            // The row callback comes before Paint, so a callback source can prepare the row before
            // its pixels are asked for.
            RowSource(Ptr(source), y - block.originY);
            ints.Paint(t, source);
        });
    });
}

template <typename Source> bool RenderShapeAlphaT(PixelBlock& block, Shape& shape, Source& source, bool quick)
{
    return WithClip(block, shape, [&](const Clip& c) {
        AlphaLigne line(c.x0, c.x1);
        BeginSource(Ptr(source), block.originX, block.originY);
        ScanRows(shape, c, quick, 1.0, [&](int y, double& sy, int& np) {
            line.Clear();
            if (quick) {
                shape.QuickRasterAlphaLigne(&sy, &np, &line, y + 1, 1.0);
            } else {
                shape.ScanAlphaLigne(&sy, &np, &line, Exact(y), y + 1, 1.0);
            }
            // Steps are sorted once the scan has added the whole row and before Paint reads them.
            line.SortSteps();
            SpanTarget t = TargetOf(block, c, y);
            RowSource(Ptr(source), y - block.originY);
            line.Paint(t, source);
        });
    });
}

template <typename Source>
bool RenderShapeMaskT(PixelBlock& block, Shape& shape, Source& source, int fillMode, bool quick)
{
    return WithClip(block, shape, [&](const Clip& c) {
        // lines owns the four sub-lines; raw holds plain pointers to the same objects for the
        // calls that take an array of pointers.
        std::unique_ptr<MaskLigne> lines[4];
        MaskLigne* raw[4];
        for (int k = 0; k < 4; k++) {
            lines[k] = std::make_unique<MaskLigne>(c.x0, c.x1, 0.25);
            raw[k] = lines[k].get();
        }
        IntLigne ints;
        BeginSource(Ptr(source), block.originX, block.originY);
        ScanRows(shape, c, quick, 0.25, [&](int y, double& sy, int& np) {
            for (int k = 0; k < 4; k++) {
                raw[k]->Clear();
            }
            for (int k = 0; k < 4; k++) {
                // The lower border of quarter k: for row 10 the targets are 10.25, 10.5, 10.75 and
                // 11. Quarters are exact in binary, so the last one is y + 1 without rounding and
                // the next row starts where this one stopped.
                const double to = y + 0.25 * (k + 1);
                if (quick) {
                    shape.QuickRasterMaskLigne(&sy, &np, fillMode, raw[k], to, 0.25);
                } else {
                    shape.ScanMaskLigne(&sy, &np, fillMode, raw[k], true, to, 0.25);
                }
            }
            ints.CopyRuns(4, raw);
            SpanTarget t = TargetOf(block, c, y);
            RowSource(Ptr(source), y - block.originY);
            ints.Paint(t, source);
        });
    });
}

template <typename Source> bool RenderBandT(PixelBlock& block, LigneBand& band, Source& source)
{
    if (!block.Valid()) {
        NoteRasterRefusal(kNoBlock);
        return false;
    }
    if (!band.Valid()) {
        NoteRasterRefusal(band.Refusal());
        return false;
    }
    if (band.touchedFirst >= band.touchedEnd) {
        return true;
    }
    const double unit = band.unitSpan, lps = band.linesPerSpan;
    const int r0 = std::max(band.startY + RasterFloor(unit * band.touchedFirst / lps), block.originY);
    const int r1 = std::min(band.startY + RasterCeil(unit * band.touchedEnd / lps), block.originY + block.height);
    if (r0 >= r1) {
        return true;
    }
    Clip c{block.originX, block.originX + block.width, r0, r1};
    RealLigne sum[2];
    IntLigne ints;
    BeginSource(Ptr(source), block.originX, block.originY);
    for (int y = r0; y < r1; y++) {
        const int first = std::clamp(RasterFloor(lps * (y - band.startY) / unit), 0, band.lineCount);
        const int end = std::clamp(RasterFloor(lps * (y - band.startY + 1) / unit), 0, band.lineCount);
        // The clamp can yield lineCount itself, which is no valid index; such a row is left
        // unpainted and without a row callback.
        if (first >= band.lineCount) {
            continue;
        }
        const RealLigne* line = band.lines[first];
        if (band.unitSpan < band.linesPerSpan) {
            int cur = 0;
            sum[0].CopyRuns(*band.lines[first]);
            for (int k = first + 1; k < end; k++) {
                sum[1 - cur].Combine(sum[cur], *band.lines[k], 0);
                cur = 1 - cur;
            }
            line = &sum[cur];
        }
        ints.CopyRuns(*line);
        SpanTarget t = TargetOf(block, c, y);
        RowSource(Ptr(source), y - block.originY);
        ints.Paint(t, source);
    }
    return true;
}

template <typename Source> bool RenderShapeInBandT(PixelBlock& block, Shape& shape, Source& source, LigneBand& band)
{
    if (!band.Valid()) {
        NoteRasterRefusal(band.Refusal());
        return false;
    }
    Clip c;
    bool empty;
    if (!ClipShape(block, shape, c, empty)) {
        return false;
    }
    // Narrowing comes after ClipShape, so the work limit was judged on the shape's full clip. When
    // empty is set, c may be unfilled, hence the joint test below.
    c.y0 = std::max(c.y0, band.startY);
    c.y1 = std::min(c.y1, band.endY);
    if (empty || c.y0 >= c.y1) {
        return true;
    }
    RealLigne real;
    IntLigne shapeInts, bandInts, both;
    BeginSource(Ptr(source), block.originX, block.originY);
    ScanRows(shape, c, false, 1.0, [&](int y, double& sy, int& np) {
        const int k = y - band.startY;
        // Cleared for each row, so that a row without a band line meets an empty mask instead of
        // the previous row's runs.
        bandInts.Clear();
        if (k >= 0 && k < band.lineCount) {
            bandInts.CopyRuns(*band.lines[k]);
        }
        RealRow(shape, false, y, sy, np, real, shapeInts);
        both.Combine(shapeInts, bandInts, 1);
        SpanTarget t = TargetOf(block, c, y);
        RowSource(Ptr(source), y - block.originY);
        both.Paint(t, source);
    });
    return true;
}

}  // namespace

// Defines the five overloads for one source type. SourceType includes its const and reference, and
// the const carries through template deduction to Ptr. A further source type needs a line below
// and matching declarations in the header.
#define MIVO_RENDERERS_FOR(SourceType)                                                                              \
    bool RenderBand(PixelBlock& block, LigneBand& band, SourceType source)                                        \
    {                                                                                                               \
        return RenderBandT(block, band, source);                                                                    \
    }                                                                                                               \
    bool RenderShape(PixelBlock& block, Shape& shape, SourceType source, bool quick)                               \
    {                                                                                                               \
        return RenderShapeT(block, shape, source, quick);                                                           \
    }                                                                                                               \
    bool RenderShapeAlpha(PixelBlock& block, Shape& shape, SourceType source, bool quick)                          \
    {                                                                                                               \
        return RenderShapeAlphaT(block, shape, source, quick);                                                      \
    }                                                                                                               \
    bool RenderShapeMask(PixelBlock& block, Shape& shape, SourceType source, int fillMode, bool quick)             \
    {                                                                                                               \
        return RenderShapeMaskT(block, shape, source, fillMode, quick);                                             \
    }                                                                                                               \
    bool RenderShapeInBand(PixelBlock& block, Shape& shape, SourceType source, LigneBand& band)                    \
    {                                                                                                               \
        return RenderShapeInBandT(block, shape, source, band);                                                      \
    }

MIVO_RENDERERS_FOR(const PaintColor&)
MIVO_RENDERERS_FOR(const PaintLinearGradient&)
MIVO_RENDERERS_FOR(const PaintRadialGradient&)
MIVO_RENDERERS_FOR(PaintCallbacks&)

bool RenderShapeMinusShape(PixelBlock& block, Shape& shape, const PaintColor& colour, Shape& cut)
{
    Clip c;
    bool empty;
    if (!ClipShape(block, shape, c, empty)) {
        return false;
    }
    // The cut is checked before the empty test, so an unusable cut is refused even when the shape
    // has nothing to paint.
    if (const char* problem = cut.RasterProblem()) {
        NoteRasterRefusal(problem);
        return false;
    }
    if (empty) {
        return true;
    }
    // The cut keeps its own scan position, moved to c.y0 in advance, so that both scans enter row
    // y together. ScanRows starts and finishes just the first shape, which is why the cut is
    // started here and finished after it.
    double cy = 0.0;
    int cp = 0;
    cut.StartScan(&cy, &cp, 1.0);
    cut.ScanTo(&cy, &cp, c.y0, 1.0);
    RealLigne real, cutReal;
    IntLigne a, b, rest;
    ScanRows(shape, c, false, 1.0, [&](int y, double& sy, int& np) {
        RealRow(shape, false, y, sy, np, real, a);
        RealRow(cut, false, y, cy, cp, cutReal, b);
        // Operand order matters: a is the shape and b is what gets removed from it. A plain colour
        // has no callbacks, so no row call is made.
        rest.Combine(a, b, 2);
        SpanTarget t = TargetOf(block, c, y);
        rest.Paint(t, colour);
    });
    cut.FinishScan();
    return true;
}
