/*
 * Sends one sub-path to a command builder as moves, lines and curves in device coordinates,
 * repeated for the number of passes. The sub-path supplies the points, the cutter maps them and
 * offers a default pass count, and the builder receives the commands in order.
 */
#include "app/cutting/drivers/CQV_MivoSubPathCutOutput.h"

#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"

bool Mivo_CutOutput(const CQV_MivoSubPath& subPath, const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder)
{
    if (!cutter || !builder)
        return false;
    const size_t n = subPath.m_Points.size();
    if (n == 0)
        return true;
    const bool enclosed = subPath.m_State == 2;
    if (enclosed)
        builder->BeginBlackout();
    if (subPath.m_Pierce)
        builder->BeginPierce();

    // One pass is the fallback, the current tool's count replaces it, and a material preset that
    // holds a count has the last word. Tool 2 with preset 3 gives 3 passes.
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
        map(subPath.m_Points[0], fx, fy);
        // A closed path ends where it began, so later passes carry on without a move; an open one
        // must go back to its start.
        if (j == 0 || !subPath.m_Closed) {
            builder->MoveTo(fx, fy);
            if (subPath.m_Pierce) {
                builder->CutLine(fx, fy, fx, fy);
                builder->SetPathOption(j);
            }
        }
        bool marked = false;
        const CQV_MivoPoint* previous = subPath.m_Points[0];
        for (size_t i = 1; i < n;) {
            const CQV_MivoPoint* p = subPath.m_Points[i];
            if (p->IsControlPoint()) {
                // A curve takes two control points and an end point. With 6 points and i at 4 only
                // two are left, so the pass stops there.
                if (n - i < 3)
                    break;
                double x0, y0, x1, y1, x2, y2, x3, y3;
                map(previous, x0, y0);
                map(p, x1, y1);
                map(subPath.m_Points[i + 1], x2, y2);
                map(subPath.m_Points[i + 2], x3, y3);
                builder->CutCurve(x0, y0, x1, y1, x2, y2, x3, y3);
                previous = subPath.m_Points[i + 2];
                i += 3;
            } else {
                double x0, y0, x1, y1;
                map(p, x1, y1);
                // Piercing replaces the line with a move and a zero-length cut at the point
                // itself.
                if (subPath.m_Pierce) {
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
            // Offered after each segment until the builder accepts it, then not again in this
            // pass.
            if (!marked)
                marked = builder->SetPathOption(j + 1);
        }
        // An open path is ended after every pass, a closed one once after the last. Three passes
        // give three EndPath(0) calls or a single EndPath(1). A lone point sets no emitted flag
        // and gets neither.
        if (emitted && !subPath.m_Closed)
            builder->EndPath(0);
    }
    if (emitted && subPath.m_Closed)
        builder->EndPath(1);
    if (enclosed)
        builder->EndBlackout();
    if (subPath.m_Pierce)
        builder->EndPierce();
    return true;
}
