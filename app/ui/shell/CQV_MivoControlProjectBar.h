#pragma once
// The project bar: one tab per open project above the mat, then the button that
// starts a new project. A click on a tab makes its project current, a click on
// the close mark at its right end closes it. The bar draws itself: every render
// reads the workspace's open-project list and titles, and clicks are tested
// against what was last drawn.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoControlProjectBar : public CQV_Control, public CQV_MivoPropViewClient {
public:
    explicit CQV_MivoControlProjectBar(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoControlProjectBar() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    void GetClientRect(QV_RECT* pRect) override;
    // Renders again and has the view show it.
    void Redraw() override;

    // View coordinates, y from the top. True when a tab or the reserved strip took it.
    bool OnMouseDown(int64_t x, int64_t y, uint64_t flags);
    // The second press of a double click does nothing.
    int OnDoubleClick(int64_t, int64_t, uint64_t) { return 0; }
    // Renders the bar into its picture at the client size.
    void Render();
    // The rightmost 50 pixels are kept for a later use.
    virtual void OnNewButtonExtra() {}
    // Where a tab dropped at x would go: the index and the edge left of it. False
    // (the tab count and the last edge) when no tab lies under x.
    bool InsertPositionAt(int64_t x, int64_t* pIndex, int64_t* pEdge) const;
    // Mode 1 shows the bar framed as a place to drop on; Redraw goes back to mode 0.
    void SetHighlightMode(int32_t mode);
    int32_t GetHighlightMode() const { return m_nHighlightMode; }

    // The view's client side.
    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;
    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks) override;

    // The last rendering (tests read it); null before the first render.
    cairo_surface_t* GetPicture() const { return m_pBitmap; }
    cairo_surface_t* GetHighlightPicture() const { return m_pHighlight; }
    const std::vector<int64_t>& GetTabEdges() const { return m_TabEdges; }
    int64_t GetNewButtonWidth() const { return m_nNewButtonWidth; }
    int64_t GetBarHeight() const { return m_nBarHeight; }

    std::vector<int64_t> m_TabEdges;
    int64_t m_nNewButtonWidth = 24;

private:
    int64_t m_nBarHeight = 0;
    int32_t m_nHighlightMode = 0;
    CQV_MivoPropPicture m_IconClose;
    CQV_MivoPropPicture m_IconAdd;
    // Renders the highlighted picture: the plain one framed.
    void RenderHighlight(int64_t w, int64_t h);

    cairo_surface_t* m_pBitmap = nullptr;
    cairo_surface_t* m_pHighlight = nullptr;
    CQV_MivoWorkspaceHost* m_pWorkspace;
};
