/*
 * Draws a strip of titled tabs and turns a press on one into a change of the window's view.
 * LayoutTabs measures the titles and stores the tabs' right borders; Draw and MouseDown both run
 * it afresh before reading them, so painting and hit test follow the same titles and view order.
 * Without a window or view list there are no borders: just the background is painted and a press
 * selects nothing.
 */
#include "app/library/CQV_MivoControlMyLibraryTabs.h"

#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoMyLibraryUI.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"

namespace {

constexpr double kFontSize = 11.0;

void SetGrey(cairo_t* cr, int grey)
{
    cairo_set_source_rgb(cr, grey / 255.0, grey / 255.0, grey / 255.0);
}

// TitleWidth and Draw both take the font from here; if they differed, titles would no longer fit
// the borders computed for them.
void SetBarFont(cairo_t* cr)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
}

const char* TitleOf(CQV_MivoMyLibraryViewUI* pView)
{
    const CQV_String* title = pView ? pView->GetTitle() : nullptr;
    return (title && title->GetString()) ? title->GetString() : "";
}

} // namespace

CQV_MivoControlMyLibraryTabs::~CQV_MivoControlMyLibraryTabs()
{
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
    if (m_pSecondSurface)
        cairo_surface_destroy(m_pSecondSurface);
}

bool CQV_MivoControlMyLibraryTabs::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachMyLibraryTabsView(this, view);
}

bool CQV_MivoControlMyLibraryTabs::OnCreate(uint64_t, int64_t, int64_t)
{
    if (!m_pSurface)
        m_pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2560, 100);
    if (!m_pSecondSurface)
        m_pSecondSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2560, 100);
    int64_t width = 0;
    ClientSize(&width, &m_nBarHeight);
    return true;
}

void CQV_MivoControlMyLibraryTabs::Redraw()
{
    m_nState = 0;
    CQV_Control::Redraw();
}

void CQV_MivoControlMyLibraryTabs::ClientSize(int64_t* pWidth, int64_t* pHeight)
{
    QV_RECT rect;
    GetClientRect(&rect);
    *pWidth = rect.Width();
    *pHeight = rect.Height();
}

double CQV_MivoControlMyLibraryTabs::TitleWidth(const char* pTitle) const
{
    // Measuring text needs a cairo context but no real pixels, so a 1 by 1 image lets the layout
    // run outside Draw, as on a mouse press.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    SetBarFont(cr);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, pTitle ? pTitle : "", &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return extents.x_advance;
}

const std::vector<int64_t>& CQV_MivoControlMyLibraryTabs::LayoutTabs()
{
    m_TabBorders.clear();
    std::vector<CQV_MivoMyLibraryViewUI*>* views = m_pWindow ? m_pWindow->GetViews() : nullptr;
    if (!views)
        return m_TabBorders;
    int64_t left = 0;
    for (CQV_MivoMyLibraryViewUI* view : *views) {
        // The fraction is cut before the padding is added: a title 61.7 wide gives 61 + 44 = 105.
        // The next tab starts at that border, so there are no gaps.
        const int64_t right = left + int64_t(TitleWidth(TitleOf(view))) + kTabPadding;
        m_TabBorders.push_back(right);
        left = right;
    }
    return m_TabBorders;
}

void CQV_MivoControlMyLibraryTabs::Draw(cairo_t* cr)
{
    int64_t w = 0, h = 0;
    ClientSize(&w, &h);
    LayoutTabs();
    // Drawn top-down: the upper half lighter, the lower half the darker.
    SetGrey(cr, 150);
    // Halving rounds down and the upper part takes the rest, so an odd height leaves no bare row:
    // 25 gives 13 and 12.
    cairo_rectangle(cr, 0, 0, double(w), double(h - h / 2));
    cairo_fill(cr);
    SetGrey(cr, 135);
    cairo_rectangle(cr, 0, double(h - h / 2), double(w), double(h / 2));
    cairo_fill(cr);
    std::vector<CQV_MivoMyLibraryViewUI*>* views = m_pWindow ? m_pWindow->GetViews() : nullptr;
    if (!views)
        return;
    CQV_MivoMyLibraryViewUI* current = m_pWindow->GetCurrentView();
    SetBarFont(cr);
    cairo_set_line_width(cr, 1.0);
    int64_t left = 0;
    for (size_t i = 0; i < views->size(); ++i) {
        CQV_MivoMyLibraryViewUI* view = (*views)[i];
        const int64_t right = m_TabBorders[i];
        if (view == current) {
            SetGrey(cr, 235);
            cairo_rectangle(cr, double(left), 0, double(right - left), double(h));
            cairo_fill(cr);
        } else {
            SetGrey(cr, 100);
            // Cairo centres a line on its path, so the 1.5 inset fills whole pixels: left + 1 on
            // one side, right - 2 on the other, just beside the separator.
            cairo_rectangle(cr, left + 1.5, 1.5, double(right - left - 3), double(h - 3));
            cairo_stroke(cr);
            SetGrey(cr, 175);
            cairo_rectangle(cr, double(right - 1), 0, 1, double(h));
            cairo_fill(cr);
        }
        // The title sits 6 pixels above the bottom, 4 in from the tab's left.
        SetGrey(cr, 0);
        cairo_move_to(cr, double(left + 4), double(h - 6));
        cairo_show_text(cr, TitleOf(view));
        left = right;
    }
}

void CQV_MivoControlMyLibraryTabs::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    int64_t w = 0, h = 0;
    ClientSize(&w, &h);
    MouseDown(x, h - y);
}

void CQV_MivoControlMyLibraryTabs::MouseDown(int64_t x, int64_t yFromBottom)
{
    int64_t w = 0, h = 0;
    ClientSize(&w, &h);
    if (x > w - kMenuButtonBand && x < w && yFromBottom > 0 && yFromBottom < h)
        return;
    LayoutTabs();
    for (size_t i = 0; i < m_TabBorders.size(); ++i) {
        // The first border beyond x wins: with borders 105 and 200, x = 104 picks view 0, x = 105
        // view 1, and x = 200 none, without a redraw.
        if (m_TabBorders[i] > x) {
            if (m_pWindow)
                m_pWindow->SelectView(int64_t(i));
            Redraw();
            return;
        }
    }
}
