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
    std::vector<int> visited(shape.EdgeCount(), 0), prev(shape.EdgeCount(), -1);
    std::vector<int> edges;
    int searchFrom = 0;
    for (;;) {
        int first = -1;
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
    if (!dest || m_pointCount < 2 || m_edgeCount < 2 || !IsBalanced(true)) {
        return;
    }
    dest->Reset();
    dest->SetPointWeights(false);
    m_flags |= kEdgesUnsorted;
    OrderEdgesAroundPoints();
    WalkContours(*this, [&](const std::vector<int>& chain) {
        const SHAPE_EDGE& first = m_edges[chain[0]];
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

void Shape::TraceSourceContour(LivarotPath* dest, const std::vector<int>& chain, int sourceCount,
                               LivarotPath** sources)
{
    if (chain.empty()) {
        return;
    }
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
        if (src) {
            while (last + 1 < n) {
                const int cur = chain[last];
                const int nxt = chain[last + 1];
                const SHAPE_BACK_REF& a = m_backRefs[cur];
                const SHAPE_BACK_REF& b = m_backRefs[nxt];
                if (degree(m_edges[nxt].tail) > 2 || b.pathIndex != a.pathIndex || b.pieceIndex != a.pieceIndex ||
                    std::fabs(b.tStart - a.tEnd) >= 1e-4) {
                    break;
                }
                last++;
            }
        }
        const SHAPE_EDGE& le = m_edges[chain[last]];
        const double endX = m_points[le.head].x;
        const double endY = m_points[le.head].y;
        if (!src) {
            dest->LineTo(endX, endY);
        } else {
            const SHAPE_BACK_REF& r0 = m_backRefs[first];
            const double t0 = r0.tStart;
            const double t1 = m_backRefs[chain[last]].tEnd;
            const double span = t1 - t0;
            const int piece = r0.pieceIndex;
            const PathDescrRecord& rec = src->Record(piece);
            double p0x = 0, p0y = 0;
            src->RecordEndPoint(piece - 1, p0x, p0y);
            switch (rec.Kind()) {
            case LivarotPath::kCubic: {
                double d0x, d0y, d1x, d1y;
                LivarotPath::CubicDerivativeAt(t0, p0x, p0y, rec.d0x, rec.d0y, rec.x, rec.y, rec.d1x, rec.d1y, d0x,
                                               d0y);
                LivarotPath::CubicDerivativeAt(t1, p0x, p0y, rec.d0x, rec.d0y, rec.x, rec.y, rec.d1x, rec.d1y, d1x,
                                               d1y);
                dest->CubicTo(endX, endY, d0x * span, d0y * span, d1x * span, d1y * span);
                break;
            }
            case LivarotPath::kArc: {
                double sa, ea;
                LivarotPath::ArcEndAngles(rec.large, rec.sweep, sa, ea, p0x, p0y, rec.x, rec.y, rec.rx, rec.ry,
                                          rec.angle);
                if (rec.sweep) {
                    if (sa < ea) {
                        sa += 2 * M_PI;
                    }
                } else if (sa > ea) {
                    sa -= 2 * M_PI;
                }
                const double angleSpan = (ea - sa) * span;
                const bool forward = t0 <= t1;
                dest->EllipticArcTo(endX, endY, rec.rx, rec.ry, rec.angle, std::fabs(angleSpan) > M_PI,
                                    forward ? rec.sweep : !rec.sweep);
                break;
            }
            case LivarotPath::kQuadRun:
            case LivarotPath::kQuadControl: {
                // The quadratic piece this record stands for: start, control and end within its run.
                int run = piece;
                while (run >= 0 && src->Record(run).Kind() != LivarotPath::kQuadRun) {
                    run--;
                }
                const int count = run >= 0 ? src->Record(run).count : 0;
                const int k1 = piece - run + 1;
                if (run < 0 || count <= 0 || k1 < 1 || k1 > count || run + count >= src->RecordCount()) {
                    dest->LineTo(endX, endY);
                    break;
                }
                const PathDescrRecord& runRec = src->Record(run);
                const PathDescrRecord& q = src->Record(run + k1);
                double sx, sy, ex, ey;
                if (k1 == 1) {
                    src->RecordEndPoint(run - 1, sx, sy);
                } else {
                    const PathDescrRecord& qp = src->Record(run + k1 - 1);
                    sx = (qp.x + q.x) / 2;
                    sy = (qp.y + q.y) / 2;
                }
                if (k1 == count) {
                    ex = runRec.x;
                    ey = runRec.y;
                } else {
                    const PathDescrRecord& qn = src->Record(run + k1 + 1);
                    ex = (q.x + qn.x) / 2;
                    ey = (q.y + qn.y) / 2;
                }
                const SHAPE_EDGE& fe = m_edges[first];
                const double ax = m_points[fe.tail].x, ay = m_points[fe.tail].y;
                double mx, my;
                LivarotPath::QuadPointAt((t0 + t1) / 2, sx, sy, q.x, q.y, ex, ey, mx, my);
                dest->QuadRunTo(endX, endY);
                dest->AddQuadControl(2 * mx - (ax + endX) / 2, 2 * my - (ay + endY) / 2);
                dest->StopQuadRun();
                break;
            }
            default:
                if (rec.Kind() == LivarotPath::kLine) {
                    dest->LineTo(endX, endY);
                } else {
                    for (size_t j = k; j <= last; j++) {
                        const SHAPE_EDGE& e = m_edges[chain[j]];
                        dest->LineTo(m_points[e.head].x, m_points[e.head].y);
                    }
                }
                break;
            }
        }
        if (last + 1 < n && degree(m_edges[chain[last + 1]].tail) > 2) {
            dest->KeepPoint();
        }
        k = last + 1;
    }
    dest->Close();
}
