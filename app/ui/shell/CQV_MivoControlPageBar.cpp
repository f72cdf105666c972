/*
 * Draws the row of page tabs with an add button after it and turns mouse input into page commands
 * for the workspace. RenderTabs paints into m_ctxTabs and records the right edge of each tab in
 * m_vTabRight; the mouse handlers test against those edges, so they depend on the last drawing.
 * During a drag the overlay receives a copy of the tabs plus a drop line, and m_nShowBuffer
 * decides which of the two buffers OnPaint shows. The release hands the pressed index and the drop
 * index to the workspace.
 */
#include "app/ui/shell/CQV_MivoControlPageBar.h"

#include <algorithm>
#include <cstdlib>

#include "app/document/CQV_MivoData.h"
#include "app/ui/shell/CQV_MivoTabBarText.h"
#include "app/document/CQV_MivoPage.h"
#include "toolkit/core/CQV_String.h"

namespace {

constexpr unsigned long kPageBarAddText = 1435;
constexpr unsigned long kPageBarNewPageText = 1129;
constexpr unsigned long kPageBarDeletePageText = 1130;
constexpr uint64_t kPageBarFirstPageItem = 6500;
// The bar is never drawn wider or taller than this.
constexpr int64_t kPageBarMaxWidth = 2560;
constexpr int64_t kPageBarMaxHeight = 100;
// The close icon's zone at a tab's right end.
constexpr int64_t kPageBarCloseZone = 18;

// The bar draws top-down: y grows downwards as in the view.
void BarGrey(cairo_t* cr, int level)
{
    const double v = level / 255.0;
    cairo_set_source_rgb(cr, v, v, v);
}

void BarFill(cairo_t* cr, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int level)
{
    BarGrey(cr, level);
    cairo_rectangle(cr, double(x0), double(y0), double(x1 - x0), double(y1 - y0));
    cairo_fill(cr);
}

// A one-pixel frame on the pixels just inside the rectangle.
void BarFrame(cairo_t* cr, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    if (x1 - x0 < 1 || y1 - y0 < 1)
        return;
    // The half pixel puts a line of width 1 on pixel centres: from 0 to 10 it runs from 0.5 to 9.5
    // and covers pixels 0 to 9. The caller must have set that width.
    cairo_rectangle(cr, double(x0) + 0.5, double(y0) + 0.5, double(x1 - x0 - 1), double(y1 - y0 - 1));
    cairo_stroke(cr);
}

void BarFrameGrey(cairo_t* cr, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int level)
{
    BarGrey(cr, level);
    BarFrame(cr, x0, y0, x1, y1);
}

// Black text from x, centred between y0 and y1.
void BarText(cairo_t* cr, int64_t x, int64_t y0, int64_t y1, const char* pText)
{
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    BarGrey(cr, 0);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // Cairo places text by its baseline. With y0 6, y1 30, ascent 10 and descent 2 the baseline is
    // 18 + 4 = 22, so the font's box spans 12 to 24 around the middle.
    cairo_move_to(cr, double(x), double(y0 + y1) / 2.0 + (font.ascent - font.descent) / 2.0);
    cairo_show_text(cr, pText ? pText : "");
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
}

cairo_surface_t* NewBuffer(int64_t width, int64_t height)
{
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::clamp<int64_t>(width, 1, kPageBarMaxWidth)),
                                      int(std::clamp<int64_t>(height, 1, kPageBarMaxHeight)));
}

} // namespace

CQV_MivoControlPageBarUI::~CQV_MivoControlPageBarUI()
{
    if (QV_NATIVE_VIEW view = GetNativeView())
        QV_ReleasePropView(view);
    if (m_ctxTabs)
        cairo_surface_destroy(m_ctxTabs);
    if (m_ctxOverlay)
        cairo_surface_destroy(m_ctxOverlay);
}

bool CQV_MivoControlPageBarUI::Attach(QV_NATIVE_VIEW view)
{
    if (!view || !QV_AttachPropControl(this, view, this))
        return false;
    // Runs only once the view is bound, because the buffers take their size from it.
    OnAttach();
    return true;
}

void CQV_MivoControlPageBarUI::OnAttach()
{
    m_IconClose.Load("close.icns.png");
    m_IconAddPage.Load("addpage2.icns.png");
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    m_nHeight = client.Height();
    MakeBuffers(client.Width(), client.Height());
}

void CQV_MivoControlPageBarUI::MakeBuffers(int64_t width, int64_t height)
{
    // Both buffers are replaced together so that the overlay has room for a full copy of the tabs.
    // Their old pixels are lost.
    if (m_ctxTabs)
        cairo_surface_destroy(m_ctxTabs);
    if (m_ctxOverlay)
        cairo_surface_destroy(m_ctxOverlay);
    m_ctxTabs = NewBuffer(width, height);
    m_ctxOverlay = NewBuffer(width, height);
}

void CQV_MivoControlPageBarUI::GetClientRect(QV_RECT* pRect)
{
    // Without a view the rectangle stays as it was, so callers pass in an empty one.
    if (!pRect || IsNotAttached())
        return;
    const QV_RECT frame = QV_GetPropViewFrame(GetNativeView());
    *pRect = QV_RECT(0, 0, frame.Width(), frame.Height());
}

void CQV_MivoControlPageBarUI::OnPaint(cairo_t* pContext)
{
    RenderTabs();
    // Chosen after RenderTabs, which may have replaced both surfaces.
    cairo_surface_t* shown = m_nShowBuffer == 1 ? m_ctxOverlay : m_ctxTabs;
    if (!pContext || !shown)
        return;
    cairo_save(pContext);
    cairo_set_source_surface(pContext, shown, 0, 0);
    cairo_paint(pContext);
    cairo_restore(pContext);
}

void CQV_MivoControlPageBarUI::UpdateMenu()
{
    CQV_Menu* menu = GetMenu();
    if (!menu)
        return;
    menu->RemoveAllMenuItems();
    menu->AppendMenu(QV_FourCC("mPgn"), CQV_String(kPageBarNewPageText), 0, 0, 0, false);
    menu->AppendMenu(QV_FourCC("mPgd"), CQV_String(kPageBarDeletePageText), 0, 0, 0, false);
    menu->AppendSeparator();
    // A page's code is 6500 plus its index, so the third page gets 6502. A null page is skipped
    // without shifting the codes after it.
    if (CQV_MivoData* document = Document())
        for (int64_t i = 0; i < document->GetPageCount(); ++i)
            if (CQV_MivoPage* page = document->GetPage(i))
                menu->AppendMenu(kPageBarFirstPageItem + uint64_t(i), page->m_Name, 0, 0, 0, false);
}

void CQV_MivoControlPageBarUI::RenderTabs()
{
    // Cleared before the early return, so a bar without area leaves no old edges for the mouse
    // handlers to hit.
    m_vTabRight.clear();
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    const int64_t w = std::min(client.Width(), kPageBarMaxWidth);
    const int64_t h = std::min(client.Height(), kPageBarMaxHeight);
    m_nAddWidth = 24;
    if (w <= 0 || h <= 0)
        return;
    // Buffers that are large enough are reused, and only their top left part of w by h is drawn.
    if (!m_ctxTabs || cairo_image_surface_get_width(m_ctxTabs) < w || cairo_image_surface_get_height(m_ctxTabs) < h)
        MakeBuffers(w, h);
    cairo_t* cr = cairo_create(m_ctxTabs);
    cairo_set_line_width(cr, 1);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    BarFill(cr, 0, 0, w, h / 2, 135);
    BarFill(cr, 0, h / 2, w, h, 150);
    Mivo_TabBarFont(cr, false);

    int64_t left = 0;
    const CQV_MivoData* document = Document();
    const int64_t count = document ? document->GetPageCount() : 0;
    for (int64_t i = 0; i < count; ++i) {
        // A null page still gets a tab with an empty name, which keeps tab indexes equal to page
        // indexes.
        const CQV_MivoPage* page = document->GetPage(i);
        const char* name = page ? page->m_Name.GetString() : "";
        const int64_t tw = Mivo_TabBarTextWidth(cr, name);
        // For a name 52 wide the tab is 100 wide: the colour bar covers 64 to 72 and the close
        // icon starts at 82. That is also right - kPageBarCloseZone, so the 48, the 30 and the
        // zone must change together.
        const int64_t right = left + tw + 48;
        if (page && page == document->GetCurrentPage()) {
            BarFill(cr, left, 0, right, h / 2, 215);
            BarFill(cr, left, h / 2, right, h, 235);
            BarFrameGrey(cr, left + 1, 1, right - 1, h - 1, 255);
            BarFill(cr, right - 1, 0, right, h, 100);
        } else {
            BarFrameGrey(cr, left + 1, 1, right - 1, h - 1, 100);
            BarFill(cr, right - 1, 0, right, h, 175);
        }
        BarText(cr, left + 4, 6, h, name);
        if (page) {
            double red = 0, green = 0, blue = 0;
            page->m_Color.GetRGB(&red, &green, &blue);
            cairo_set_source_rgb(cr, red, green, blue);
            cairo_rectangle(cr, double(left + tw + 12), 6, 8, double(h - 12));
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            BarFrame(cr, left + tw + 12, 6, left + tw + 20, h - 6);
        }
        m_IconClose.Draw(cr, double(left + tw + 30), double(h / 2 - 8));
        // Entry i belongs to page i, and the edges rise from left to right; the searches for the
        // first edge beyond x rely on both.
        m_vTabRight.push_back(right);
        left = right;
    }

    cairo_save(cr);
    Mivo_TabBarFont(cr, true);
    const CQV_String addText(kPageBarAddText);
    const int64_t lw = Mivo_TabBarTextWidth(cr, addText.GetString());
    // OnMouseDown uses this width to find the button. A label 60 wide gives 92: text from 25 to 85
    // and 7 pixels after it.
    m_nAddWidth = lw + 32;
    BarFill(cr, left, 0, left + lw + 32, h, 180);
    BarFrameGrey(cr, left + 1, 1, left + lw + 31, h - 1, 255);
    m_IconAddPage.Draw(cr, double(left + 5), 3);
    BarText(cr, left + 25, 6, h, addText.GetString());
    cairo_restore(cr);

    BarFrameGrey(cr, 0, 0, w, h, 100);
    cairo_destroy(cr);
    cairo_surface_flush(m_ctxTabs);
}

void CQV_MivoControlPageBarUI::GetDropPosition(int64_t x, int64_t* pIndex, int64_t* pLineX) const
{
    // Past the last tab these values stand: the index is the tab count and the line sits on the
    // last edge.
    int64_t index = int64_t(m_vTabRight.size());
    int64_t lineX = m_vTabRight.empty() ? 0 : m_vTabRight.back();
    int64_t previous = 0;
    for (size_t i = 0; i < m_vTabRight.size(); ++i) {
        const int64_t edge = m_vTabRight[i];
        if (edge > x) {
            // The nearer side of the tab wins, and the exact middle counts as left. With edges 100
            // and 180, x 150 gives 30 < 40, so index 2 with the line at 180; x 120 gives index 1
            // with the line at 100.
            const bool rightHalf = edge - x < (edge - previous) / 2;
            index = int64_t(i) + (rightHalf ? 1 : 0);
            lineX = rightHalf ? edge : previous;
            break;
        }
        previous = edge;
    }
    if (pIndex)
        *pIndex = index;
    if (pLineX)
        *pLineX = lineX;
}

void CQV_MivoControlPageBarUI::DrawView(cairo_t* pContext, int64_t, int64_t)
{
    OnPaint(pContext);
}

void CQV_MivoControlPageBarUI::OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks)
{
    // Only a count of exactly 2 is a double click; a third quick click is handled as a plain
    // press.
    if (clicks == 2)
        DoubleClick(x, y, flags);
    else
        MouseDown(x, y, flags);
}

// ---------------------------------------------------------------- the bar

bool CQV_MivoControlPageBar::OnCreate(uint64_t, int64_t, int64_t)
{
    m_IconClose.Load("close.icns.png");
    m_IconAddPage.Load("addpage2.icns.png");
    // Made at the largest size the bar is drawn at, so while these buffers stay in place
    // RenderTabs has no need to replace them.
    MakeBuffers(kPageBarMaxWidth, kPageBarMaxHeight);
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    m_nHeight = client.Height();
    UpdateMenu();
    return true;
}

void CQV_MivoControlPageBar::Redraw()
{
    // Going back to the tabs buffer is what takes the drop line off the bar after a drag.
    m_nShowBuffer = 0;
    if (QV_NATIVE_VIEW view = GetNativeView())
        QV_RedrawPropView(view);
}

void CQV_MivoControlPageBar::ShowBuffer(int32_t n)
{
    // 1 shows the overlay, any other value the plain tabs; the choice holds for later paints until
    // it is set again.
    m_nShowBuffer = n;
    if (QV_NATIVE_VIEW view = GetNativeView())
        QV_RedrawPropView(view);
}

void CQV_MivoControlPageBar::OnPaint(cairo_t* pContext)
{
    // The context belongs to the caller, so the pointer is kept only while the base class paints.
    m_pPaintContext = pContext;
    CQV_MivoControlPageBarUI::OnPaint(pContext);
    m_pPaintContext = nullptr;
}

void CQV_MivoControlPageBar::UpdateMenu()
{
    CQV_MivoControlPageBarUI::UpdateMenu();
}

void CQV_MivoControlPageBar::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    m_nPressState = 0;
    m_nPressX = x;
    m_nPressY = y;
    m_nDropIndex = 0;
    for (size_t i = 0; i < m_vTabRight.size(); ++i) {
        const int64_t right = m_vTabRight[i];
        // An edge belongs to the tab on its right: with edges 100 and 180, x 100 presses tab 1.
        if (right <= x)
            continue;
        m_nPressedIndex = int64_t(i);
        if (m_pWorkspace) {
            // DeletePage takes no index, so the pressed tab's page is selected first. A press in
            // the close zone leaves the state at 0 and therefore cannot start a drag.
            m_pWorkspace->SelectPage(int64_t(i));
            if (x > right - kPageBarCloseZone)
                m_pWorkspace->DeletePage();
            else
                m_nPressState = 1;
        }
        return;
    }
    // The loop has ruled out the tabs, so only the button's right end needs testing. With a last
    // edge of 180 and a width of 92, any x below 272 adds a page.
    const int64_t last = m_vTabRight.empty() ? 0 : m_vTabRight.back();
    if (x < last + m_nAddWidth && m_pWorkspace)
        m_pWorkspace->AddPage();
}

void CQV_MivoControlPageBar::OnDoubleClick(int64_t x, int64_t y, uint64_t)
{
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    if (x < 0 || y < 0 || x > client.Width() || y > client.Height() || !m_pWorkspace)
        return;
    // The first press already ran OnMouseDown; no drag follows the window.
    m_nPressState = 0;
    m_bDragging = false;
    for (size_t i = 0; i < m_vTabRight.size(); ++i) {
        if (m_vTabRight[i] <= x)
            continue;
        // EditPage takes no index either, hence the selection before it. A double click beyond the
        // last tab edits nothing.
        m_pWorkspace->SelectPage(int64_t(i));
        m_pWorkspace->EditPage();
        return;
    }
}

void CQV_MivoControlPageBar::OnMouseDragged(int64_t x, int64_t y, uint64_t)
{
    if (m_nPressState != 1)
        return;
    // One pixel of movement on either axis is still a click: after a press at 50, 51 is ignored
    // and 52 starts the drag. Once started, the drag goes on even if the pointer returns to the
    // press point.
    if (!m_bDragging && std::llabs(x - m_nPressX) <= 1 && std::llabs(y - m_nPressY) <= 1)
        return;
    m_bDragging = true;
    int64_t lineX = 0;
    GetDropPosition(x, &m_nDropIndex, &lineX);
    // The press may have changed the current page since the last paint.
    RenderTabs();
    if (!m_ctxTabs || !m_ctxOverlay)
        return;
    cairo_surface_flush(m_ctxTabs);
    cairo_t* cr = cairo_create(m_ctxOverlay);
    // SOURCE overwrites the overlay, which wipes the drop line of the previous move; OVER then
    // lays the new line on top of the copied tabs.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_ctxTabs, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The line is centred on the edge, two pixels to each side, so at 0 only its right half is
    // visible.
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, double(lineX), 0);
    cairo_line_to(cr, double(lineX), double(m_nHeight));
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m_ctxOverlay);
    ShowBuffer(1);
}

void CQV_MivoControlPageBar::OnMouseUp(int64_t, int64_t, uint64_t)
{
    // The flag is copied because the drag state is cleared before MovePage runs; whatever that
    // call sets off finds no drag in progress.
    const bool dragged = m_bDragging;
    m_nPressState = 0;
    m_bDragging = false;
    if (dragged && m_pWorkspace) {
        // The drop index counts gaps, from 0 before the first tab to the tab count after the last,
        // with the pressed tab still included. Dragging the first of three tabs past the end
        // passes 0 and 3.
        m_pWorkspace->MovePage(m_nPressedIndex, m_nDropIndex);
        Redraw();
    }
}
