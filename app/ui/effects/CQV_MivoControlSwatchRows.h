#pragma once
// A list of rows drawn in a scroll view's content view, each row a swatch and a
// name (gradient presets, pens): what the lists share is their view, their size
// following the number of rows, and the look of a row's frame and selection.

#include <cairo.h>

#include <cstdint>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_MivoControlSwatchRows : public CQV_Control, public CQV_MivoPropViewClient {
public:
    explicit CQV_MivoControlSwatchRows(int64_t rowHeight) : m_RowHeight(rowHeight) {}
    ~CQV_MivoControlSwatchRows() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    // The content view takes the rows' height; then it is drawn again.
    void Refresh(bool redraw);
    void SetWidth(int64_t width) override { m_ContentWidth = width; }
    // The width inside the scroll view beside its vertical scroll bar.
    void FitToScrollView(QV_NATIVE_VIEW scrollView);
    virtual int64_t GetRowCount() const = 0;
    void OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int) override { OnMouseDown(x, y, flags); }
    virtual void OnMouseDown(int64_t x, int64_t y, uint64_t flags) = 0;

protected:
    // White, then the fonts rows use for their names.
    void BeginRows(cairo_t* pContext);
    // The selection colour (when selected) and the grey frame of the row at top.
    void DrawRowFrame(cairo_t* pContext, double top, int64_t width, bool selected);
    // The row under a point of the content, or -1.
    int64_t RowAt(int64_t y) const { return y >= 0 ? y / m_RowHeight : -1; }

    int64_t m_RowHeight;
    int64_t m_ContentWidth = 1;
};
