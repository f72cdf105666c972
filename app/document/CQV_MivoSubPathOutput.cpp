// How a sub-path leaves the model: stroked into a context or listed as
// move/line/cubic commands (its cut output is written with the cutting folder).
#include <cmath>

#include "app/document/CQV_MivoPathCommand.h"
#include "app/document/CQV_MivoSubPath.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// Marker square: 6/z left of and above the point, 4/z right of and below it.
void AddMarker(CQV_MivoGfxContext& ctx, double x, double y)
{
    // A scale of zero or less falls back to 1, which keeps the divisions below finite. At scale 2
    // the square starts 3 before the point and is 5 wide.
    const double z = ctx.m_fScale > 0.0 ? ctx.m_fScale : 1.0;
    const double o = std::trunc(6.0 / z), s = std::trunc(10.0 / z);
    ctx.AddRect(std::trunc(x - o), std::trunc(y - o), s, s);
}

} // namespace

void CQV_MivoSubPath::Stroke(CQV_MivoGfxContext& ctx) const
{
    const size_t n = m_Points.size();
    size_t i = 0;
    // A curve needs a start point, so leading control points are passed over. An empty path, or
    // one of control points alone, draws nothing.
    while (i < n && m_Points[i]->IsControlPoint())
        ++i;
    if (i >= n)
        return;
    ctx.MoveTo(m_Points[i]->x, m_Points[i]->y);
    for (++i; i < n;) {
        const CQV_MivoPoint* p = m_Points[i];
        if (p->IsControlPoint()) {
            // A control point opens a group of three: two controls and an end point. With fewer
            // than three points left the remainder is dropped, and what was added so far is still
            // stroked.
            if (n - i < 3)
                break;
            ctx.CurveTo(p->x, p->y, m_Points[i + 1]->x, m_Points[i + 1]->y, m_Points[i + 2]->x, m_Points[i + 2]->y);
            i += 3;
        } else {
            ctx.LineTo(p->x, p->y);
            ++i;
        }
    }
    ctx.Stroke(false);
}

// Walks the points by the same rules as Stroke, but gives each line and cubic its own start point
// so that it can be drawn alone. The commands are allocated with new and appended to out; entries
// already there are kept, and nothing here frees them.
void CQV_MivoSubPath::GetPathCommands(std::vector<CQV_MivoPathCommand*>& out) const
{
    const size_t n = m_Points.size();
    size_t i = 0;
    while (i < n && m_Points[i]->IsControlPoint())
        ++i;
    if (i >= n)
        return;
    const CQV_MivoPoint* previous = m_Points[i];
    out.push_back(new CQV_MivoPathCommandMove(previous->x, previous->y));
    for (++i; i < n;) {
        const CQV_MivoPoint* p = m_Points[i];
        if (p->IsControlPoint()) {
            if (n - i < 3)
                break;
            const CQV_MivoPoint* c2 = m_Points[i + 1];
            const CQV_MivoPoint* e = m_Points[i + 2];
            out.push_back(new CQV_MivoPathCommandCubic(previous->x, previous->y, p->x, p->y, c2->x, c2->y, e->x, e->y));
            // The end of this curve is the start of the next command; without this step later
            // pieces would begin at a stale point.
            previous = e;
            i += 3;
        } else {
            out.push_back(new CQV_MivoPathCommandLine(previous->x, previous->y, p->x, p->y));
            previous = p;
            ++i;
        }
    }
}

void CQV_MivoPathCommandMove::Draw(CQV_MivoGfxContext& ctx) const
{
    AddMarker(ctx, x, y);
    ctx.Fill(false);
}

void CQV_MivoPathCommandLine::Draw(CQV_MivoGfxContext& ctx) const
{
    ctx.MoveTo(x0, y0);
    ctx.LineTo(x1, y1);
    // The line is stroked before the markers are added, so the stroke covers the line alone.
    ctx.Stroke(false);
    AddMarker(ctx, x0, y0);
    AddMarker(ctx, x1, y1);
    ctx.Fill(false);
}

void CQV_MivoPathCommandCubic::Draw(CQV_MivoGfxContext& ctx) const
{
    ctx.MoveTo(x0, y0);
    ctx.CurveTo(x1, y1, x2, y2, x3, y3);
    ctx.Stroke(false);
    AddMarker(ctx, x0, y0);
    AddMarker(ctx, x3, y3);
    ctx.Fill(false);
}
