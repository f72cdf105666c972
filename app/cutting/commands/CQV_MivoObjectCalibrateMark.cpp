#include "app/cutting/commands/CQV_MivoObjectCalibrateMark.h"

#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/QV_DEVICE_MAPPING.h"

CQV_MivoObjectCalibrateMark::CQV_MivoObjectCalibrateMark() { m_Type = kMivoTypeShape; }

CQV_MivoObject* CQV_MivoObjectCalibrateMark::NewInstance() const { return new CQV_MivoObjectCalibrateMark(); }

void CQV_MivoObjectCalibrateMark::SetMark(int64_t axis, int64_t index, double x, double y)
{
    m_Axis = axis;
    m_Index = index;
    const double e = (index >= 1 && index <= 4 ? 0.3 : 1.0) * 96.0;
    const double sign = (index == 3 || index == 4) ? -1.0 : 1.0;
    ClearGeometry();
    m_PathList.BeginPath();
    m_PathList.MoveTo(2, x, y);
    if (axis == 1)
        m_PathList.LineTo(x + sign * e, y);
    else
        m_PathList.LineTo(x, y + sign * e);
    m_PathList.EndPath(0);
    Invalidate();
}

void CQV_MivoObjectCalibrateMark::MapPoint(double x, double y, double& outX, double& outY) const
{
    const QV_DEVICE_MAPPING& m = g_MivoDeviceMapping;
    double xs = m.xScale, ys = m.yScale, xo = m.xOrigin, yo = m.yOrigin;
    // The axis across the tick carries the variant.
    double* scale = m_Axis == 1 ? &ys : (m_Axis == 2 ? &xs : nullptr);
    double* origin = m_Axis == 1 ? &yo : (m_Axis == 2 ? &xo : nullptr);
    if (scale) {
        if (m_Index == 1)
            *scale += 5.0;
        else if (m_Index == 2)
            *scale -= 5.0;
        else if (m_Index == 3)
            *origin += 10.0;
    }
    outX = static_cast<double>(Mivo_MapDeviceAxis(x, m.unitsPerInch, m.xMin, m.xMax, xs, xo, 202.0));
    outY = static_cast<double>(Mivo_MapDeviceAxis(y, m.unitsPerInch, m.yMin, m.yMax, ys, yo, -38.0));
}

namespace {

// One sub-path's walk shared by the commands and the path writer: the first segment
// as a line in two parts (to its seventh, then to its end) or as its curve, the later
// segments whole. Points are mapped before they are given on.
struct MarkWalk {
    virtual ~MarkWalk() = default;
    virtual void Start(double x, double y) = 0;
    virtual void FirstPart(double x, double y) = 0;
    virtual void Line(double x, double y) = 0;
    virtual void Curve(const double* p, bool first) = 0;
};

bool WalkSubPath(const CQV_MivoObjectCalibrateMark& mark, const CQV_MivoSubPath& sp, MarkWalk& walk)
{
    const auto& pts = sp.m_Points;
    if (pts.empty())
        return false;
    double cx = pts[0]->x, cy = pts[0]->y, mx, my;
    mark.MapPoint(cx, cy, mx, my);
    walk.Start(mx, my);
    bool segments = false;
    for (size_t i = 1; i < pts.size();) {
        const CQV_MivoPoint* p = pts[i];
        if (p->IsControlPoint()) {
            if (pts.size() - i < 3)
                break;
            double c[8];
            mark.MapPoint(cx, cy, c[0], c[1]);
            for (int k = 0; k < 3; ++k)
                mark.MapPoint(pts[i + k]->x, pts[i + k]->y, c[2 + 2 * k], c[3 + 2 * k]);
            walk.Curve(c, !segments);
            cx = pts[i + 2]->x;
            cy = pts[i + 2]->y;
            i += 3;
        } else {
            if (!segments) {
                double sx, sy;
                mark.MapPoint(cx + (p->x - cx) / 7.0, cy + (p->y - cy) / 7.0, sx, sy);
                walk.FirstPart(sx, sy);
            }
            mark.MapPoint(p->x, p->y, mx, my);
            walk.Line(mx, my);
            cx = p->x;
            cy = p->y;
            ++i;
        }
        segments = true;
    }
    return segments;
}

bool SkippedSubPath(const CQV_MivoObject& o, const CQV_MivoSubPath& sp)
{
    return sp.m_State == 2 && (o.m_Style == 2 || o.m_Style == 3);
}

}  // namespace

bool CQV_MivoObjectCalibrateMark::BuildCutCommands(CQV_MivoCommandList& commands)
{
    if (!HasGeometry())
        return true;
    struct Walk : MarkWalk {
        CQV_MivoCommandList& out;
        std::unique_ptr<CQV_MivoCommand> first;
        explicit Walk(CQV_MivoCommandList& o) : out(o) {}
        void Start(double x, double y) override { out.push_back(std::make_unique<CQV_MivoCommandMove>(x, y)); }
        void FirstPart(double x, double y) override
        {
            out.push_back(std::make_unique<CQV_MivoCommandCutLine>(x, y, 1));
            first = out.back()->Copy();
        }
        void Line(double x, double y) override { out.push_back(std::make_unique<CQV_MivoCommandCutLine>(x, y, 0)); }
        void Curve(const double* p, bool isFirst) override
        {
            out.push_back(std::make_unique<CQV_MivoCommandCutCurve>(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], 0));
            if (isFirst)
                first = out.back()->Copy();
        }
    };
    for (CQV_MivoSubPath* sp : GetPathList(255)->SubPaths()) {
        if (!sp || SkippedSubPath(*this, *sp))
            continue;
        commands.push_back(std::make_unique<CQV_MivoCommandLiftBladeForMove>());
        commands.push_back(std::make_unique<CQV_MivoCommandRandSeed>());
        Walk walk(commands);
        if (WalkSubPath(*this, *sp, walk) && walk.first) {
            if (auto* line = dynamic_cast<CQV_MivoCommandCutLine*>(walk.first.get()))
                line->m_Mark = 2;
            else if (auto* curve = dynamic_cast<CQV_MivoCommandCutCurve*>(walk.first.get()))
                curve->m_Mark = 2;
            commands.push_back(std::move(walk.first));
        }
        commands.push_back(std::make_unique<CQV_MivoCommandFinished>());
    }
    return true;
}

void CQV_MivoObjectCalibrateMark::WritePath(CQV_MivoMarkPathWriter& writer)
{
    struct Walk : MarkWalk {
        CQV_MivoMarkPathWriter& w;
        double firstPart[2] = {0, 0};
        double firstCurve[8] = {};
        bool curveFirst = false;
        explicit Walk(CQV_MivoMarkPathWriter& writer) : w(writer) {}
        void Start(double x, double y) override { w.Move(x, y); }
        void FirstPart(double x, double y) override
        {
            firstPart[0] = x;
            firstPart[1] = y;
            w.FirstLinePart(x, y);
        }
        void Line(double x, double y) override { w.Line(x, y); }
        void Curve(const double* p, bool isFirst) override
        {
            if (isFirst) {
                curveFirst = true;
                for (int k = 0; k < 8; ++k)
                    firstCurve[k] = p[k];
                w.FirstCurve(p);
            } else {
                w.Curve(p);
            }
        }
    };
    for (CQV_MivoSubPath* sp : GetPathList(255)->SubPaths()) {
        if (!sp || SkippedSubPath(*this, *sp))
            continue;
        writer.BeginSubPath();
        Walk walk(writer);
        if (WalkSubPath(*this, *sp, walk) && sp->IsClosed()) {
            if (walk.curveFirst)
                writer.ClosingCurve(walk.firstCurve);
            else
                writer.ClosingLine(walk.firstPart[0], walk.firstPart[1]);
        }
        writer.EndSubPath();
    }
}
