// How a sub-path leaves the model: stroked into a context, emitted into a cutter's
// command builder, or listed as move/line/cubic commands.
#include <cmath>

#include "app/cutting/CQV_MivoCommandBuilderBase.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/cutting/CQV_MivoCutter.h"
#include "app/document/CQV_MivoPathCommand.h"
#include "app/document/CQV_MivoSubPath.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// Marker square: 6/z left of and above the point, 4/z right of and below it.
void AddMarker(CQV_MivoGfxContext& ctx, double x, double y)
{
    const double z = ctx.m_fScale > 0.0 ? ctx.m_fScale : 1.0;
    const double o = std::trunc(6.0 / z), s = std::trunc(10.0 / z);
    ctx.AddRect(std::trunc(x - o), std::trunc(y - o), s, s);
}

} // namespace

void CQV_MivoSubPath::Stroke(CQV_MivoGfxContext& ctx) const
{
    const size_t n = m_Points.size();
    size_t i = 0;
    while (i < n && m_Points[i]->IsControlPoint())
        ++i;
    if (i >= n)
        return;
    ctx.MoveTo(m_Points[i]->x, m_Points[i]->y);
    for (++i; i < n;) {
        const CQV_MivoPoint* p = m_Points[i];
        if (p->IsControlPoint()) {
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

bool CQV_MivoSubPath::CutOutput(const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder) const
{
    if (!cutter || !builder)
        return false;
    const size_t n = m_Points.size();
    if (n == 0)
        return true;
    const bool enclosed = m_State == 2;
    if (enclosed)
        builder->BeginBlackout();
    if (m_Pierce)
        builder->BeginPierce();

    int64_t passes = 1;
    CQV_MivoCutter* model = const_cast<CQV_MivoCutter*>(cutter);
    if (CQV_MivoCutterSettings* settings = model->GetSettings())
        if (const CQV_MivoCutterSettingsToolData* tool = settings->GetToolData(builder->GetCurrentTool()))
            passes = tool->m_nPasses;
    if (const CQV_MivoCutMaterialPreset* preset = builder->GetMaterialPreset())
        if (preset->Has(QV_MAT_PASSES))
            passes = preset->m_nPasses;
    builder->MultiCutPass(passes);

    // Print-and-cut correction first (it is measured in the printed sheet's frame), then
    // the cut area's orientation on the cutter.
    auto map = [model](const CQV_MivoPoint* p, double& x, double& y) {
        model->ToDeviceCoordinates(&x, &y, p->x, p->y);
        model->ToDeviceOrientation(&x, &y);
    };
    bool emitted = false;
    for (int64_t j = 0; j < passes; ++j) {
        double fx = 0, fy = 0;
        map(m_Points[0], fx, fy);
        if (j == 0 || !m_Closed) {
            builder->MoveTo(fx, fy);
            if (m_Pierce) {
                builder->CutLine(fx, fy, fx, fy);
                builder->SetPathOption(j);
            }
        }
        bool marked = false;
        const CQV_MivoPoint* previous = m_Points[0];
        for (size_t i = 1; i < n;) {
            const CQV_MivoPoint* p = m_Points[i];
            if (p->IsControlPoint()) {
                if (n - i < 3)
                    break;
                double x0, y0, x1, y1, x2, y2, x3, y3;
                map(previous, x0, y0);
                map(p, x1, y1);
                map(m_Points[i + 1], x2, y2);
                map(m_Points[i + 2], x3, y3);
                builder->CutCurve(x0, y0, x1, y1, x2, y2, x3, y3);
                previous = m_Points[i + 2];
                i += 3;
            } else {
                double x0, y0, x1, y1;
                map(p, x1, y1);
                if (m_Pierce) {
                    builder->MoveTo(x1, y1);
                    builder->CutLine(x1, y1, x1, y1);
                } else {
                    map(previous, x0, y0);
                    builder->CutLine(x0, y0, x1, y1);
                }
                previous = p;
                ++i;
            }
            emitted = true;
            if (!marked)
                marked = builder->SetPathOption(j + 1);
        }
        if (emitted && !m_Closed)
            builder->EndPath(0);
    }
    if (emitted && m_Closed)
        builder->EndPath(1);
    if (enclosed)
        builder->EndBlackout();
    if (m_Pierce)
        builder->EndPierce();
    return true;
}

void CQV_MivoSubPath::ToCommands(std::vector<CQV_MivoPathCommand*>& out) const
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
