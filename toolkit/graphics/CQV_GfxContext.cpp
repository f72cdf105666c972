/*
 * Draws shapes, text and icons through cairo into a pixel buffer that the object allocates itself,
 * and copies the result to other cairo contexts. Create builds the buffer, surface, context and
 * default font; until it succeeds the drawing calls return without effect. Colour, line width,
 * path and matrix live in the cairo context and carry over from one call to the next, while the
 * font is a member. The text methods lay out with Pango and look at the sign of the matrix's y
 * scale, so glyphs stand upright before and after FlipVertical.
 */
#include "toolkit/graphics/CQV_GfxContext.h"

#include <new>
#include <pango/pangocairo.h>

#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/graphics/CQV_Icon.h"

namespace {
// Red sits in the lowest byte: 0x0000FF is pure red, and 0xFF8000 gives blue 255, green 128 and
// red 0. The top byte is ignored.
void SetPacked(cairo_t* cr, uint32_t c)
{
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

void AddRectPath(cairo_t* cr, const CQV_Rect<long>& rc)
{
    cairo_rectangle(cr, (double)rc.left, (double)rc.top, (double)(rc.right - rc.left), (double)(rc.bottom - rc.top));
}

// Text is laid out in a top-down space at the baseline point, whatever the bitmap's
// current orientation, so it never comes out upside down.
void UprightAt(cairo_t* cr, double x, double y)
{
    // The translation and the possible flip stay in the context, so the caller has to save the
    // state before and restore it after.
    cairo_translate(cr, x, y);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.yy < 0.0)
        cairo_scale(cr, 1.0, -1.0);
}
} // namespace

CQV_GfxContext::CQV_GfxContext() = default;

CQV_GfxContext::~CQV_GfxContext() { Release(); }

// The order matters: the context draws on the surface, and the surface uses m_pPixels without
// owning it, so the memory goes last. Each pointer is nulled, which lets Release run again from
// Create and the destructor.
void CQV_GfxContext::Release()
{
    if (m_pCGContext)
        cairo_destroy(m_pCGContext);
    m_pCGContext = nullptr;
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
    m_pSurface = nullptr;
    delete[] m_pPixels;
    m_pPixels = nullptr;
    if (m_pFont)
        pango_font_description_free(m_pFont);
    m_pFont = nullptr;
    m_bHasColor = false;
}

// Sizes below 1 are raised to 1. nBitsPerPixel is only stored; the buffer has 4 bytes a pixel
// whatever its value. Bounds and font are set before the first failure exit, so GetSize answers
// the requested size even when no bitmap was made.
bool CQV_GfxContext::Create(long nWidth, long nHeight, long nBitsPerPixel)
{
    Release();
    m_nBitsPerPixel = nBitsPerPixel;
    if (nWidth < 1)
        nWidth = 1;
    if (nHeight < 1)
        nHeight = 1;
    m_rcBounds = CQV_Rect<long>(0, 0, nWidth, nHeight);
    m_pFont = pango_font_description_from_string("Helvetica 12");
    m_nBytesPerRow = nWidth * 4;
    // cairo's image surfaces go no further than 32767 pixels a side; the test also keeps the casts
    // to int below in range.
    if (nWidth > 32767 || nHeight > 32767)
        return false;
    m_pPixels = new (std::nothrow) uint8_t[(size_t)m_nBytesPerRow * (size_t)nHeight];
    if (!m_pPixels)
        return false;
    m_pSurface = cairo_image_surface_create_for_data(m_pPixels, CAIRO_FORMAT_RGB24, (int)nWidth, (int)nHeight,
                                                     (int)m_nBytesPerRow);
    if (cairo_surface_status(m_pSurface) == CAIRO_STATUS_SUCCESS) {
        m_pCGContext = cairo_create(m_pSurface);
        if (cairo_status(m_pCGContext) == CAIRO_STATUS_SUCCESS) {
            // Bottom-left origin with y upward until FlipVertical.
            cairo_translate(m_pCGContext, 0.0, (double)nHeight);
            // With a height of 100, y = 0 now maps to the lower edge of the last memory row and y
            // = 100 to the upper edge of the first.
            cairo_scale(m_pCGContext, 1.0, -1.0);
            return true;
        }
    }
    // cairo reports failure through an object in an error state, not through null, so the failed
    // context and surface still have to be destroyed before the pixels are freed.
    if (m_pCGContext)
        cairo_destroy(m_pCGContext);
    m_pCGContext = nullptr;
    cairo_surface_destroy(m_pSurface);
    m_pSurface = nullptr;
    delete[] m_pPixels;
    m_pPixels = nullptr;
    return false;
}

// Applies the same translate and scale as Create, which cancels it: with a height of 100, y = 0
// becomes 100 in the old space and so the first memory row. A second call turns the space back to
// y upward. Without a context it still answers true.
bool CQV_GfxContext::FlipVertical()
{
    if (m_pCGContext) {
        cairo_translate(m_pCGContext, 0.0, (double)m_rcBounds.bottom);
        cairo_scale(m_pCGContext, 1.0, -1.0);
    }
    return true;
}

// Saves what cairo keeps: source colour, line width, clip and matrix. The font is a member, so a
// SetFont between save and restore stays in force. Each save needs its own RestoreGState.
void CQV_GfxContext::SaveGState()
{
    if (m_pCGContext)
        cairo_save(m_pCGContext);
}

void CQV_GfxContext::RestoreGState()
{
    if (m_pCGContext)
        cairo_restore(m_pCGContext);
}

void CQV_GfxContext::SetColor(uint32_t nPacked)
{
    if (!m_pCGContext)
        return;
    SetPacked(m_pCGContext, nPacked);
    m_bHasColor = true;
}

void CQV_GfxContext::SetSourceColor(const CQV_Color& color)
{
    // Ink colours go through the ink table; other models keep the colour set before.
    if (!m_pCGContext)
        return;
    if (color.nColorMode == QV_COLOR_MODE_CMYK) {
        double r, g, b;
        QV_CmykToRgb(color.fCyan, color.fMagenta, color.fYellow, color.fBlack, &r, &g, &b);
        cairo_set_source_rgb(m_pCGContext, r, g, b);
    } else if (color.nColorMode == QV_COLOR_MODE_RGB) {
        cairo_set_source_rgb(m_pCGContext, color.fRed, color.fGreen, color.fBlue);
    }
}

void CQV_GfxContext::SetLineWidth(long nWidth)
{
    if (m_pCGContext)
        cairo_set_line_width(m_pCGContext, (double)nWidth);
}

// Works without a bitmap, but Create puts its default font in place, so a font has to be set after
// Create to last. The new description is complete before the old one is freed.
void CQV_GfxContext::SetFont(const CQV_FontDesc& font)
{
    PangoFontDescription* desc = pango_font_description_new();
    // An empty name means the context's default face; pango turns the bold and
    // italic bits into fontconfig weight and slant when it matches.
    const char* face = font.GetFaceName();
    pango_font_description_set_family(desc, face && *face ? face : "Helvetica");
    // Pango counts in 1/1024 of a point: a size of 12 is passed as 12288.
    pango_font_description_set_size(desc, (gint)(font.GetSize() * PANGO_SCALE));
    if (font.IsBold())
        pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    if (font.IsItalic())
        pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
    if (m_pFont)
        pango_font_description_free(m_pFont);
    m_pFont = desc;
}

void CQV_GfxContext::MoveTo(long x, long y)
{
    if (m_pCGContext)
        cairo_move_to(m_pCGContext, (double)x, (double)y);
}

void CQV_GfxContext::LineTo(long x, long y)
{
    if (m_pCGContext)
        cairo_line_to(m_pCGContext, (double)x, (double)y);
}

// Stroking also clears the path, so the next line has to begin with MoveTo again.
void CQV_GfxContext::StrokePath()
{
    if (m_pCGContext)
        cairo_stroke(m_pCGContext);
}

void CQV_GfxContext::FillAll(uint32_t nPacked)
{
    FillRect(m_rcBounds, nPacked);
}

// Leaves nPacked as the current colour for later lines and text. cairo fills its whole current
// path, so a line begun with MoveTo and LineTo has to be stroked before this call, or its points
// are filled along with the rectangle.
void CQV_GfxContext::FillRect(const CQV_Rect<long>& rc, uint32_t nPacked)
{
    if (!m_pCGContext)
        return;
    SetPacked(m_pCGContext, nPacked);
    AddRectPath(m_pCGContext, rc);
    cairo_fill(m_pCGContext);
}

void CQV_GfxContext::FillAllColor(const CQV_Color& color) { FillRectColor(m_rcBounds, color); }

void CQV_GfxContext::FillRectColor(const CQV_Rect<long>& rc, const CQV_Color& color)
{
    if (!m_pCGContext)
        return;
    // For a colour model other than CMYK and RGB this changes nothing, and the rectangle is filled
    // with the colour already in force.
    SetSourceColor(color);
    AddRectPath(m_pCGContext, rc);
    cairo_fill(m_pCGContext);
}

// The stroke is centred on the edges: with a line width of 2, one unit falls inside the rectangle
// and one outside.
void CQV_GfxContext::FrameRect(const CQV_Rect<long>& rc, uint32_t nPacked)
{
    if (!m_pCGContext)
        return;
    SetPacked(m_pCGContext, nPacked);
    AddRectPath(m_pCGContext, rc);
    cairo_stroke(m_pCGContext);
}

// Uses the current colour and draws without wrapping to a width. Saving the state keeps the moved
// origin out of later drawing.
void CQV_GfxContext::DrawText(const char* pszUtf8, long x, long y)
{
    if (!m_pCGContext || !pszUtf8)
        return;
    cairo_save(m_pCGContext);
    PangoLayout* layout = pango_cairo_create_layout(m_pCGContext);
    pango_layout_set_font_description(layout, m_pFont);
    pango_layout_set_text(layout, pszUtf8, -1);
    UprightAt(m_pCGContext, (double)x, (double)y);
    // Has to follow UprightAt, so that the layout is prepared for the matrix it will be shown
    // with.
    pango_cairo_update_layout(m_pCGContext, layout);
    // (x, y) is the baseline origin of the first line.
    const double baseline = pango_layout_get_baseline(layout) / (double)PANGO_SCALE;
    // Pango places a layout by its top left corner. Moving up by the baseline's depth puts the
    // baseline itself on (x, y).
    cairo_move_to(m_pCGContext, 0.0, -baseline);
    pango_cairo_show_layout(m_pCGContext, layout);
    g_object_unref(layout);
    cairo_restore(m_pCGContext);
}

void CQV_GfxContext::DrawText(const CQV_String& text, long x, long y) { DrawText(text.GetString(), x, y); }

void CQV_GfxContext::DrawText(const CQV_CFString& text, long x, long y)
{
    DrawText(text.GetUtf8String().c_str(), x, y);
}

// Wraps at words to the rectangle's width and clips to its edges. The last argument is not used.
// The colour set by SetColor does not apply here; it comes back with the final restore.
void CQV_GfxContext::DrawTextInRect(const char* pszUtf8, const CQV_Rect<long>& rc, long)
{
    if (!m_pCGContext || !pszUtf8)
        return;
    cairo_save(m_pCGContext);
    PangoLayout* layout = pango_cairo_create_layout(m_pCGContext);
    pango_layout_set_font_description(layout, m_pFont);
    pango_layout_set_text(layout, pszUtf8, -1);
    const long w = rc.right - rc.left, h = rc.bottom - rc.top;
    pango_layout_set_width(layout, (int)(w * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // The laid-out text is centred vertically in the rectangle; black unless drawn otherwise.
    cairo_set_source_rgb(m_pCGContext, 0.0, 0.0, 0.0);
    cairo_rectangle(m_pCGContext, (double)rc.left, (double)rc.top, (double)w, (double)h);
    cairo_clip(m_pCGContext);
    // A text 16 high in a rectangle 40 high gets 12 above and 12 below. A taller text gives a
    // negative offset, and the clip cuts it equally at both ends.
    const double offset = 0.5 * (h - logical.height);
    cairo_matrix_t m;
    cairo_get_matrix(m_pCGContext, &m);
    // For top 10, bottom 50 and offset 12, the text starts at y = 38 and runs towards smaller y
    // here, while the other branch starts at 22 and runs towards larger y.
    if (m.yy < 0.0) {
        // y upward: the top of the rectangle is its larger y.
        cairo_translate(m_pCGContext, (double)rc.left, (double)rc.bottom - offset);
        cairo_scale(m_pCGContext, 1.0, -1.0);
    } else {
        cairo_translate(m_pCGContext, (double)rc.left, (double)rc.top + offset);
    }
    pango_cairo_update_layout(m_pCGContext, layout);
    cairo_move_to(m_pCGContext, 0.0, 0.0);
    pango_cairo_show_layout(m_pCGContext, layout);
    g_object_unref(layout);
    cairo_restore(m_pCGContext);
}

void CQV_GfxContext::DrawTextInRect(const CQV_String& text, const CQV_Rect<long>& rc, long n)
{
    DrawTextInRect(text.GetString(), rc, n);
}

// Measures the ink, the area the glyphs really mark, and not the line height. Fractions are cut
// off and 1 is added, so an ink width of 20.6 gives 21. Null or empty text, or a missing context,
// gives 1 by 1, and the answer is true in each case.
bool CQV_GfxContext::MeasureText(const char* pszUtf8, long* pWidth, long* pHeight)
{
    long w = 0, h = 0;
    if (m_pCGContext && pszUtf8 && *pszUtf8) {
        PangoLayout* layout = pango_cairo_create_layout(m_pCGContext);
        pango_layout_set_font_description(layout, m_pFont);
        pango_layout_set_text(layout, pszUtf8, -1);
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout, &ink, &logical);
        w = (long)(ink.width / (double)PANGO_SCALE);
        h = (long)(ink.height / (double)PANGO_SCALE);
        g_object_unref(layout);
    }
    if (pWidth)
        *pWidth = w + 1;
    if (pHeight)
        *pHeight = h + 1;
    return true;
}

bool CQV_GfxContext::MeasureText(const CQV_String& text, long* pWidth, long* pHeight)
{
    return MeasureText(text.GetString(), pWidth, pHeight);
}

// Answers 0 when the icon was drawn, and -1 without a context or when plotting failed.
int CQV_GfxContext::DrawIconRef(const CQV_Icon& icon, const CQV_Rect<long>& rc)
{
    if (!m_pCGContext)
        return -1;
    return icon.PlotInto(m_pCGContext, (double)rc.left, (double)rc.top, (double)(rc.right - rc.left),
                         (double)(rc.bottom - rc.top), false)
               ? 0
               : -1;
}

cairo_surface_t* CQV_GfxContext::CreateCGImage() const
{
    if (!m_pCGContext)
        return nullptr;
    // Pending drawing has to reach the pixels before they are read as a source.
    cairo_surface_flush(m_pSurface);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, (int)m_rcBounds.right, (int)m_rcBounds.bottom);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, m_pSurface, 0.0, 0.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // One check at the end is enough: a cairo context on a failed surface takes the calls without
    // doing anything, and the surface keeps its error status.
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    return copy;
}

// Bitmaps are drawn as in a y-up space: the first memory row lands at the rectangle's
// larger y, so a bitmap keeps its rows' order between two contexts of the same orientation.
static void PaintBitmap(cairo_t* pDest, cairo_surface_t* pSurface, double x, double y, double h)
{
    // For a bitmap 20 high at y = 5, the first row starts at 25 and the last one ends at 5. The
    // matrix stays changed, so callers wrap this in save and restore.
    cairo_translate(pDest, x, y + h);
    cairo_scale(pDest, 1.0, -1.0);
    cairo_set_source_surface(pDest, pSurface, 0.0, 0.0);
    cairo_paint(pDest);
}

void CQV_GfxContext::DrawToCGContext(cairo_t* pDest, long x, long y) const
{
    if (!pDest || !m_pSurface)
        return;
    cairo_surface_flush(m_pSurface);
    cairo_save(pDest);
    PaintBitmap(pDest, m_pSurface, (double)x, (double)y, (double)m_rcBounds.bottom);
    cairo_restore(pDest);
}

void CQV_GfxContext::DrawPart(const CQV_Rect<long>& rcSource, cairo_t* pDest, const CQV_Rect<long>& rcDest) const
{
    if (!pDest || !m_pSurface)
        return;
    if (rcSource == rcDest) {
        DrawToCGContext(pDest, rcDest.left, rcDest.top);
        return;
    }
    // Only a vertical offset applies; the source's left edge is not used.
    cairo_surface_flush(m_pSurface);
    cairo_save(pDest);
    AddRectPath(pDest, rcDest);
    cairo_clip(pDest);
    // Source y 30 shown at destination y 10 puts the bitmap's lower edge at -20, since -20 + 30 =
    // 10. Nothing is scaled; the clip to rcDest decides how much is seen.
    PaintBitmap(pDest, m_pSurface, (double)rcDest.left, (double)(rcDest.top - rcSource.top),
                (double)m_rcBounds.bottom);
    cairo_restore(pDest);
}

// A null rectangle stands for the whole bounds of its own context.
void CQV_GfxContext::DrawContextPart(const CQV_Rect<long>* pSource, CQV_GfxContext& dest,
                                     const CQV_Rect<long>* pDest) const
{
    if (!dest.m_pCGContext)
        return;
    DrawPart(pSource ? *pSource : m_rcBounds, dest.m_pCGContext, pDest ? *pDest : dest.m_rcBounds);
}

// Release leaves the bounds alone, so the size of the last Create is still answered after it.
void CQV_GfxContext::GetSize(long* pWidth, long* pHeight) const
{
    if (pWidth)
        *pWidth = m_rcBounds.right - m_rcBounds.left;
    if (pHeight)
        *pHeight = m_rcBounds.bottom - m_rcBounds.top;
}
