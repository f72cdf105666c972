#pragma once
// A page of rectangles, ellipses and small polygons spread over a 12-inch mat, the
// workspace and mat that show it, and the same paths drawn by bare cairo: the scene
// the mat benchmarks time against one raw cairo redraw.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/canvas/CQV_MivoControlMat.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "bench/EllipseCubics.h"

namespace mat_scene {

constexpr long kRedrawViewSize = 1400;  // the whole 12-inch mat at zoom 1

// One object's outline in 1/96 inch: a move, then lines, or cubics of three points.
struct RedrawShape {
    std::vector<double> xy;  // the start point, then the points that follow it
    bool curves = false;     // the points after the start come in cubic triples
    uint32_t fill = 0;       // 0x00BBGGRR
};

inline std::vector<RedrawShape> MakeRedrawPage(int count)
{
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> pos(0.0, 11.7 * 96), size(0.05 * 96, 0.3 * 96), unit(0.0, 1.0);
    std::vector<RedrawShape> page(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        RedrawShape& s = page[size_t(i)];
        const double x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
        s.fill = uint32_t(rng()) & 0xFFFFFF;
        switch (i % 3) {
        case 0:  // rectangle
            s.xy = {x, y, x + w, y, x + w, y + h, x, y + h};
            break;
        case 1:  // ellipse: four quarter arcs
            s.curves = true;
            s.xy = Bench_EllipseCubics(x + w / 2, y + h / 2, w / 2, h / 2);
            break;
        default: {  // polygon of 5 to 7 corners
            const int n = 5 + int(rng() % 3);
            for (int c = 0; c < n; ++c) {
                const double a = 2 * M_PI * (c + 0.3 * unit(rng)) / n;
                s.xy.push_back(x + w / 2 + std::cos(a) * w / 2);
                s.xy.push_back(y + h / 2 + std::sin(a) * h / 2);
            }
            break;
        }
        }
    }
    return page;
}

inline CQV_MivoObjectShape* MakeRedrawObject(const RedrawShape& s)
{
    auto* o = new CQV_MivoObjectShape();
    CQV_MivoPathList& p = o->m_PathList;
    p.MoveTo(0, s.xy[0], s.xy[1]);
    if (s.curves)
        for (size_t i = 2; i + 5 < s.xy.size(); i += 6)
            p.CurveTo(s.xy[i], s.xy[i + 1], s.xy[i + 2], s.xy[i + 3], s.xy[i + 4], s.xy[i + 5]);
    else
        for (size_t i = 2; i + 1 < s.xy.size(); i += 2)
            p.LineTo(s.xy[i], s.xy[i + 1]);
    p.EndPath(1);
    p.UpdateBounds();
    o->RecomputeBounds();
    o->SetFillColor(CQV_Color(s.fill));
    o->SetStrokeColor(CQV_Color(0x000000u));
    o->SetStrokeWidth(1.0);
    return o;
}

class RedrawView : public CQV_MivoMatViewBridge {
public:
    void Redraw() override {}
    void RedrawRect(const CQV_Rect<long>&) override {}
    void GetClientSize(long* w, long* h) override { *w = *h = kRedrawViewSize; }
    void SetCursorKind(int) override {}
    QV_NATIVE_VIEW GetNativeView() override { return nullptr; }
};

class RedrawWorkspace : public CQV_MivoWorkspaceUI {
public:
    ~RedrawWorkspace() override { Mivo_DeleteDataList(nullptr); }
    void* GetParentWindow() override { return nullptr; }
    bool ForwardTextCommand(uint64_t) override { return false; }
    CQV_MivoControlMatUI* GetMatControl() override { return m_pMat; }
    CQV_MivoControlPageBar* GetPageBar() override { return nullptr; }
    CQV_MivoMyLibraryDialog* GetLibraryWindow() override { return nullptr; }
    bool BuildMenus() override { return true; }
    CQV_MivoControlMatUI* m_pMat = nullptr;
};

// A workspace with one document of one page holding the objects, one of them
// selected, and its mat.
struct RedrawScene {
    RedrawWorkspace workspace;
    RedrawView view;
    std::unique_ptr<CQV_MivoControlMat> mat;
    CQV_MivoPage* page = nullptr;

    // asOneGroup: the objects go into one group on the page (as an import leaves them).
    explicit RedrawScene(const std::vector<RedrawShape>& shapes, bool asOneGroup = false)
    {
        CQV_MivoDataList* list = workspace.GetDataList();
        auto* doc = new CQV_MivoData(list);
        list->AddDocument(doc, true);
        list->SetCurrentDocument(0);
        page = new CQV_MivoPage(doc);
        doc->AddPage(page);
        if (asOneGroup) {
            auto* group = new CQV_MivoObjectGroup();
            for (const RedrawShape& s : shapes)
                group->AddChild(MakeRedrawObject(s));
            group->UpdateBounds();
            page->AddObject(group, 0, nullptr);
        } else {
            for (const RedrawShape& s : shapes)
                page->AddObject(MakeRedrawObject(s), 0, nullptr);
        }
        // One object selected: the frame is drawn as well.
        if (!page->m_pRoot->m_Children.empty())
            page->m_Selection.Add(page->m_pRoot->m_Children.front(), false, false);
        mat = std::make_unique<CQV_MivoControlMat>(&workspace);
        workspace.m_pMat = mat.get();
        mat->AttachBridge(&view, false);
        mat->SetMatSize(1 | 4, 12.0, 12.0);
        mat->SetTool(0, true);
    }
    ~RedrawScene()
    {
        workspace.m_pMat = nullptr;
        mat.reset();
    }
};

inline void SourcePacked(cairo_t* cr, uint32_t c, double alpha)
{
    cairo_set_source_rgba(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0, alpha);
}

// The same paths with cairo alone: the view transform once, each path filled at the
// view's dimmed opacity and stroked 1 unit wide in black.
inline void BareRedraw(cairo_t* cr, const std::vector<RedrawShape>& shapes, double originX, double originY)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_save(cr);
    cairo_translate(cr, originX, originY);
    cairo_set_line_width(cr, 1.0);
    for (const RedrawShape& s : shapes) {
        cairo_move_to(cr, s.xy[0], s.xy[1]);
        if (s.curves)
            for (size_t i = 2; i + 5 < s.xy.size(); i += 6)
                cairo_curve_to(cr, s.xy[i], s.xy[i + 1], s.xy[i + 2], s.xy[i + 3], s.xy[i + 4], s.xy[i + 5]);
        else
            for (size_t i = 2; i + 1 < s.xy.size(); i += 2)
                cairo_line_to(cr, s.xy[i], s.xy[i + 1]);
        cairo_close_path(cr);
        SourcePacked(cr, s.fill, 0.8);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_surface_flush(cairo_get_target(cr));
}

} // namespace mat_scene
