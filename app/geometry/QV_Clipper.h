#pragma once
// Integer paths of the polygon clipper beside document coordinates: the fixed scale,
// checked rounding, and clipper calls that report failure instead of throwing.

#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "toolkit/core/CQV_Point.h"

// Clipper units per document unit (1/96 inch) for the object operations.
constexpr double kQvClipperScale = 100.0;
// Largest magnitude a scaled coordinate may have; beyond it the clipper's own range
// checks would throw and the double to integer cast would be undefined.
constexpr double kQvClipperMaxCoordinate = 1.0e15;

// Rounds v * scale half away from zero. False (out untouched) for a non-finite value
// or one outside the clipper's range.
bool QV_ClipperToInt(double v, double scale, ClipperLib::cInt& out);
inline double QV_ClipperToDouble(ClipperLib::cInt v, double scale = kQvClipperScale)
{
    return static_cast<double>(v) / scale;
}

// Even-odd simplification; false (out emptied) when the clipper refused the input.
bool QV_ClipperSimplify(const ClipperLib::Paths& in, ClipperLib::Paths& out);
// The even-odd area of the paths as non-overlapping outlines with holes turned against
// their outer outline, so that such sets can be united under the non-zero rule. The same
// area as QV_ClipperSimplify without its pass that splits outlines at touching vertices,
// which is quadratic in the vertices of an outline. False (out emptied) when refused.
bool QV_ClipperNormalize(const ClipperLib::Paths& in, ClipperLib::Paths& out);
// Removes near-duplicate vertices; false when the clipper refused the input.
bool QV_ClipperClean(ClipperLib::Paths& paths, double distance = 1.415);

// Executes a prepared clipper into a tree with the fill rule for both sides (even-odd
// unless given);
// false (tree cleared) when the clipper threw. Nothing to clip is an empty tree.
bool QV_ClipperExecute(ClipperLib::Clipper& clipper, ClipperLib::ClipType type, ClipperLib::PolyTree& out,
                       ClipperLib::PolyFillType fill = ClipperLib::pftEvenOdd);
// Offsets with delta into paths or a tree; false (output cleared) on failure.
bool QV_ClipperExecuteOffset(ClipperLib::ClipperOffset& offset, double delta, ClipperLib::Paths& out);
bool QV_ClipperExecuteOffset(ClipperLib::ClipperOffset& offset, double delta, ClipperLib::PolyTree& out);
// Adds paths, catching the clipper's range errors.
bool QV_ClipperAddPaths(ClipperLib::Clipper& clipper, const ClipperLib::Paths& paths, ClipperLib::PolyType type,
                        bool closed);

// A polyline as one closed path out along the points and back (p0 .. pn-1, pn-2 .. p1),
// each coordinate truncated to an integer without scaling.
bool QV_ClipperPolylineToPath(const std::vector<CQV_Point<double>>& points, ClipperLib::Path& out);
// Extremes of a path; false and zeros for an empty path.
bool QV_ClipperPathBounds(const ClipperLib::Path& path, ClipperLib::cInt& minX, ClipperLib::cInt& minY,
                          ClipperLib::cInt& maxX, ClipperLib::cInt& maxY);
// Even-odd containment of a document point (scaled and truncated) over all paths.
bool QV_ClipperPointInPaths(double x, double y, const ClipperLib::Paths& paths);

// The work a sweep over these paths does, in edge steps: every edge counts once for each
// scan beam (band between two consecutive vertex heights) it spans, plus one. The clipper's
// time grows with it; a set of long edges that all cross one another counts far more than
// its vertices.
uint64_t QV_ClipperSweepWork(const std::vector<const ClipperLib::Paths*>& sets);
// An upper bound of QV_ClipperSweepWork in linear time, without sorting the heights: close
// for outlines of many short edges, so that the exact count is needed only past it.
uint64_t QV_ClipperSweepWorkBound(const std::vector<const ClipperLib::Paths*>& sets);
// The sweep work of paths that go unchanged into a run of operations (one cutter against
// many targets), kept so that each operation measures only its own paths against them.
struct QV_CLIPPER_SWEEP_PART {
    std::vector<ClipperLib::cInt> heights;  // vertex heights, sorted, each once
    std::vector<ClipperLib::cInt> lows;     // each edge's lower and upper end, sorted
    std::vector<ClipperLib::cInt> highs;
    uint64_t work = 0;                      // the work of these paths alone
};
void QV_ClipperSweepPrepare(const std::vector<const ClipperLib::Paths*>& sets, QV_CLIPPER_SWEEP_PART& out);
// Exactly QV_ClipperSweepWork over the prepared paths and these together.
uint64_t QV_ClipperSweepWork(const QV_CLIPPER_SWEEP_PART& kept, const std::vector<const ClipperLib::Paths*>& sets);
// Above this much sweep work an operation takes well over a few seconds and is refused. A
// step of the sweep costs about 20 ns (a star of long crossing edges, 3.9e8 steps, took 8 s),
// so this is some five seconds of sweeping; real welds stay below it: 16,000 overlapping
// half-inch circles take 1.5e8 steps, their time going mostly to their 4 million vertices.
constexpr uint64_t kQvClipperWorkBudget = 250000000;
// Whether the paths fit the budget. When they do not, the refusal is noted for this
// thread (QV_ClipperRefusedForSize) so that the caller can tell the user why nothing came.
bool QV_ClipperWithinBudget(const std::vector<const ClipperLib::Paths*>& sets);
bool QV_ClipperWithinBudget(const QV_CLIPPER_SWEEP_PART& kept, const std::vector<const ClipperLib::Paths*>& sets);
// True when an operation on this thread was refused for its size since the last reset.
bool QV_ClipperRefusedForSize();
void QV_ClipperResetRefusal();
