/*
 * Shows layer groups as rows with an include mark, a picture and a name, and lets the mouse
 * include, select and reorder them. Rows are painted ahead of time: Redraw calls Render to fill
 * m_RowImage unless the overlay is shown, and Draw merely copies the finished image. A change to
 * the groups therefore becomes visible through Refresh or Redraw, not through Draw alone. During a
 * drag, m_OverlayImage takes the row image plus a drop line, and m_nOverlay selects it. Scrolling
 * counts rows, while the mouse and the images count pixels.
 */
#include "app/ui/cut/CQV_MivoControlCutLayers.h"

#include <algorithm>
#include <cstdlib>

#include "app/bridges/CQV_MivoCutViews.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_Layers.h"
#include "app/ui/cut/QV_CutListDrawing.h"
#include "toolkit/graphics/CQV_FontDesc.h"

namespace {

// Colour words: red in the low byte, opaque.
constexpr uint32_t kLayersBackground = 0xFF323232u;
constexpr uint32_t kLayersRow = 0xFFC8C8C8u;
constexpr uint32_t kLayersHitRow = 0xFFFFD5B5u;  // red 181, green 213, blue 255
constexpr uint32_t kLayersWhite = 0xFFFFFFFFu;
constexpr uint32_t kLayersBlack = 0xFF000000u;
constexpr uint32_t kLayersGrey128 = 0xFF808080u;
constexpr uint32_t kLayersGrey80 = 0xFF505050u;

constexpr long kLayersCheckLeft = 4;
constexpr long kLayersCheckRight = 20;
constexpr long kLayersIconTop = 8;
constexpr long kLayersIconSize = 16;
constexpr long kLayersDivider = 28;
constexpr long kLayersBoxLeft = 32, kLayersBoxTop = 3, kLayersBoxRight = 58, kLayersBoxBottom = 29;
// The name starts at 58 + 12 = 70, clear of the picture box.
constexpr long kLayersNameX = kLayersBoxRight + 12;
constexpr long kLayersNameBaseline = 20;
constexpr double kLayersNamePoints = 10.0;
// Strokes and fills, and lines without a stroke of their own still show.
constexpr uint64_t kLayersPictureFlags = 0x4003;
constexpr const char* kLayersDefaultName = "< Default >";

// One-pixel lines on the pixel centres between two pixel positions.
void LayersLine(CQV_MivoGfxContext& gc, uint32_t colour, double x0, double y0, double x1, double y1)
{
    gc.SetColor(colour);
    gc.SetLineWidth(1.0);
    gc.MoveTo(x0 + 0.5, y0 + 0.5);
    gc.LineTo(x1 + 0.5, y1 + 0.5);
    gc.Stroke();
}

} // namespace

CQV_MivoControlCutLayers::CQV_MivoControlCutLayers(CQV_MivoCutSettings2Dialog* pDialog)
    : m_iconInclude(0), m_pDialog(pDialog)
{
}

CQV_MivoControlCutLayers::~CQV_MivoControlCutLayers() = default;

bool CQV_MivoControlCutLayers::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachCutLayersView(this, view);
}

bool CQV_MivoControlCutLayers::OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam)
{
    CQV_ControlScrollViewContent::OnCreate(id, ignored, ownerParam);
    // Set before anything else uses it: the scroll step here, and the row arithmetic in Render
    // below.
    m_nRowHeight = 32;
    // One vertical scroll unit is one row.
    if (m_pScrollView)
        m_pScrollView->SetSteps(1, m_nRowHeight);
    m_RowImage.Create(m_nContentWidth, m_nImageHeight, QV_GFX_KIND_ARGB32);
    m_OverlayImage.Create(m_nContentWidth, m_nImageHeight, QV_GFX_KIND_ARGB32);
    m_iconInclude.Load("layer_cut.icns.png", 1);
    // Draw does no rendering, so the first image has to be ready before the view asks for it.
    Render();
    return true;
}

void CQV_MivoControlCutLayers::GetClientRect(QV_RECT* pRect)
{
    // Inside a scroll view the visible part counts, not the whole content; VisibleRows and Draw
    // both depend on this.
    if (m_pScrollView) {
        GetVisibleRect(pRect);
        return;
    }
    CQV_ControlScrollViewContent::GetClientRect(pRect);
}

void CQV_MivoControlCutLayers::GetContentSize(double* pWidth, double* pHeight) const
{
    if (pWidth)
        *pWidth = double(m_nContentWidth);
    // Counted in rows, to match the scroll step of 1; seven rows give 7.0, not 224.
    if (pHeight)
        *pHeight = double(GetRowCount());
}

int64_t CQV_MivoControlCutLayers::FirstRow()
{
    return QV_CutListFirstRow(*this);
}

long CQV_MivoControlCutLayers::VisibleRows()
{
    QV_RECT client;
    GetClientRect(&client);
    return QV_CutListVisibleRows(client.Height(), m_nRowHeight);
}

void CQV_MivoControlCutLayers::SetPresetGroups(GROUPS* pGroups)
{
    m_pGroups = pGroups;
    // The pointer may lead into the previous groups, so it is cleared before ScrollTo renders the
    // new ones.
    m_pHitRow = nullptr;
    ScrollTo(0, 0);
}

void CQV_MivoControlCutLayers::SetAllIncluded(bool included)
{
    if (m_pGroups)
        for (int64_t i = 0; i < m_pGroups->GetCount(); ++i)
            if (GROUP* g = m_pGroups->GetGroup(i))
                g->SetIncluded(included);
    GroupsChanged();
    m_nOverlay = 0;
    Redraw();
}

void CQV_MivoControlCutLayers::Refresh()
{
    // The flag must be cleared before Redraw, which renders the rows only while it is zero.
    m_nOverlay = 0;
    Redraw();
}

void CQV_MivoControlCutLayers::ScrollTo(int64_t x, int64_t y)
{
    if (m_pScrollView)
        m_pScrollView->ScrollTo(x, y);
    m_nOverlay = 0;
    Redraw();
}

void CQV_MivoControlCutLayers::OnSizeChanged()
{
    if (m_pScrollView)
        m_pScrollView->UpdateDocumentSize();
    Refresh();
}

void CQV_MivoControlCutLayers::Redraw()
{
    // While the drop line is shown, the row image stays as it is, because it is the background the
    // overlay is built from.
    if (!m_nOverlay)
        Render();
    CQV_ControlScrollViewContent::Redraw();
}

void CQV_MivoControlCutLayers::GroupsChanged()
{
    if (m_pDialog)
        m_pDialog->RefreshPreview(1);
}

void CQV_MivoControlCutLayers::Render()
{
    m_Rows.clear();
    if (m_pGroups)
        m_pGroups->Flatten(m_Rows, true);
    const int64_t count = int64_t(m_Rows.size());
    const long visible = VisibleRows();
    int64_t first = FirstRow();
    // Scrolling redraws through here; the scroll started below finishes the drawing.
    ++m_nRenderDepth;
    // Lowers the depth on the early returns below as well.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_nRenderDepth};
    // Only the outermost call scrolls; a render started by that scroll has depth 2 and goes on to
    // draw. The new count is stored first so that it is handled once. Without a scroll view the
    // drawing simply continues here.
    if (count != m_nLastCount && m_nRenderDepth == 1) {
        // A new set of groups starts at the top.
        m_nLastCount = count;
        if (m_pScrollView) {
            m_pScrollView->ResizeAndScrollTo(0, 0);
            return;
        }
    }
    // When the list has shrunk past the scroll position, it goes back by one view: with 10 rows, 5
    // visible and a first row of 12, row 7 comes to the top.
    if (count > 0 && first >= count) {
        first = std::max<int64_t>(0, first - visible);
        if (m_pScrollView && m_nRenderDepth == 1) {
            m_pScrollView->ScrollTo(0, first);
            return;
        }
    }
    // Kept for DrawOverlay, so that the drop line is measured from the rows in the image.
    m_nFirstRow = first;
    const int64_t rows = std::max<int64_t>(0, std::min<int64_t>(visible, count - first));
    const long needed = long(rows * m_nRowHeight);
    // Both images are replaced together and never get smaller, so that the overlay can hold
    // whatever the row image holds.
    if (needed > m_nImageHeight || !m_RowImage.IsValid()) {
        m_nImageHeight = std::max(m_nImageHeight, needed);
        m_RowImage.Create(m_nContentWidth, m_nImageHeight, QV_GFX_KIND_ARGB32);
        m_OverlayImage.Create(m_nContentWidth, m_nImageHeight, QV_GFX_KIND_ARGB32);
    }
    m_RowImage.Clear(kLayersBackground);
    for (int64_t i = 0; i < rows; ++i)
        if (GROUP* g = m_Rows[size_t(first + i)])
            DrawRow(*g, long(i * m_nRowHeight), g == m_pHitRow);
    m_RowImage.Flush();
}

void CQV_MivoControlCutLayers::DrawRow(GROUP& group, long y, bool hit)
{
    CQV_MivoGfxContext& gc = m_RowImage;
    const double w = double(m_nContentWidth), top = double(y), h = double(m_nRowHeight);
    gc.FillRect(CQV_Rect<long>(0, y, m_nContentWidth, y + m_nRowHeight), hit ? kLayersHitRow : kLayersRow);
    // The raised check column and the row's lower edge.
    LayersLine(gc, kLayersGrey128, 0, top + h - 1, w - 1, top + h - 1);
    LayersLine(gc, kLayersWhite, 0, top + h - 1, 0, top);
    LayersLine(gc, kLayersWhite, 0, top, kLayersDivider - 1, top);
    LayersLine(gc, kLayersGrey80, kLayersDivider - 1, top, kLayersDivider - 1, top + h - 1);
    LayersLine(gc, kLayersGrey80, kLayersDivider - 1, top + h - 1, 1, top + h - 1);
    LayersLine(gc, kLayersBlack, kLayersDivider, top, kLayersDivider, top + h - 1);

    // The plus mark; an included group's icon covers it.
    const double mid = top + h / 2.0;
    LayersLine(gc, kLayersBlack, 9, mid, 15, mid);
    LayersLine(gc, kLayersBlack, 12, mid - 3, 12, mid + 3);
    if (group.m_bIncluded)
        m_iconInclude.PlotInto(gc.GetCairo(), double(kLayersCheckLeft), top + kLayersIconTop, double(kLayersIconSize),
                               double(kLayersIconSize), true);

    const CQV_Rect<long> box(kLayersBoxLeft, y + kLayersBoxTop, kLayersBoxRight, y + kLayersBoxBottom);
    gc.FillRect(box, kLayersWhite);
    CQV_MivoObjectPreview picture;
    // The objects are gathered anew for each drawing of the row. A group without any shows an
    // empty white box.
    group.CollectObjects(picture.m_Objects);
    if (!picture.m_Objects.empty()) {
        gc.SaveState();
        // Leaves 22 by 22 of the 26 by 26 box for the picture. The clip is lifted again before the
        // frame is drawn.
        gc.ClipRect(double(box.left + 2), double(box.top + 2), double(box.right - box.left - 4),
                    double(box.bottom - box.top - 4));
        picture.Draw(gc, CQV_Rect<long>(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2), kLayersPictureFlags);
        gc.RestoreState();
    }
    gc.SetColor(kLayersBlack);
    gc.SetLineWidth(1.0);
    gc.AddRect(box.left + 0.5, box.top + 0.5, double(box.right - box.left - 1), double(box.bottom - box.top - 1));
    gc.Stroke();

    CQV_FontDesc font;
    font.SetSize(kLayersNamePoints);
    gc.SetFont(font);
    gc.SetColor(kLayersBlack);
    const char* name = group.m_Name.GetString();
    // A null or empty name shows the default text. The y passed is the text's baseline, 20 pixels
    // below the row's top.
    gc.DrawText(name && *name ? name : kLayersDefaultName, kLayersNameX, y + kLayersNameBaseline);
}

void CQV_MivoControlCutLayers::DrawOverlay()
{
    // The drop index counts from the start of the list and the image from its first drawn row: gap
    // 7 with row 4 at the top gives y = 96.
    QV_CutListDrawDropLine(m_OverlayImage, m_RowImage, double((m_nDropIndex - m_nFirstRow) * m_nRowHeight),
                           double(m_nContentWidth), 1.0);
}

void CQV_MivoControlCutLayers::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    // Negative y is sorted out first, because division rounds toward zero and -5 / 32 would
    // otherwise hit the first shown row.
    const int64_t index = y >= 0 ? FirstRow() + y / m_nRowHeight : -1;
    GROUP* group = index >= 0 && index < GetRowCount() ? m_pGroups->GetGroup(index) : nullptr;
    m_pHitRow = group;
    // The pane is told of misses as well, with a null group.
    if (m_pDialog && m_pDialog->m_pPaneLayers)
        m_pDialog->m_pPaneLayers->OnLayerSelected(group);
    if (!group) {
        Refresh();
        return;
    }
    if (x >= kLayersCheckLeft && x <= kLayersCheckRight) {
        // A press on the mark flips it and returns before any drag state is set, so the mark
        // column cannot be used to drag a row.
        group->SetIncluded(!group->m_bIncluded);
        GroupsChanged();
        Refresh();
        return;
    }
    Refresh();
    m_nDragState = kDragPressed;
    m_nDragSource = index;
    m_nDropIndex = 0;
    m_PressPoint[0] = x;
    m_PressPoint[1] = y;
}

void CQV_MivoControlCutLayers::OnMouseDragged(int64_t x, int64_t y, uint64_t)
{
    if (m_nDragState == kDragPressed) {
        // Small movements still count as a click: 5 pixels in either direction do nothing, 6 start
        // the drag. Placing begins with the next event.
        if (std::llabs(x - m_PressPoint[0]) > 5 || std::llabs(y - m_PressPoint[1]) >= 6)
            m_nDragState = kDragMoving;
        return;
    }
    if (m_nDragState != kDragMoving)
        return;
    // A pointer above the view is treated as at its top edge, which also keeps the remainder below
    // from going negative.
    const int64_t rowY = std::max<int64_t>(0, y);
    // The result is a gap between rows. With row 4 at the top, y = 40 is 8 pixels into row 5 and
    // gives gap 5; y = 50 is 18 pixels in, past the middle, and gives gap 6.
    const int64_t drop = FirstRow() + rowY / m_nRowHeight + (rowY % m_nRowHeight > m_nRowHeight / 2 ? 1 : 0);
    m_nDropIndex = std::clamp<int64_t>(drop, 0, GetRowCount());
    DrawOverlay();
    m_nOverlay = 1;
    // The base class's Redraw is enough, since the rows themselves have not changed.
    CQV_ControlScrollViewContent::Redraw();
}

void CQV_MivoControlCutLayers::OnMouseUp(int64_t, int64_t, uint64_t)
{
    // After a plain click the state is still kDragPressed, so nothing is moved and the preview is
    // not rebuilt.
    if (m_nDragState == kDragMoving && m_pGroups) {
        m_pGroups->MoveGroup(m_nDragSource, m_nDropIndex);
        GroupsChanged();
        Refresh();
    }
    m_nDragState = kDragIdle;
}

void CQV_MivoControlCutLayers::Draw(cairo_t* pContext)
{
    QV_RECT visible;
    GetClientRect(&visible);
    // Copies what Render or DrawOverlay last produced; the groups are not read here.
    QV_CutListShowImage(pContext, m_nOverlay ? m_OverlayImage : m_RowImage, visible, visible.Height());
}
