#pragma once
// The layers list as a control: a press on a row's eye or lock cell toggles it,
// on the swatch recolours the object's layer, on the expander opens or closes a
// container, and on the name selects and starts a drag that re-orders and
// re-nests the selection where it is let go. Rows are 32 pixels high; the first
// column is 56 wide and each level indents by 16.

#include <cstdint>
#include <memory>
#include <set>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/ui/properties/CQV_GroupThumbnailCache.h"
#include "app/ui/properties/CQV_MivoLayersUI.h"
#include "app/ui/properties/CQV_MivoThumbnailPainter.h"
#include "app/ui/properties/Mivo_MouseTracking.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

// The named 16-point icons of the rows and the header, drawn with cairo.
enum QV_LAYER_ICON : int {
    kLayerIconSingle,
    kLayerIconFolder,
    kLayerIconFolderOpen,
    kLayerIconFolderG,
    kLayerIconFolderGOpen,
    kLayerIconText,
    kLayerIconTextPath,
    kLayerIconArrow,
    kLayerIconArrow2,
    kLayerIconEye,
    kLayerIconLock,
};
// Draws the icon in the 16-point cell whose top left is (x, y).
void QV_DrawLayerIcon(cairo_t* pContext, QV_LAYER_ICON icon, double x, double y);
// The icon a row shows for its object's kind (open folders while expanded).
QV_LAYER_ICON QV_LayerRowIcon(const CQV_MivoObject* pObject);
// The expander of a container's row; false for objects that are no containers.
bool QV_LayerRowExpander(const CQV_MivoObject* pObject, QV_LAYER_ICON* pIcon);

class CQV_MivoControlLayers : public CQV_MivoControlLayersUI,
                              public CQV_ControlScrollViewContent,
                              public CQV_MivoPropViewClient {
public:
    explicit CQV_MivoControlLayers(CQV_MivoPropertiesHost* pHost) : CQV_MivoControlLayersUI(pHost) {}
    ~CQV_MivoControlLayers() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    void ClearOverlay() override;
    void SetOverlay(int value) override;
    // The visible rows front first, with the drop line over them while dragging.
    void DrawRows(cairo_t* pContext, int64_t width, int64_t height);
    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override { DrawRows(pContext, width, height); }
    // The view is the scroll view's document: its points are moved to the visible part's.
    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks) override
    {
        if (clicks == 2)
            OnDoubleClick(x, y - DocumentOffset(), flags);
        else
            OnMouseDown(x, y - DocumentOffset(), flags);
    }
    void OnViewMouseDrag(int64_t x, int64_t y, uint64_t flags) override
    {
        OnMouseDragged(x, y - DocumentOffset(), flags);
    }
    void OnViewMouseUp(int64_t x, int64_t y, uint64_t flags) override { OnMouseUp(x, y - DocumentOffset(), flags); }
    // The wheel scrolls by rows, never past the last.
    void OnViewWheel(int64_t notches) override;
    bool OnViewKeyChar(unsigned short ch) override { return OnKeyChar(ch); }
    bool OnViewKeyEvent(unsigned short ch, uint64_t flags) override { return OnKeyEvent(ch, flags); }
    void OnViewSizeChanged(int64_t width, int64_t height) override
    {
        if (InScrollView())
            return;
        m_nClientWidth = width;
        m_nClientHeight = height;
    }

    // As a scroll view's content: 100 wide and a line per row; the scroll view
    // counts in rows, so its position is the first visible row.
    void GetContentSize(double* pWidth, double* pHeight) const override;
    void OnScroll(double x, double y) override;
    void OnScrolled(int64_t x, int64_t y) override;
    void OnSizeChanged() override;
    // Moves the list to the row (kept within the rows) and redraws.
    void ScrollTo(int64_t row);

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
    int64_t GetClientHeight() const { return m_nClientHeight; }
    void SetClientWidth(int64_t width) { m_nClientWidth = width; }
    // Asked after an expander changed the rows: the host recomputes its size.
    void SetRowsChangedHook(void (*hook)(void*), void* context)
    {
        m_pRowsChanged = hook;
        m_pRowsChangedContext = context;
    }

    int GetTrackingState() const { return m_Tracking.nState; }
    const MOUSE_TRACKING& GetTracking() const { return m_Tracking; }
    const QV_LAYER_DROP_SLOT& GetDropSlot() const { return m_Drop; }
    CQV_MivoObject* GetPressedObject() const { return m_Tracking.pPressedObject; }
    // The buffer the rows were last drawn into, and its copy with the drop line (null before the first draw).
    cairo_surface_t* GetRowBuffer() const { return m_pRowBuffer; }
    cairo_surface_t* GetDragOverlay() const { return m_pDragOverlay; }
    const CQV_GroupThumbnailCache& GetThumbnailCache() const { return m_ThumbnailCache; }
    // Thumbnail paintings still being drawn on a worker.
    size_t GetPendingThumbnailCount() const
    {
        return m_pThumbnailPainter ? m_pThumbnailPainter->GetPendingCount() : 0;
    }

protected:
    void NotifySelection();
    // Inside a scroll view that has its native part.
    bool InScrollView() const { return m_pScrollView && m_pScrollView->GetImpl(); }
    // How far the document view is scrolled, in view points (one per row).
    int64_t DocumentOffset();
    // The visible size and first row from the scroll view, when there is one.
    void TakeScrollState();

    int64_t m_nFirstVisibleRow = 0;
    void DrawRow(cairo_t* cr, CQV_MivoObject* object, double top, double width);
    void RedrawView();
    // The visible rows into the row buffer, one below the other from the first visible row.
    void DrawRowBuffer(int64_t width, int64_t height);
    // The row buffer's copy with the drop line of the current drag.
    void DrawDragOverlay();
    bool EnsureRowBuffers(int64_t width, int64_t height);
    void FreeRowBuffers();

    cairo_surface_t* m_pRowBuffer = nullptr;   // owned
    cairo_surface_t* m_pDragOverlay = nullptr; // owned
    int64_t m_nBufferWidth = 400;
    int64_t m_nBufferHeight = 1000;
    int64_t m_nDrawnHeight = 0;
    // The rows drawn lately; the thumbnails of the others are let go after each repaint.
    CQV_GroupThumbnailCache m_ThumbnailCache;
    // Costly fills and strokes of thumbnails go to it; null paints them at once.
    std::unique_ptr<CQV_MivoThumbnailPainter> m_pThumbnailPainter;
    bool m_bPainterAsked = false;
    // Objects whose thumbnail was drawn with a painting taken: drawn again once a
    // picture is there (m_bThumbnailPictures).
    std::set<const CQV_MivoObject*> m_TakenThumbnails;
    bool m_bThumbnailPictures = false;

    int64_t m_nClientWidth = 400;
    int64_t m_nClientHeight = 100;
    bool m_bJustSelected = false;
    MOUSE_TRACKING m_Tracking;
    QV_LAYER_DROP_SLOT m_Drop;
    void (*m_pRowsChanged)(void*) = nullptr;
    void* m_pRowsChangedContext = nullptr;
};

// The strip over the list: the eye and lock column marks and the list's title.
class CQV_MivoControlLayerHeader : public CQV_Control, public CQV_MivoPropViewClient {
public:
    CQV_MivoControlLayerHeader() = default;
    ~CQV_MivoControlLayerHeader() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;
};
