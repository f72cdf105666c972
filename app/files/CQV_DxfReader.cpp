/*
 * Reads a DXF file through dxflib and replays it as path callbacks. ReadFile loads the whole text,
 * checks the counts it declares, then lets the parser drive an Adapter. Lines, arcs, circles,
 * ellipses and inserts go out at once, while polylines and splines arrive in parts and are held
 * until a Flush, which the next entity, a block boundary or the end of the file brings about.
 * Bulged segments and ellipses share one routine that makes cubics. A callback left null is
 * skipped, so the callbacks have to be set before ReadFile runs.
 */
#include "app/files/CQV_DxfReader.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "app/files/Mivo_BulgeArc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSplineStepsPerSpan = 30;
// Bounds both what the adapter collects and what the sampler accepts.
constexpr size_t kMaxSplineControlPoints = 100000;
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
    // the number of pieces stays bounded.
    if (!std::isfinite(sweep))
        return;
    // A half turn gives 2 pieces; the 1e-9 keeps a rounding excess from adding a third. The cap of
    // 64 pi allows at most 128 pieces, and a zero sweep still gives one.
    const int n = std::max(1, int(std::ceil(std::min(std::fabs(sweep), 64 * kPi) / (kPi / 2) - 1e-9)));
    const double step = sweep / n;
    // Handle length for a cubic that follows an arc of this step, about 0.5523 for 90 degrees. A
    // negative step makes it negative, which turns the handles to suit a clockwise arc.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        const double a = t0 + step * i;
        const double b = a + step;
        const double ax = cx + ux * std::cos(a) + vx * std::sin(a);
        const double ay = cy + uy * std::cos(a) + vy * std::sin(a);
        double bx = cx + ux * std::cos(b) + vx * std::sin(b);
        double by = cy + uy * std::cos(b) + vy * std::sin(b);
        // The derivatives at both ends of the piece; scaled by k they place the two control points
        // on the tangents.
        const double dax = -ux * std::sin(a) + vx * std::cos(a);
        const double day = -uy * std::sin(a) + vy * std::cos(a);
        const double dbx = -ux * std::sin(b) + vx * std::cos(b);
        const double dby = -uy * std::sin(b) + vy * std::cos(b);
        // Takes the caller's end point rather than the computed one, so rounding leaves no gap
        // before the next segment or at the closing point.
        if (i == n - 1) {
            bx = endX;
            by = endY;
        }
        cb.pfnCurveTo(cb.pUserData, ax + k * dax, ay + k * day, bx - k * dbx, by - k * dby, bx, by);
    }
}

} // namespace

// Only the end point is sent, so the current point must already be (x1, y1). Without a cubic
// callback an arc is reduced to its chord.
void QV_DxfBulgeSegment(const DXF_READER_CALLBACKS& cb, double bulge, double x1, double y1, double x2, double y2)
{
    const bool degenerate = x1 == x2 && y1 == y2;
    if (bulge == 0.0 || degenerate || !std::isfinite(bulge) || !cb.pfnCurveTo) {
        if (cb.pfnLineTo)
            cb.pfnLineTo(cb.pUserData, x2, y2);
        return;
    }
    double cx, cy, r;
    bool clockwise;
    Mivo_BulgeArc(bulge, x1, y1, x2, y2, &cx, &cy, &r, &clockwise);
    // The direction lies in the sign of the sweep alone, so the radius goes in without a sign.
    const double radius = std::fabs(r);
    const double start = std::atan2(y1 - cy, x1 - cx);
    // A bulge is the tangent of a quarter of the arc's angle: 1 gives pi, a half circle
    // counter-clockwise, and -1 the same clockwise.
    const double sweep = 4.0 * std::atan(bulge);
    SendEllipticArc(cb, cx, cy, radius, 0.0, 0.0, radius, start, start + sweep, x2, y2);
}

// Evaluates the curve by de Boor's algorithm on points multiplied by their weights, and divides
// the weight out at the end.
std::vector<std::pair<double, double>> QV_DxfSampleSpline(int degree, const std::vector<double>& knots,
                                                          const std::vector<double>& xs,
                                                          const std::vector<double>& ys,
                                                          const std::vector<double>& weights)
{
    std::vector<std::pair<double, double>> out;
    const size_t n = xs.size();
    // The knot count has to be points + degree + 1, so a cubic with 4 points needs 8 knots. The
    // index arithmetic below relies on this.
    if (degree < 1 || degree > kMaxSplineDegree || n != ys.size() || n <= size_t(degree) ||
        n > kMaxSplineControlPoints || knots.size() != n + size_t(degree) + 1)
        return out;
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1]) || !std::isfinite(knots[i]))
            return out;
    const size_t p = size_t(degree);
    auto weight = [&](size_t i) {
        const double w = i < weights.size() ? weights[i] : 1.0;
        return w == 0.0 || !std::isfinite(w) ? 1.0 : w;
    };
    std::vector<double> dx(p + 1), dy(p + 1), dw(p + 1);
    // The span must be at least p, since control points span - p to span are read.
    auto eval = [&](size_t span, double t) {
        for (size_t j = 0; j <= p; ++j) {
            const size_t c = j + span - p;
            const double w = weight(c);
            dx[j] = xs[c] * w;
            dy[j] = ys[c] * w;
            dw[j] = w;
        }
        for (size_t r = 1; r <= p; ++r)
            for (size_t j = p; j >= r; --j) {
                const double k0 = knots[j + span - p];
                const double denom = knots[j + 1 + span - r] - k0;
                // Repeated knots can make the interval empty; alpha 0 then avoids dividing by
                // zero.
                const double alpha = denom == 0.0 ? 0.0 : (t - k0) / denom;
                dx[j] = (1 - alpha) * dx[j - 1] + alpha * dx[j];
                dy[j] = (1 - alpha) * dy[j - 1] + alpha * dy[j];
                dw[j] = (1 - alpha) * dw[j - 1] + alpha * dw[j];
            }
        out.emplace_back(dx[p] / dw[p], dy[p] / dw[p]);
    };
    size_t lastSpan = 0;
    // The curve is defined only from knots[p] to knots[n]. Spans of no length, made by repeated
    // knots, are skipped.
    for (size_t i = p; i < n; ++i) {
        const double a = knots[i], b = knots[i + 1];
        if (!(b > a))
            continue;
        // The end of a span is left out because the next one starts there. Knots 0 0 0 0 1 1 1 1
        // with degree 3 have one span, sampled at 0 to 29/30, and the final call adds t = 1, which
        // makes 31 points.
        for (int j = 0; j < kSplineStepsPerSpan; ++j)
            eval(i, a + (b - a) * j / kSplineStepsPerSpan);
        lastSpan = i;
    }
    // Spans start at p, which is at least 1, so 0 means that none had any length.
    if (lastSpan == 0)
        return {};
    // The end parameter is evaluated in the last span that has length, as a later one would be
    // empty.
    eval(lastSpan, knots[n]);
    return out;
}

// Receives the parser's calls. m_Kind tells which entity is being collected; a new entity flushes
// the one before it, which keeps the paths in file order.
class CQV_DxfReader::Adapter : public DL_CreationAdapter {
public:
    explicit Adapter(const DXF_READER_CALLBACKS& cb) : m_Cb(cb) {}

    void setVariableInt(const std::string& key, int value, int) override
    {
        if (m_Cb.pfnHeader)
            m_Cb.pfnHeader(QV_DxfHeaderValue{key, value}, m_Cb.pUserData);
    }
    void addBlock(const DL_BlockData& d) override
    {
        // A pending path belongs before the block, so it has to go out before the block is
        // announced. endBlock flushes for the same reason, to keep the path inside.
        Flush();
        if (m_Cb.pfnBlockBegin)
            m_Cb.pfnBlockBegin(QV_DxfBlockRecord{d.name, d.bpx, d.bpy}, m_Cb.pUserData);
    }
    void endBlock() override
    {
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
        r.angle = d.angle * kPi / 180.0;
        // A count of zero or less would make the insert vanish, so at least one column and one row
        // are reported.
        r.columns = std::max(1, d.cols);
        r.rows = std::max(1, d.rows);
        r.columnSpacing = d.colSp;
        r.rowSpacing = d.rowSp;
        m_Cb.pfnInsert(r, m_Cb.pUserData);
    }
    void addLine(const DL_LineData& d) override
    {
        Flush();
        if (m_Cb.pfnMoveTo)
            m_Cb.pfnMoveTo(m_Cb.pUserData, d.x1, d.y1);
        if (m_Cb.pfnLineTo)
            m_Cb.pfnLineTo(m_Cb.pUserData, d.x2, d.y2);
    }
    void addArc(const DL_ArcData& d) override
    {
        Flush();
        // The parser gives arc angles in degrees and the callback takes radians; ellipse
        // parameters are in radians already.
        if (m_Cb.pfnArc)
            m_Cb.pfnArc(true, true, m_Cb.pUserData, d.cx, d.cy, d.radius, d.angle1 * kPi / 180.0,
                        d.angle2 * kPi / 180.0);
    }
    void addCircle(const DL_CircleData& d) override
    {
        Flush();
        if (m_Cb.pfnCircle)
            m_Cb.pfnCircle(m_Cb.pUserData, d.cx, d.cy, d.radius);
    }
    void addEllipse(const DL_EllipseData& d) override
    {
        Flush();
        // The minor axis is the major one turned 90 degrees counter-clockwise and scaled: (10, 0)
        // with ratio 0.5 gives (0, 5).
        const double ux = d.mx, uy = d.my;
        const double vx = -d.my * d.ratio, vy = d.mx * d.ratio;
        double t0 = d.angle1, t1 = d.angle2;
        if (!std::isfinite(t0) || !std::isfinite(t1) || !std::isfinite(ux) || !std::isfinite(uy))
            return;
        // Parameters far from zero are brought into one turn first: stepping a turn at
        // a time up to them takes for ever, and from 2^53 on a step changes nothing.
        if (std::fabs(t0) > 1000 || std::fabs(t1) > 1000) {
            // Has to be taken before the reduction, which loses how many turns lay between the two
            // parameters.
            const bool over = t1 - t0 > 2 * kPi;
            t0 = std::fmod(t0, 2 * kPi);
            t1 = over ? t0 + 2 * kPi : std::fmod(t1, 2 * kPi);
        }
        // An end at or before the start lies in the next turn: from 3 pi / 2 to pi / 2 becomes 3
        // pi / 2 to 5 pi / 2, and equal parameters become a whole ellipse.
        while (t1 <= t0)
            t1 += 2 * kPi;
        const bool full = std::fabs(t1 - t0 - 2 * kPi) < 1e-9 || t1 - t0 > 2 * kPi;
        if (full)
            t1 = t0 + 2 * kPi;
        const double sx = d.cx + ux * std::cos(t0) + vx * std::sin(t0);
        const double sy = d.cy + uy * std::cos(t0) + vy * std::sin(t0);
        if (m_Cb.pfnPathBegin)
            m_Cb.pfnPathBegin(m_Cb.pUserData);
        if (m_Cb.pfnMoveTo)
            m_Cb.pfnMoveTo(m_Cb.pUserData, sx, sy);
        // A full ellipse ends on the very numbers it started with, since a cosine taken one turn
        // later may differ in the last digits.
        const double ex = full ? sx : d.cx + ux * std::cos(t1) + vx * std::sin(t1);
        const double ey = full ? sy : d.cy + uy * std::cos(t1) + vy * std::sin(t1);
        SendEllipticArc(m_Cb, d.cx, d.cy, ux, uy, vx, vy, t0, t1, ex, ey);
        if (m_Cb.pfnPathEnd)
            m_Cb.pfnPathEnd(full, m_Cb.pUserData);
    }
    void addPolyline(const DL_PolylineData& d) override
    {
        // Has to come before the kind and flags are replaced, as Flush still needs the old ones.
        Flush();
        m_Kind = Pending::Polyline;
        m_Flags = d.flags;
    }
    void addVertex(const DL_VertexData& d) override
    {
        // Vertices that arrive while no polyline is open are dropped.
        if (m_Kind == Pending::Polyline)
            m_Vertices.push_back({d.x, d.y, d.bulge});
    }
    void addSpline(const DL_SplineData& d) override
    {
        Flush();
        m_Kind = Pending::Spline;
        m_Flags = d.flags;
        // The parser's degree is unsigned; the cap keeps a huge one from turning negative as an
        // int, and 1000 is still above what the sampler accepts.
        m_Degree = int(std::min(d.degree, 1000u));
    }
    void addControlPoint(const DL_ControlPointData& d) override
    {
        // The three lists grow together, so one index serves a point's x, y and weight.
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
        // Room for the knots of the largest spline allowed: points + degree + 1.
        if (m_Kind == Pending::Spline && m_Knots.size() < kMaxSplineControlPoints + kMaxSplineDegree + 1)
            m_Knots.push_back(d.k);
    }
    void endSequence() override { Flush(); }
    // Kinds that are not drawn still end a polyline or spline in progress.
    void addPoint(const DL_PointData&) override { Flush(); }
    void addText(const DL_TextData&) override { Flush(); }
    void addMText(const DL_MTextData&) override { Flush(); }
    void addHatch(const DL_HatchData&) override { Flush(); }

    // Sends the polyline or spline whose parts have been collected.
    void Flush()
    {
        // With nothing pending this sends nothing, so it can be called at any time. The lists are
        // emptied in every case, so no part leaks into the next entity.
        const Pending kind = m_Kind;
        m_Kind = Pending::None;
        if (kind == Pending::Polyline)
            SendPolyline();
        else if (kind == Pending::Spline)
            SendSpline();
        m_Vertices.clear();
        m_Xs.clear();
        m_Ys.clear();
        m_Weights.clear();
        m_Knots.clear();
        m_Fit.clear();
    }

private:
    struct Vertex {
        double x, y, bulge;
    };
    enum class Pending { None, Polyline, Spline };

    void SendPolyline()
    {
        if (m_Vertices.empty())
            return;
        // Bit 1 of the flags marks a closed polyline; splines use the same bit.
        const bool closed = (m_Flags & 1) != 0;
        if (m_Cb.pfnPathBegin)
            m_Cb.pfnPathBegin(m_Cb.pUserData);
        if (m_Cb.pfnMoveTo)
            m_Cb.pfnMoveTo(m_Cb.pUserData, m_Vertices[0].x, m_Vertices[0].y);
        for (size_t i = 1; i < m_Vertices.size(); ++i) {
            const Vertex& a = m_Vertices[i - 1];
            // A bulge is stored with the vertex where its segment starts, so the last vertex's
            // bulge shapes the closing segment.
            QV_DxfBulgeSegment(m_Cb, a.bulge, a.x, a.y, m_Vertices[i].x, m_Vertices[i].y);
        }
        if (closed && m_Vertices.size() > 1) {
            const Vertex& a = m_Vertices.back();
            const Vertex& b = m_Vertices.front();
            // A file may repeat the first vertex at the end; a straight closing line would then
            // have no length and is left out.
            if (a.bulge != 0.0 || a.x != b.x || a.y != b.y)
                QV_DxfBulgeSegment(m_Cb, a.bulge, a.x, a.y, b.x, b.y);
        }
        if (m_Cb.pfnPathEnd)
            m_Cb.pfnPathEnd(closed, m_Cb.pUserData);
    }

    void SendSpline()
    {
        std::vector<std::pair<double, double>> points = QV_DxfSampleSpline(m_Degree, m_Knots, m_Xs, m_Ys, m_Weights);
        // When control points and knots form no curve, the fit points are joined by straight lines
        // instead.
        if (points.empty() && m_Fit.size() >= 2)
            points = m_Fit;
        if (points.empty())
            return;
        const bool closed = (m_Flags & 1) != 0;
        if (m_Cb.pfnPathBegin)
            m_Cb.pfnPathBegin(m_Cb.pUserData);
        if (m_Cb.pfnMoveTo)
            m_Cb.pfnMoveTo(m_Cb.pUserData, points[0].first, points[0].second);
        for (size_t i = 1; i < points.size(); ++i)
            if (m_Cb.pfnLineTo)
                m_Cb.pfnLineTo(m_Cb.pUserData, points[i].first, points[i].second);
        if (m_Cb.pfnPathEnd)
            m_Cb.pfnPathEnd(closed, m_Cb.pUserData);
    }

    // Refers to the reader's own callbacks; the adapter lives only during ReadFile, so the reader
    // outlasts it.
    const DXF_READER_CALLBACKS& m_Cb;
    Pending m_Kind = Pending::None;
    int m_Flags = 0;
    int m_Degree = 0;
    std::vector<Vertex> m_Vertices;
    std::vector<double> m_Xs, m_Ys, m_Weights, m_Knots;
    std::vector<std::pair<double, double>> m_Fit;
};

CQV_DxfReader::CQV_DxfReader() = default;
// Defined here because the unique_ptr member can delete an Adapter only where that class is
// complete.
CQV_DxfReader::~CQV_DxfReader() = default;

namespace {

// The parser sizes its vertex, knot and control point arrays from counts in the
// file before reading them; a count larger than the group pairs left in the file
// cannot be right, and would have it allocate gigabytes for a few bytes of input.
bool DxfCountsFitTheFile(const std::string& text)
{
    // Lines are walked twice (count, then check) instead of being stored: a large
    // drawing has tens of millions of them.
    size_t lineCount = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // A last line without a line break counts too.
    if (!text.empty() && text.back() != '\n')
        ++lineCount;
    const size_t pairs = lineCount / 2;
    size_t start = 0;
    // Each call moves on by one line, so the calls must stay strictly in order: code, then value.
    auto nextLine = [&]() {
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
        // Stops taking digits once the code reaches 100000, so a long run of them cannot overflow.
        long code = 0;
        for (; k < line.size() && line[k] >= '0' && line[k] <= '9' && code < 100000; ++k)
            code = code * 10 + (line[k] - '0');
        return negative ? -code : code;
    };
    // Points into the text, which therefore must not change during the walk.
    std::string_view entity;
    for (size_t i = 0; i < pairs; ++i) {
        const long code = codeOf(nextLine());
        const std::string_view value = nextLine();
        if (code == 0) {
            entity = value;
            continue;
        }
        // The same code means other things in other entities, so the current entity decides
        // whether a value is a count.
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
        // Held at 2^40, which keeps the multiplication from wrapping round to a small number that
        // would pass.
        for (; k < value.size() && value[k] >= '0' && value[k] <= '9'; ++k)
            count = std::min<unsigned long long>(count * 10 + static_cast<unsigned>(value[k] - '0'), 1ULL << 40);
        // With 50 pairs and the count in pair 10, up to 40 is accepted and 41 refuses the file.
        if (count > pairs - i)
            return false;
    }
    return true;
}

} // namespace

bool CQV_DxfReader::ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Runs before the parser sees any text, so a refused file makes no callbacks at all.
    if (!DxfCountsFitTheFile(text))
        return false;
    std::istringstream in(std::move(text));
    m_pAdapter = std::make_unique<Adapter>(m_Callbacks);
    DL_Dxf dxf;
    try {
        dxf.in(in, m_pAdapter.get());
    } catch (...) {
        // A parser failure keeps what was read before it.
    }
    // The file may end, or the parser throw, with a polyline or spline still collected; this sends
    // what there is of it.
    m_pAdapter->Flush();
    m_pAdapter.reset();
    return true;
}
