/*
 * Sizes a list's content view to its rows and draws what the rows share. The width comes from
 * Attach, FitToScrollView or SetWidth, but reaches the view only at the next Refresh with redraw
 * set. A derived list calls BeginRows once per paint, since it covers everything, then
 * DrawRowFrame for each row.
 */
#include "app/ui/effects/CQV_MivoControlSwatchRows.h"

#include <algorithm>

CQV_MivoControlSwatchRows::~CQV_MivoControlSwatchRows()
{
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_ReleasePropView(view);
}

bool CQV_MivoControlSwatchRows::Attach(QV_NATIVE_VIEW view)
{
    if (!QV_AttachPropControl(this, view, this))
        return false;
    m_ContentWidth = std::max<int64_t>(QV_GetPropViewFrame(view).Width(), 1);
    return true;
}

void CQV_MivoControlSwatchRows::FitToScrollView(QV_NATIVE_VIEW scrollView)
{
    if (scrollView)
        m_ContentWidth = std::max<int64_t>(QV_GetPropViewFrame(scrollView).Width() - 18, 1);
}

void CQV_MivoControlSwatchRows::Refresh(bool redraw)
{
    QV_NATIVE_VIEW view = GetNativeHandle();
    if (!redraw || !view)
        return;
    QV_RECT frame = QV_GetPropViewFrame(view);
    frame.right = frame.left + std::max<int64_t>(m_ContentWidth, 1);
    // Five rows of height 20 give 100; an empty list still gets a height of 1.
    frame.bottom = frame.top + std::max<int64_t>(GetRowCount() * m_RowHeight, 1);
    QV_SetPropViewFrame(view, frame);
    QV_RedrawPropView(view);
}

void CQV_MivoControlSwatchRows::BeginRows(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_set_line_width(cr, 1);
}

void CQV_MivoControlSwatchRows::DrawRowFrame(cairo_t* cr, double top, int64_t width, bool selected)
{
    // The fill goes first, or it would cover the inner half of the frame.
    if (selected) {
        cairo_set_source_rgb(cr, 181 / 255.0, 213 / 255.0, 1.0);
        cairo_rectangle(cr, 0, top, double(width), double(m_RowHeight));
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 204 / 255.0, 204 / 255.0, 204 / 255.0);
    // The half unit centres the 1 wide line on whole pixels: at width 100 it runs from 0.5 to
    // 99.5.
    cairo_rectangle(cr, 0.5, top + 0.5, double(width) - 1, double(m_RowHeight) - 1);
    cairo_stroke(cr);
}
