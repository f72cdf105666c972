#pragma once
// Drawing steps that the colour picker's own controls share: a surface kept
// at the control's size, drawn whole into the view's context.

#include <cairo.h>

#include <cstdint>

#include "toolkit/graphics/CQV_GfxContext2d.h"
#include "toolkit/ui/CQV_Control.h"

// Re-creates the surface when the control's client size changed (at least
// one point each way); answers that size.
inline void QV_FitSurfaceToClient(CQV_Control& control, CQV_GfxContext2d& gc, int kind, int64_t* pWidth,
                                  int64_t* pHeight)
{
    QV_RECT client;
    control.GetClientRect(&client);
    const int64_t w = client.Width() > 0 ? client.Width() : 1;
    const int64_t h = client.Height() > 0 ? client.Height() : 1;
    if (!gc.IsValid() || gc.GetWidth() != w || gc.GetHeight() != h)
        gc.Create(long(w), long(h), kind);
    *pWidth = w;
    *pHeight = h;
}

// The whole surface into the target at its top-left corner.
inline void QV_DrawWholeSurface(CQV_GfxContext2d& gc, cairo_t* pTarget)
{
    if (!pTarget || !gc.IsValid())
        return;
    const long w = gc.GetWidth(), h = gc.GetHeight();
    gc.DrawToCGContext(CQV_Rect<long>(0, 0, w, h), 0, pTarget, 0, 0, w, h);
}
