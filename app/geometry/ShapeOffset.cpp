// Raw offset outline of a clean shape: moved edges joined at every point.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>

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
    source->UseSweepResultAux(true);
    source->UseSweepSourceAux(true);
    for (int i = 0; i < source->m_edgeCount; i++) {
        source->m_sweepSources[i].resultTail = -1;
        source->m_sweepSources[i].resultHead = -1;
    }
    for (int i = 0; i < source->m_edgeCount; i++) {
        const SHAPE_EDGE& ei = source->m_edges[i];
        const int t = ei.tail;
        // The edges come in order but their points lie scattered among the points a
        // normalisation created and dropped: each would be a cache miss waited for, so the
        // point of an edge a few places ahead is asked for now.
        if (i + kPointAhead < source->m_edgeCount) {
            const int ahead = source->m_edges[i + kPointAhead].tail;
            if (ahead >= 0) {
                __builtin_prefetch(&source->m_points[ahead]);
            }
        }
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
        if (e < 0) {
            e = i;
        }
        double ax = source->m_edges[e].dx, ay = source->m_edges[e].dy;
        double bx = ei.dx, by = ei.dy;
        const double la = ax * ax + ay * ay;
        const double lb = bx * bx + by * by;
        if (la > 1e-4) {
            const double l = std::sqrt(la);
            ax /= l;
            ay /= l;
        }
        if (lb > 1e-4) {
            const double l = std::sqrt(lb);
            bx /= l;
            by /= l;
        }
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
    }
    if (width < 0) {
        for (int k = 0; k < m_edgeCount; k++) {
            FlipEdge(k);
        }
    }
    for (int i = 0; i < source->m_edgeCount; i++) {
        NewEdge(source->m_sweepSources[i].resultTail, source->m_sweepSources[i].resultHead);
    }
    source->UseSweepSourceAux(false);
    source->UseSweepResultAux(false);
    return kDone;
}
