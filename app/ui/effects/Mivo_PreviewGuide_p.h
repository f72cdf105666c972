#pragma once
// The guide line of the interactive previews: while the button is down, a line through
// the pointer across the whole view shows where the release puts a line; over a line,
// a resize cursor.

#include <cairo.h>

#include <cstdint>

#include "toolkit/ui/QV_Cursor.h"

// The two resize cursors from their pictures, hot spot (8, 8); without the pictures the
// system's resize cursors stand in.
inline void Mivo_LoadPreviewCursors(QV_CURSOR& northSouth, QV_CURSOR& westEast)
{
    northSouth.LoadImage("cursor_ns.png", 8, 8);
    westEast.LoadImage("cursor_we.png", 8, 8);
    northSouth.SetKind(QV_CURSOR::kResizeUpDown);
    westEast.SetKind(QV_CURSOR::kResizeLeftRight);
}

inline void Mivo_StrokePreviewGuide(cairo_t* pContext, bool horizontal, int64_t x, int64_t y, double width,
                                    double height)
{
    if (!pContext)
        return;
    cairo_save(pContext);
    cairo_set_source_rgb(pContext, 0.0, 0.5, 1.0);
    cairo_set_line_width(pContext, 1.0);
    if (horizontal) {
        cairo_move_to(pContext, 0, double(y) + 0.5);
        cairo_line_to(pContext, width, double(y) + 0.5);
    } else {
        cairo_move_to(pContext, double(x) + 0.5, 0);
        cairo_line_to(pContext, double(x) + 0.5, height);
    }
    cairo_stroke(pContext);
    cairo_restore(pContext);
}
