#pragma once
// The page bar under the mat: one tab per page of the current document (its name
// and a swatch of its colour), then the button that adds a page. A click makes a
// page current, a click in a tab's close zone deletes it (the workspace asks
// first), a double click opens the page window, and a tab dragged sideways moves
// its page. The bar keeps no page data: every render reads the document, and
// clicks are tested against what was last drawn. It also owns the pages menu.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_Menu.h"

class CQV_MivoData;

// What the bar asks of the workspace.
class CQV_MivoPageBarHost {
public:
    virtual ~CQV_MivoPageBarHost() = default;
    virtual CQV_MivoData* GetPageBarDocument() const = 0;
    virtual void SelectPage(int64_t index) = 0;
    // The current page, after the user agreed.
    virtual void DeletePage() = 0;
    virtual void AddPage() = 0;
    // The page window for the current page.
    virtual void EditPage() = 0;
    // The page at `from` into the gap `to` (0 before the first page, the count after the last).
    virtual void MovePage(int64_t from, int64_t to) = 0;
};

// The bar's drawing and its answers to the mouse; the view side is below.
class CQV_MivoControlPageBarUI : public CQV_Control, public CQV_MivoPropViewClient {
public:
    explicit CQV_MivoControlPageBarUI(CQV_MivoPageBarHost* pWorkspace) : m_pWorkspace(pWorkspace) {}
    ~CQV_MivoControlPageBarUI() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    void GetClientRect(QV_RECT* pRect) override;
    // Loads the icons and sizes the buffers.
    virtual void OnAttach();
    // View coordinates, y from the top.
    virtual void OnMouseDown(int64_t x, int64_t y, uint64_t flags) = 0;
    virtual void OnDoubleClick(int64_t x, int64_t y, uint64_t flags) = 0;
    virtual void OnMouseUp(int64_t x, int64_t y, uint64_t flags) = 0;
    virtual void OnMouseDragged(int64_t x, int64_t y, uint64_t flags) = 0;
    void MouseDown(int64_t x, int64_t y, uint64_t flags) { OnMouseDown(x, y, flags); }
    void DoubleClick(int64_t x, int64_t y, uint64_t flags) { OnDoubleClick(x, y, flags); }
    // Renders the tabs and hands the buffer shown to the view's context.
    virtual void OnPaint(cairo_t* pContext);
    virtual CQV_Menu* GetMenu() { return nullptr; }
    // The pages menu: New Page, Delete Page, a separator, then one item a page.
    virtual void UpdateMenu();
    // Draws the tabs of the current document into m_ctxTabs at the client size.
    virtual void RenderTabs();
    virtual void UpdatePageMenu() { UpdateMenu(); }
    // The gap a tab dropped at x lands in, and the x of the line that shows it.
    virtual void GetDropPosition(int64_t x, int64_t* pIndex, int64_t* pLineX) const;
    // 0 shows the tabs, 1 the tabs with the drop line.
    virtual void ShowBuffer(int32_t n) = 0;

    // The view's client side.
    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;
    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks) override;
    void OnViewMouseDrag(int64_t x, int64_t y, uint64_t flags) override { OnMouseDragged(x, y, flags); }
    void OnViewMouseUp(int64_t x, int64_t y, uint64_t flags) override { OnMouseUp(x, y, flags); }

    const std::vector<int64_t>& GetTabRights() const { return m_vTabRight; }
    int64_t GetAddWidth() const { return m_nAddWidth; }
    int32_t GetShownBuffer() const { return m_nShowBuffer; }
    cairo_surface_t* GetTabsPicture() const { return m_ctxTabs; }
    cairo_surface_t* GetOverlayPicture() const { return m_ctxOverlay; }

protected:
    // Both buffers at that size, cleared; a size beyond the bar's largest is cut.
    void MakeBuffers(int64_t width, int64_t height);
    CQV_MivoData* Document() const { return m_pWorkspace ? m_pWorkspace->GetPageBarDocument() : nullptr; }

    std::vector<int64_t> m_vTabRight;
    CQV_MivoPropPicture m_IconClose;
    CQV_MivoPropPicture m_IconAddPage;
    cairo_surface_t* m_ctxTabs = nullptr;
    cairo_surface_t* m_ctxOverlay = nullptr;
    int64_t m_nHeight = 0;
    int32_t m_nShowBuffer = 0;
    int64_t m_nAddWidth = 24;
    CQV_MivoPageBarHost* m_pWorkspace;
};

class CQV_MivoControlPageBar : public CQV_MivoControlPageBarUI {
public:
    explicit CQV_MivoControlPageBar(CQV_MivoPageBarHost* pWorkspace) : CQV_MivoControlPageBarUI(pWorkspace) {}

    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // Back to the tabs buffer, drawn anew.
    void Redraw() override;
    // The workspace's name for it: the pages changed.
    void Refresh() { Redraw(); }

    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    void OnDoubleClick(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseDragged(int64_t x, int64_t y, uint64_t flags) override;
    void OnPaint(cairo_t* pContext) override;
    CQV_Menu* GetMenu() override { return &m_Menu; }
    void UpdateMenu() override;
    void ShowBuffer(int32_t n) override;

    bool IsDragging() const { return m_bDragging; }
    int64_t GetDropIndex() const { return m_nDropIndex; }

    CQV_Menu m_Menu;

private:
    cairo_t* m_pPaintContext = nullptr;
    bool m_bDragging = false;
    int32_t m_nPressState = 0;
    int64_t m_nPressX = 0;
    int64_t m_nPressY = 0;
    int64_t m_nPressedIndex = 0;
    int64_t m_nDropIndex = 0;
};
