#pragma once
// The tile list of the cut window's Tiles pane: one row per tile of the current
// page with a check box, a thumbnail and the tile's size. A click on the box
// includes or excludes the tile, a click elsewhere makes it the current tile, and
// a row dragged to another place moves the tile in the cut order.

#include <cairo.h>

#include <cstdint>

#include "app/document/CQV_MivoObjectPreview.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_MivoCutSettings2Dialog;
class CQV_MivoTilingData;
class CQV_MivoTilingData_Tile;

class CQV_MivoControlCutTiles : public CQV_ControlScrollViewContent, public QV_PaintedControl {
public:
    enum { kDragIdle = 0, kDragPressed = 1, kDragMoving = 2 };
    enum { kDrawRows = 0, kDrawDrag = 1 };

    explicit CQV_MivoControlCutTiles(CQV_MivoCutSettings2Dialog* pDialog);
    ~CQV_MivoControlCutTiles() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // Only remembered (m_bEnabled): clicks act while it is on.
    void Enable(bool enable) override { m_bEnabled = enable; }
    void GetClientRect(QV_RECT* pRect) override;
    // The content width, and the number of rows.
    void GetContentSize(double* pWidth, double* pHeight) const override;
    void Redraw() override;
    virtual void ScrollTo(int64_t x, int64_t y);
    virtual void Refresh(bool flag);
    // The scroll view changed size: it takes the content size again and the rows are redrawn.
    void OnSizeChanged() override;

    // Positions in the visible area's pixels, the first shown row at the top.
    // True when the press was handled as a check-box click.
    bool OnMouseDown(int64_t x, int64_t y);
    bool OnMouseDragged(int64_t x, int64_t y);
    bool OnMouseUp();
    // Draws the visible part of the row surface, or of the drag surface while a
    // row is dragged, at the top left of the context.
    void DrawRect(cairo_t* pContext, int64_t height);

    // What the native view hands on.
    void Draw(cairo_t* pContext) override;
    void OnMouseDown(int64_t x, int64_t y, uint64_t) override { OnMouseDown(x, y); }
    void OnMouseUp(int64_t, int64_t, uint64_t) override { OnMouseUp(); }
    void OnMouseDragged(int64_t x, int64_t y, uint64_t) override { OnMouseDragged(x, y); }

    // The layout whose tiles are listed: the current page's of the dialog's document.
    CQV_MivoTilingData* GetTileLayout() const;
    int64_t GetTileCount() const;
    int64_t GetFirstRow();
    int GetDragState() const { return m_nDragState; }
    int GetDrawMode() const { return m_nDrawMode; }
    int64_t GetDropIndex() const { return m_nDropIndex; }
    const CQV_MivoGfxContext& GetRowSurface() const { return m_RowSurface; }

    CQV_MivoGfxContext m_RowSurface;
    CQV_MivoGfxContext m_DragSurface;
    long m_nSurfaceHeight = 1000;
    long m_nContentWidth = 200;
    long m_nContentHeight = 0;
    CQV_Rect<long> m_rcLeftStrip;
    CQV_Rect<long> m_rcRow;
    CQV_Rect<long> m_rcNextRow;
    CQV_Rect<long> m_rcCheckBox;
    CQV_Rect<long> m_rcBesideBox;
    CQV_Rect<long> m_rcClient;
    CQV_Rect<long> m_rcThumbnail;
    CQV_Rect<long> m_rcText;
    long m_nLeftStripWidth = 0;
    long m_nIconSize = 0;
    long m_nRowHeight = 0;
    long m_nTopOffset = 0;
    long m_nBottomMargin = 0;
    int64_t m_nScrollRow = 0;
    CQV_MivoObjectPreview m_preview;
    CQV_Rect<long> m_rcSizeText;
    CQV_Rect<long> m_rcDropLine;
    CQV_Icon m_iconCut;
    int64_t m_nLastTileCount = 0;
    int m_nDrawMode = kDrawRows;
    CQV_MivoCutSettings2Dialog* m_pDialog;  // not owned
    int64_t m_nPressedRow = 0;
    int64_t m_nDropIndex = 0;
    int64_t m_PressPoint[2] = {0, 0};
    int m_nDragState = kDragIdle;

private:
    void Render();
    void DrawRow(const CQV_MivoTilingData_Tile& tile, long y, bool current);
    void DrawDragSurface();
    void RefreshTilePreview();
    long VisibleRows();

    int m_nRenderDepth = 0;
    // A drag released before it reached a drop place moves nothing.
    bool m_bDropChosen = false;
};
