// Flattening of a sub-path into polylines and smoothing by refitting curves.
#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoCurve_p.h"
#include "app/document/CQV_MivoSegments_p.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/QV_CurveFitter.h"

namespace {

using Pt = CQV_Point<double>;

// Upper bound on samples per curve, so a tiny step on a huge curve cannot exhaust memory.
constexpr int64_t kMaxSamples = 1000000;

using mivo_seg::Cur;
using mivo_seg::Saved;

int64_t SampleCount(double length, double step)
{
    if (!(step > 0.0) || !(length > 0.0))
        return 0;
    const double n = std::trunc(length / step);
    return n > static_cast<double>(kMaxSamples) ? kMaxSamples : static_cast<int64_t>(n);
}

// Calls emit(sample) for i = 1 .. n along the cubic a c1 c2 e.
template <typename Emit>
void SampleCubic(const Pt& a, const Pt& c1, const Pt& c2, const Pt& e, int64_t n, Emit&& emit)
{
    if (n <= 0)
        return;
    const double dt = 1.0 / static_cast<double>(n);
    double t = 0.0;
    for (int64_t i = 1; i <= n; ++i) {
        t = std::min(t + dt, 1.0);
        Pt s;
        CQV_MivoSubPath::EvalCubic(s, a, c1, c2, e, t);
        emit(s);
    }
}

bool Differs(const Pt& a, const Pt& b, double rule)
{
    return std::fabs(a.x - b.x) > rule || std::fabs(a.y - b.y) > rule;
}

// A line from `from` to p longer than the step is cut into step-long pieces; emit(point)
// gets each cut and then p. A line not longer than the step emits nothing. `from` is a
// copy because emit moves the caller's last point.
template <typename Emit>
void SubdivideLine(const Pt from, const Pt& p, double step, Emit&& emit)
{
    const double d = std::hypot(p.x - from.x, p.y - from.y);
    if (d <= step)
        return;
    Pt lastSub = from;
    for (int64_t k = 1; k <= kMaxSamples && k * step < d; ++k) {
        const double f = k * step / d;
        lastSub = {from.x + (p.x - from.x) * f, from.y + (p.y - from.y) * f};
        emit(lastSub);
    }
    if (!(lastSub == p))
        emit(p);
}

// The shared walk of FlattenToPoints and FlattenSavedToPoints.
template <typename Get>
double FlattenWalk(const std::vector<CQV_MivoPoint*>& pts, Get get, std::vector<CQV_MivoPoint*>& out,
                   bool subdivide, double step, double scale)
{
    size_t i = 0;
    while (i < pts.size() && pts[i]->IsControlPoint())
        ++i;
    if (i >= pts.size())
        return 0.0;
    Pt last;  // last emitted point, unscaled
    // Points are distinct when they are more than half a unit apart once scaled: a
    // fine scale (the clipper's) keeps the detail of small shapes.
    const double rule = scale != 0.0 && std::isfinite(scale) ? 0.5 / std::fabs(scale) : 0.5;
    auto emit = [&](const Pt& p) {
        out.push_back(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, p.x * scale, p.y * scale));
        last = p;
    };
    emit(get(pts[i]));
    Pt source = last;  // previous anchor of the outline, for the length
    double length = 0.0;
    ++i;
    while (i < pts.size()) {
        if (pts[i]->IsAnchor()) {
            const Pt p = get(pts[i]);
            length += std::hypot(p.x - source.x, p.y - source.y);
            source = p;
            ++i;
            if (!Differs(p, last, rule))
                continue;
            if (!subdivide) {
                emit(p);
                continue;
            }
            // A segment not longer than the step is not emitted: the polyline runs from
            // the last emitted point straight to the next one.
            SubdivideLine(last, p, step, emit);
            continue;
        }
        if (i + 2 >= pts.size())
            break;
        const Pt c1 = get(pts[i]), c2 = get(pts[i + 1]), e = get(pts[i + 2]);
        length += mivo_curve::Length(source, c1, c2, e);
        source = e;
        const Pt start = last;
        SampleCubic(start, c1, c2, e, SampleCount(mivo_curve::Length(start, c1, c2, e), step), [&](const Pt& s) {
            if (Differs(s, last, rule))
                emit(s);
        });
        if (Differs(e, last, rule))
            emit(e);
        i += 3;
    }
    return length;
}

// The walk of FlattenCopy and FlattenNodesCopy: put(x, y) gets each point of the copy,
// scaled. False for a sub-path without points.
template <typename Get, typename Put>
bool FlattenCopyPoints(const std::vector<CQV_MivoPoint*>& pts, Get get, bool subdivide, double step, double scale,
                       double rule, Put&& put)
{
    if (pts.empty())
        return false;
    Pt last;
    auto append = [&](const Pt& p) {
        put(p.x * scale, p.y * scale);
        last = p;
    };
    append(get(pts[0]));
    Pt a = last;
    size_t i = 1;
    while (i < pts.size()) {
        if (pts[i]->IsAnchor()) {
            const Pt p = get(pts[i]);
            ++i;
            if (!subdivide) {
                append(p);
                a = p;
                continue;
            }
            SubdivideLine(a, p, step, append);
            a = p;
            continue;
        }
        if (i + 2 >= pts.size())
            break;
        const Pt c1 = get(pts[i]), c2 = get(pts[i + 1]), e = get(pts[i + 2]);
        SampleCubic(a, c1, c2, e, SampleCount(mivo_curve::Length(a, c1, c2, e), step), [&](const Pt& s) {
            if (Differs(s, last, rule))
                append(s);
        });
        a = e;
        i += 3;
    }
    return true;
}

template <typename Get>
CQV_MivoSubPath* FlattenCopyWalk(const CQV_MivoSubPath& src, Get get, bool subdivide, double step, double scale,
                                 double rule)
{
    if (src.m_Points.empty())
        return nullptr;
    auto* copy = new CQV_MivoSubPath(src.m_State);
    FlattenCopyPoints(src.m_Points, get, subdivide, step, scale, rule, [&](double x, double y) {
        copy->AppendPointGrow(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, x, y));
    });
    copy->m_Closed = src.m_Closed;
    return copy;
}

}  // namespace

void CQV_MivoSubPath::EvalCubic(CQV_Point<double>& out, const CQV_Point<double>& p0, const CQV_Point<double>& p1,
                                const CQV_Point<double>& p2, const CQV_Point<double>& p3, double tIn)
{
    const double t = static_cast<float>(tIn);
    // The steps between each pair written out: flattening calls this for every sample,
    // and a lambda's calls were half its time in a debug build. The same sums in the
    // same order.
    const double ax = p0.x + (p1.x - p0.x) * t, ay = p0.y + (p1.y - p0.y) * t;
    const double bx = p1.x + (p2.x - p1.x) * t, by = p1.y + (p2.y - p1.y) * t;
    const double cx = p2.x + (p3.x - p2.x) * t, cy = p2.y + (p3.y - p2.y) * t;
    const double dx = ax + (bx - ax) * t, dy = ay + (by - ay) * t;
    const double ex = bx + (cx - bx) * t, ey = by + (cy - by) * t;
    out = Pt{dx + (ex - dx) * t, dy + (ey - dy) * t};
}

double CQV_MivoSubPath::FlattenToPoints(std::vector<CQV_MivoPoint*>& out, bool subdivideLines, double step,
                                        double scale) const
{
    return FlattenWalk(m_Points, Cur, out, subdivideLines, step, scale);
}

void CQV_MivoSubPath::FlattenSavedToPoints(std::vector<CQV_MivoPoint*>& out, double step, double scale) const
{
    FlattenWalk(m_Points, Saved, out, false, step, scale);
}

CQV_MivoSubPath* CQV_MivoSubPath::FlattenCopy(bool subdivideLines, double step, double scale) const
{
    return FlattenCopyWalk(*this, Saved, subdivideLines, step, scale, 0.1);
}

CQV_MivoSubPath* CQV_MivoSubPath::FlattenNodesCopy(bool subdivideLines, double step, double scale) const
{
    return FlattenCopyWalk(*this, Cur, subdivideLines, step, scale, 0.0);
}

bool CQV_MivoSubPath::FlattenNodesCopyPoints(std::vector<CQV_Point<double>>& out, bool subdivideLines, double step,
                                             double scale) const
{
    // Written through a pointer into room that doubles when full, then cut to size: a
    // vector call for each point was most of the cost of reading the points.
    out.clear();
    Pt* room = nullptr;
    size_t used = 0, size = 0;
    const bool any = FlattenCopyPoints(m_Points, Cur, subdivideLines, step, scale, 0.0, [&](double x, double y) {
        if (used == size) {
            out.resize(std::max<size_t>(64, 2 * size));
            room = out.data();
            size = out.size();
        }
        room[used++] = Pt{x, y};
    });
    out.resize(used);
    return any;
}

void CQV_MivoSubPath::FlattenInPlace(bool subdivideLines, double step, double scale)
{
    std::vector<CQV_MivoPoint*> pts;
    FlattenToPoints(pts, subdivideLines, step, scale);
    ClearPoints();
    for (CQV_MivoPoint* p : pts)
        AppendPoint(p);
}

bool CQV_MivoSubPath::Smooth()
{
    CQV_MivoSubPath* dense = FlattenCopy(true, 0.03, 1.0);
    if (!dense)
        return false;
    std::vector<CQV_Point<double>> samples;
    samples.reserve(dense->m_Points.size());
    for (const CQV_MivoPoint* p : dense->m_Points)
        samples.emplace_back(p->x, p->y);
    delete dense;

    std::vector<QV_FIT_SEGMENT> pieces;
    if (!QV_CURVE_FITTER().FitPoints(samples, 0.2, pieces) || pieces.empty())
        return false;

    // The fitted anchors and cubics replace the nodes; closing flag and state stay.
    const bool closed = m_Closed;
    ClearPoints();
    MoveTo(samples.front().x, samples.front().y);
    for (const QV_FIT_SEGMENT& seg : pieces) {
        if (seg.bCurve)
            CurveTo(seg.c1.x, seg.c1.y, seg.c2.x, seg.c2.y, seg.end.x, seg.end.y);
        else
            LineTo(seg.end.x, seg.end.y);
    }
    m_Closed = closed;
    return true;
}
