/*
 * Shows the current page's tiles as a scrolling list, one row per tile with a check box, a
 * thumbnail and a size text, and lets the mouse switch tiles on or off, pick the current one and
 * drag rows into a new order. Render paints the rows in view into an off-screen row surface, and
 * DrawRect later shows that surface, or the drag surface while a row is being moved. Press, drag
 * and release take m_nDragState from idle through pressed to moving and back, and m_nDrawMode
 * picks the surface. OnCreate has to run first, since Render does nothing without a row height.
 */
#include "app/ui/cut/CQV_MivoControlCutTiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/bridges/CQV_MivoCutViews.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Panes.h"
#include "app/ui/cut/QV_CutListDrawing.h"
#include "toolkit/graphics/CQV_FontDesc.h"

namespace {

// Colour words: red in the low byte, opaque.
constexpr uint32_t kDarkGrey = 0xFF323232u;
constexpr uint32_t kCurrentRow = 0xFFFFD5B5u;  // red 181, green 213, blue 255
constexpr uint32_t kRow = 0xFFC8C8C8u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGrey128 = 0xFF808080u;
constexpr uint32_t kGrey80 = 0xFF505050u;

constexpr long kThumbnailX = 38;
constexpr long kThumbnailY = 4;
constexpr long kTextBoxWidth = 100;
constexpr long kDropLineLength = 400;
// Strokes and fills, and lines that have no stroke of their own still show.
constexpr uint64_t kThumbnailDrawFlags = 0x4003;

void Line(CQV_MivoGfxContext& gc, uint32_t colour, double x0, double y0, double x1, double y1)
{
    gc.SetColor(colour);
    gc.SetLineWidth(1.0);
    gc.MoveTo(x0, y0);
    gc.LineTo(x1, y1);
    gc.Stroke();
}

} // namespace

CQV_MivoControlCutTiles::CQV_MivoControlCutTiles(CQV_MivoCutSettings2Dialog* pDialog)
    : m_iconCut(0), m_pDialog(pDialog)
{
    m_bEnabled = true;
    m_nContentWidth = 200;
    m_nSurfaceHeight = 1000;
}

CQV_MivoControlCutTiles::~CQV_MivoControlCutTiles() = default;

bool CQV_MivoControlCutTiles::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachCutTilesView(this, view);
}

// Looked up afresh on each call, so a change of the current page is followed without any notice.
// Null when the dialog, its document or the page is missing; the layout stays the page's own.
CQV_MivoTilingData* CQV_MivoControlCutTiles::GetTileLayout() const
{
    CQV_MivoData* data = m_pDialog ? m_pDialog->m_pData : nullptr;
    CQV_MivoPage* page = data ? data->GetCurrentPage() : nullptr;
    return page ? &page->m_Tiles : nullptr;
}

int64_t CQV_MivoControlCutTiles::GetTileCount() const
{
    const CQV_MivoTilingData* layout = GetTileLayout();
    return layout ? int64_t(layout->m_Tiles.size()) : 0;
}

bool CQV_MivoControlCutTiles::OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam)
{
    CQV_ControlScrollViewContent::OnCreate(id, ignored, ownerParam);
    m_nRowHeight = 80;
    // The scroll view moves by whole rows.
    if (m_pScrollView)
        m_pScrollView->SetSteps(1, m_nRowHeight);
    m_nIconSize = 16;
    m_iconCut.Load("layer_cut.icns.png", 1);

    QV_RECT client;
    GetClientRect(&client);
    m_rcClient = CQV_Rect<long>(0, 0, long(client.Width()), long(client.Height()));
    // With rows of 80 the thumbnail is 60 by 60 and the text box runs from 64 to 77 below the
    // row's top. These rectangles are relative to a row; DrawRow adds the row's y.
    m_rcThumbnail = CQV_Rect<long>(0, 0, m_nRowHeight - 20, m_nRowHeight - 20);
    m_rcText = CQV_Rect<long>(kThumbnailX, m_rcThumbnail.bottom + kThumbnailY, kThumbnailX + kTextBoxWidth,
                              m_nRowHeight - 3);
    m_rcSizeText = m_rcText;

    m_preview.Clear();
    CQV_MivoData* data = m_pDialog ? m_pDialog->m_pData : nullptr;
    CQV_MivoPage* page = data ? data->GetCurrentPage() : nullptr;
    // The tiles lie over the page's design, so the thumbnails come from the page's
    // layers rather than from the jobs, which are already placed on the mat.
    if (page && page->m_pRoot)
        Mivo_CollectPreviewObjectList(m_preview, page->m_pRoot->m_Children, false);

    m_RowSurface.Create(m_nContentWidth, m_nSurfaceHeight, QV_GFX_KIND_ARGB32);
    m_DragSurface.Create(m_nContentWidth, m_nSurfaceHeight, QV_GFX_KIND_ARGB32);
    CQV_FontDesc font;
    font.SetSize(10);
    m_RowSurface.SetFont(font);

    m_nLeftStripWidth = 30;
    m_rcLeftStrip = CQV_Rect<long>(4, 0, m_nLeftStripWidth, m_nRowHeight);
    m_rcRow = CQV_Rect<long>(0, 0, 600, m_nRowHeight);
    m_rcNextRow = CQV_Rect<long>(0, m_nRowHeight, 600, 2 * m_nRowHeight);
    m_rcCheckBox = CQV_Rect<long>(4, 32, 4 + m_nIconSize, 32 + m_nIconSize);
    m_rcBesideBox = CQV_Rect<long>(20, 32, 36, 48);
    m_rcDropLine = CQV_Rect<long>(0, 0, kDropLineLength, 2);
    Render();
    return true;
}

// Inside a scroll view the client area is the part in view, not the whole list, so the row count
// and the painting below work on what can be seen.
void CQV_MivoControlCutTiles::GetClientRect(QV_RECT* pRect)
{
    if (m_pScrollView) {
        GetVisibleRect(pRect);
        return;
    }
    CQV_ControlScrollViewContent::GetClientRect(pRect);
}

// The width is in pixels but the height is in rows, matching the vertical step of one row given to
// the scroll view: 7 tiles make 560 pixels and are reported as 7. The value is the one left by the
// last Render.
void CQV_MivoControlCutTiles::GetContentSize(double* pWidth, double* pHeight) const
{
    if (pWidth)
        *pWidth = double(m_nContentWidth);
    if (pHeight)
        *pHeight = m_nRowHeight > 0 ? double(m_nContentHeight / m_nRowHeight) : 0.0;
}

int64_t CQV_MivoControlCutTiles::GetFirstRow()
{
    return QV_CutListFirstRow(*this);
}

long CQV_MivoControlCutTiles::VisibleRows()
{
    QV_RECT client;
    GetClientRect(&client);
    return QV_CutListVisibleRows(client.Height(), m_nRowHeight);
}

void CQV_MivoControlCutTiles::Redraw()
{
    // During a drag the drag surface is already composed from the row surface, so the rows are not
    // painted again and only the view is redrawn.
    if (m_nDrawMode == kDrawRows)
        Render();
    CQV_ControlScrollViewContent::Redraw();
}

void CQV_MivoControlCutTiles::ScrollTo(int64_t x, int64_t y)
{
    if (m_pScrollView)
        m_pScrollView->ScrollTo(x, y);
    // Back to the row surface before Redraw, which would otherwise skip Render and leave the rows
    // of the old scroll position.
    m_nDrawMode = kDrawRows;
    Redraw();
}

void CQV_MivoControlCutTiles::Refresh(bool flag)
{
    if (!flag)
        return;
    m_nDrawMode = kDrawRows;
    Redraw();
}

void CQV_MivoControlCutTiles::OnSizeChanged()
{
    if (m_pScrollView)
        m_pScrollView->UpdateDocumentSize();
    Refresh(true);
}

void CQV_MivoControlCutTiles::Render()
{
    if (m_nRowHeight <= 0)
        return;
    const CQV_MivoTilingData* layout = GetTileLayout();
    const int64_t count = GetTileCount();
    const long visible = VisibleRows();
    int64_t first = GetFirstRow();
    // Scrolling redraws through here; a scroll started below finishes the drawing.
    ++m_nRenderDepth;
    // Lowers the depth again on every way out, including the early returns below. A depth stuck
    // above 1 would switch off the scroll corrections for good.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_nRenderDepth};
    // Set before the scroll view is asked to resize, because GetContentSize derives the number of
    // rows from it.
    m_nContentHeight = long(m_nRowHeight * count);

    if (count != m_nLastTileCount && m_nRenderDepth == 1) {
        // Stored before the scroll view is called, so a Render started from there finds the count
        // unchanged and goes on to draw the rows.
        m_nLastTileCount = count;
        if (m_pScrollView) {
            m_pScrollView->ResizeAndScrollTo(0, 0);
            return;
        }
    }
    if (count > 0 && first >= count) {
        // The list became shorter than the scroll position, so it steps back by one view: 3 tiles,
        // first row 5 and 4 visible rows give row 1. Without a scroll view the drawing simply goes
        // on from that row.
        first = std::max<int64_t>(0, first - visible);
        if (m_pScrollView && m_nRenderDepth == 1) {
            m_pScrollView->ScrollTo(0, first);
            return;
        }
    }
    // Remembered so that DrawDragSurface can turn a drop index into a height on the surface as it
    // was painted.
    m_nScrollRow = first;

    // The surfaces grow to hold the visible rows and are never made smaller here. Both are created
    // with the same size, since the drag image is built from the row surface.
    const long needed = visible * m_nRowHeight;
    if (m_nSurfaceHeight < needed || !m_RowSurface.IsValid()) {
        m_nSurfaceHeight = std::max(m_nSurfaceHeight, needed);
        m_RowSurface.Create(m_nContentWidth, m_nSurfaceHeight, QV_GFX_KIND_ARGB32);
        m_DragSurface.Create(m_nContentWidth, m_nSurfaceHeight, QV_GFX_KIND_ARGB32);
    }
    m_RowSurface.Clear(kDarkGrey);
    if (!layout)
        return;
    for (int64_t i = first; i < count; ++i) {
        const long y = long((i - first) * m_nRowHeight);
        // At a height of 1000 and rows of 80, the row starting at 960 is still painted, cut off at
        // the edge, and the next one at 1040 ends the loop.
        if (y >= m_nSurfaceHeight)
            break;
        const CQV_MivoTilingData_Tile* tile = layout->GetTile(i);
        if (tile)
            DrawRow(*tile, y, tile == layout->m_pHotTile);
    }
    m_RowSurface.Flush();
}

void CQV_MivoControlCutTiles::DrawRow(const CQV_MivoTilingData_Tile& tile, long y, bool current)
{
    CQV_MivoGfxContext& gc = m_RowSurface;
    const long width = m_nContentWidth;
    gc.FillRect(CQV_Rect<long>(0, y, width, y + m_nRowHeight), current ? kCurrentRow : kRow);

    // The raised edge of the left strip and the row's lower edge.
    const double strip = double(m_nLeftStripWidth);
    Line(gc, kWhite, 0.5, y + 0.5, strip - 0.5, y + 0.5);
    Line(gc, kGrey128, strip - 1.5, y + 0.5, strip - 1.5, y + m_nRowHeight - 2.0);
    Line(gc, kGrey80, 0.0, y + m_nRowHeight - 1.5, double(width), y + m_nRowHeight - 1.5);
    Line(gc, kBlack, 0.0, y + m_nRowHeight - 0.5, double(width), y + m_nRowHeight - 0.5);
    Line(gc, kBlack, strip - 0.5, double(y), strip - 0.5, y + m_nRowHeight - 1.0);

    // The plus mark sits in the check box; an included tile's icon covers it.
    const double mid = y + m_nRowHeight / 2.0;
    Line(gc, kBlack, 9.0, mid + 0.5, 16.0, mid + 0.5);
    Line(gc, kBlack, 12.5, mid - 3.0, 12.5, mid + 4.0);
    if (tile.bActive)
        m_iconCut.PlotInto(gc.GetCairo(), double(m_rcCheckBox.left), double(y + m_rcCheckBox.top),
                           double(m_nIconSize), double(m_nIconSize), true);

    const CQV_Rect<long> frame(kThumbnailX, y + kThumbnailY, kThumbnailX + m_rcThumbnail.right,
                               y + kThumbnailY + m_rcThumbnail.bottom);
    gc.FillRect(frame, kWhite);
    const int64_t rect[4] = {tile.left, tile.top, tile.right, tile.bottom};
    // One preview object serves all rows, so the tile's rectangle must be set before each Draw or
    // the thumbnail would show the previous row's part of the design.
    m_preview.SetTileRect(rect);
    gc.SaveState();
    // Keeps the design one pixel inside the frame, off the border; the state is restored before
    // the border and the text are drawn.
    gc.ClipRect(double(frame.left + 1), double(frame.top + 1), double(frame.right - frame.left - 2),
                double(frame.bottom - frame.top - 2));
    m_preview.Draw(gc, CQV_Rect<long>(frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1), kThumbnailDrawFlags);
    gc.RestoreState();
    // On the pixel centres, so that the one-pixel border stays sharp.
    gc.SetColor(kBlack);
    gc.SetLineWidth(1.0);
    gc.AddRect(frame.left + 0.5, frame.top + 0.5, double(frame.right - frame.left - 1),
               double(frame.bottom - frame.top - 1));
    gc.Stroke();

    char text[96];
    // Tile coordinates are 96 to the inch: a tile of 816 by 1056 units reads "8.50 x 11.00 inch".
    std::snprintf(text, sizeof text, "%.2f x %.2f inch", double(tile.right - tile.left) / 96.0,
                  double(tile.bottom - tile.top) / 96.0);
    CQV_FontDesc font;
    font.SetSize(10);
    gc.SetFont(font);
    gc.SetColor(kBlack);
    gc.DrawTextInRect(text, CQV_Rect<long>(m_rcText.left, y + m_rcText.top, m_rcText.right, y + m_rcText.bottom), 0);
}

void CQV_MivoControlCutTiles::RefreshTilePreview()
{
    if (m_pDialog && m_pDialog->m_pPaneTiles)
        m_pDialog->m_pPaneTiles->RefreshTilePreview();
}

bool CQV_MivoControlCutTiles::OnMouseDown(int64_t x, int64_t y)
{
    if (!m_bEnabled)
        return true;
    CQV_MivoTilingData* layout = GetTileLayout();
    // The test against the top offset is needed because integer division rounds towards zero: a
    // press 10 pixels above the first row would otherwise give row 0 instead of none.
    const int64_t row = y >= m_nTopOffset && m_nRowHeight > 0 ? GetFirstRow() + (y - m_nTopOffset) / m_nRowHeight : -1;
    CQV_MivoTilingData_Tile* tile = layout && row >= 0 && row < int64_t(layout->m_Tiles.size()) ? layout->m_Tiles[size_t(row)].get()
                                                                                 : nullptr;
    if (layout)
        layout->m_pHotTile = tile;
    if (!tile) {
        // The highlight goes with the current tile.
        Redraw();
        return false;
    }
    // Just x is compared, so the box's column, 4 to 20, reacts over the full height of the row.
    // This branch returns before the drag state is set, so toggling a tile never starts a drag.
    if (x >= m_rcCheckBox.left && x <= m_rcCheckBox.right) {
        tile->bActive = !tile->bActive;
        RefreshTilePreview();
        Redraw();
        return true;
    }
    RefreshTilePreview();
    Redraw();
    m_PressPoint[0] = x;
    m_PressPoint[1] = y;
    m_nPressedRow = row;
    m_nDropIndex = 0;
    // A drop index of 0 is a valid target, so this flag tells whether a drag has really chosen
    // one.
    m_bDropChosen = false;
    m_nDragState = kDragPressed;
    return false;
}

bool CQV_MivoControlCutTiles::OnMouseDragged(int64_t x, int64_t y)
{
    if (m_nDragState == kDragPressed) {
        // Movement of up to 5 pixels either way still counts as a click. The event that crosses
        // the limit changes the state and no more; the next one picks the drop position.
        if (std::llabs(x - m_PressPoint[0]) > 5 || std::llabs(y - m_PressPoint[1]) >= 6)
            m_nDragState = kDragMoving;
        return true;
    }
    if (m_nDragState != kDragMoving || m_nRowHeight <= 0)
        return false;
    const int64_t first = GetFirstRow();
    const int64_t rowY = std::max<int64_t>(0, y - m_nTopOffset);
    // The index names a gap between rows, and the lower half of a row means the gap after it. With
    // rows of 80, first row 2 and y 130 below the offset: 130 / 80 is 1, the rest 50 is over 40
    // and adds 1, so the gap is 4. Clamping to the tile count allows a drop after the last row.
    int64_t drop = rowY / m_nRowHeight + (rowY % m_nRowHeight > m_nRowHeight / 2 ? 1 : 0) + first;
    m_nDropIndex = std::clamp<int64_t>(drop, 0, GetTileCount());
    m_bDropChosen = true;
    DrawDragSurface();
    m_nDrawMode = kDrawDrag;
    Redraw();
    return true;
}

void CQV_MivoControlCutTiles::DrawDragSurface()
{
    // The line's height is relative to the first painted row: gap 4 with row 2 at the top lies at
    // 160.
    QV_CutListDrawDropLine(m_DragSurface, m_RowSurface, double((m_nDropIndex - m_nScrollRow) * m_nRowHeight),
                           double(kDropLineLength), 2.0);
}

bool CQV_MivoControlCutTiles::OnMouseUp()
{
    bool moved = false;
    if (m_nDragState == kDragMoving) {
        CQV_MivoTilingData* layout = GetTileLayout();
        // A release straight after the drag limit was crossed has no chosen gap; without this
        // check the tile would be moved to the stale index 0.
        if (layout && m_bDropChosen)
            moved = layout->MoveTile(m_nPressedRow, m_nDropIndex);
        m_nDrawMode = kDrawRows;
        Redraw();
    }
    m_nDragState = kDragIdle;
    return moved;
}

void CQV_MivoControlCutTiles::DrawRect(cairo_t* pContext, int64_t height)
{
    QV_RECT visible;
    GetClientRect(&visible);
    QV_CutListShowImage(pContext, m_nDrawMode == kDrawDrag ? m_DragSurface : m_RowSurface, visible, height);
}

void CQV_MivoControlCutTiles::Draw(cairo_t* pContext)
{
    QV_RECT visible;
    GetClientRect(&visible);
    DrawRect(pContext, visible.Height());
}
