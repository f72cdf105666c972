#pragma once
// The text of the bars of tabs above and under the mat: 11-point sans, upright on
// the tabs and italic on the add buttons.

#include <cairo.h>

#include <cstdint>

inline void Mivo_TabBarFont(cairo_t* cr, bool italic)
{
    cairo_select_font_face(cr, "Sans", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
}

// Whole pixels, rounded.
inline int64_t Mivo_TabBarTextWidth(cairo_t* cr, const char* pText)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, pText ? pText : "", &extents);
    return int64_t(extents.x_advance + 0.5);
}
