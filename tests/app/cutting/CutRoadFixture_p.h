#pragma once
// A fixture page built in code (no SVG reader involved) and the cut road run over it:
// cut path list, HPGL builder with its blade compensation, and the HPGL text of the
// resulting command list as a plain HPGL plotter reads it.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TestCutter_p.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"

namespace cut_road_fixture {

// A square with a square hole, a circle, a triangle and an L; 1/96 inch, y down.
inline std::vector<std::unique_ptr<CQV_MivoObject>> MakePage()
{
    std::vector<std::unique_ptr<CQV_MivoObject>> page;
    auto add = [&page]() {
        page.push_back(std::make_unique<CQV_MivoObjectShape>());
        return &page.back()->m_PathList;
    };
    CQV_MivoPathList* frame = add();
    frame->AddRect(CQV_Rect<double>(20, 20, 300, 300));
    frame->AddRect(CQV_Rect<double>(100, 100, 220, 220));
    add()->AddCircle(CQV_Rect<double>(380, 40, 620, 280));
    CQV_MivoPathList* triangle = add();
    triangle->MoveTo(0, 60, 600);
    triangle->LineTo(300, 600);
    triangle->LineTo(180, 380);
    triangle->EndPath(1);
    CQV_MivoPathList* ell = add();
    ell->MoveTo(0, 420, 360);
    ell->LineTo(480, 360);
    ell->LineTo(480, 540);
    ell->LineTo(620, 540);
    ell->LineTo(620, 600);
    ell->LineTo(420, 600);
    ell->EndPath(1);
    return page;
}

// Runs the page through the cut road into the builder.
inline void BuildPage(const std::vector<std::unique_ptr<CQV_MivoObject>>& page, CQV_MivoCutter& cutter,
                      CQV_MivoHpglCommandBuilder& builder)
{
    std::vector<CQV_MivoObject*> objects;
    for (const auto& o : page)
        objects.push_back(o.get());
    CUT_PATH_LIST list;
    list.Init(nullptr, &cutter);
    list.SetObjects(objects, true);
    list.BuildFromOptions(CUT_ORDER_OPTIONS());
    builder.Begin();
    list.Emit(&cutter, &builder, false);
}

// HPGL text of the command list; y is negated so the plot stands as the page does.
inline std::string HpglText(const CQV_MivoHpglCommandBuilder& builder)
{
    std::string out = "IN;SP1;";
    auto point = [&out](const char* op, double x, double y) {
        char text[64];
        std::snprintf(text, sizeof text, "%s%.0f,%.0f;", op, x, -y);
        out += text;
    };
    for (const CQV_MivoHpglCommand* c : builder.m_List.m_Commands) {
        switch (c->GetKind()) {
        case kHpglMove:
            point("PU", c->x, c->y);
            break;
        case kHpglCutPath:
            for (size_t i = 0; i < c->m_Output.size(); ++i)
                point(i == 0 ? "PU" : "PD", c->m_Output[i].x, c->m_Output[i].y);
            break;
        case kHpglCutLineStart:
        case kHpglCutLineContinue:
            for (const QV_HPGL_POINT& p : c->m_Points)
                point("PD", p.x, p.y);
            break;
        default:
            break;
        }
    }
    out += "PU;SP0;";
    return out;
}

} // namespace cut_road_fixture
