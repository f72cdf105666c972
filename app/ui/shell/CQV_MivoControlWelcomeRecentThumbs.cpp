#include "app/ui/shell/CQV_MivoControlWelcomeRecentThumbs.h"

#include <algorithm>

#include "app/files/project/CQV_MivoVesk.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/shell/CQV_MivoWelcomeUI.h"
#include "app/ui/host/CQV_RecentMenu.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

void WelcomeCellSquare(cairo_t* cr, int64_t cell, int64_t columns)
{
    const int64_t c = cell % columns;
    const int64_t r = cell / columns;
    const double x = double(CQV_MivoControlWelcomeRecentThumbs::kMargin + CQV_MivoControlWelcomeRecentThumbs::kCellStep * c);
    const double y = double(CQV_MivoControlWelcomeRecentThumbs::kMargin + CQV_MivoControlWelcomeRecentThumbs::kCellStep * r);
    const double size = double(CQV_MivoControlWelcomeRecentThumbs::kCellSize);
    cairo_rectangle(cr, x, y, size, size);
}

} // namespace

void Mivo_DrawProjectPreview(cairo_t* cr, const CQV_Path& path, double x, double y)
{
    CQV_MivoVeskReader reader;
    CQV_ImagePng image;
    if (!reader.ReadPreview(path, image) || image.GetWidth() == 0 || image.GetHeight() == 0)
        return;
    uint8_t* pixels = nullptr;
    cairo_t* source = image.CreateBitmapContext(&pixels, false);
    if (!source)
        return;
    cairo_surface_t* picture = cairo_get_target(source);
    const double w = double(image.GetWidth());
    const double h = double(image.GetHeight());
    const double size = double(CQV_MivoControlWelcomeRecentThumbs::kCellSize);
    const double scale = (w > size || h > size) ? std::min(size / w, size / h) : 1.0;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rectangle(cr, 0, 0, size, size);
    cairo_clip(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_destroy(source);
    delete[] pixels;
}

CQV_MivoControlWelcomeRecentThumbs::~CQV_MivoControlWelcomeRecentThumbs()
{
    if (QV_NATIVE_VIEW view = GetNativeView())
        QV_ReleasePropView(view);
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
}

bool CQV_MivoControlWelcomeRecentThumbs::Attach(QV_NATIVE_VIEW view)
{
    return view && QV_AttachPropControl(this, view, this);
}

bool CQV_MivoControlWelcomeRecentThumbs::OnCreate(uint64_t, int64_t, int64_t)
{
    OnSize();
    return true;
}

void CQV_MivoControlWelcomeRecentThumbs::GetClientRect(QV_RECT* pRect)
{
    if (!pRect)
        return;
    if (IsNotAttached()) {
        *pRect = QV_RECT(0, 0, m_nWidth, m_nHeight);
        return;
    }
    const QV_RECT frame = QV_GetPropViewFrame(GetNativeView());
    *pRect = QV_RECT(0, 0, frame.Width(), frame.Height());
}

void CQV_MivoControlWelcomeRecentThumbs::Enable(bool enable)
{
    CQV_Control::Enable(enable);
    m_bInteractionEnabled = enable;
}

void CQV_MivoControlWelcomeRecentThumbs::Redraw()
{
    if (QV_NATIVE_VIEW view = GetNativeView())
        QV_RedrawPropView(view);
}

void CQV_MivoControlWelcomeRecentThumbs::OnSize()
{
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    ResizeSurface(client.Width(), client.Height());
    Render();
    Redraw();
}

void CQV_MivoControlWelcomeRecentThumbs::ResizeSurface(int64_t width, int64_t height)
{
    m_nWidth = std::max<int64_t>(width, 0);
    m_nHeight = std::max<int64_t>(height, 0);
    m_nColumns = m_nWidth >= kMargin + kCellStep ? (m_nWidth - kMargin) / kCellStep : 0;
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
    m_pSurface = nullptr;
    if (m_nWidth > 0 && m_nHeight > 0)
        m_pSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(m_nWidth), int(m_nHeight));
}

CQV_RecentMenuData* CQV_MivoControlWelcomeRecentThumbs::List() const
{
    return m_pList ? m_pList : &Mivo_GetAppSettings().m_RecentProjects;
}

void CQV_MivoControlWelcomeRecentThumbs::Render()
{
    QV_RECT client(0, 0, 0, 0);
    GetClientRect(&client);
    if (client.Width() > 0 && client.Height() > 0 && (client.Width() != m_nWidth || client.Height() != m_nHeight))
        ResizeSurface(client.Width(), client.Height());
    CQV_RecentMenuData* list = List();
    list->RemoveMissing();
    const int64_t n = int64_t(list->GetCount());
    m_nFullRows = m_nColumns > 0 ? n / m_nColumns : 0;
    m_nRemainder = m_nColumns > 0 ? n % m_nColumns : 0;
    m_nContentHeight = (m_nFullRows + (m_nRemainder > 0 ? 1 : 0)) * kCellSize;
    if (m_nHoveredCell >= CellCount())
        m_nHoveredCell = -1;
    if (!m_pSurface)
        return;
    cairo_t* cr = cairo_create(m_pSurface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (int64_t cell = 0; cell < CellCount(); ++cell)
        if (const CQV_Path* path = list->GetAt(cell))
            Mivo_DrawProjectPreview(cr, *path, double(kMargin + kCellStep * (cell % m_nColumns)),
                                    double(kMargin + kCellStep * (cell / m_nColumns)));
    StrokeCells(cr, -1, false);
    cairo_destroy(cr);
    cairo_surface_flush(m_pSurface);
}

void CQV_MivoControlWelcomeRecentThumbs::StrokeCells(cairo_t* cr, int64_t hovered, bool hovering)
{
    const int64_t full = m_nFullRows * m_nColumns;
    for (int64_t cell = 0; cell < CellCount(); ++cell) {
        // While the pointer moves, the full rows' frames are all 2 pixels wide.
        const bool wide = cell == hovered || (hovering && cell < full);
        cairo_set_line_width(cr, wide ? 2.0 : 1.0);
        if (cell == hovered)
            cairo_set_source_rgb(cr, 0.0, 0.0, 1.0);
        else
            cairo_set_source_rgb(cr, 180 / 255.0, 180 / 255.0, 180 / 255.0);
        WelcomeCellSquare(cr, cell, m_nColumns);
        cairo_stroke(cr);
    }
}

int64_t Mivo_PreviewGridCell(int64_t x, int64_t y, int64_t columns)
{
    using Grid = CQV_MivoControlWelcomeRecentThumbs;
    if (x < 0 || y < 0 || columns <= 0)
        return -1;
    const int64_t column = (x - Grid::kMargin) / Grid::kCellStep;
    const int64_t row = (y - Grid::kMargin) / Grid::kCellStep;
    if (column >= columns)
        return -1;
    return column + columns * row;
}

int64_t CQV_MivoControlWelcomeRecentThumbs::HitTest(int64_t x, int64_t y) const
{
    return Mivo_PreviewGridCell(x, y, m_nColumns);
}

CQV_Path* CQV_MivoControlWelcomeRecentThumbs::EntryAt(int64_t x, int64_t y) const
{
    const int64_t cell = HitTest(x, y);
    if (cell < 0 || cell >= int64_t(List()->GetCount()))
        return nullptr;
    return List()->GetAt(cell);
}

void CQV_MivoControlWelcomeRecentThumbs::OnHover(int64_t x, int64_t y)
{
    if (!m_bInteractionEnabled)
        return;
    const CQV_Path* path = EntryAt(x, y);
    m_nHoveredCell = path ? HitTest(x, y) : -1;
    if (m_pWelcome)
        m_pWelcome->SetRecentName(path ? CQV_String(path->GetFilenameString(true).c_str()) : CQV_String());
    if (m_pSurface) {
        cairo_t* cr = cairo_create(m_pSurface);
        StrokeCells(cr, m_nHoveredCell, true);
        cairo_destroy(cr);
        cairo_surface_flush(m_pSurface);
    }
    Redraw();
}

void CQV_MivoControlWelcomeRecentThumbs::OnClick(int64_t x, int64_t y)
{
    if (!m_bInteractionEnabled || !m_pWelcome)
        return;
    const CQV_Path* path = EntryAt(x, y);
    if (!path)
        return;
    // Opening the project closes this window, view and all: not while its click runs.
    const CQV_Path chosen = *path;
    CQV_MivoWelcomeUI* welcome = m_pWelcome;
    QV_PostToMainThread([welcome, chosen] {
        if (QV_IsLiveDialog(welcome))
            welcome->OpenRecent(chosen);
    });
}

void CQV_MivoControlWelcomeRecentThumbs::DrawView(cairo_t* pContext, int64_t width, int64_t height)
{
    if (!m_pSurface || width != m_nWidth || height != m_nHeight) {
        ResizeSurface(width, height);
        Render();
    }
    if (!m_pSurface)
        return;
    cairo_set_source_surface(pContext, m_pSurface, 0, 0);
    cairo_paint(pContext);
}

void CQV_MivoControlWelcomeRecentThumbs::OnViewMouseDown(int64_t x, int64_t y, uint64_t, int clicks)
{
    if (clicks == 1)
        OnClick(x, y);
}
