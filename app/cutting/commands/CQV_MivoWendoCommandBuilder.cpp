/*
 * Turns drawing calls into the Wendo command list, sending long curves through the arc fitter and
 * sampling the others as points. Beside the list it keeps a record of the current path's nodes,
 * seeded by MoveTo, so each path has to begin with one. When a closed path ends, the record is
 * walked again and its start is cut a second time through the same CutLine and CutCurve. The
 * replay flag keeps those calls from adding to the record they are reading.
 */
#include "app/cutting/commands/CQV_MivoWendoCommandBuilder.h"

#include <cmath>

#include "app/geometry/CQV_BezierCurve.h"
#include "app/geometry/Mivo_PointSegment.h"

namespace {

// The four weights sum to 1 for every t; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
QV_WENDO_POINT WendoBezierAt(const QV_WENDO_POINT (&p)[4], double t)
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3.0 * t * u * u, c = 3.0 * t * t * u, d = t * t * t;
    return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

// The replay reads node coordinates as whole units, truncated toward zero.
CQV_Point<double> WendoWholeNode(const CQV_MivoPoint* node)
{
    return CQV_Point<double>(std::trunc(node->x), std::trunc(node->y));
}

}  // namespace

void CQV_MivoWendoCommandCutCurve::SetCurve(const QV_WENDO_POINT (&p)[4], double length)
{
    for (int i = 0; i < 4; ++i)
        m_Points[i] = p[i];
    m_Flattened.clear();
    // A length of 9 gives n = 4 and samples at t = 0.25, 0.5, 0.75 and 1. The steps are equal in
    // t, not in distance. Below a length of 2 the point list stays empty.
    const int64_t n = static_cast<int64_t>(length * 0.5);
    if (n < 1)
        return;
    const double step = 1.0 / static_cast<double>(n);
    double t = step;
    for (int64_t i = 0; i < n; ++i) {
        m_Flattened.push_back(WendoBezierAt(m_Points, t));
        // Repeated addition can drift past 1, which would put the last sample beyond the end of
        // the curve.
        t = std::fmin(t + step, 1.0);
    }
}

CQV_MivoWendoCommandBuilder::CQV_MivoWendoCommandBuilder() { Mivo_SetArcFitProfile(m_ArcFit, 1); }

void CQV_MivoWendoCommandBuilder::Reset() { m_Commands.clear(); }

bool CQV_MivoWendoCommandBuilder::Begin()
{
    Reset();
    m_PathRecord.ClearPoints();
    m_bReplaying = 0;
    return true;
}

void CQV_MivoWendoCommandBuilder::CutActionDraw() { m_Commands.push_back(std::make_unique<CQV_MivoWendoCommandCutActionDraw>()); }

void CQV_MivoWendoCommandBuilder::CutActionCut() { m_Commands.push_back(std::make_unique<CQV_MivoWendoCommandCutActionCut>()); }

void CQV_MivoWendoCommandBuilder::MoveTo(double x, double y)
{
    m_Commands.push_back(std::make_unique<CQV_MivoWendoCommandMove>(x, y));
    // Dropping the old nodes limits the overcut to the path that starts here, and the new first
    // node is where the replay begins.
    m_PathRecord.ClearPoints();
    m_PathRecord.MoveTo(x, y);
}

// The command stores only the end, as the cut continues from wherever the previous command
// stopped.
void CQV_MivoWendoCommandBuilder::CutLine(double /*x1*/, double /*y1*/, double x2, double y2)
{
    m_Commands.push_back(std::make_unique<CQV_MivoWendoCommandCutLine>(x2, y2));
    if (!m_bReplaying)
        m_PathRecord.LineTo(x2, y2);
}

void CQV_MivoWendoCommandBuilder::CutCurve(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                           double y3)
{
    if (!m_bReplaying)
        m_PathRecord.CurveTo(x1, y1, x2, y2, x3, y3);
    CQV_BezierCurve curve;
    curve.Set(x0, y0, x1, y1, x2, y2, x3, y3);
    const double length = curve.ComputeLength();
    // A curve of exactly the threshold length is sampled, not fitted. When the fit fails, a longer
    // curve falls through to the sampled form as well, so it is still cut.
    if (length > m_fCurveThreshold) {
        QV_BIARC_SEGMENTS pieces;
        if (Mivo_FitArcs(m_ArcFit, pieces, x0, y0, x1, y1, x2, y2, x3, y3)) {
            for (const QV_BIARC_SEGMENT& piece : pieces) {
                if (piece.kind == 1) {
                    auto arc = std::make_unique<CQV_MivoWendoCommandCutArc>();
                    arc->m_Start = {piece.start.x, piece.start.y};
                    arc->m_Centre = {piece.centre.x, piece.centre.y};
                    arc->m_End = {piece.end.x, piece.end.y};
                    arc->m_nClockwise = piece.sweep < 0.0 ? 1 : 0;
                    m_Commands.push_back(std::move(arc));
                } else {
                    CutLine(piece.start.x, piece.start.y, piece.end.x, piece.end.y);
                }
            }
            return;
        }
    }
    auto command = std::make_unique<CQV_MivoWendoCommandCutCurve>();
    const QV_WENDO_POINT points[4] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    command->SetCurve(points, length);
    m_Commands.push_back(std::move(command));
}

void CQV_MivoWendoCommandBuilder::EndPath(int closed)
{
    // Set before the replay, because ReplayOvercut reads the record by index against a count taken
    // at its start.
    m_bReplaying = 1;
    if (closed && m_bOvercut && m_fOvercutLength > 0.0 && m_PathRecord.GetPointCount() >= 3)
        ReplayOvercut();
    m_PathRecord.ClearPoints();
    m_bReplaying = 0;
}

// Cuts the recorded path again from node 0 until the overcut length is used up, ending inside a
// segment if need be. With sides of 100 and an overcut of 150, the first side is cut whole and the
// second for 50.
void CQV_MivoWendoCommandBuilder::ReplayOvercut()
{
    const int64_t count = m_PathRecord.GetPointCount();
    double remaining = m_fOvercutLength;
    CQV_Point<double> previous = WendoWholeNode(m_PathRecord.GetPoint(0));
    int64_t next = 1;
    // A path whose nodes all coincide never shortens what remains: a round that adds
    // no length ends the overcut.
    double roundLength = 0.0;
    while (remaining > 0.0) {
        const CQV_MivoPoint* node = m_PathRecord.GetPoint(next);
        // A control point opens a group of three: two controls and an end node. Without two more
        // nodes after it, it is treated as the end of a line, which keeps the reads within the
        // record.
        if (node->IsControlPoint() && next + 2 < count) {
            const CQV_Point<double> c1 = WendoWholeNode(node);
            const CQV_Point<double> c2 = WendoWholeNode(m_PathRecord.GetPoint(next + 1));
            const CQV_Point<double> end = WendoWholeNode(m_PathRecord.GetPoint(next + 2));
            CQV_BezierCurve curve(previous, c1, c2, end);
            const double length = curve.ComputeLength();
            double t = 0.0;
            // If no parameter is found for the remaining length, the whole curve is cut; remaining
            // then falls below zero and the loop ends.
            if (length > remaining && curve.PointAtLength(t, false, remaining)) {
                CQV_BezierCurve first, second;
                curve.Split(first, second, t);
                CutCurve(first.m_P0.x, first.m_P0.y, first.m_P1.x, first.m_P1.y, first.m_P2.x, first.m_P2.y,
                         first.m_P3.x, first.m_P3.y);
                return;
            }
            CutCurve(previous.x, previous.y, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
            remaining -= length;
            roundLength += length;
            previous = end;
            next += 3;
        } else {
            const CQV_Point<double> to = WendoWholeNode(node);
            const double d = Mivo_Distance(previous.x, previous.y, to.x, to.y);
            // A line exactly as long as the remainder is cut whole below, which brings remaining
            // to zero.
            if (d > remaining) {
                CQV_Point<double> stop;
                Mivo_PointAlongDirection(previous, to, previous, stop, remaining);
                CutLine(previous.x, previous.y, stop.x, stop.y);
                return;
            }
            CutLine(previous.x, previous.y, to.x, to.y);
            remaining -= d;
            roundLength += d;
            previous = to;
            next += 1;
        }
        // Starts another lap at node 0. No move is added, so the path's last node is taken to lie
        // on its first.
        if (next >= count) {
            if (roundLength <= 0.0)
                return;
            roundLength = 0.0;
            previous = WendoWholeNode(m_PathRecord.GetPoint(0));
            next = 1;
        }
    }
}
