/*
 * Shows the palettes of the null-key set in two interchangeable views, both fed with the same
 * palette by the pane. Each view renders the visible rows into an off-screen surface and copies
 * that into the cairo context at the scroll position. Vertical scrolling counts rows, so a scroll
 * position of 3 means that the fourth row is on top. A click runs from OnMouseDown through Hit and
 * the view's HitColor to the pane, which hands the colour to the picker. Palettes and colours are
 * borrowed from the set and not freed here.
 */
#include "toolkit/ui/CQV_ColorPickerSwatchPane.h"

#include <algorithm>

#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ColorPickerDialog.h"
#include "toolkit/ui/QV_ColorPickerDraw_p.h"

namespace {
constexpr uint32_t kSwatchWhite = 0xFFFFFFFFu;
constexpr uint32_t kCellFrame = 0xFF888888u;   // 136, 136, 136
constexpr uint32_t kRowFrame = 0xFFCCCCCCu;    // 204, 204, 204
constexpr uint32_t kRowSelected = 0xFFFFD5B5u; // 181, 213, 255 (red packed low)
constexpr uint32_t kNameColor = 0xFF000000u;
constexpr long kNameFontSize = 10;
} // namespace

// ---- what the grid and the list share ----

bool CQV_ControlColorPickerPaletteView::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlColorPickerPaletteColorsNSViewControl_Impl>(this, view);
}

bool CQV_ControlColorPickerPaletteView::OnCreate(uint64_t, int64_t, int64_t)
{
    // The scroll view counts the content in rows of one cell.
    if (m_pScrollView)
        m_pScrollView->SetSteps(1, kQV_SwatchCell);
    return true;
}

void CQV_ControlColorPickerPaletteView::OnScroll(double x, double y)
{
    if (m_pScrollView)
        m_pScrollView->ScrollTo(int64_t(x), int64_t(y));
}

void CQV_ControlColorPickerPaletteView::OnScrolled(int64_t, int64_t)
{
    Redraw();
}

void CQV_ControlColorPickerPaletteView::OnSizeChanged()
{
    // GetContentSize reports m_VisibleWidth, and the grid derives its rows from it, so the new
    // width must be stored before the scroll view updates its document.
    CheckSize();
    if (m_pScrollView)
        m_pScrollView->UpdateDocumentSize();
    Redraw();
}

int64_t CQV_ControlColorPickerPaletteView::FirstVisibleRow()
{
    int64_t x = 0, y = 0;
    if (m_pScrollView)
        m_pScrollView->GetScrollPos(&x, &y);
    // The vertical scroll position is already a row number, so it needs no division by the cell
    // size. Negative positions count as row 0, which keeps the indexes computed from it from going
    // below zero.
    return std::max<int64_t>(0, y);
}

bool CQV_ControlColorPickerPaletteView::CheckSize()
{
    QV_RECT visible;
    if (m_pScrollView)
        m_pScrollView->GetVisibleRect(&visible);
    else
        GetClientRect(&visible);
    const int64_t w = visible.Width(), h = visible.Height();
    // An empty area keeps the previous size and surface, so no surface of zero width or height is
    // created.
    if (w <= 0 || h <= 0)
        return false;
    // The surface is kept while the size stays the same; the validity test forces its creation the
    // first time and after a failed one.
    if (w == m_VisibleWidth && h == m_VisibleHeight && m_Context.IsValid())
        return false;
    m_VisibleWidth = w;
    m_VisibleHeight = h;
    m_Context.Create(long(w), long(h), QV_GFX_KIND_VIEW_RGB);
    return true;
}

void CQV_ControlColorPickerPaletteView::Draw(cairo_t* pContext)
{
    if (!pContext)
        return;
    // The target is set only for the length of this call, which is what makes DrawVisible do
    // nothing at other times. Save and restore keep changes to the cairo state away from the
    // caller.
    m_pTarget = pContext;
    cairo_save(pContext);
    DrawVisible();
    cairo_restore(pContext);
    m_pTarget = nullptr;
}

void CQV_ControlColorPickerPaletteView::DrawVisible()
{
    if (!m_pTarget)
        return;
    // The size must be settled before Render, which takes its columns and last row from it and
    // draws into the surface created there.
    CheckSize();
    Render();
    // The surface holds the visible area: it goes where the document is scrolled to.
    int64_t sx = 0, sy = 0;
    if (m_pScrollView)
        m_pScrollView->GetScrollPos(&sx, &sy);
    const long w = m_Context.GetWidth(), h = m_Context.GetHeight();
    m_Context.DrawPartToCGContext(CQV_Rect<long>(0, 0, w, h), m_pTarget,
                                  CQV_Rect<long>(long(sx), long(sy), long(sx) + w, long(sy) + h));
}

void CQV_ControlColorPickerPaletteView::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    // Turns the document point into one relative to the visible area, as HitColor expects.
    // Scrolled to row 3, a click at y = 33 becomes 30, which is visible row 1; HitColor then adds
    // the 3 again and finds row 4.
    int64_t sx = 0, sy = 0;
    if (m_pScrollView)
        m_pScrollView->GetScrollPos(&sx, &sy);
    Hit(x - sx, y - sy);
}

void CQV_ControlColorPickerPaletteView::Hit(int64_t x, int64_t y)
{
    CQV_ColorPickerPaletteColor* color = HitColor(x, y);
    // A click beside the colours changes nothing: the earlier selection stays and the pane is not
    // told.
    if (!color)
        return;
    m_pSelected = color;
    Redraw();
    if (m_pPane)
        m_pPane->OnColorPicked(color);
}

void CQV_ControlColorPickerPaletteView::SetPalette(CQV_ColorPickerPalette* pPalette)
{
    m_pPalette = pPalette;
    if (m_pScrollView)
        m_pScrollView->ScrollTo(0, 0);
    Redraw();
}

// ---- grid ----

int64_t CQV_ControlColorPickerPaletteColors::RowsFor(int64_t count, int64_t columns)
{
    if (columns <= 0)
        return 0;
    // With 16 columns, 50 colours take 50 / 16 = 3 full rows plus one for the 2 left over, so 4;
    // 48 colours take exactly 3.
    return count / columns + (count % columns ? 1 : 0);
}

void CQV_ControlColorPickerPaletteColors::GetContentSize(double* pWidth, double* pHeight) const
{
    if (pWidth)
        *pWidth = double(m_VisibleWidth);
    // The height is in rows, not points, to match the scroll steps set in OnCreate. Until a size
    // has been measured the width is the initial 400, which gives 400 / 24 = 16 columns.
    if (pHeight)
        *pHeight = m_pPalette ? double(RowsFor(m_pPalette->GetColorCount(), ColumnsFor(m_VisibleWidth))) : 500.0;
}

void CQV_ControlColorPickerPaletteColors::SetPalette(CQV_ColorPickerPalette* pPalette)
{
    // The base stores the palette first, because the content height is computed from its colour
    // count.
    CQV_ControlColorPickerPaletteView::SetPalette(pPalette);
    if (m_pScrollView)
        m_pScrollView->UpdateDocumentSize();
}

CQV_ColorPickerPaletteColor* CQV_ControlColorPickerPaletteColors::HitColor(int64_t x, int64_t y)
{
    m_Columns = ColumnsFor(m_VisibleWidth);
    // Negative values need their own test, since -5 / 24 is 0 in C++ and would hit the first cell.
    // The last test rejects the strip right of the last full column: at width 400 the 16 columns
    // end at 384, so x = 390 gives column 16 and null.
    if (!m_pPalette || m_Columns <= 0 || x < 0 || y < 0 || x / kQV_SwatchCell >= m_Columns)
        return nullptr;
    // With 16 columns and row 2 on top, the point (50, 30) is column 2, visible row 1, so the
    // index is 2 + (1 + 2) * 16 = 50. An index past the last colour becomes null in GetColor.
    const int64_t index = x / kQV_SwatchCell + (y / kQV_SwatchCell + FirstVisibleRow()) * m_Columns;
    return m_pPalette->GetColor(index);
}

void CQV_ControlColorPickerPaletteColors::OnMouseMoved(int64_t x, int64_t y)
{
    if (!m_pPane)
        return;
    if (x < 0 || y < 0) {
        m_pPane->ShowColorName(nullptr);
        return;
    }
    int64_t sx = 0, sy = 0;
    if (m_pScrollView)
        m_pScrollView->GetScrollPos(&sx, &sy);
    // A point without a colour passes null on, which empties the name line.
    m_pPane->ShowColorName(HitColor(x - sx, y - sy));
}

void CQV_ControlColorPickerPaletteColors::Render()
{
    if (!m_Context.IsValid())
        return;
    m_Columns = ColumnsFor(m_VisibleWidth);
    m_Context.Clear(kSwatchWhite);
    if (!m_pPalette || m_Columns <= 0) {
        m_Context.Flush();
        return;
    }
    m_Context.SetLineWidth(1);
    const int64_t count = m_pPalette->GetColorCount();
    // The index runs through the palette from the first visible row, while cell counts from 0 to
    // give the place on the surface.
    for (int64_t index = m_Columns * FirstVisibleRow(), cell = 0; index < count; ++index, ++cell) {
        const int64_t row = cell / m_Columns, column = cell % m_Columns;
        // Stops at the first row that starts below the area, so a partly visible row is still
        // drawn: a height of 100 gets rows at 0, 24, 48, 72 and 96.
        if (row * kQV_SwatchCell >= m_VisibleHeight)
            break;
        const long x = long(column * kQV_SwatchCell), y = long(row * kQV_SwatchCell);
        const CQV_Rect<long> rc(x, y, x + long(kQV_SwatchCell), y + long(kQV_SwatchCell));
        m_Context.FillRect(rc, m_pPalette->GetColor(index)->m_Color.GetPackedRgb());
        m_Context.FrameRect(rc, kCellFrame);
    }
    m_Context.Flush();
}

// ---- list ----

void CQV_ControlColorPickerPaletteColorList::GetContentSize(double* pWidth, double* pHeight) const
{
    if (pWidth)
        *pWidth = double(m_VisibleWidth);
    if (pHeight)
        *pHeight = m_pPalette ? double(m_pPalette->GetColorCount()) : 0.0;
}

void CQV_ControlColorPickerPaletteColorList::SetPalette(CQV_ColorPickerPalette* pPalette)
{
    // The selected colour belongs to the old palette, so it is dropped before the base call asks
    // for a redraw.
    m_pSelected = nullptr;
    CQV_ControlColorPickerPaletteView::SetPalette(pPalette);
    if (m_pScrollView)
        m_pScrollView->UpdateDocumentSize();
}

CQV_ColorPickerPaletteColor* CQV_ControlColorPickerPaletteColorList::HitColor(int64_t x, int64_t y)
{
    if (!m_pPalette || x < 0 || y < 0)
        return nullptr;
    // The whole width of a row counts as its colour, so x has no upper limit. Below the last row
    // GetColor gives null.
    return m_pPalette->GetColor(y / kQV_SwatchCell + FirstVisibleRow());
}

void CQV_ControlColorPickerPaletteColorList::Render()
{
    if (!m_Context.IsValid())
        return;
    m_Context.Clear(kSwatchWhite);
    const int64_t first = FirstVisibleRow();
    if (!m_pPalette || first >= m_pPalette->GetColorCount()) {
        m_Context.Flush();
        return;
    }
    CQV_FontDesc font;
    font.SetSize(kNameFontSize);
    m_Context.SetFont(font);
    m_Context.SetLineWidth(1);
    const long W = long(m_VisibleWidth);
    for (int64_t index = first; index < m_pPalette->GetColorCount(); ++index) {
        const long y = long((index - first) * kQV_SwatchCell);
        if (y >= m_VisibleHeight)
            break;
        const CQV_ColorPickerPaletteColor* color = m_pPalette->GetColor(index);
        const CQV_Rect<long> row(0, y, W, y + long(kQV_SwatchCell));
        // The order of drawing matters: the highlight fills the whole row, so the frame, swatch
        // and name must come after it. Rows are matched by id.
        if (m_pSelected && color->m_Id == m_pSelected->m_Id)
            m_Context.FillRect(row, kRowSelected);
        m_Context.FrameRect(row, kRowFrame);
        // A swatch of 16 by 16, set in by 4 on the left, top and bottom of the 24-point row.
        m_Context.FillRect(CQV_Rect<long>(4, y + 4, 20, y + 20), color->m_Color.GetPackedRgb());
        m_Context.SetColor(kNameColor);
        m_Context.DrawText(color->m_Name.GetString(), 32, y + 17);
    }
    m_Context.Flush();
}

// ---- pane ----

CQV_ColorPickerSwatchPane::CQV_ColorPickerSwatchPane(CQV_ColorPickerDialog* pPicker)
    : m_List(this), m_Grid(this), m_pPicker(pPicker)
{
    // Each view is tied to its own scroll view, so the grid and the list keep separate scroll
    // positions and ShowMode can switch between them by showing one scroll view.
    m_List.AttachToScrollView(&m_ListScroll);
    m_Grid.AttachToScrollView(&m_GridScroll);
    SetDialogImpl(new CQVNS_Dialog_Impl(this));
}

CQV_ColorPickerSwatchPane::~CQV_ColorPickerSwatchPane() = default;

bool CQV_ColorPickerSwatchPane::AttachControls()
{
    AttachControl(QV_FourCC("mPal"), &m_Palettes);
    AttachControl(QV_FourCC("svPl"), &m_ViewSwitch);
    AttachControl(QV_FourCC("sCol"), &m_ColorName);
    AttachControl(QV_FourCC("uCll"), &m_List);
    AttachControl(QV_FourCC("uCpl"), &m_Grid);
    AttachControl(QV_FourCC("vCll"), &m_ListScroll);
    AttachControl(QV_FourCC("vCpl"), &m_GridScroll);
    return true;
}

bool CQV_ColorPickerSwatchPane::OnInitDialog()
{
    // The controls must be attached before UpdateControls fills and shows them.
    AttachControls();
    InitControls();
    UpdateControls(0, 0);
    return true;
}

void CQV_ColorPickerSwatchPane::UpdateControls(int64_t, int64_t)
{
    m_ViewSwitch.SetSelectedSegment(1);
    ShowMode(1);
    m_ColorName.SetText("", false);
    m_Palettes.ResetContent();
    m_pSet = QV_FindPaletteSet(nullptr);
    if (!m_pSet) {
        // Without a set both views get a null palette, so they do not keep one from an earlier
        // call.
        OnPaletteChanged();
        return;
    }
    // A palette without a name still gets an entry, because OnPaletteChanged uses the selected
    // position in the drop list as the index into the set.
    for (CQV_ColorPickerPalette* palette : m_pSet->m_Palettes)
        m_Palettes.AddString(palette->m_Name.GetString() ? palette->m_Name.GetString() : "");
    m_Palettes.SetCurSel(0);
    OnPaletteChanged();
}

int CQV_ColorPickerSwatchPane::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("svPl")) {
        ApplyViewSwitch();
        return 1;
    }
    if (command == QV_FourCC("mPal")) {
        OnPaletteChanged();
        // Applying the current mode again keeps the chosen view and, in the grid, clears the name
        // of a colour from the previous palette.
        ApplyViewSwitch();
        return 1;
    }
    return 0;
}

void CQV_ColorPickerSwatchPane::OnPaletteChanged()
{
    // No set, an empty set or no valid selection all end in null, which both views accept.
    CQV_ColorPickerPalette* palette = m_pSet ? m_pSet->GetPalette(m_Palettes.GetCurSel()) : nullptr;
    m_List.SetPalette(palette);
    m_Grid.SetPalette(palette);
}

void CQV_ColorPickerSwatchPane::ShowMode(int64_t mode)
{
    // Modes other than 0 and 1 leave the visible view as it is and only redraw.
    if (mode == 1) {
        m_ListScroll.Show(false);
        m_GridScroll.Show(true);
        m_ColorName.SetText("", false);
        m_ColorName.Show(true);
    } else if (mode == 0) {
        m_ListScroll.Show(true);
        m_GridScroll.Show(false);
        m_ColorName.Show(false);
    }
    if (m_pImpl)
        m_pImpl->Redraw();
}

void CQV_ColorPickerSwatchPane::OnColorPicked(CQV_ColorPickerPaletteColor* pColor)
{
    if (pColor && m_pPicker)
        m_pPicker->SetCurrentColor(pColor->m_Color);
}

void CQV_ColorPickerSwatchPane::ShowColorName(CQV_ColorPickerPaletteColor* pColor)
{
    const char* name = pColor ? pColor->m_Name.GetString() : nullptr;
    m_ColorName.SetText(name ? name : "", false);
}

void CQV_ColorPickerSwatchPane::ApplyViewSwitch()
{
    ShowMode(m_ViewSwitch.GetSelectedSegment());
}
