/*
 * Records a job's tool changes, moves, lines and curves as command objects for three cutter
 * families. The Silhouette builder also remembers where the current path began, so that EndPath
 * can cut its start again as overcut before the end command goes in. The Silhouette and Graphtec
 * builders widen their bounds as geometry arrives, and MirrorAboutCentre later flips the recorded
 * commands about that box, so it belongs after the last segment. The plug-in library builder only
 * records and keeps no bounds here.
 */
#include "app/cutting/commands/CQV_MivoSilhouetteCommandBuilder.h"

#include <cmath>

#include "app/cutting/commands/CQV_MivoGraphtecCommandBuilder.h"
#include "app/geometry/CQV_BezierCurve.h"

// Read at each EndPath, not at Begin, so a change during a build affects only the paths that end
// after it.
int64_t g_nSilhouetteOvercut = 0;

namespace {

CQV_BezierCurve SimpleBezier(const QV_SIMPLE_POINT (&p)[4])
{
    return CQV_BezierCurve(CQV_Point<double>(p[0].x, p[0].y), CQV_Point<double>(p[1].x, p[1].y),
                           CQV_Point<double>(p[2].x, p[2].y), CQV_Point<double>(p[3].x, p[3].y));
}

// Halves the curve until each piece is at most 200 units long, then samples it in equal parameter
// steps of roughly 12 units. The start point is never written. A piece of length 30 gives n = 2
// and points at t = 0.5 and 1; a piece shorter than 12 gives n = 0 and adds nothing.
void FlattenBezier(CQV_BezierCurve& curve, std::vector<QV_SIMPLE_POINT>& out)
{
    const double length = curve.ComputeLength();
    if (length > 200.0) {
        CQV_BezierCurve first, second;
        curve.Split(first, second, 0.5);
        FlattenBezier(first, out);
        FlattenBezier(second, out);
        return;
    }
    const int64_t n = static_cast<int64_t>(length / 12.0);
    for (int64_t k = 1; k <= n; ++k) {
        const double t = std::min(1.0, static_cast<double>(k) / static_cast<double>(n));
        CQV_Point<double> p;
        curve.PointAt(p, false, t);
        out.push_back({p.x, p.y});
    }
}

// A line keeps its ends in points 0 and 3, so only those two are measured. Every other kind is
// measured as a curve, so the caller has to filter out moves and end commands first.
double SimpleSegmentLength(const CQV_MivoSilhouetteCommand& c)
{
    if (c.GetKind() == kSimpleCutLine)
        return std::hypot(c.m_Points[3].x - c.m_Points[0].x, c.m_Points[3].y - c.m_Points[0].y);
    CQV_BezierCurve curve = SimpleBezier(c.m_Points);
    return curve.ComputeLength();
}

// Overcut copies of a tiny path stop here rather than fill the memory.
constexpr int kMaxOvercutSegments = 10000;

}  // namespace

// Appends to out without clearing it, so several curves can be gathered in one vector.
void Mivo_FlattenSimpleCurve(const QV_SIMPLE_POINT (&curve)[4], std::vector<QV_SIMPLE_POINT>& out)
{
    CQV_BezierCurve bezier = SimpleBezier(curve);
    FlattenBezier(bezier, out);
}

// ---- the Silhouette builder

void CQV_MivoSilhouetteCommandBuilder::Reset()
{
    m_List.Clear();
    // The index would point into the emptied list if it were kept.
    m_nPathStart = -1;
}

bool CQV_MivoSilhouetteCommandBuilder::Begin()
{
    m_Bounds.Clear();
    m_Bounds.Copy(m_Extents);
    Reset();
    return true;
}

void CQV_MivoSilhouetteCommandBuilder::ToolIndex(int64_t tool)
{
    CQV_MivoCommandBuilderBase::ToolIndex(tool);
    auto* c = new CQV_MivoSilhouetteCommandToolIndex;
    c->m_nToolIndex = tool;
    m_List.Append(c);
}

void CQV_MivoSilhouetteCommandBuilder::MoveTo(double x, double y)
{
    Widen(x, y);
    m_List.Append(Mivo_MakeSimpleMove<QV_SilhouetteFamily>(x, y));
    // The move closes off the earlier path: the next line or curve sets a new start. EndPath
    // leaves the index alone, so each path needs its own MoveTo.
    m_nPathStart = -1;
}

void CQV_MivoSilhouetteCommandBuilder::CutLine(double x1, double y1, double x2, double y2)
{
    Widen(x1, y1);
    Widen(x2, y2);
    // Taken before the append, so the count is the index the new segment will get: with a tool
    // command and a move in the list, the path starts at 2.
    if (m_nPathStart < 0)
        m_nPathStart = GetCommandCount();
    m_List.Append(Mivo_MakeSimpleLine<QV_SilhouetteFamily>(x1, y1, x2, y2));
}

void CQV_MivoSilhouetteCommandBuilder::CutCurve(double x0, double y0, double x1, double y1, double x2, double y2,
                                                double x3, double y3)
{
    const QV_SIMPLE_POINT p[4] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    // Control points count too, so the bounds can be larger than the curve itself.
    for (const QV_SIMPLE_POINT& q : p)
        Widen(q.x, q.y);
    if (m_nPathStart < 0)
        m_nPathStart = GetCommandCount();
    m_List.Append(Mivo_MakeSimpleCurve<QV_SilhouetteFamily>(p));
}

// Walks the path again from its first segment, cloning whole segments and then adding a part of
// the one where the overcut runs out. On a square with sides of 100 and an overcut of 250, two
// sides are cloned and half of the third is added. Needs m_nPathStart to be 0 or more, which
// EndPath checks.
void CQV_MivoSilhouetteCommandBuilder::AddOvercut()
{
    // The path's own segments, taken before any copy is appended.
    std::vector<CQV_MivoSilhouetteCommand*> segments;
    std::vector<double> lengths;
    double total = 0.0;
    for (size_t i = static_cast<size_t>(m_nPathStart); i < m_List.m_Commands.size(); ++i) {
        CQV_MivoSilhouetteCommand* c = m_List.m_Commands[i];
        if (c->GetKind() != kSimpleCutLine && c->GetKind() != kSimpleCutCurve)
            continue;
        segments.push_back(c);
        lengths.push_back(SimpleSegmentLength(*c));
        total += lengths.back();
    }
    // A path without length would never use up the overcut.
    if (segments.empty() || !(total > 0.0))
        return;
    double remaining = static_cast<double>(g_nSilhouetteOvercut);
    for (size_t n = 0; n < kMaxOvercutSegments; ++n) {
        // Wraps round to the first segment when the overcut is longer than the path.
        const size_t i = n % segments.size();
        const CQV_MivoSilhouetteCommand& c = *segments[i];
        // The strict comparison keeps remaining above zero, so a segment without length is cloned
        // and never reaches the division below. A segment exactly as long as the remainder is
        // added whole with f = 1.
        if (remaining > lengths[i]) {
            CQV_MivoSilhouetteCommand* copy = c.Clone();
            if (c.GetKind() == kSimpleCutCurve)
                copy->m_Flattened = c.m_Flattened;
            m_List.Append(copy);
            remaining -= lengths[i];
            continue;
        }
        if (c.GetKind() == kSimpleCutLine) {
            const double f = remaining / lengths[i];
            const QV_SIMPLE_POINT& a = c.m_Points[0];
            const QV_SIMPLE_POINT& b = c.m_Points[3];
            m_List.Append(Mivo_MakeSimpleLine<QV_SilhouetteFamily>(a.x, a.y, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f));
        } else {
            CQV_BezierCurve curve = SimpleBezier(c.m_Points);
            double t = 0.0;
            // Finds the parameter at which the remaining length is used up; the part before it is
            // the piece to cut. If none is found, the overcut ends without this last piece.
            if (curve.PointAtLength(t, false, remaining)) {
                CQV_BezierCurve first, second;
                curve.Split(first, second, t);
                const QV_SIMPLE_POINT p[4] = {
                    {first.m_P0.x, first.m_P0.y}, {first.m_P1.x, first.m_P1.y},
                    {first.m_P2.x, first.m_P2.y}, {first.m_P3.x, first.m_P3.y}};
                m_List.Append(Mivo_MakeSimpleCurve<QV_SilhouetteFamily>(p));
            }
        }
        return;
    }
}

void CQV_MivoSilhouetteCommandBuilder::EndPath(int closed)
{
    if (m_List.m_Commands.empty())
        return;
    // The overcut has to be appended before the end command to belong to the same cut.
    if (g_nSilhouetteOvercut > 0 && closed && m_nPathStart >= 0)
        AddOvercut();
    m_List.Append(new CQV_MivoSilhouetteCommandEndCut);
}

void CQV_MivoSilhouetteCommandBuilder::MirrorAboutCentre(bool mirrorX, bool mirrorY)
{
    Mivo_MirrorSimpleCommands(m_List, mirrorX, mirrorY, m_Bounds.CentreX(), m_Bounds.CentreY());
}

// ---- the Graphtec builder

bool CQV_MivoGraphtecCommandBuilder::Begin()
{
    Reset();
    m_Bounds.Clear();
    m_Bounds.Copy(m_Extents);
    return true;
}

void CQV_MivoGraphtecCommandBuilder::MoveTo(double x, double y)
{
    Widen(x, y);
    m_CommandList.Append(Mivo_MakeSimpleMove<QV_GraphtecFamily>(x, y));
}

void CQV_MivoGraphtecCommandBuilder::CutLine(double x1, double y1, double x2, double y2)
{
    // Only the end widens the bounds; the start counts through the move or segment that led to it.
    Widen(x2, y2);
    m_CommandList.Append(Mivo_MakeSimpleLine<QV_GraphtecFamily>(x1, y1, x2, y2));
}

void CQV_MivoGraphtecCommandBuilder::CutCurve(double x0, double y0, double x1, double y1, double x2, double y2,
                                              double x3, double y3)
{
    const QV_SIMPLE_POINT p[4] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    // The curve's own box is used here, not its control points as in the Silhouette builder. Two
    // opposite corners are enough to take in the whole box.
    CQV_Rect<double> box;
    SimpleBezier(p).GetBounds(box);
    Widen(box.left, box.top);
    Widen(box.right, box.bottom);
    m_CommandList.Append(Mivo_MakeSimpleCurve<QV_GraphtecFamily>(p));
}

void CQV_MivoGraphtecCommandBuilder::EndPath(int /*closed*/)
{
    // An empty list gets no end command, so a job never opens with one.
    if (!m_CommandList.m_Commands.empty())
        m_CommandList.Append(new CQV_MivoGraphtecCommandEndCut);
}

void CQV_MivoGraphtecCommandBuilder::MirrorAboutCentre(bool mirrorX, bool mirrorY)
{
    Mivo_GraphtecMirrorCommands(m_CommandList, mirrorX, mirrorY, m_Bounds);
}

// ---- the plug-in library builder

void CQV_MivoLibCutterCommandBuilder::MoveTo(double x, double y)
{
    m_CommandList.Append(Mivo_MakeSimpleMove<QV_LibCutterFamily>(x, y));
}

void CQV_MivoLibCutterCommandBuilder::CutLine(double x1, double y1, double x2, double y2)
{
    m_CommandList.Append(Mivo_MakeSimpleLine<QV_LibCutterFamily>(x1, y1, x2, y2));
}

void CQV_MivoLibCutterCommandBuilder::CutCurve(double x0, double y0, double x1, double y1, double x2, double y2,
                                               double x3, double y3)
{
    const QV_SIMPLE_POINT p[4] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    m_CommandList.Append(Mivo_MakeSimpleCurve<QV_LibCutterFamily>(p));
}
