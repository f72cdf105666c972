// Tracing a clean shape back into a path description, optionally rebuilding the
// curves its edges were flattened from.
#include "app/geometry/LivarotPath.h"
#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>

namespace {

// Walks the contours of a balanced shape; calls chain(edges) for every closed chain.
template <typename Chain>
void WalkContours(Shape& shape, Chain chain)
{
    const int np = shape.PointCount();
    // Marks are per edge and are not cleared, so an edge ends up in at most one chain. The prev
    // array remembers the edge from which each one was reached, with -1 at the root, and is what
    // lets the walk back up.
    std::vector<int> visited(shape.EdgeCount(), 0), prev(shape.EdgeCount(), -1);
    std::vector<int> edges;
    int searchFrom = 0;
    for (;;) {
        int first = -1;
        // The search resumes at the point where the last root was found: points before it had no
        // unvisited outgoing edge left, and marks only get added.
        for (int p = searchFrom; p < np && first < 0; p++) {
            const int guardMax = shape.EdgeCount() + 1;
            int guard = 0;
            for (int e = shape.Point(p).firstEdge; e >= 0 && guard++ < guardMax; e = shape.NextEdgeAt(p, e)) {
                if (!visited[e] && shape.Edge(e).tail == p) {
                    first = e;
                    searchFrom = p;
                    break;
                }
            }
        }
        if (first < 0) {
            return;
        }
        visited[first] = 1;
        prev[first] = -1;
        edges.assign(1, first);
        int current = first;
        bool steppedBack = false;
        while (current >= 0) {
            const int q = shape.Edge(current).head;
            int found = -1;
            const int guardMax = shape.EdgeCount() + 1;
            int guard = 0;
            // Scanning starts just after the arriving edge and wraps to the point's first edge, so
            // the order of edges around the point decides which way the contour turns. The edges
            // must be ordered before this runs.
            int e = shape.NextEdgeAt(q, current);
            if (e < 0) {
                e = shape.Point(q).firstEdge;
            }
            while (e >= 0 && e != current && guard++ < guardMax) {
                if (!visited[e] && shape.Edge(e).tail == q) {
                    found = e;
                    break;
                }
                e = shape.NextEdgeAt(q, e);
                if (e < 0) {
                    e = shape.Point(q).firstEdge;
                }
            }
            if (found >= 0) {
                if (steppedBack) {
                    edges.clear();
                    steppedBack = false;
                }
                visited[found] = 1;
                prev[found] = current;
                edges.push_back(found);
                current = found;
                continue;
            }
            // With no way onward, the chain is handed over once, then the walk backs up along prev
            // looking for branches. With edges AB, BC, CA, BD, DB and BC chosen first at B, the
            // chain AB BC CA is emitted, the walk backs up to AB, and BD DB found at B becomes a
            // second chain.
            if (!steppedBack && !edges.empty()) {
                chain(edges);
                edges.clear();
            }
            steppedBack = true;
            current = prev[current];
        }
    }
}

}  // namespace

void Shape::ToPath(LivarotPath* dest)
{
    // These checks come before Reset, so a rejected shape leaves the destination as it was.
    // Balance matters because the walk assumes that a chain which can't go on has returned to its
    // starting point.
    if (!dest || m_pointCount < 2 || m_edgeCount < 2 || !IsBalanced(true)) {
        return;
    }
    dest->Reset();
    dest->SetPointWeights(false);
    m_flags |= kEdgesUnsorted;
    OrderEdgesAroundPoints();
    WalkContours(*this, [&](const std::vector<int>& chain) {
        const SHAPE_EDGE& first = m_edges[chain[0]];
        // Starts at the head of the first edge and leaves that edge for Close to draw. For edges
        // 0-1, 1-2, 2-3, 3-0 it moves to 1, draws lines to 2, 3 and 0, and closing supplies 0-1.
        dest->MoveTo(m_points[first.head].x, m_points[first.head].y);
        for (size_t k = 1; k < chain.size(); k++) {
            const SHAPE_EDGE& e = m_edges[chain[k]];
            dest->LineTo(m_points[e.head].x, m_points[e.head].y);
        }
        dest->Close();
    });
}

void Shape::ToPathWithSources(LivarotPath* dest, int sourceCount, LivarotPath** sources)
{
    // Without back references there is nothing to tie edges to source curves, so the contours are
    // written as straight lines and the sources are ignored.
    if (!(m_flags & kHasBackRefs)) {
        ToPath(dest);
        return;
    }
    if (!dest || m_pointCount < 2 || m_edgeCount < 2 || !IsBalanced(true)) {
        return;
    }
    dest->Reset();
    dest->SetPointWeights(false);
    m_flags |= kEdgesUnsorted;
    OrderEdgesAroundPoints();
    WalkContours(*this,
                 [&](const std::vector<int>& chain) { TraceSourceContour(dest, chain, sourceCount, sources); });
}

namespace {

// The quadratic run record whose pieces include record `piece`, or -1.
int QuadRunOf(const LivarotPath* src, int piece)
{
    if (!src || piece < 0 || piece >= src->RecordCount()) {
        return -1;
    }
    int run = piece;
    while (run >= 0 && src->Record(run).Kind() == LivarotPath::kQuadControl) {
        run--;
    }
    if (run < 0 || src->Record(run).Kind() != LivarotPath::kQuadRun) {
        return -1;
    }
    const int count = src->Record(run).count;
    // The run record itself stands for piece 1, and the control records after it for the later
    // pieces. With a run at record 5 and count 3, records 5, 6, 7 are pieces 1, 2, 3, while record
    // 8 holds the last control but gives k = 4 and is rejected.
    const int k = piece - run + 1;
    if (count <= 0 || k < 1 || k > count || run + count >= src->RecordCount()) {
        return -1;
    }
    return run;
}

// Start, control and end of the quadratic that record `piece` of run `run` stands for; its
// boundaries are the midpoints between consecutive controls.
void QuadPiece(const LivarotPath* src, int run, int piece, double& sx, double& sy, double& qx, double& qy,
               double& ex, double& ey)
{
    // Expects a run already validated by QuadRunOf, as nothing is checked here. Piece k has its
    // control in record run + k. The first piece starts where the preceding record ends, and the
    // last one ends at the point stored in the run record.
    const int k = piece - run + 1;
    const int count = src->Record(run).count;
    const PathDescrRecord& q = src->Record(run + k);
    qx = q.x;
    qy = q.y;
    if (k == 1) {
        src->RecordEndPoint(run - 1, sx, sy);
    } else {
        const PathDescrRecord& qp = src->Record(run + k - 1);
        sx = (qp.x + q.x) / 2;
        sy = (qp.y + q.y) / 2;
    }
    if (k == count) {
        ex = src->Record(run).x;
        ey = src->Record(run).y;
    } else {
        const PathDescrRecord& qn = src->Record(run + k + 1);
        ex = (q.x + qn.x) / 2;
        ey = (q.y + qn.y) / 2;
    }
}

// The point of a quadratic piece at one of its ends (t 0 or 1).
void QuadPieceEnd(const LivarotPath* src, int run, int piece, double t, double& x, double& y)
{
    double sx, sy, qx, qy, ex, ey;
    QuadPiece(src, run, piece, sx, sy, qx, qy, ex, ey);
    x = t < 0.5 ? sx : ex;
    y = t < 0.5 ? sy : ey;
}

}  // namespace

bool Shape::ContinuesSourceRun(const LivarotPath* source, int edge, int next) const
{
    const SHAPE_BACK_REF& a = m_backRefs[edge];
    const SHAPE_BACK_REF& b = m_backRefs[next];
    const SHAPE_POINT& joint = m_points[m_edges[next].tail];
    // A point where more than two edges meet always ends a run, so that junctions survive as path
    // points. The source is picked from the first edge's path, so the range test on the second
    // piece is valid only once both path indices match.
    if (std::max(joint.inDegree + joint.outDegree, joint.recordedDegree) > 2 || b.pathIndex != a.pathIndex ||
        b.pieceIndex < 0 || b.pieceIndex >= source->RecordCount()) {
        return false;
    }
    if (b.pieceIndex == a.pieceIndex) {
        return std::fabs(b.tStart - a.tEnd) < 1e-4;
    }
    // Across the pieces of one quadratic run: from the end of a piece into the start of the
    // next one, or the other way round for a run traced backward.
    const int run = QuadRunOf(source, a.pieceIndex);
    // Lines, arcs and cubics never continue into another record: QuadRunOf gives -1 for them, so
    // their runs stay within a single piece.
    if (run < 0 || QuadRunOf(source, b.pieceIndex) != run) {
        return false;
    }
    if (b.pieceIndex == a.pieceIndex + 1) {
        return a.tEnd > 0.9999 && b.tStart < 1e-4;
    }
    if (b.pieceIndex == a.pieceIndex - 1) {
        return a.tEnd < 1e-4 && b.tStart > 0.9999;
    }
    return false;
}

void Shape::TraceSourceContour(LivarotPath* dest, const std::vector<int>& chain, int sourceCount,
                               LivarotPath** sources)
{
    if (chain.empty()) {
        return;
    }
    // Returns null for any reference that doesn't lead to an existing record, and the edge is then
    // treated as plain straight.
    auto sourceOf = [&](int e) -> const LivarotPath* {
        const SHAPE_BACK_REF& r = m_backRefs[e];
        if (r.pathIndex < 0 || r.pathIndex >= sourceCount || !sources || !sources[r.pathIndex]) {
            return nullptr;
        }
        const LivarotPath* p = sources[r.pathIndex];
        if (r.pieceIndex < 0 || r.pieceIndex >= p->RecordCount()) {
            return nullptr;
        }
        return p;
    };
    auto degree = [&](int point) {
        const SHAPE_POINT& p = m_points[point];
        return std::max(p.inDegree + p.outDegree, p.recordedDegree);
    };
    const SHAPE_EDGE& e0 = m_edges[chain[0]];
    dest->MoveTo(m_points[e0.tail].x, m_points[e0.tail].y);
    const size_t n = chain.size();
    size_t k = 0;
    while (k < n) {
        const int first = chain[k];
        const LivarotPath* src = sourceOf(first);
        size_t last = k;
        // Extends the run greedily, comparing neighbouring edges only. An edge without a source
        // forms a run by itself, and since last starts at k, each pass uses up at least one edge.
        while (src && last + 1 < n && ContinuesSourceRun(src, chain[last], chain[last + 1])) {
            last++;
        }
        const SHAPE_EDGE& fe = m_edges[first];
        const SHAPE_EDGE& le = m_edges[chain[last]];
        SHAPE_SOURCE_RUN run;
        run.source = src;
        run.firstPiece = m_backRefs[first].pieceIndex;
        run.lastPiece = m_backRefs[chain[last]].pieceIndex;
        run.tStart = m_backRefs[first].tStart;
        run.tEnd = m_backRefs[chain[last]].tEnd;
        // End points come from the shape rather than from evaluating the source, so consecutive
        // runs meet exactly.
        run.startX = m_points[fe.tail].x;
        run.startY = m_points[fe.tail].y;
        run.endX = m_points[le.head].x;
        run.endY = m_points[le.head].y;
        const int kind = src ? src->Record(run.firstPiece).Kind() : -1;
        if (!src) {
            // A quadratic run record with count 0 has no controls and is handled as a line too.
            // Several edges cut from one line become a single segment here.
            RebuildLineRun(dest, run);
        } else if (kind == LivarotPath::kLine ||
                   (kind == LivarotPath::kQuadRun && src->Record(run.firstPiece).count == 0)) {
            RebuildLineRun(dest, run);
        } else if (kind == LivarotPath::kCubic) {
            RebuildCubicRun(dest, run);
        } else if (kind == LivarotPath::kArc) {
            RebuildArcRun(dest, run);
        } else if (kind == LivarotPath::kQuadRun || kind == LivarotPath::kQuadControl) {
            RebuildQuadraticRun(dest, run);
        } else {
            // Record kinds with no rebuild method keep their edges one by one.
            for (size_t j = k; j <= last; j++) {
                const SHAPE_EDGE& e = m_edges[chain[j]];
                dest->LineTo(m_points[e.head].x, m_points[e.head].y);
            }
        }
        // Must follow the rebuilt run and precede the next one, while the junction is still the
        // last point written.
        if (last + 1 < n && degree(m_edges[chain[last + 1]].tail) > 2) {
            dest->KeepPoint();
        }
        k = last + 1;
    }
    dest->Close();
}

void Shape::RebuildLineRun(LivarotPath* dest, const SHAPE_SOURCE_RUN& run) { dest->LineTo(run.endX, run.endY); }

void Shape::RebuildCubicRun(LivarotPath* dest, const SHAPE_SOURCE_RUN& run)
{
    const PathDescrRecord& rec = run.source->Record(run.firstPiece);
    double p0x = 0, p0y = 0;
    run.source->RecordEndPoint(run.firstPiece - 1, p0x, p0y);
    // The end tangents are derivatives by the source parameter, so they scale with the part of it
    // covered. From 0.25 to 0.75 they are halved; from 0.75 to 0.25 the span is -0.5, which also
    // turns them round for backward travel.
    const double span = run.tEnd - run.tStart;
    double d0x, d0y, d1x, d1y;
    LivarotPath::CubicDerivativeAt(run.tStart, p0x, p0y, rec.d0x, rec.d0y, rec.x, rec.y, rec.d1x, rec.d1y, d0x, d0y);
    LivarotPath::CubicDerivativeAt(run.tEnd, p0x, p0y, rec.d0x, rec.d0y, rec.x, rec.y, rec.d1x, rec.d1y, d1x, d1y);
    dest->CubicTo(run.endX, run.endY, d0x * span, d0y * span, d1x * span, d1y * span);
}

void Shape::RebuildArcRun(LivarotPath* dest, const SHAPE_SOURCE_RUN& run)
{
    const PathDescrRecord& rec = run.source->Record(run.firstPiece);
    double p0x = 0, p0y = 0;
    run.source->RecordEndPoint(run.firstPiece - 1, p0x, p0y);
    double sa, ea;
    LivarotPath::ArcEndAngles(rec.large, rec.sweep, sa, ea, p0x, p0y, rec.x, rec.y, rec.rx, rec.ry, rec.angle);
    // Unwraps the start angle so that ea - sa has the right sign: zero or negative with sweep,
    // zero or positive without. With sweep, sa = 0.5 and ea = 6 become 6.78 and 6, a turn of
    // -0.78.
    if (rec.sweep) {
        if (sa < ea) {
            sa += 2 * M_PI;
        }
    } else if (sa > ea) {
        sa -= 2 * M_PI;
    }
    // The large flag is worked out afresh for the part kept: the middle half of a 1.5 pi arc spans
    // 0.75 pi and is no longer large. Running backward through the parameter flips the sweep.
    const double angleSpan = (ea - sa) * (run.tEnd - run.tStart);
    const bool forward = run.tStart <= run.tEnd;
    dest->EllipticArcTo(run.endX, run.endY, rec.rx, rec.ry, rec.angle, std::fabs(angleSpan) > M_PI,
                        forward ? rec.sweep : !rec.sweep);
}

void Shape::RebuildQuadraticRun(LivarotPath* dest, const SHAPE_SOURCE_RUN& run)
{
    const LivarotPath* src = run.source;
    const int quad = QuadRunOf(src, run.firstPiece);
    if (quad < 0 || QuadRunOf(src, run.lastPiece) != quad) {
        dest->LineTo(run.endX, run.endY);
        return;
    }
    const int k0 = run.firstPiece;
    const int k1 = run.lastPiece;
    if (k0 == k1) {
        RebuildQuadraticPiece(dest, src, k0, run.tStart, run.startX, run.startY, run.tEnd, run.endX, run.endY);
        return;
    }
    // Pieces are entered at parameter 0 going forward and at 1 going backward.
    const int step = k1 > k0 ? 1 : -1;
    const double entry = step > 0 ? 0.0 : 1.0;
    const double exit = 1.0 - entry;
    double cx = run.startX, cy = run.startY;
    int wholeFrom = k0;
    // A first piece entered partway is written as its own quadratic up to its exit boundary, and
    // whole pieces then start at the next one.
    if (std::fabs(run.tStart - entry) >= 1e-4) {
        double bx, by;
        QuadPieceEnd(src, quad, k0, exit, bx, by);
        RebuildQuadraticPiece(dest, src, k0, run.tStart, cx, cy, exit, bx, by);
        cx = bx;
        cy = by;
        wholeFrom = k0 + step;
    }
    const bool partialEnd = std::fabs(run.tEnd - exit) >= 1e-4;
    const int wholeTo = partialEnd ? k1 - step : k1;
    // Multiplying by step makes one test serve both directions. Going from piece 5 to 6 with both
    // partial gives wholeFrom 6 and wholeTo 5, so no whole piece is left and the block is skipped.
    if ((wholeTo - wholeFrom) * step >= 0) {
        double ex = run.endX, ey = run.endY;
        if (partialEnd) {
            QuadPieceEnd(src, quad, wholeTo, exit, ex, ey);
        }
        // Whole pieces again as one run with the source's controls: the midpoints between them
        // are the same piece boundaries whichever way the run is walked.
        dest->QuadRunTo(ex, ey);
        for (int piece = wholeFrom;; piece += step) {
            // The index comes to piece + 1, since a piece's control sits in the record after the
            // one that names it.
            const PathDescrRecord& q = src->Record(quad + (piece - quad + 1));
            dest->AddQuadControl(q.x, q.y);
            if (piece == wholeTo) {
                break;
            }
        }
        dest->StopQuadRun();
        cx = ex;
        cy = ey;
    }
    // By now cx, cy is the boundary where the last piece is entered, reached through the partial
    // start or the whole pieces.
    if (partialEnd) {
        RebuildQuadraticPiece(dest, src, k1, entry, cx, cy, run.tEnd, run.endX, run.endY);
    }
}

void Shape::RebuildQuadraticPiece(LivarotPath* dest, const LivarotPath* source, int piece, double t0, double ax,
                                  double ay, double t1, double bx, double by)
{
    const int quad = QuadRunOf(source, piece);
    if (quad < 0) {
        dest->LineTo(bx, by);
        return;
    }
    double sx, sy, qx, qy, ex, ey, mx, my;
    QuadPiece(source, quad, piece, sx, sy, qx, qy, ex, ey);
    // The new control makes the curve pass through the source's point at the middle parameter,
    // which reproduces that stretch of the parabola. For (0,0), (5,10), (10,0) cut to 0..0.5, the
    // source at 0.25 has y 3.75 and the end has y 5, so the control's y is 7.5 - 2.5 = 5.
    LivarotPath::QuadPointAt((t0 + t1) / 2, sx, sy, qx, qy, ex, ey, mx, my);
    dest->QuadRunTo(bx, by);
    dest->AddQuadControl(2 * mx - (ax + bx) / 2, 2 * my - (ay + by) / 2);
    dest->StopQuadRun();
}
