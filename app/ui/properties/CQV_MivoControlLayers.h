#pragma once
// The layers list as a control: a press on a row's eye or lock cell toggles it,
// on the swatch recolours the object's layer, on the expander opens or closes a
// container, and on the name selects and starts a drag that re-orders and
// re-nests the selection where it is let go. Rows are 32 pixels high; the first
// column is 56 wide and each level indents by 16.

#include <cstdint>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/ui/properties/CQV_MivoLayersUI.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_MivoControlLayers : public CQV_MivoControlLayersUI, public CQV_Control, public CQV_MivoPropViewClient {
public:
    explicit CQV_MivoControlLayers(CQV_MivoPropertiesHost* pHost) : CQV_MivoControlLayersUI(pHost) {}
    ~CQV_MivoControlLayers() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    void ClearOverlay() override;
    void SetOverlay(int value) override;
    // The visible rows front first, with the drop line over them while dragging.
    void DrawRows(cairo_t* pContext, int64_t width, int64_t height);
    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override { DrawRows(pContext, width, height); }
    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks) override
    {
        if (clicks == 2)
            OnDoubleClick(x, y, flags);
        else
            OnMouseDown(x, y, flags);
    }
    void OnViewMouseDrag(int64_t x, int64_t y, uint64_t flags) override { OnMouseDragged(x, y, flags); }
    void OnViewMouseUp(int64_t x, int64_t y, uint64_t flags) override { OnMouseUp(x, y, flags); }
    // The wheel scrolls by rows, never past the last.
    void OnViewWheel(int64_t notches) override;
    bool OnViewKeyChar(unsigned short ch) override { return OnKeyChar(ch); }
    void OnViewSizeChanged(int64_t width, int64_t height) override
    {
        m_nClientWidth = width;
        m_nClientHeight = height;
    }

    enum : int { kTrackIdle = 0, kTrackPressed = 1, kTrackDragging = 2 };

    virtual void OnMouseDown(int64_t x, int64_t y, uint64_t flags);
    virtual void OnMouseUp(int64_t x, int64_t y, uint64_t flags);
    virtual void OnMouseDragged(int64_t x, int64_t y, uint64_t flags);
    virtual void OnDoubleClick(int64_t x, int64_t y, uint64_t flags);
    // The row under a point of the visible part, or -1.
    int64_t HitRow(int64_t y);

    // The list's scroll position, in rows; the view sets it.
    void SetFirstVisibleRow(int64_t row) { m_nFirstVisibleRow = row < 0 ? 0 : row; }
    int64_t GetFirstVisibleRow() const { return m_nFirstVisibleRow; }
    void SetClientWidth(int64_t width) { m_nClientWidth = width; }
    // Asked after an expander changed the rows: the host recomputes its size.
    void SetRowsChangedHook(void (*hook)(void*), void* context)
    {
        m_pRowsChanged = hook;
        m_pRowsChangedContext = context;
    }

    int GetTrackingState() const { return m_nState; }
    const QV_LAYER_DROP_SLOT& GetDropSlot() const { return m_Drop; }
    CQV_MivoObject* GetPressedObject() const { return m_pPressed; }

protected:
    void NotifySelection();

    int64_t m_nFirstVisibleRow = 0;
    void DrawRow(cairo_t* cr, CQV_MivoObject* object, double top, double width);
    void RedrawView();

    int64_t m_nClientWidth = 400;
    int64_t m_nClientHeight = 100;
    bool m_bJustSelected = false;
    int m_nState = kTrackIdle;
    int64_t m_nPressX = 0;
    int64_t m_nPressY = 0;
    QV_LAYER_DROP_SLOT m_Drop;
    CQV_MivoObject* m_pPressed = nullptr;
    void (*m_pRowsChanged)(void*) = nullptr;
    void* m_pRowsChangedContext = nullptr;
};
