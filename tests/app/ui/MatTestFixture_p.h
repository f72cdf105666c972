#pragma once
// A mat control on a workspace without a window: a fake view of a fixed size, one
// document with one page, and the snapping switches off unless a test turns them on.

#include <memory>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMat.h"
#include "app/document/CQV_MivoGuideline.h"
#include "tests/app/ui/TestWorkspace.h"
#include "app/bridges/CQV_MivoMatViewBridge.h"

namespace mivora_test {

// A square layer in inches on top of the page's others.
inline CQV_MivoObject* AddSquare(CQV_MivoPage* page, double x, double y, double w, double h)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + w) * 96, (y + h) * 96));
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    page->AddObject(s, 1, nullptr);
    return s;
}

class FakeMatView : public CQV_MivoMatViewBridge {
public:
    void Redraw() override { ++m_nRedraws; }
    void RedrawRect(const CQV_Rect<long>&) override { ++m_nRectRedraws; }
    void GetClientSize(long* w, long* h) override
    {
        *w = m_Width;
        *h = m_Height;
    }
    void SetCursorKind(int kind) override { m_CursorKind = kind; }
    // Stands for a view with the cursor pictures, whose offsets the tools see.
    bool DrawsCursorPictures() const override { return true; }
    QV_NATIVE_VIEW GetNativeView() override { return nullptr; }

    long m_Width = 800;
    long m_Height = 600;
    int m_nRedraws = 0;
    int m_nRectRedraws = 0;
    int m_CursorKind = 0;
};

class MatWorkspace : public TestWorkspace {
public:
    CQV_MivoControlMatUI* GetMatControl() override { return m_pMat; }
    // As the platform layer: the chosen tool becomes current on the mat.
    int64_t SwitchMatTool(int32_t tool) override
    {
        if (m_pMat)
            m_pMat->SetTool(tool, true);
        return 0;
    }
    CQV_MivoControlMatUI* m_pMat = nullptr;
};

struct MatFixture {
    MatWorkspace workspace;
    FakeMatView view;
    CQV_MivoData* doc = nullptr;
    CQV_MivoPage* page = nullptr;
    std::unique_ptr<CQV_MivoControlMat> mat;
    // The settings the mat tests change, put back afterwards.
    struct SavedSettings {
        bool snapObj, snapObjc, snapGrid, snapGuide, keepOnMat;
        double gridDistance, arrowIncrement;
        int64_t gridSubdivisions;
    } saved{};

    // attach false: the test attaches a native view itself and then calls Start.
    explicit MatFixture(long width = 800, long height = 600, bool attach = true)
    {
        view.m_Width = width;
        view.m_Height = height;
        Mivo_RegisterUndoFormat();
        CQV_MivoDataList* list = workspace.GetDataList();
        doc = new CQV_MivoData(list);
        list->AddDocument(doc, true);
        list->SetCurrentDocument(0);
        page = new CQV_MivoPage(doc);
        doc->AddPage(page);
        doc->m_Orientation = 0;
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        saved = {s.m_bSnapObj,           s.m_bSnapObjc,        s.m_bSnapGrid,
                 s.m_bSnapGuide,         s.m_bKeepDragObjectsOnMat, s.m_fUserGridHdistance,
                 s.m_fArrowKeyIncrement, int64_t(s.m_nUserGridHsubdivisions)};
        s.m_bSnapObj = s.m_bSnapObjc = s.m_bSnapGrid = s.m_bSnapGuide = false;
        QV_ClearLiveKeys();
        mat = std::make_unique<CQV_MivoControlMat>(&workspace);
        workspace.m_pMat = mat.get();
        if (!attach)
            return;
        mat->AttachBridge(&view, false);
        Start();
    }
    void Start()
    {
        mat->SetMatSize(1 | 4, 12.0, 12.0);
        mat->SetTool(0, true);
    }
    ~MatFixture()
    {
        workspace.m_pMat = nullptr;
        mat.reset();
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        s.m_bSnapObj = saved.snapObj;
        s.m_bSnapObjc = saved.snapObjc;
        s.m_bSnapGrid = saved.snapGrid;
        s.m_bSnapGuide = saved.snapGuide;
        s.m_bKeepDragObjectsOnMat = saved.keepOnMat;
        s.m_fUserGridHdistance = saved.gridDistance;
        s.m_fArrowKeyIncrement = saved.arrowIncrement;
        s.m_nUserGridHsubdivisions = saved.gridSubdivisions;
        QV_ClearLiveKeys();
    }

    // A square layer in inches, on top of the others.
    CQV_MivoObject* Square(double x, double y, double w, double h) { return AddSquare(page, x, y, w, h); }

    void View(double x, double y, long* vx, long* vy) const
    {
        double fx = 0, fy = 0;
        mat->DocumentToView(&fx, &fy, x, y);
        *vx = long(std::lround(fx));
        *vy = long(std::lround(fy));
    }

    // Press at one document point, move through to another and release there.
    void Drag(double x1, double y1, double x2, double y2, uint64_t flags = 0)
    {
        long a = 0, b = 0, c = 0, d = 0;
        View(x1, y1, &a, &b);
        View(x2, y2, &c, &d);
        mat->OnMouseDown(a, b, flags);
        mat->OnMouseMove((a + c) / 2, (b + d) / 2, flags);
        mat->OnMouseMove(c, d, flags);
        mat->OnMouseUp(c, d, flags);
    }

    static CQV_Rect<double> Inches(const CQV_MivoObject* o)
    {
        const CQV_Rect<double>& b = o->m_Bounds;
        return CQV_Rect<double>(b.left / 96, b.top / 96, b.right / 96, b.bottom / 96);
    }
};

} // namespace mivora_test
