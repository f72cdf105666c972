/*
 * Works out which rows of a drawn list are in view and paints its row and overlay images with
 * cairo.
 */
#include "app/ui/cut/QV_CutListDrawing.h"

#include <algorithm>

int64_t QV_CutListFirstRow(CQV_ControlScrollViewContent& list)
{
    int64_t x = 0, row = 0;
    list.GetScrollPos(&x, &row);
    // A scroll position above the top counts as row 0.
    return std::max<int64_t>(0, row);
}

long QV_CutListVisibleRows(int64_t height, long rowHeight)
{
    const long h = long(std::max<int64_t>(0, height));
    // Rounds up: height 50 with rows of 20 gives (50 + 19) / 20 = 3. A row height of zero gives 0
    // instead of a division by zero.
    return rowHeight > 0 ? (h + rowHeight - 1) / rowHeight : 0;
}

void QV_CutListDrawDropLine(CQV_MivoGfxContext& overlay, CQV_MivoGfxContext& rows, double y, double length,
                            double lineWidth)
{
    cairo_t* cr = overlay.GetCairo();
    if (!cr || !rows.GetSurface())
        return;
    rows.Flush();
    cairo_save(cr);
    // SOURCE replaces the old pixels, so the drop line of the previous drag position disappears.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, rows.GetSurface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // On the pixel centres, so that the line stays sharp.
    const double mid = y + lineWidth / 2.0;
    overlay.SetColor(0xFF000000u);
    overlay.SetLineWidth(lineWidth);
    overlay.MoveTo(0.0, mid);
    overlay.LineTo(length, mid);
    overlay.Stroke();
    overlay.Flush();
}

void QV_CutListShowImage(cairo_t* pContext, const CQV_MivoGfxContext& shown, const QV_RECT& visible, int64_t height)
{
    cairo_surface_t* surface = shown.GetSurface();
    if (!pContext || !surface)
        return;
    cairo_surface_flush(surface);
    // The view's y already grows downward, so the image goes in unflipped.
    const double w = double(std::min<int64_t>(visible.Width(), shown.GetWidth()));
    // The smallest of the three heights wins, so nothing is painted past the image's end.
    const double h = double(std::min<int64_t>(std::min<int64_t>(height, visible.Height()), shown.GetHeight()));
    cairo_save(pContext);
    cairo_set_source_surface(pContext, surface, 0, 0);
    cairo_rectangle(pContext, 0, 0, w, h);
    cairo_fill(pContext);
    cairo_restore(pContext);
}
