/*
 * Paints the palette of the dialog's trace input into an off-screen surface and turns clicks into
 * changes of the dialog's settings. Render reads the palette, the settings and the scroll position
 * afresh, so a caller changes those first and then calls Redraw, which renders and passes on to
 * the base class. The column count is shared: Render lays out cells with it and OnClick divides by
 * it to find the same cell again. Vertical scroll positions count rows of swatches, not pixels.
 */
#include "app/ui/trace/CQV_MivoControlAutotrace4Palette.h"

#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePalette.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

CQV_MivoControlAutotrace4Palette::CQV_MivoControlAutotrace4Palette(CQV_MivoAutotrace4Dialog* dialog)
    : m_pDialog(dialog)
{
}

// Defined here because the header only forward-declares CQV_MivoGfxContext, and the unique_ptr
// needs the full type to delete it.
CQV_MivoControlAutotrace4Palette::~CQV_MivoControlAutotrace4Palette() = default;

// Returns -1 when the dialog, its trace input or the palette is missing, while 0 means an empty
// palette. A result of 0 or more therefore also tells Render and OnClick that those pointers can
// be followed.
long CQV_MivoControlAutotrace4Palette::PaletteCount() const
{
    if (m_pDialog == nullptr || m_pDialog->m_pTraceInput == nullptr) return -1;
    const CQV_ImagePalette* palette = m_pDialog->m_pTraceInput->GetPalette();
    return palette ? palette->GetCount() : -1;
}

bool CQV_MivoControlAutotrace4Palette::OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam)
{
    CQV_ControlScrollViewContent::OnCreate(id, ignored, ownerParam);
    // Scroll by whole rows.
    if (m_pScrollView) m_pScrollView->SetSteps(1, kSwatch);
    GetSize(&m_nWidth, &m_nHeight);
    m_nColumns = m_nWidth / kSwatch;
    ResizeSurface(m_nWidth, m_nHeight);
    Render();
    return true;
}

bool CQV_MivoControlAutotrace4Palette::Attach(QV_NATIVE_VIEW view) { return QV_AttachAutotracePaletteView(this, view); }

void CQV_MivoControlAutotrace4Palette::GetClientRect(QV_RECT* pRect)
{
    if (m_pScrollView) {
        m_pScrollView->GetVisibleRect(pRect);
        return;
    }
    CQV_ControlScrollViewContent::GetClientRect(pRect);
}

// The height is in rows, to match the scroll step of one row. It is the value from the last
// Render, or 1 before the grid was first laid out.
void CQV_MivoControlAutotrace4Palette::GetContentSize(double* pWidth, double* pHeight) const
{
    if (pWidth) *pWidth = static_cast<double>(m_nWidth);
    if (pHeight) *pHeight = static_cast<double>(m_nRows);
}

void CQV_MivoControlAutotrace4Palette::OnScrollTo(int64_t x, int64_t y)
{
    if (m_pScrollView) m_pScrollView->ScrollTo(x, y);
    Redraw();
}

void CQV_MivoControlAutotrace4Palette::Redraw()
{
    Render();
    CQV_ControlScrollViewContent::Redraw();
}

void CQV_MivoControlAutotrace4Palette::SetScrollView(CQV_ControlScrollView* scrollView)
{
    AttachToScrollView(scrollView);
}

void CQV_MivoControlAutotrace4Palette::Update(bool redraw)
{
    if (redraw) Redraw();
}

void CQV_MivoControlAutotrace4Palette::OnResize()
{
    QV_RECT visible;
    GetVisibleRect(&visible);
    m_nWidth = visible.Width();
    m_nHeight = visible.Height();
    m_nColumns = m_nWidth / kSwatch;
    // Render finds the stored size already equal to the visible one and does not build the surface
    // a second time.
    ResizeSurface(m_nWidth, m_nHeight);
    Redraw();
}

void CQV_MivoControlAutotrace4Palette::OnMouseDown(int64_t x, int64_t y) { OnClick(x, y); }

void CQV_MivoControlAutotrace4Palette::ResizeSurface(int64_t width, int64_t height)
{
    // The old surface goes first, so a zero size or a failed Create leaves m_pBack null, which
    // Render takes as nothing to draw on. Pointers got earlier from GetViewSurface end here.
    m_pBack.reset();
    if (width <= 0 || height <= 0) return;
    auto surface = std::make_unique<CQV_MivoGfxContext>();
    if (surface->Create(static_cast<long>(width), static_cast<long>(height), QV_GFX_KIND_VIEW_RGB))
        m_pBack = std::move(surface);
}

void CQV_MivoControlAutotrace4Palette::Refresh()
{
    Render();
    if (m_pScrollView) m_pScrollView->ScrollTo(0, 0);
}

void CQV_MivoControlAutotrace4Palette::Render()
{
    int64_t scrollX = 0, firstRow = 0;
    GetScrollPos(&scrollX, &firstRow);
    QV_RECT visible;
    GetVisibleRect(&visible);
    if (visible.Width() != m_nWidth || visible.Height() != m_nHeight) {
        m_nWidth = visible.Width();
        m_nHeight = visible.Height();
        m_nColumns = m_nWidth / kSwatch;
        ResizeSurface(m_nWidth, m_nHeight);
    }
    if (!m_pBack) return;
    m_pBack->Clear(0xFFFFFFFFu);
    const long count = PaletteCount();
    if (count < 0) return;
    m_nColumns = m_nWidth / kSwatch;
    // A strip narrower than one swatch has no layout: it stays blank.
    if (m_nColumns <= 0) return;
    // Rounds up so that a part-filled last row counts: 20 colours in 12 columns give (20 + 11) /
    // 12 = 2 rows.
    m_nRows = (count + m_nColumns - 1) / m_nColumns;
    const CQV_ImagePalette* palette = m_pDialog->m_pTraceInput->GetPalette();
    const CQV_TraceBitmapSettings* settings = m_pDialog->m_pSettings;
    int64_t cell = 0;
    // Skips the rows scrolled off the top, while cell still starts at 0: with firstRow 2 and 12
    // columns, colour 24 lands in the top left corner.
    for (int64_t index = firstRow * m_nColumns; index < count; ++index, ++cell) {
        const int64_t x = (cell % m_nColumns) * kSwatch, y = (cell / m_nColumns) * kSwatch;
        // Stops at the first row that starts below the surface; a row cut by the bottom edge is
        // still drawn.
        if (y >= m_nHeight) break;
        const QV_RGBA_COLOR* entry = palette->m_Colors[static_cast<size_t>(index)];
        const uint32_t packed = entry->red | (entry->green << 8) | (entry->blue << 16) | 0xFF000000u;
        const CQV_Rect<long> rc(static_cast<long>(x), static_cast<long>(y), static_cast<long>(x + kSwatch),
                                static_cast<long>(y + kSwatch));
        m_pBack->FillRect(rc, packed);
        // Without settings, or from index 256 on, a colour counts as enabled. OnClick uses the
        // same limit and leaves such colours alone.
        const bool enabled = settings == nullptr || index >= 256 || settings->bColorEnabled[index];
        if (!enabled) {
            m_pBack->SetLineWidth(1.0);
            m_pBack->SetColor(0xFFFFFFFFu);
            m_pBack->MoveTo(static_cast<double>(x - 2), static_cast<double>(y - 2));
            m_pBack->LineTo(static_cast<double>(x + 30), static_cast<double>(y + 30));
            m_pBack->Stroke();
            m_pBack->SetColor(0xFF0000FFu);
            m_pBack->MoveTo(static_cast<double>(x), static_cast<double>(y));
            m_pBack->LineTo(static_cast<double>(x + kSwatch), static_cast<double>(y + kSwatch));
            m_pBack->Stroke();
        }
        m_pBack->DrawSunkenFrame(rc);
    }
}

void CQV_MivoControlAutotrace4Palette::OnClick(int64_t x, int64_t y)
{
    const long count = PaletteCount();
    // The last test rejects the strip right of the grid: at width 400 the 12 columns end at 384,
    // and x = 390 would otherwise give column 12, the first swatch of the next row.
    if (count < 0 || m_nColumns <= 0 || x < 0 || y < 0 || x >= m_nColumns * kSwatch) return;
    int64_t scrollX = 0, firstRow = 0;
    GetScrollPos(&scrollX, &firstRow);
    // With 12 columns and firstRow 1, a click at (70, 40) gives 2 + (1 + 1) * 12 = 26.
    const int64_t index = x / kSwatch + (y / kSwatch + firstRow) * m_nColumns;
    if (index >= count || index >= 256 || m_pDialog->m_pSettings == nullptr) return;
    bool& enabled = m_pDialog->m_pSettings->bColorEnabled[index];
    enabled = !enabled;
    Redraw();
}
