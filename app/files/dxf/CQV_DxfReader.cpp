/*
 * Reads a DXF drawing, text or binary, and sends its geometry to a table of callbacks. ReadFile
 * loads the whole file, turns a binary one into text, checks its first group and its element
 * counts, and then lets dxflib parse it through a stream that bounds line length and hears Cancel.
 * The parser reports to the Adapter, which sends lines, arcs, circles, ellipses and inserts at
 * once but collects polylines and splines until a later call flushes them. Entities drawn in a
 * plane of their own pass through a second callback table that carries their points to the
 * drawing's plane. Entities that cannot be drawn are counted in the reader.
 */
#include "app/files/dxf/CQV_DxfReader.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <streambuf>
#include <string>
#include <string_view>

#include "app/files/dxf/Mivo_BulgeArc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A span is a knot interval of non-zero length. A cubic of four control points with knots 0 0 0 0
// 1 1 1 1 has one span and gives 30 points plus the end point.
constexpr int kSplineStepsPerSpan = 30;
// Bounds both what the adapter collects for a spline and what QV_DxfSampleSpline accepts.
constexpr size_t kMaxSplineControlPoints = 100000;
// The work for one sample grows with the square of the degree: degree 25 takes 325 blending steps.
constexpr int kMaxSplineDegree = 25;

// Cubics of at most 90 degrees along c + u cos t + v sin t, t from t0 to t1;
// the last one ends exactly at (endX, endY).
void SendEllipticArc(const DXF_READER_CALLBACKS& cb, double cx, double cy, double ux, double uy, double vx,
                     double vy, double t0, double t1, double endX, double endY)
{
    if (!cb.pfnCurveTo)
        return;
    const double sweep = t1 - t0;
    // Parameters come from the file: a sweep that is no number draws nothing, and
    // the number of cubics stays bounded.
    if (!std::isfinite(sweep))
        return;
    // A full turn gives 4 cubics, and the cap of 64 pi gives at most 128. The small subtraction
    // keeps a quarter turn that rounds slightly high from being split in two.
    const int n = std::max(1, int(std::ceil(std::min(std::fabs(sweep), 64 * kPi) / (kPi / 2) - 1e-9)));
    const double step = sweep / n;
    // Handle length as a share of the derivative, about 0.5523 for 90 degrees. A negative sweep
    // makes it negative too, which points the handles along a clockwise arc.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        // Computed from i instead of adding up steps, so rounding does not build up along the arc.
        const double a = t0 + step * i;
        const double b = a + step;
        const double ax = cx + ux * std::cos(a) + vx * std::sin(a);
        const double ay = cy + uy * std::cos(a) + vy * std::sin(a);
        double bx = cx + ux * std::cos(b) + vx * std::sin(b);
        double by = cy + uy * std::cos(b) + vy * std::sin(b);
        // Derivatives by t at both ends. A cubic fitted to a circle stays right under any linear
        // map, so u and v may differ in length or stand at a slant.
        const double dax = -ux * std::sin(a) + vx * std::cos(a);
        const double day = -uy * std::sin(a) + vy * std::cos(a);
        const double dbx = -ux * std::sin(b) + vx * std::cos(b);
        const double dby = -uy * std::sin(b) + vy * std::cos(b);
        // The caller's end point replaces the computed one, so the next segment or the start of a
        // closed path meets it without a rounding gap.
        if (i == n - 1) {
            bx = endX;
            by = endY;
        }
        cb.pfnCurveTo(cb.pUserData, ax + k * dax, ay + k * day, bx - k * dbx, by - k * dby, bx, by);
    }
}

// The plane of an entity given in its own coordinate system (a circle, an arc, a
// light polyline, an insert): x and y there are carried to drawing x and y by
// the axes the format derives from the extrusion direction.
struct DxfPlane {
    // Apply gives x' = a x + c y + e and y' = b x + d y + f; the defaults leave a point where it
    // is.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // Lets Out() choose the caller's table directly, and lets addArc and addCircle send true arcs
    // and circles.
    bool identity = true;

    static DxfPlane From(double nx, double ny, double nz, double elevation)
    {
        DxfPlane p;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A direction of no usable length counts as the drawing's own plane, and the elevation is
        // dropped with it.
        if (!std::isfinite(len) || len < 1e-12)
            return p;
        nx /= len;
        ny /= len;
        nz /= len;
        // Straight up, the elevation moves points only along z, which a flat drawing does not
        // show.
        if (nx == 0 && ny == 0 && nz > 0)
            return p;
        // The x axis is the world's y (or z) axis crossed with the direction.
        double ax, ay, az;
        // The format's own 1/64 threshold: another limit would turn entities with nearly upright
        // directions. The direction (0, 0, -1) takes this branch and gives the axes (-1, 0) and
        // (0, 1), so x is mirrored and y kept.
        if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
            ax = nz;
            ay = 0;
            az = -nx;
        } else {
            ax = -ny;
            ay = nx;
            az = 0;
        }
        // Cannot be zero: in the first branch nz is close to 1 or -1, in the second nx or ny is at
        // least 1/64 in size.
        const double al = std::sqrt(ax * ax + ay * ay + az * az);
        ax /= al;
        ay /= al;
        az /= al;
        // The y axis is the direction crossed with the x axis; its z part has no use in a flat
        // drawing.
        const double bx = ny * az - nz * ay, by = nz * ax - nx * az;
        p.a = ax;
        p.b = ay;
        p.c = bx;
        p.d = by;
        // The elevation runs along the direction, so only the direction's x and y parts shift the
        // entity.
        p.e = elevation * nx;
        p.f = elevation * ny;
        p.identity = false;
        return p;
    }
    void Apply(double& x, double& y) const
    {
        // Kept aside because the next line still needs the old x.
        const double nx = a * x + c * y + e;
        y = b * x + d * y + f;
        x = nx;
    }
};

} // namespace

void QV_DxfBulgeSegment(const DXF_READER_CALLBACKS& cb, double bulge, double x1, double y1, double x2, double y2)
{
    // Equal ends have no chord to build an arc on, so they go out as a line.
    const bool degenerate = x1 == x2 && y1 == y2;
    if (bulge == 0.0 || degenerate || !std::isfinite(bulge) || !cb.pfnCurveTo) {
        if (cb.pfnLineTo)
            cb.pfnLineTo(cb.pUserData, x2, y2);
        return;
    }
    double cx, cy, r;
    bool clockwise;
    Mivo_BulgeArc(bulge, x1, y1, x2, y2, &cx, &cy, &r, &clockwise);
    const double radius = std::fabs(r);
    const double start = std::atan2(y1 - cy, x1 - cx);
    // The bulge is the tangent of a quarter of the arc's angle. Bulge 1 from (0,0) to (2,0) sweeps
    // pi counter-clockwise about (1,0), through (1,-1); bulge -1 sweeps -pi, through (1,1). The
    // sign carries the direction, so the clockwise flag is not needed here.
    const double sweep = 4.0 * std::atan(bulge);
    SendEllipticArc(cb, cx, cy, radius, 0.0, 0.0, radius, start, start + sweep, x2, y2);
}

std::vector<std::pair<double, double>> QV_DxfSampleSpline(int degree, const std::vector<double>& knots,
                                                          const std::vector<double>& xs,
                                                          const std::vector<double>& ys,
                                                          const std::vector<double>& weights)
{
    std::vector<std::pair<double, double>> out;
    const size_t n = xs.size();
    // An empty result tells SendSpline to try the fit points. Four control points of degree 3 need
    // exactly 8 knots; any other count is refused, which keeps the indexing below in range.
    if (degree < 1 || degree > kMaxSplineDegree || n != ys.size() || n <= size_t(degree) ||
        n > kMaxSplineControlPoints || knots.size() != n + size_t(degree) + 1)
        return out;
    // Repeated knots are allowed, falling ones are not. The negated comparison also refuses a knot
    // that is no number.
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1]) || !std::isfinite(knots[i]))
            return out;
    const size_t p = size_t(degree);
    auto weight = [&](size_t i) {
        // A missing, zero or non-finite weight counts as 1, so short weight lists give an ordinary
        // spline.
        const double w = i < weights.size() ? weights[i] : 1.0;
        return w == 0.0 || !std::isfinite(w) ? 1.0 : w;
    };
    std::vector<double> dx(p + 1), dy(p + 1), dw(p + 1);
    // De Boor's algorithm on x, y and weight together. Only the p + 1 control points from span - p
    // to span act on this interval, and the division by the blended weight comes last.
    auto eval = [&](size_t span, double t) {
        for (size_t j = 0; j <= p; ++j) {
            const size_t c = j + span - p;
            const double w = weight(c);
            dx[j] = xs[c] * w;
            dy[j] = ys[c] * w;
            dw[j] = w;
        }
        // j runs downwards so that entry j - 1 still holds the value of the round before.
        for (size_t r = 1; r <= p; ++r)
            for (size_t j = p; j >= r; --j) {
                const double k0 = knots[j + span - p];
                const double denom = knots[j + 1 + span - r] - k0;
                // Repeated knots can make the interval zero; the left value is then taken instead
                // of dividing by zero.
                const double alpha = denom == 0.0 ? 0.0 : (t - k0) / denom;
                dx[j] = (1 - alpha) * dx[j - 1] + alpha * dx[j];
                dy[j] = (1 - alpha) * dy[j - 1] + alpha * dy[j];
                dw[j] = (1 - alpha) * dw[j - 1] + alpha * dw[j];
            }
        out.emplace_back(dx[p] / dw[p], dy[p] / dw[p]);
    };
    // Spans start at p, which is at least 1, so 0 can stand for none found.
    size_t lastSpan = 0;
    for (size_t i = p; i < n; ++i) {
        const double a = knots[i], b = knots[i + 1];
        if (!(b > a))
            continue;
        // The span's end is left out because the next span starts there: from 0 to 3 the samples
        // are 0, 0.1 and so on to 2.9.
        for (int j = 0; j < kSplineStepsPerSpan; ++j)
            eval(i, a + (b - a) * j / kSplineStepsPerSpan);
        lastSpan = i;
    }
    if (lastSpan == 0)
        return {};
    // The end of the curve belongs to no following span, so it is evaluated in the last one that
    // had a length.
    eval(lastSpan, knots[n]);
    return out;
}

namespace {

// Direction at the first point from the five-point rule over the first chords
// (the outer ones extended in a straight line).
std::pair<double, double> EstimateEndDirection(const std::vector<std::pair<double, double>>& p)
{
    // Chord k runs from point k - 1 to point k, so the caller must pass at least two points.
    auto q = [&](size_t k) { return std::make_pair(p[k].first - p[k - 1].first, p[k].second - p[k - 1].second); };
    const auto q1 = q(1);
    // With two points the second chord repeats the first, and the result is the direction of that
    // one chord.
    const auto q2 = p.size() > 2 ? q(2) : q1;
    // Extended chords: for q1 = (1,0) and q2 = (1,1), q0 is (1,-1) and qm is (1,-2). Both cross
    // products below are then 1, alpha is 0.5 and the direction comes out as (1,-0.5), bending
    // away from the turn ahead.
    const std::pair<double, double> q0{2 * q1.first - q2.first, 2 * q1.second - q2.second};
    const std::pair<double, double> qm{2 * q0.first - q1.first, 2 * q0.second - q1.second};
    auto cross = [](std::pair<double, double> u, std::pair<double, double> v) {
        return std::fabs(u.first * v.second - u.second * v.first);
    };
    const double c0 = cross(qm, q0), c1 = cross(q1, q2);
    // Chords in one straight line make both products zero; the even split avoids dividing by zero.
    const double alpha = c0 + c1 > 0 ? c0 / (c0 + c1) : 0.5;
    return {(1 - alpha) * q0.first + alpha * q1.first, (1 - alpha) * q0.second + alpha * q1.second};
}

} // namespace

std::vector<std::array<double, 8>> QV_DxfFitPointCurve(const std::vector<std::pair<double, double>>& input,
                                                       double startTx, double startTy, double endTx,
                                                       double endTy)
{
    std::vector<std::pair<double, double>> p;
    for (const auto& pt : input) {
        if (!std::isfinite(pt.first) || !std::isfinite(pt.second))
            return {};
        // Neighbouring equal points would make a parameter step of zero, by which the equations
        // below divide. A point that returns later is kept.
        if (p.empty() || pt != p.back())
            p.push_back(pt);
    }
    std::vector<std::array<double, 8>> out;
    if (p.size() < 2)
        return out;
    const size_t n = p.size() - 1;
    // Each point's parameter is its share of the chord length: chords of 5 and 5 give 0, 0.5 and
    // 1. Uneven spacing therefore does not pull the curve into loops as readily as even steps
    // would.
    std::vector<double> t(n + 1, 0.0);
    double length = 0;
    for (size_t k = 1; k <= n; ++k) {
        length += std::hypot(p[k].first - p[k - 1].first, p[k].second - p[k - 1].second);
        t[k] = length;
    }
    // Huge coordinates can overflow the sum to infinity; such a curve is left out.
    if (!(length > 0) || !std::isfinite(length))
        return out;
    for (double& v : t)
        v /= length;
    // End derivatives: the file's tangents, else estimated; their length is the
    // curve's, as the parameter runs from 0 to 1 over the whole chord length.
    auto scaled = [&](double x, double y) {
        // A zero or unusable tangent comes back as (0, 0), which the tests below take as not
        // given.
        const double l = std::hypot(x, y);
        return l > 0 && std::isfinite(l) ? std::make_pair(x / l * length, y / l * length) : std::make_pair(0.0, 0.0);
    };
    std::pair<double, double> d0 = scaled(startTx, startTy), dn = scaled(endTx, endTy);
    if (d0 == std::make_pair(0.0, 0.0)) {
        const auto e = EstimateEndDirection(p);
        d0 = scaled(e.first, e.second);
    }
    if (dn == std::make_pair(0.0, 0.0)) {
        // The same estimate is made on the reversed points; it then looks back along the curve,
        // hence the minus signs.
        std::vector<std::pair<double, double>> r(p.rbegin(), p.rend());
        const auto e = EstimateEndDirection(r);
        dn = scaled(-e.first, -e.second);
    }
    // First derivatives at the inner points from the C2 conditions (a
    // tridiagonal system, solved for both coordinates at once).
    std::vector<double> dx(n + 1), dy(n + 1);
    dx[0] = d0.first;
    dy[0] = d0.second;
    dx[n] = dn.first;
    dy[n] = dn.second;
    // With only two points the end derivatives settle the single cubic, and there is nothing to
    // solve.
    if (n >= 2) {
        const size_t m = n - 1;
        std::vector<double> lower(m), diag(m), upper(m), rx(m), ry(m);
        // Row i belongs to inner point i + 1, where the second derivatives of the two cubics
        // meeting there are made equal.
        for (size_t i = 0; i < m; ++i) {
            const size_t k = i + 1;
            const double h0 = t[k] - t[k - 1], h1 = t[k + 1] - t[k];
            lower[i] = h1;
            diag[i] = 2 * (h0 + h1);
            upper[i] = h0;
            rx[i] = 3 * (h1 * (p[k].first - p[k - 1].first) / h0 + h0 * (p[k + 1].first - p[k].first) / h1);
            ry[i] = 3 * (h1 * (p[k].second - p[k - 1].second) / h0 + h0 * (p[k + 1].second - p[k].second) / h1);
        }
        // The end derivatives are known, so their terms move to the right-hand side.
        rx[0] -= lower[0] * dx[0];
        ry[0] -= lower[0] * dy[0];
        rx[m - 1] -= upper[m - 1] * dx[n];
        ry[m - 1] -= upper[m - 1] * dy[n];
        // Elimination without pivoting is enough: each diagonal, 2 (h0 + h1), outweighs its
        // neighbours h1 and h0 together.
        for (size_t i = 1; i < m; ++i) {
            const double w = lower[i] / diag[i - 1];
            diag[i] -= w * upper[i - 1];
            rx[i] -= w * rx[i - 1];
            ry[i] -= w * ry[i - 1];
        }
        dx[m] = rx[m - 1] / diag[m - 1];
        dy[m] = ry[m - 1] / diag[m - 1];
        // Back substitution from the last row but one down to row 0. The test before the decrement
        // keeps the unsigned index from wrapping, and with m = 1 the loop does not run.
        for (size_t i = m - 1; i-- > 0;) {
            dx[i + 1] = (rx[i] - upper[i] * dx[i + 2]) / diag[i];
            dy[i + 1] = (ry[i] - upper[i] * dy[i + 2]) / diag[i];
        }
    }
    for (size_t k = 0; k < n; ++k) {
        // A cubic's handles lie a third of the parameter step along the derivatives. For (0,0) and
        // (3,0) without tangents the derivatives are (3,0), h is 1/3 and the handles are (1,0) and
        // (2,0).
        const double h = (t[k + 1] - t[k]) / 3;
        out.push_back({p[k].first, p[k].second, p[k].first + h * dx[k], p[k].second + h * dy[k],
                       p[k + 1].first - h * dx[k + 1], p[k + 1].second - h * dy[k + 1], p[k + 1].first,
                       p[k + 1].second});
    }
    return out;
}

// Turns the parser's calls into callbacks. Whatever starts something new calls Flush first, so a
// collected polyline or spline goes out in file order, and before its pieces could mix with the
// next one's.
class CQV_DxfReader::Adapter : public DL_CreationAdapter {
public:
    Adapter(const DXF_READER_CALLBACKS& cb, CQV_DxfReader& reader) : m_Cb(cb), m_Reader(reader)
    {
        // Geometry of an entity in its own plane goes out through this table,
        // which carries each point to the drawing's plane first.
        m_PlaneCb = cb;
        // These functions get the adapter as their user pointer and pass the caller's own on. The
        // entries merely copied from the caller, such as pfnArc and pfnCircle, must not be called
        // through this table, as they would be handed the adapter instead.
        m_PlaneCb.pUserData = this;
        m_PlaneCb.pfnMoveTo = [](void* u, double x, double y) {
            auto* self = static_cast<Adapter*>(u);
            self->m_Plane.Apply(x, y);
            if (self->m_Cb.pfnMoveTo)
                self->m_Cb.pfnMoveTo(self->m_Cb.pUserData, x, y);
        };
        m_PlaneCb.pfnLineTo = [](void* u, double x, double y) {
            auto* self = static_cast<Adapter*>(u);
            self->m_Plane.Apply(x, y);
            if (self->m_Cb.pfnLineTo)
                self->m_Cb.pfnLineTo(self->m_Cb.pUserData, x, y);
        };
        m_PlaneCb.pfnCurveTo = [](void* u, double x1, double y1, double x2, double y2, double x, double y) {
            auto* self = static_cast<Adapter*>(u);
            self->m_Plane.Apply(x1, y1);
            self->m_Plane.Apply(x2, y2);
            self->m_Plane.Apply(x, y);
            if (self->m_Cb.pfnCurveTo)
                self->m_Cb.pfnCurveTo(self->m_Cb.pUserData, x1, y1, x2, y2, x, y);
        };
        m_PlaneCb.pfnPathBegin = [](void* u) {
            auto* self = static_cast<Adapter*>(u);
            if (self->m_Cb.pfnPathBegin)
                self->m_Cb.pfnPathBegin(self->m_Cb.pUserData);
        };
        m_PlaneCb.pfnPathEnd = [](bool closed, void* u) {
            auto* self = static_cast<Adapter*>(u);
            if (self->m_Cb.pfnPathEnd)
                self->m_Cb.pfnPathEnd(closed, self->m_Cb.pUserData);
        };
    }

    void setVariableInt(const std::string& key, int value, int) override
    {
        if (m_Cb.pfnHeader)
            m_Cb.pfnHeader(QV_DxfHeaderValue{key, value}, m_Cb.pUserData);
    }
    void addBlock(const DL_BlockData& d) override
    {
        // A polyline still pending belongs before the block, and would otherwise be sent inside
        // it.
        Flush();
        if (m_Cb.pfnBlockBegin)
            m_Cb.pfnBlockBegin(QV_DxfBlockRecord{d.name, d.bpx, d.bpy}, m_Cb.pUserData);
    }
    void endBlock() override
    {
        // The last polyline or spline of the block must go out before the block is closed.
        Flush();
        if (m_Cb.pfnBlockEnd)
            m_Cb.pfnBlockEnd(m_Cb.pUserData);
    }
    void addInsert(const DL_InsertData& d) override
    {
        Flush();
        if (!m_Cb.pfnInsert)
            return;
        QV_DxfInsertRecord r;
        r.name = d.name;
        r.x = d.ipx;
        r.y = d.ipy;
        r.scaleX = d.sx;
        r.scaleY = d.sy;
        // Degrees in the file, radians for the callback.
        r.angle = d.angle * kPi / 180.0;
        // Counts of zero or less become 1, so a plain insert is a grid of one.
        r.columns = std::max(1, d.cols);
        r.rows = std::max(1, d.rows);
        r.columnSpacing = d.colSp;
        r.rowSpacing = d.rowSp;
        const DxfPlane plane = EntityPlane();
        // The insert point stays in the entity's own coordinates; the receiver gets the plane with
        // it to carry it over.
        r.plane = {plane.a, plane.b, plane.c, plane.d, plane.e, plane.f};
        m_Cb.pfnInsert(r, m_Cb.pUserData);
    }
    void addLine(const DL_LineData& d) override
    {
        Flush();
        // Line ends are drawing coordinates, so they go to the caller's table without a plane.
        if (m_Cb.pfnMoveTo)
            m_Cb.pfnMoveTo(m_Cb.pUserData, d.x1, d.y1);
        if (m_Cb.pfnLineTo)
            m_Cb.pfnLineTo(m_Cb.pUserData, d.x2, d.y2);
    }
    void addArc(const DL_ArcData& d) override
    {
        Flush();
        m_Plane = EntityPlane();
        // Angles that differ by whole turns (0 to 360, 90 to 450) draw the whole
        // circle, a closed outline; equal angles draw nothing.
        const double turns = (d.angle2 - d.angle1) / 360.0;
        // 0 to 360 is one turn, 90 to 450 as well; 0 to 359 gives 0.997 and stays an arc. The
        // tolerance takes up rounding in the file's angles.
        const bool fullTurn = d.angle1 != d.angle2 && std::isfinite(turns) && std::fabs(turns - std::round(turns)) < 1e-9;
        if (fullTurn && d.radius > 0 && std::isfinite(d.radius) && std::isfinite(d.angle1)) {
            // Only the start angle matters for a full turn; reducing it first keeps the sine and
            // cosine exact for large angles.
            const double t0 = std::fmod(d.angle1, 360.0) * kPi / 180.0;
            SendPlaneEllipse(d.cx, d.cy, d.radius, 0, 0, d.radius, t0, t0 + 2 * kPi, true);
            return;
        }
        if (m_Plane.identity) {
            if (m_Cb.pfnArc)
                m_Cb.pfnArc(true, true, m_Cb.pUserData, d.cx, d.cy, d.radius, d.angle1 * kPi / 180.0,
                            d.angle2 * kPi / 180.0);
            return;
        }
        // In another plane the arc may be mirrored or seen at a slant: it goes out
        // as cubics carried to the drawing's plane.
        if (!(d.radius > 0) || !std::isfinite(d.radius) || !std::isfinite(d.angle1) || !std::isfinite(d.angle2))
            return;
        // Both angles are brought within one turn of zero, so the loop below adds at most two
        // turns. An arc from 350 to 10 degrees ends at 370 and sweeps 20.
        const double t0 = std::fmod(d.angle1, 360.0) * kPi / 180.0;
        double t1 = std::fmod(d.angle2, 360.0) * kPi / 180.0;
        while (t1 <= t0)
            t1 += 2 * kPi;
        SendPlaneEllipse(d.cx, d.cy, d.radius, 0, 0, d.radius, t0, t1, false);
    }
    void addCircle(const DL_CircleData& d) override
    {
        Flush();
        m_Plane = EntityPlane();
        if (m_Plane.identity) {
            if (m_Cb.pfnCircle)
                m_Cb.pfnCircle(m_Cb.pUserData, d.cx, d.cy, d.radius);
            return;
        }
        if (!(d.radius > 0) || !std::isfinite(d.radius))
            return;
        // Seen from another plane a circle may be an ellipse, which pfnCircle cannot express; it
        // goes out as four cubics.
        SendPlaneEllipse(d.cx, d.cy, d.radius, 0, 0, d.radius, 0, 2 * kPi, true);
    }
    void addEllipse(const DL_EllipseData& d) override
    {
        Flush();
        // Centre and major axis are drawing coordinates; the minor axis turns with
        // the extrusion direction (the other way round when it points down).
        const DL_Extrusion* extrusion = getExtrusion();
        // Without a direction the ellipse counts as facing up.
        const double nz = extrusion && extrusion->getDirection() ? extrusion->getDirection()[2] : 1.0;
        const double sense = nz < 0 ? -1.0 : 1.0;
        const double ux = d.mx, uy = d.my;
        // The major axis turned by 90 degrees and shortened by the ratio: (2,0) with ratio 0.5
        // gives (0,1), or (0,-1) when the direction points down.
        const double vx = -d.my * d.ratio * sense, vy = d.mx * d.ratio * sense;
        double t0 = d.angle1, t1 = d.angle2;
        if (!std::isfinite(t0) || !std::isfinite(t1) || !std::isfinite(ux) || !std::isfinite(uy))
            return;
        // Parameters far from zero are brought into one turn first: stepping a turn at
        // a time up to them takes for ever, and from 2^53 on a step changes nothing.
        if (std::fabs(t0) > 1000 || std::fabs(t1) > 1000) {
            // Taken before the reduction, which would lose that the ellipse went round more than
            // once.
            const bool over = t1 - t0 > 2 * kPi;
            t0 = std::fmod(t0, 2 * kPi);
            t1 = over ? t0 + 2 * kPi : std::fmod(t1, 2 * kPi);
        }
        // The arc runs with growing parameter, so an end at or before the start lies in a later
        // turn. Equal parameters thus become a full ellipse.
        while (t1 <= t0)
            t1 += 2 * kPi;
        // More than a turn is cut to exactly one, so no part of the outline is drawn twice.
        const bool full = std::fabs(t1 - t0 - 2 * kPi) < 1e-9 || t1 - t0 > 2 * kPi;
        if (full)
            t1 = t0 + 2 * kPi;
        // The entity before may have left its plane here, while these coordinates already are the
        // drawing's.
        m_Plane = DxfPlane();
        SendPlaneEllipse(d.cx, d.cy, ux, uy, vx, vy, t0, t1, full);
    }
    void addPolyline(const DL_PolylineData& d) override
    {
        Flush();
        // Only noted here: the vertices arrive in later calls, and the path goes out at the next
        // Flush. The plane is taken now because by then the parser may hold the next entity's
        // extrusion.
        m_Kind = Pending::Polyline;
        m_Flags = d.flags;
        // 3D polylines and meshes are in drawing coordinates; the others in their plane.
        m_PendingPlane = (d.flags & (8 | 16 | 64)) ? DxfPlane() : EntityPlane();
    }
    void addVertex(const DL_VertexData& d) override
    {
        // A vertex that comes while no polyline is being collected is ignored.
        if (m_Kind == Pending::Polyline)
            m_Vertices.push_back({d.x, d.y, d.bulge});
    }
    void addSpline(const DL_SplineData& d) override
    {
        Flush();
        m_Kind = Pending::Spline;
        m_Flags = d.flags;
        // The degree is unsigned in the parser; the cap makes it fit an int yet leaves it above
        // kMaxSplineDegree, so an absurd degree is still refused when sampling.
        m_Degree = int(std::min(d.degree, 1000u));
        m_Tangents = {d.tangentStartX, d.tangentStartY, d.tangentEndX, d.tangentEndY};
    }
    void addControlPoint(const DL_ControlPointData& d) override
    {
        // The three lists grow together, so an index means the same point in each. A cubic of
        // 100,001 points keeps 100,000 of them but has 100,005 knots instead of 100,004, so
        // sampling refuses it rather than drawing a part.
        if (m_Kind == Pending::Spline && m_Xs.size() < kMaxSplineControlPoints) {
            m_Xs.push_back(d.x);
            m_Ys.push_back(d.y);
            m_Weights.push_back(d.w);
        }
    }
    void addFitPoint(const DL_FitPointData& d) override
    {
        if (m_Kind == Pending::Spline && m_Fit.size() < kMaxSplineControlPoints)
            m_Fit.push_back({d.x, d.y});
    }
    void addKnot(const DL_KnotData& d) override
    {
        // Room for the knots of the largest spline accepted: control points plus degree plus one.
        if (m_Kind == Pending::Spline && m_Knots.size() < kMaxSplineControlPoints + kMaxSplineDegree + 1)
            m_Knots.push_back(d.k);
    }
    void endSequence() override { Flush(); }
    // A point draws nothing, but it does end the polyline or spline before it.
    void addPoint(const DL_PointData&) override { Flush(); }
    // What cannot be cut is passed over and counted, so the user hears of it.
    void addText(const DL_TextData&) override { Skip(m_Reader.m_nTexts); }
    void addMText(const DL_MTextData&) override { Skip(m_Reader.m_nTexts); }
    void addHatch(const DL_HatchData&) override { Skip(m_Reader.m_nHatches); }
    void addImage(const DL_ImageData&) override { Skip(m_Reader.m_nPictures); }
    void addXLine(const DL_XLineData&) override { Skip(m_Reader.m_nOtherEntities); }
    void addRay(const DL_RayData&) override { Skip(m_Reader.m_nOtherEntities); }
    void addTrace(const DL_TraceData&) override { Skip(m_Reader.m_nOtherEntities); }
    void add3dFace(const DL_3dFaceData&) override { Skip(m_Reader.m_nOtherEntities); }
    void addSolid(const DL_SolidData&) override { Skip(m_Reader.m_nOtherEntities); }
    void addLeader(const DL_LeaderData&) override { Skip(m_Reader.m_nOtherEntities); }
    void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { SkipDimension(); }
    void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { SkipDimension(); }
    void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { SkipDimension(); }
    void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { SkipDimension(); }
    void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override { SkipDimension(); }
    void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { SkipDimension(); }
    void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { SkipDimension(); }

    // Sends the polyline or spline whose parts have been collected.
    void Flush()
    {
        // The kind is cleared before sending, so a second Flush in a row sends nothing.
        const Pending kind = m_Kind;
        m_Kind = Pending::None;
        if (kind == Pending::Polyline)
            SendPolyline();
        else if (kind == Pending::Spline)
            SendSpline();
        // Emptied whether or not anything could be sent, so a refused spline leaves no points
        // behind for the next.
        m_Vertices.clear();
        m_Xs.clear();
        m_Ys.clear();
        m_Weights.clear();
        m_Knots.clear();
        m_Fit.clear();
    }

private:
    struct Vertex {
        // The bulge shapes the segment that leaves this vertex, not the one that reaches it.
        double x, y, bulge;
    };
    enum class Pending { None, Polyline, Spline };

    void Skip(int64_t& counter)
    {
        // A skipped entity still ends the one being collected.
        Flush();
        ++counter;
    }
    void SkipDimension() { Skip(m_Reader.m_nOtherEntities); }

    // The plane of the entity being read, from its extrusion direction.
    DxfPlane EntityPlane()
    {
        const DL_Extrusion* extrusion = getExtrusion();
        const double* n = extrusion ? extrusion->getDirection() : nullptr;
        // No direction given means the drawing's own plane.
        if (!n)
            return DxfPlane();
        return DxfPlane::From(n[0], n[1], n[2], extrusion->getElevation());
    }
    // Reads m_Plane, so that must be set before a path is begun, and must stay the same until the
    // path ends.
    const DXF_READER_CALLBACKS& Out() const { return m_Plane.identity ? m_Cb : m_PlaneCb; }

    // The elliptic arc c + u cos t + v sin t from t0 to t1 as one path, in the
    // current plane.
    void SendPlaneEllipse(double cx, double cy, double ux, double uy, double vx, double vy, double t0, double t1,
                          bool closed)
    {
        const DXF_READER_CALLBACKS& out = Out();
        const double sx = cx + ux * std::cos(t0) + vx * std::sin(t0);
        const double sy = cy + uy * std::cos(t0) + vy * std::sin(t0);
        // The sine and cosine a full turn later may differ in the last digits; a closed outline
        // takes its start as its end to meet exactly.
        const double ex = closed ? sx : cx + ux * std::cos(t1) + vx * std::sin(t1);
        const double ey = closed ? sy : cy + uy * std::cos(t1) + vy * std::sin(t1);
        if (out.pfnPathBegin)
            out.pfnPathBegin(out.pUserData);
        if (out.pfnMoveTo)
            out.pfnMoveTo(out.pUserData, sx, sy);
        SendEllipticArc(out, cx, cy, ux, uy, vx, vy, t0, t1, ex, ey);
        if (out.pfnPathEnd)
            out.pfnPathEnd(closed, out.pUserData);
    }

    void SendPolyline()
    {
        if (m_Vertices.empty())
            return;
        // Set only now, as the plane kept since addPolyline is the one its vertices are given in.
        m_Plane = m_PendingPlane;
        const DXF_READER_CALLBACKS& out = Out();
        const bool closed = (m_Flags & 1) != 0;
        if (out.pfnPathBegin)
            out.pfnPathBegin(out.pUserData);
        if (out.pfnMoveTo)
            out.pfnMoveTo(out.pUserData, m_Vertices[0].x, m_Vertices[0].y);
        for (size_t i = 1; i < m_Vertices.size(); ++i) {
            const Vertex& a = m_Vertices[i - 1];
            QV_DxfBulgeSegment(out, a.bulge, a.x, a.y, m_Vertices[i].x, m_Vertices[i].y);
        }
        if (closed && m_Vertices.size() > 1) {
            const Vertex& a = m_Vertices.back();
            const Vertex& b = m_Vertices.front();
            // Files may repeat the first vertex at the end of a closed polyline; a straight
            // segment back to the same place would have no length and is left out.
            if (a.bulge != 0.0 || a.x != b.x || a.y != b.y)
                QV_DxfBulgeSegment(out, a.bulge, a.x, a.y, b.x, b.y);
        }
        if (out.pfnPathEnd)
            out.pfnPathEnd(closed, out.pUserData);
        m_Plane = DxfPlane();
    }

    void SendSpline()
    {
        const bool closed = (m_Flags & 1) != 0;
        // Control points come first; the fit points serve only when these give no curve, for
        // instance when the file has no knots.
        std::vector<std::pair<double, double>> points = QV_DxfSampleSpline(m_Degree, m_Knots, m_Xs, m_Ys, m_Weights);
        if (points.empty() && m_Fit.size() >= 2) {
            // Given by the points it passes through: the smooth curve through them.
            const auto cubics = QV_DxfFitPointCurve(m_Fit, m_Tangents[0], m_Tangents[1], m_Tangents[2], m_Tangents[3]);
            if (cubics.empty())
                return;
            if (m_Cb.pfnPathBegin)
                m_Cb.pfnPathBegin(m_Cb.pUserData);
            if (m_Cb.pfnMoveTo)
                m_Cb.pfnMoveTo(m_Cb.pUserData, cubics[0][0], cubics[0][1]);
            // The first two numbers are the cubic's start, which the path has reached already.
            for (const auto& c : cubics)
                if (m_Cb.pfnCurveTo)
                    m_Cb.pfnCurveTo(m_Cb.pUserData, c[2], c[3], c[4], c[5], c[6], c[7]);
            if (m_Cb.pfnPathEnd)
                m_Cb.pfnPathEnd(closed, m_Cb.pUserData);
            return;
        }
        if (points.empty())
            return;
        if (m_Cb.pfnPathBegin)
            m_Cb.pfnPathBegin(m_Cb.pUserData);
        if (m_Cb.pfnMoveTo)
            m_Cb.pfnMoveTo(m_Cb.pUserData, points[0].first, points[0].second);
        // The samples go out as straight lines. Like the cubics above, they use the caller's
        // table, with no plane applied.
        for (size_t i = 1; i < points.size(); ++i)
            if (m_Cb.pfnLineTo)
                m_Cb.pfnLineTo(m_Cb.pUserData, points[i].first, points[i].second);
        if (m_Cb.pfnPathEnd)
            m_Cb.pfnPathEnd(closed, m_Cb.pUserData);
    }

    // Held by reference: the table must outlive the adapter.
    const DXF_READER_CALLBACKS& m_Cb;
    CQV_DxfReader& m_Reader;
    DXF_READER_CALLBACKS m_PlaneCb;
    DxfPlane m_Plane;
    // Kept apart from m_Plane, which holds the plane of the geometry being sent.
    DxfPlane m_PendingPlane;
    Pending m_Kind = Pending::None;
    int m_Flags = 0;
    int m_Degree = 0;
    // Start x and y, then end x and y.
    std::array<double, 4> m_Tangents{};
    std::vector<Vertex> m_Vertices;
    // The first three run in step, one entry for each control point.
    std::vector<double> m_Xs, m_Ys, m_Weights, m_Knots;
    std::vector<std::pair<double, double>> m_Fit;
};

// Defined here because Adapter is a complete type only in this file, which deleting it through the
// reader's pointer requires.
CQV_DxfReader::CQV_DxfReader() = default;
CQV_DxfReader::~CQV_DxfReader() = default;

namespace {

// The parser sizes its vertex, knot and control point arrays from counts in the
// file before reading them; a count larger than the group pairs left in the file
// cannot be right, and would have it allocate gigabytes for a few bytes of input.
enum class DxfCounts { kFit, kTooLarge, kCancelled };

DxfCounts DxfCountsFitTheFile(const std::string& text, const std::function<bool()>& cancelled)
{
    // Lines are walked twice (count, then check) instead of being stored: a large
    // drawing has tens of millions of them.
    // memchr keeps the count fast in any build, and Cancel is heard between chunks.
    size_t lineCount = 0;
    for (const char *p = text.data(), *end = text.data() + text.size(); p < end;) {
        // Cancel is asked for after each mebibyte, even when the text has no line breaks.
        const char* chunkEnd = std::min(end, p + (size_t(1) << 20));
        while (const void* hit = std::memchr(p, '\n', static_cast<size_t>(chunkEnd - p))) {
            ++lineCount;
            p = static_cast<const char*>(hit) + 1;
        }
        p = chunkEnd;
        if (cancelled && cancelled())
            return DxfCounts::kCancelled;
    }
    // A last line without a line break counts too.
    if (!text.empty() && text.back() != '\n')
        ++lineCount;
    const size_t pairs = lineCount / 2;
    size_t start = 0;
    auto nextLine = [&]() {
        // Called twice for each pair and so at most lineCount times; a call beyond that would
        // start past the end of the text.
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // The parser reads each line as a C string: it ends at a NUL byte.
        line = line.substr(0, line.find('\0'));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        return line;
    };
    // Group codes as the parser reads them: leading digits after an optional sign,
    // so "", "00" and "74X" are codes 0, 0 and 74.
    // Numbers as the C library reads them: any white space first (also vertical tab
    // and form feed, which the line trimming keeps).
    auto skipSpace = [](std::string_view line) {
        size_t k = 0;
        while (k < line.size() && std::isspace(static_cast<unsigned char>(line[k])))
            ++k;
        return k;
    };
    auto codeOf = [&](std::string_view line) {
        size_t k = skipSpace(line);
        bool negative = false;
        if (k < line.size() && (line[k] == '+' || line[k] == '-'))
            negative = line[k++] == '-';
        long code = 0;
        // Stopping at 100,000 keeps a long row of digits from overflowing; codes that large match
        // none of the tests below.
        for (; k < line.size() && line[k] >= '0' && line[k] <= '9' && code < 100000; ++k)
            code = code * 10 + (line[k] - '0');
        return negative ? -code : code;
    };
    // A view into the text, which stays unchanged while this runs. It names the entity that the
    // following groups belong to, up to the next code 0.
    std::string_view entity;
    for (size_t i = 0; i < pairs; ++i) {
        if ((i & 0xFFFF) == 0xFFFF && cancelled && cancelled())
            return DxfCounts::kCancelled;
        const long code = codeOf(nextLine());
        const std::string_view value = nextLine();
        if (code == 0) {
            entity = value;
            continue;
        }
        // The same code has another meaning in other entities, so it is taken as a count only
        // under these names.
        const bool counted = (entity == "LWPOLYLINE" && code == 90) || (entity == "LEADER" && code == 76) ||
                             (entity == "SPLINE" && (code == 72 || code == 73 || code == 74)) ||
                             (entity == "HATCH" && code == 93);
        if (!counted)
            continue;
        // Read as the parser reads it: leading digits, the rest ignored.
        unsigned long long count = 0;
        size_t k = skipSpace(value);
        if (k < value.size() && value[k] == '+')
            ++k;
        for (; k < value.size() && value[k] >= '0' && value[k] <= '9'; ++k)
            count = std::min<unsigned long long>(count * 10 + static_cast<unsigned>(value[k] - '0'), 1ULL << 40);
        // Each counted element takes at least one pair. With 10 pairs and the count in pair 4,
        // numbered from 0, a count of 6 passes and 7 is refused.
        if (count > pairs - i)
            return DxfCounts::kTooLarge;
    }
    return DxfCounts::kFit;
}

// A DXF file starts with a group: a code line (0, or 999 for a comment), then
// its value. Anything else is some other kind of file.
bool LooksLikeDxf(const std::string& text)
{
    size_t start = 0;
    // A byte-order mark may come first.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    size_t end = start;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    if (end == start)
        return false;
    size_t rest = end;
    while (rest < text.size() && (text[rest] == ' ' || text[rest] == '\t' || text[rest] == '\r'))
        ++rest;
    // "0", "000" and "999" pass; "10" fails, and so does "0x", because the code must fill its line
    // up to trailing blanks.
    const std::string_view code(text.data() + start, end - start);
    const bool zero = code.find_first_not_of('0') == std::string_view::npos;
    return (rest >= text.size() || text[rest] == '\n') && (zero || code == "999");
}

} // namespace

namespace {

constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";
constexpr size_t kBinarySentinelSize = sizeof kBinarySentinel; // with its NUL
// The parser holds a line of at most 1,023 characters; a longer one sends it round
// for ever. Longer lines (a long name or text) are cut to this.
constexpr size_t kMaxDxfLine = 1000;
// Text handed to the parser at a time; the cancel flag is looked at between blocks.
constexpr size_t kDxfBlock = 64 * 1024;
// Larger files are not read.
constexpr uint64_t kMaxDxfFileSize = 2ull * 1024 * 1024 * 1024;

// Hands the parser the text a block at a time, each line cut to what it can
// hold, and ends the text early when the import is cancelled.
class BoundedDxfText : public std::streambuf {
public:
    // Keeps references to both, so the text and the cancel function must outlive the stream.
    BoundedDxfText(const std::string& text, const std::function<bool()>& cancelled)
        : m_Text(text), m_Cancelled(cancelled)
    {
    }
    // To the parser a cancelled text looks like one that ended normally, so ReadFile has to ask
    // here afterwards.
    bool WasCancelled() const { return m_bCancelled; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (m_Cancelled && m_Cancelled())
            m_bCancelled = true;
        if (m_bCancelled || m_nPos >= m_Text.size())
            return traits_type::eof();
        m_Block.clear();
        // Blocks are made of whole lines, so one can pass kDxfBlock by up to one cut line.
        while (m_nPos < m_Text.size() && m_Block.size() < kDxfBlock) {
            size_t end = m_Text.find('\n', m_nPos);
            const bool last = end == std::string::npos;
            if (last)
                end = m_Text.size();
            // The rest of a long line is dropped but its line break is kept, so codes and values
            // stay paired.
            m_Block.append(m_Text, m_nPos, std::min(end - m_nPos, kMaxDxfLine));
            if (!last)
                m_Block.push_back('\n');
            m_nPos = last ? end : end + 1;
        }
        // The stream reads straight from m_Block, which must stay untouched until the next call
        // refills it.
        setg(m_Block.data(), m_Block.data(), m_Block.data() + m_Block.size());
        // The conversion keeps bytes from 0x80 up from being taken for the end of the text.
        return traits_type::to_int_type(*gptr());
    }

private:
    const std::string& m_Text;
    const std::function<bool()>& m_Cancelled;
    std::string m_Block;
    size_t m_nPos = 0;
    bool m_bCancelled = false;
};

enum class BinaryValue { kString, kDouble, kInt16, kInt32, kInt64, kBool, kChunk, kUnknown };

// The type of a group's value, by its code, as the format assigns them.
BinaryValue BinaryValueOf(int code)
{
    struct Range {
        // Both ends belong to the range.
        int from, to;
        BinaryValue type;
    };
    static constexpr Range kRanges[] = {
        {0, 9, BinaryValue::kString},       {10, 59, BinaryValue::kDouble},    {60, 79, BinaryValue::kInt16},
        {90, 99, BinaryValue::kInt32},      {100, 109, BinaryValue::kString},  {110, 149, BinaryValue::kDouble},
        {160, 169, BinaryValue::kInt64},    {170, 179, BinaryValue::kInt16},   {210, 239, BinaryValue::kDouble},
        {270, 289, BinaryValue::kInt16},    {290, 299, BinaryValue::kBool},    {300, 309, BinaryValue::kString},
        {310, 319, BinaryValue::kChunk},    {320, 369, BinaryValue::kString},  {370, 389, BinaryValue::kInt16},
        {390, 399, BinaryValue::kString},   {400, 409, BinaryValue::kInt16},   {410, 419, BinaryValue::kString},
        {420, 429, BinaryValue::kInt32},    {430, 439, BinaryValue::kString},  {440, 459, BinaryValue::kInt32},
        {460, 469, BinaryValue::kDouble},   {470, 481, BinaryValue::kString},  {999, 999, BinaryValue::kString},
        {1000, 1003, BinaryValue::kString}, {1004, 1004, BinaryValue::kChunk}, {1005, 1009, BinaryValue::kString},
        {1010, 1059, BinaryValue::kDouble}, {1060, 1070, BinaryValue::kInt16}, {1071, 1071, BinaryValue::kInt32},
    };
    for (const Range& r : kRanges)
        if (code >= r.from && code <= r.to)
            return r.type;
    // Without a type the value's length is unknown, and so is where the next group starts.
    return BinaryValue::kUnknown;
}

} // namespace

bool QV_DxfIsBinary(const std::string& bytes)
{
    return bytes.size() >= kBinarySentinelSize && std::memcmp(bytes.data(), kBinarySentinel, kBinarySentinelSize) == 0;
}

bool QV_DxfBinaryToText(const std::string& binary, std::string& text)
{
    // Whatever was converted before a failure stays in the text, so callers must go by the result.
    text.clear();
    if (!QV_DxfIsBinary(binary))
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(binary.data());
    const size_t size = binary.size();
    size_t pos = kBinarySentinelSize;
    // Codes take two bytes from release 13 on; before, one byte (255 escapes a two-byte code).
    const bool wideCodes = pos + 1 < size && data[pos] == 0 && data[pos + 1] == 0;
    auto little = [&](size_t bytes, uint64_t& out) {
        // pos moves only when all the bytes are there. The low byte comes first: 5A 00 reads as
        // 90.
        if (pos + bytes > size)
            return false;
        out = 0;
        for (size_t k = 0; k < bytes; ++k)
            out |= uint64_t(data[pos + k]) << (8 * k);
        pos += bytes;
        return true;
    };
    char number[64];
    while (pos < size) {
        uint64_t raw = 0;
        int code;
        if (wideCodes) {
            if (!little(2, raw))
                return false;
            // Codes are signed: FF FF is -1, which no range covers, so the conversion fails.
            code = int(int16_t(uint16_t(raw)));
        } else {
            if (!little(1, raw))
                return false;
            // The bytes FF E8 03 are code 1000, which one byte cannot hold.
            if (raw == 255) {
                if (!little(2, raw))
                    return false;
                code = int(int16_t(uint16_t(raw)));
            } else {
                code = int(raw);
            }
        }
        text += std::to_string(code);
        text += '\n';
        std::string value;
        switch (BinaryValueOf(code)) {
        case BinaryValue::kString: {
            // Strings end at a NUL byte; one that runs to the end of the data without it means the
            // file was cut off.
            const void* end = std::memchr(data + pos, 0, size - pos);
            if (!end)
                return false;
            const size_t length = size_t(static_cast<const unsigned char*>(end) - (data + pos));
            value.assign(binary, pos, length);
            pos += length + 1;
            break;
        }
        case BinaryValue::kDouble: {
            if (!little(8, raw))
                return false;
            double v;
            std::memcpy(&v, &raw, sizeof v);
            // Writes the shortest text that reads back as the same number, with a point as decimal
            // sign whatever the locale.
            const auto r = std::to_chars(number, number + sizeof number, v);
            value.assign(number, r.ptr);
            break;
        }
        case BinaryValue::kInt16:
            if (!little(2, raw))
                return false;
            value = std::to_string(int16_t(uint16_t(raw)));
            break;
        case BinaryValue::kInt32:
            if (!little(4, raw))
                return false;
            value = std::to_string(int32_t(uint32_t(raw)));
            break;
        case BinaryValue::kInt64:
            if (!little(8, raw))
                return false;
            value = std::to_string(int64_t(raw));
            break;
        case BinaryValue::kBool:
            if (!little(1, raw))
                return false;
            value = raw ? "1" : "0";
            break;
        case BinaryValue::kChunk: {
            if (!little(1, raw) || pos + raw > size)
                return false;
            static constexpr char kHex[] = "0123456789ABCDEF";
            for (size_t k = 0; k < raw; ++k) {
                // Two digits for each byte, the high half first: byte 3F becomes "3F".
                value.push_back(kHex[data[pos + k] >> 4]);
                value.push_back(kHex[data[pos + k] & 15]);
            }
            pos += raw;
            break;
        }
        case BinaryValue::kUnknown:
            return false;
        }
        // A value cannot hold a line break in text form.
        std::replace(value.begin(), value.end(), '\n', ' ');
        std::replace(value.begin(), value.end(), '\r', ' ');
        text += value;
        text += '\n';
        // Bytes after the end marker are ignored. Data that stops after a complete group without
        // the marker is accepted as well.
        if (code == 0 && value == "EOF")
            break;
    }
    return true;
}

bool CQV_DxfReader::ReadFile(const char* path)
{
    // Stands unless a step below replaces it; every return of false sets another status first.
    m_Status = kRead;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_Status = kCannotOpen;
        return false;
    }
    std::string text;
    char buffer[65536];
    // The last read usually comes up short and fails, yet has bytes to keep; gcount tells that
    // from the real end.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, size_t(file.gcount()));
        // Checked while reading, so memory stays within the limit plus one buffer whatever size
        // the file claims.
        if (text.size() > kMaxDxfFileSize) {
            m_Status = kTooLarge;
            return false;
        }
        if (m_Cancelled && m_Cancelled()) {
            m_Status = kCancelled;
            return false;
        }
    }
    // Converted first, because every later step, the parser included, works on text.
    if (QV_DxfIsBinary(text)) {
        std::string converted;
        if (!QV_DxfBinaryToText(text, converted)) {
            m_Status = kDamaged;
            return false;
        }
        text.swap(converted);
    }
    // Text that does not start like a DXF file shares the answer for counts that are too large,
    // and both are reported as damaged.
    const DxfCounts counts = LooksLikeDxf(text) ? DxfCountsFitTheFile(text, m_Cancelled) : DxfCounts::kTooLarge;
    if (counts != DxfCounts::kFit) {
        m_Status = counts == DxfCounts::kCancelled ? kCancelled : kDamaged;
        return false;
    }
    // The stream reads through this object and this object reads from the text, so they are
    // declared in that order.
    BoundedDxfText bounded(text, m_Cancelled);
    std::istream in(&bounded);
    m_pAdapter = std::make_unique<Adapter>(m_Callbacks, *this);
    DL_Dxf dxf;
    try {
        dxf.in(in, m_pAdapter.get());
    } catch (...) {
        // A parser failure keeps what was read before it.
    }
    // The text may end, or the parser fail, while a polyline or spline is still being collected;
    // without this the last one would be lost.
    m_pAdapter->Flush();
    m_pAdapter.reset();
    // Geometry sent before the cancel has already reached the callbacks; the result only tells the
    // caller that the drawing is not whole.
    if (bounded.WasCancelled()) {
        m_Status = kCancelled;
        return false;
    }
    return true;
}
