#pragma once
// What the cut window's drawn row lists share: each draws the rows in view into a
// row image, copies it with the drop line into an overlay image while a row is
// dragged, and shows one of the two at the top left of its visible part.

#include <cairo.h>

#include <cstdint>

#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlScrollView.h"

// The first row in view (the scroll view moves by whole rows).
int64_t QV_CutListFirstRow(CQV_ControlScrollViewContent& list);
// Rows that fit in a height, the last one partly shown included.
long QV_CutListVisibleRows(int64_t height, long rowHeight);
// The overlay becomes the row image with a black drop line of the width at y.
void QV_CutListDrawDropLine(CQV_MivoGfxContext& overlay, CQV_MivoGfxContext& rows, double y, double length,
                            double lineWidth);
// The image shown, as far as the visible rectangle and the height reach.
void QV_CutListShowImage(cairo_t* pContext, const CQV_MivoGfxContext& shown, const QV_RECT& visible, int64_t height);
