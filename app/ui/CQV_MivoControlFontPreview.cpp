/*
 * Lays out one cell per font, or per picked font, and draws the visible ones into a buffer the
 * size of the visible area. Refresh runs Layout, Render and Redraw in that order, because Render
 * relies on the pitches, the column count and the buffer that Layout sets. Scrolling needs only
 * Render and Redraw. Samples are text copies cached by font index and made when their cells come
 * into view, while m_LaidOut translates cells to font indexes for drawing and clicks.
 */
#include "app/ui/CQV_MivoControlFontPreview.h"

#include <algorithm>
#include <cmath>

#include "app/bridges/CQV_MivoFontPreviewViews.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/files/project/CQV_MivoProjectPreview.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

constexpr double kPixelsPerUnit = 96.0;

void SetRgb(cairo_t* cr, uint32_t argb)
{
    cairo_set_source_rgb(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0);
}

} // namespace

CQV_MivoControlFontPreview::CQV_MivoControlFontPreview(CQV_MivoWorkspaceHost* pWorkspace, CQV_Dialog* pWindow)
    : m_pWorkspace(pWorkspace), m_pWindow(pWindow)
{
}

// Defined here because the unique_ptr members hold types the header only forward declares, and
// deleting them needs the complete types.
CQV_MivoControlFontPreview::~CQV_MivoControlFontPreview() = default;

bool CQV_MivoControlFontPreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachFontPreviewView(this, view);
}

CQV_MivoFontList* CQV_MivoControlFontPreview::Fonts() const
{
    return m_pWorkspace ? m_pWorkspace->GetFontList() : nullptr;
}

int64_t CQV_MivoControlFontPreview::FontCount() const
{
    const CQV_MivoFontList* fonts = Fonts();
    return fonts ? fonts->GetCount(CQV_MivoFontList::kListAll) : 0;
}

void CQV_MivoControlFontPreview::GetClientRect(QV_RECT* pRect)
{
    // Layout and the buffer work on the visible part, not on the whole scrolled content, whose
    // height GetContentSize reports.
    if (m_pScrollView) {
        m_pScrollView->GetVisibleRect(pRect);
        return;
    }
    CQV_ControlScrollViewContent::GetClientRect(pRect);
}

void CQV_MivoControlFontPreview::GetContentSize(double* pWidth, double* pHeight) const
{
    if (pWidth)
        *pWidth = double(m_nWidth);
    if (pHeight)
        *pHeight = double(m_nContentHeight);
}

int64_t CQV_MivoControlFontPreview::ScrollY() const
{
    int64_t x = 0, y = 0;
    const_cast<CQV_MivoControlFontPreview*>(this)->GetScrollPos(&x, &y);
    // A negative scroll position counts as the top, so the row numbers derived from it never go
    // below zero.
    return std::max<int64_t>(y, 0);
}

void CQV_MivoControlFontPreview::OnScroll(double, double)
{
    Render();
    CQV_ControlScrollViewContent::Redraw();
}

void CQV_MivoControlFontPreview::SetObject(CQV_MivoObject* pObject)
{
    // MakeSamples casts copies of this object to a text class, so any other type is treated as no
    // object. The pointer is not owned and has to stay valid while it is set.
    m_pObject = pObject && pObject->m_Type == kMivoTypeText ? pObject : nullptr;
    // The cached samples are copies of the previous text. Clearing before the resize makes every
    // slot null, so all of them are made anew.
    m_Samples.clear();
    m_Samples.resize(size_t(FontCount()));
    // The first ones are there at once; the rest as they scroll into view.
    Layout();
    MakeSamples(0, int64_t(m_LaidOut.size()));
    Refresh();
}

void CQV_MivoControlFontPreview::SetScale(double scale)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    // The cached samples stay, since the scale only changes the rectangle they are drawn into.
    if (!(scale > 0) || scale == m_Scale)
        return;
    m_Scale = scale;
    Refresh();
}

void CQV_MivoControlFontPreview::SetSelectionOnly(bool only)
{
    m_bSelectionOnly = only;
    if (GetScrollView())
        GetScrollView()->ScrollTo(0, 0);
    Refresh();
}

void CQV_MivoControlFontPreview::ClearChosen()
{
    m_Chosen.clear();
    Refresh();
}

CQV_MivoFontRef* CQV_MivoControlFontPreview::GetChosenFont(int64_t* pIndex) const
{
    if (m_Chosen.size() != 1)
        return nullptr;
    const CQV_MivoFontList* fonts = Fonts();
    CQV_MivoFontRef* font = fonts ? fonts->GetAt(long(m_Chosen.front()), CQV_MivoFontList::kListAll) : nullptr;
    // The index is written only when a font is returned; otherwise the caller's variable keeps its
    // value.
    if (font && pIndex)
        *pIndex = m_Chosen.front();
    return font;
}

int64_t CQV_MivoControlFontPreview::GetMadeCount() const
{
    return std::count_if(m_Samples.begin(), m_Samples.end(), [](const auto& s) { return s != nullptr; });
}

void CQV_MivoControlFontPreview::Layout()
{
    QV_RECT visible(0, 0, 0, 0);
    GetClientRect(&visible);
    m_nWidth = std::max<int64_t>(visible.Width(), 0);
    m_nHeight = std::max<int64_t>(visible.Height(), 0);
    int64_t w = kEmptyCell, h = kEmptyCell;
    if (m_pObject) {
        double inchesW = 0, inchesH = 0;
        Mivo_GetPreviewObjectsSize({m_pObject}, &inchesW, &inchesH);
        w = int64_t(inchesW * kPixelsPerUnit);
        h = int64_t(inchesH * kPixelsPerUnit);
    }
    // At least one pixel, so that a tiny scale or an empty text still gives usable pitches.
    m_nSampleWidth = std::max<int64_t>(int64_t(double(w) * m_Scale), 1);
    m_nSampleHeight = std::max<int64_t>(int64_t(double(h) * m_Scale), 1);
    // Narrow samples stand in columns of one width; wider ones take their own.
    if (m_nSampleWidth <= 149) {
        m_nColumnPitch = 166;
        // Keeps the right edge of the first sample at 160: a width of 100 gives a margin of 60.
        // The two cases meet smoothly, as width 149 gives pitch 166 and margin 11, and width 150
        // gives 166 and 10.
        m_nLeftMargin = 160 - m_nSampleWidth;
    } else {
        m_nColumnPitch = m_nSampleWidth + 16;
        m_nLeftMargin = 10;
    }
    m_nRowPitch = m_nSampleHeight + 30;
    // With a view 800 wide and samples of 100, (800 - 60) / 166 gives 4 columns. The minimum of 1
    // covers views narrower than one cell and keeps the row division below from dividing by zero.
    m_nColumns = std::max<int64_t>((m_nWidth - m_nLeftMargin) / m_nColumnPitch, 1);
    m_LaidOut.clear();
    const int64_t n = FontCount();
    if ((int64_t)m_Samples.size() != n)
        m_Samples.resize(size_t(n));
    // Picks past the end of a shortened font list are dropped before they can be laid out.
    m_Chosen.erase(std::remove_if(m_Chosen.begin(), m_Chosen.end(), [n](int64_t i) { return i >= n; }),
                   m_Chosen.end());
    if (m_bSelectionOnly)
        m_LaidOut = m_Chosen;
    else
        for (int64_t i = 0; i < n; ++i)
            m_LaidOut.push_back(i);
    // Rounds up so that a partly filled last row counts: 10 cells in 4 columns make 3 rows.
    const int64_t rows = (int64_t(m_LaidOut.size()) + m_nColumns - 1) / m_nColumns;
    const int64_t wanted = std::max<int64_t>(rows * m_nRowPitch + 10, 1);
    if (wanted != m_nContentHeight) {
        // Stored before the scroll view is told, because GetContentSize reports this member.
        m_nContentHeight = wanted;
        if (m_pScrollView)
            m_pScrollView->UpdateDocumentSize();
    }
    if (m_nWidth > 0 && m_nHeight > 0) {
        int64_t bw = 0, bh = 0;
        if (m_Buffer && m_Buffer->GetSurface()) {
            bw = cairo_image_surface_get_width(m_Buffer->GetSurface());
            bh = cairo_image_surface_get_height(m_Buffer->GetSurface());
        }
        // The buffer is replaced only when the visible size changed. If creation fails it becomes
        // null, and Render then returns without drawing.
        if (bw != m_nWidth || bh != m_nHeight) {
            auto buffer = std::make_unique<CQV_MivoGfxContext>();
            m_Buffer = buffer->Create(long(m_nWidth), long(m_nHeight), QV_GFX_KIND_VIEW_RGB) ? std::move(buffer)
                                                                                             : nullptr;
        }
    }
}

void CQV_MivoControlFontPreview::MakeSamples(int64_t from, int64_t to)
{
    CQV_MivoFontList* fonts = Fonts();
    if (!m_pObject || !fonts)
        return;
    int64_t made = 0;
    // Only newly made samples count towards kBatch, so cells that already have one do not use up
    // the batch.
    for (int64_t cell = std::max<int64_t>(from, 0); cell < std::min<int64_t>(to, m_LaidOut.size()) && made < kBatch;
         ++cell) {
        const int64_t index = m_LaidOut[size_t(cell)];
        if (index < 0 || size_t(index) >= m_Samples.size() || m_Samples[size_t(index)])
            continue;
        CQV_MivoFontRef* font = fonts->GetAt(long(index), CQV_MivoFontList::kListAll);
        std::unique_ptr<CQV_MivoObject> copy(font ? m_pObject->Clone(0xFFFF, 0xFFFF) : nullptr);
        if (!copy)
            continue;
        // SetFont is given a local copy rather than the font list's own entry.
        CQV_MivoFontRef use(*font);
        static_cast<CQV_MivoObjectGroupText*>(copy.get())->SetFont(&use, nullptr, true);
        m_Samples[size_t(index)] = std::move(copy);
        ++made;
    }
}

int64_t CQV_MivoControlFontPreview::HitTest(int64_t x, int64_t y) const
{
    const int64_t docY = y + ScrollY();
    // The left margin is tested first because integer division rounds towards zero and would put a
    // point just left of the grid into column 0.
    if (x < m_nLeftMargin || docY < 0 || m_nColumnPitch <= 0 || m_nRowPitch <= 0)
        return -1;
    const int64_t column = (x - m_nLeftMargin) / m_nColumnPitch;
    if (column >= m_nColumns)
        return -1;
    // With 4 columns and a row pitch of 130, y 50 at scroll 200 is document position 250, thus row
    // 1; column 1 there is cell 5. The gaps and the name band belong to the cell as well.
    const int64_t cell = (docY / m_nRowPitch) * m_nColumns + column;
    return cell < int64_t(m_LaidOut.size()) ? cell : -1;
}

void CQV_MivoControlFontPreview::TogglePick(int64_t x, int64_t y, uint64_t)
{
    const int64_t cell = HitTest(x, y);
    if (cell < 0)
        return;
    const int64_t index = m_LaidOut[size_t(cell)];
    // Inserting at the lower bound keeps m_Chosen sorted and free of duplicates, which the binary
    // search in Render depends on.
    auto at = std::lower_bound(m_Chosen.begin(), m_Chosen.end(), index);
    if (at != m_Chosen.end() && *at == index)
        m_Chosen.erase(at);
    else
        m_Chosen.insert(at, index);
    UpdateChangeButton();
    // With only the picked samples shown, an unpicked one leaves the grid here.
    Refresh();
}

void CQV_MivoControlFontPreview::UpdateChangeButton()
{
    if (m_pChangeButton)
        m_pChangeButton->Enable(m_Chosen.size() == 1);
}

void CQV_MivoControlFontPreview::Refresh()
{
    Layout();
    Render();
    CQV_ControlScrollViewContent::Redraw();
}

void CQV_MivoControlFontPreview::Render()
{
    cairo_surface_t* surface = m_Buffer ? m_Buffer->GetSurface() : nullptr;
    if (!surface)
        return;
    const int64_t scroll = ScrollY();
    const int64_t firstRow = scroll / m_nRowPitch;
    const int64_t lastRow = (scroll + m_nHeight) / m_nRowPitch;
    // The end is exclusive, hence the extra row. At scroll 200, height 400, row pitch 130 and 4
    // columns, rows 1 to 4 are visible and cells 4 to 19 are requested. Cells beyond the batch
    // limit get a frame and name but no sample in this pass.
    MakeSamples(firstRow * m_nColumns, (lastRow + 1) * m_nColumns);
    cairo_t* cr = cairo_create(surface);
    SetRgb(cr, 0xffdddddd);
    cairo_paint(cr);
    cairo_destroy(cr);
    const CQV_MivoFontList* fonts = Fonts();
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        for (int64_t column = 0; column < m_nColumns; ++column) {
            const int64_t cell = row * m_nColumns + column;
            if (cell >= int64_t(m_LaidOut.size()))
                break;
            const int64_t index = m_LaidOut[size_t(cell)];
            const long x = long(m_nLeftMargin + column * m_nColumnPitch);
            // Negative for a row that is partly scrolled off the top: row 1 at scroll 200 with
            // pitch 130 starts at -62.
            const long y = long(row * m_nRowPitch - scroll + 8);
            if (CQV_MivoObject* sample = size_t(index) < m_Samples.size() ? m_Samples[size_t(index)].get() : nullptr) {
                CQV_MivoObjectPreview preview;
                preview.m_Objects.push_back(sample);
                preview.Draw(*m_Buffer, CQV_Rect<long>(x, y, x + long(m_nSampleWidth), y + long(m_nSampleHeight)),
                             kMivoPreviewDrawFlags);
            }
            // Each cell gets its own cairo context, so the clip set for its name ends with it and
            // does not cut off the next cell.
            cr = cairo_create(surface);
            const bool picked = std::binary_search(m_Chosen.begin(), m_Chosen.end(), index);
            SetRgb(cr, picked ? 0xffff0000 : 0xffbbbbbb);
            cairo_set_line_width(cr, picked ? 2.0 : 1.0);
            cairo_rectangle(cr, x - 3.5, y - 3.5, double(m_nSampleWidth) + 7, double(m_nSampleHeight) + 7);
            cairo_stroke(cr);
            const CQV_MivoFontRef* font = fonts ? fonts->GetAt(long(index), CQV_MivoFontList::kListAll) : nullptr;
            if (font && font->m_Name.GetString()) {
                // The clip stops a long name 8 pixels short of a full column pitch, so it cannot
                // run into the next name.
                cairo_rectangle(cr, x - 4, y + double(m_nSampleHeight) + 4, double(m_nColumnPitch - 8),
                                double(kNameBand + 2));
                cairo_clip(cr);
                cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
                cairo_set_font_size(cr, 11.0);
                SetRgb(cr, 0xff000000);
                cairo_move_to(cr, x - 3, y + double(m_nSampleHeight) + 4 + kNameBand - 2);
                cairo_show_text(cr, font->m_Name.GetString());
            }
            cairo_destroy(cr);
        }
    }
    // Cairo may hold back drawing; the flush completes it before the surface's pixels are read
    // directly.
    cairo_surface_flush(surface);
}
