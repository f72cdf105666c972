#include "app/ui/shell/CQV_MivoControlProjectBar.h"

#include "app/document/CQV_MivoData.h"
#include "app/ui/shell/CQV_MivoTabBarText.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/core/CQV_String.h"

namespace {

constexpr unsigned long kProjectBarNewText = 1434;
// The highlight frame: the blue of the welcome grid's hovered cell, 2 pixels wide.
constexpr double kProjectBarHighlightWidth = 2;

void ProjectBarGrey(cairo_t* cr, int level)
{
    const double v = level / 255.0;
    cairo_set_source_rgb(cr, v, v, v);
}

// The rectangle of the picture's own coordinates (origin at the lower left) in the
// y-down context.
void ProjectBarFill(cairo_t* cr, int64_t h, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int level)
{
    ProjectBarGrey(cr, level);
    cairo_rectangle(cr, double(x0), double(h - y1), double(x1 - x0), double(y1 - y0));
    cairo_fill(cr);
}

// A one-pixel outline on the pixels just inside the rectangle's edges.
void ProjectBarStroke(cairo_t* cr, int64_t h, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int level)
{
    if (x1 - x0 < 1 || y1 - y0 < 1)
        return;
    ProjectBarGrey(cr, level);
    cairo_rectangle(cr, double(x0) + 0.5, double(h - y1) + 0.5, double(x1 - x0 - 1), double(y1 - y0 - 1));
    cairo_stroke(cr);
}

// The text from x, vertically centred between the picture's y0 and y1.
void ProjectBarText(cairo_t* cr, int64_t h, int64_t x, int64_t y0, int64_t y1, const char* pText)
{
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    const double middle = double(h) - double(y0 + y1) / 2.0;
    ProjectBarGrey(cr, 0);
    cairo_move_to(cr, double(x), middle + (font.ascent - font.descent) / 2.0);
    cairo_show_text(cr, pText ? pText : "");
}

} // namespace

CQV_MivoControlProjectBar::CQV_MivoControlProjectBar(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}

CQV_MivoControlProjectBar::~CQV_MivoControlProjectBar()
{
    if (QV_NATIVE_VIEW view = GetNativeView())
        QV_ReleasePropView(view);
    if (m_pBitmap)
        cairo_surface_destroy(m_pBitmap);
    if (m_pHighlight)
        cairo_surface_destroy(m_pHighlight);
}

bool CQV_MivoControlProjectBar::Attach(QV_NATIVE_VIEW view)
{
    return view && QV_AttachPropControl(this, view, this);
}

bool CQV_MivoControlProjectBar::OnCreate(uint64_t, int64_t, int64_t)
{
    m_IconClose.Load("close.icns.png");
    m_IconAdd.Load("addpage2.icns.png");
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    m_nBarHeight = client.Height();
    return true;
}

void CQV_MivoControlProjectBar::GetClientRect(QV_RECT* pRect)
{
    if (!pRect || IsNotAttached())
        return;
    const QV_RECT frame = QV_GetPropViewFrame(GetNativeView());
    *pRect = QV_RECT(0, 0, frame.Width(), frame.Height());
}

void CQV_MivoControlProjectBar::Redraw()
{
    Render();
    m_nHighlightMode = 0;
    if (QV_NATIVE_VIEW view = GetNativeView())
        QV_RedrawPropView(view);
}

void CQV_MivoControlProjectBar::Render()
{
    CQV_MivoDataList* documents = m_pWorkspace ? m_pWorkspace->GetDataList() : nullptr;
    if (!documents)
        return;
    m_TabEdges.clear();
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    const int64_t w = client.Width();
    const int64_t h = client.Height();
    if (w <= 0 || h <= 0)
        return;
    if (!m_pBitmap || cairo_image_surface_get_width(m_pBitmap) != w || cairo_image_surface_get_height(m_pBitmap) != h) {
        if (m_pBitmap)
            cairo_surface_destroy(m_pBitmap);
        m_pBitmap = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(w), int(h));
    }
    cairo_t* cr = cairo_create(m_pBitmap);
    cairo_set_line_width(cr, 1);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    ProjectBarFill(cr, h, 0, 0, w, h / 2, 135);
    ProjectBarFill(cr, h, 0, h / 2, w, h, 150);
    m_nNewButtonWidth = 24;
    Mivo_TabBarFont(cr, false);

    int64_t left = 0;
    for (int64_t i = 0; i < documents->GetDocumentCount(); ++i) {
        const CQV_MivoData* document = documents->GetDocument(i);
        const char* title = document ? document->GetTitle().GetString() : "";
        const int64_t tw = Mivo_TabBarTextWidth(cr, title);
        const int64_t right = left + tw + 32;
        if (document && document == documents->m_pCurrentDocument) {
            ProjectBarFill(cr, h, left, 0, right, h / 2, 215);
            ProjectBarFill(cr, h, left, h / 2, right, h, 235);
            ProjectBarStroke(cr, h, left + 1, 1, right - 1, h - 1, 255);
            ProjectBarFill(cr, h, right - 1, 0, right, h, 100);
        } else {
            ProjectBarStroke(cr, h, left + 1, 1, right - 1, h - 1, 100);
            ProjectBarFill(cr, h, right - 1, 0, right, h, 175);
        }
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        ProjectBarText(cr, h, left + 4, 6, h, title);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // The close mark: 16 x 16 from the title's right plus 4, its lower edge at h/2 - 8.
        m_IconClose.Draw(cr, double(left + 4 + tw + 4 + 4), double(h - (h / 2 - 8) - 16));
        m_TabEdges.push_back(right);
        left = right;
    }

    cairo_save(cr);
    Mivo_TabBarFont(cr, true);
    const CQV_String newText(kProjectBarNewText);
    const int64_t nw = Mivo_TabBarTextWidth(cr, newText.GetString());
    m_nNewButtonWidth = 24 + nw + 4;
    const int64_t x = left;
    ProjectBarFill(cr, h, x, 0, x + m_nNewButtonWidth + 4, h, 180);
    ProjectBarStroke(cr, h, x + 1, 1, x + m_nNewButtonWidth + 3, h - 1, 255);
    m_IconAdd.Draw(cr, double(x + 5), double(h - (h / 2 - 8) - 16));
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    ProjectBarText(cr, h, x + 25, 6, h, newText.GetString());
    cairo_restore(cr);

    ProjectBarStroke(cr, h, 0, 0, w, h, 100);
    cairo_destroy(cr);
    cairo_surface_flush(m_pBitmap);
    RenderHighlight(w, h);
}

void CQV_MivoControlProjectBar::RenderHighlight(int64_t w, int64_t h)
{
    if (!m_pHighlight || cairo_image_surface_get_width(m_pHighlight) != w ||
        cairo_image_surface_get_height(m_pHighlight) != h) {
        if (m_pHighlight)
            cairo_surface_destroy(m_pHighlight);
        m_pHighlight = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(w), int(h));
    }
    cairo_t* cr = cairo_create(m_pHighlight);
    cairo_set_source_surface(cr, m_pBitmap, 0, 0);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_set_line_width(cr, kProjectBarHighlightWidth);
    const double inset = kProjectBarHighlightWidth / 2;
    cairo_rectangle(cr, inset, inset, double(w) - 2 * inset, double(h) - 2 * inset);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m_pHighlight);
}

void CQV_MivoControlProjectBar::SetHighlightMode(int32_t mode)
{
    if (mode == m_nHighlightMode)
        return;
    m_nHighlightMode = mode;
    if (QV_NATIVE_VIEW view = GetNativeView())
        QV_RedrawPropView(view);
}

void CQV_MivoControlProjectBar::DrawView(cairo_t* pContext, int64_t width, int64_t height)
{
    if (!m_pBitmap || cairo_image_surface_get_width(m_pBitmap) != width ||
        cairo_image_surface_get_height(m_pBitmap) != height)
        Render();
    if (!m_pBitmap)
        return;
    cairo_surface_t* shown = m_nHighlightMode == 1 && m_pHighlight ? m_pHighlight : m_pBitmap;
    cairo_set_source_surface(pContext, shown, 0, 0);
    cairo_paint(pContext);
}

void CQV_MivoControlProjectBar::OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks)
{
    if (clicks == 2)
        OnDoubleClick(x, y, flags);
    else
        OnMouseDown(x, y, flags);
}

bool CQV_MivoControlProjectBar::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    const int64_t w = client.Width();
    const int64_t h = client.Height();
    if (x > w - 50 && x < w && y > 0 && y < h) {
        OnNewButtonExtra();
        return true;
    }
    for (size_t i = 0; i < m_TabEdges.size(); ++i) {
        if (m_TabEdges[i] <= x)
            continue;
        if (m_pWorkspace) {
            const int64_t edge = m_TabEdges[i];
            m_pWorkspace->SwitchDocument(int64_t(i));
            if (x > edge - 18)
                m_pWorkspace->OnCloseCommand();
        }
        return true;
    }
    const int64_t last = m_TabEdges.empty() ? 0 : m_TabEdges.back();
    if (x < last + m_nNewButtonWidth && m_pWorkspace)
        m_pWorkspace->ShowNewProjectDialog();
    return false;
}

bool CQV_MivoControlProjectBar::InsertPositionAt(int64_t x, int64_t* pIndex, int64_t* pEdge) const
{
    int64_t previous = 0;
    for (size_t i = 0; i < m_TabEdges.size(); ++i) {
        const int64_t edge = m_TabEdges[i];
        if (edge > x) {
            const bool rightHalf = edge - x < (edge - previous) / 2;
            if (pIndex)
                *pIndex = int64_t(i) + (rightHalf ? 1 : 0);
            if (pEdge)
                *pEdge = rightHalf ? edge : previous;
            return true;
        }
        previous = edge;
    }
    if (pIndex)
        *pIndex = int64_t(m_TabEdges.size());
    if (pEdge)
        *pEdge = previous;
    return false;
}
