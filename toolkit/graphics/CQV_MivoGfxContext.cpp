/*
 * Draws paths, rectangles, gradients and text with cairo onto a surface that is either made here
 * or borrowed from a caller's context. Create must succeed first; until then, and after Release,
 * m_pCairo is null and the drawing calls do nothing. Path calls add to one current path, which
 * Stroke, Fill or Clip then uses up unless told to keep it. Colour, dash, font, clip and transform
 * live in the cairo context, so a setting holds until it is changed or until RestoreState undoes
 * it.
 */
#include "toolkit/graphics/CQV_MivoGfxContext.h"

#include <cairo-pdf.h>

#include <cmath>

#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;
} // namespace

CQV_MivoGfxContext::CQV_MivoGfxContext() = default;

CQV_MivoGfxContext::~CQV_MivoGfxContext() { Release(); }

// Drops one reference on each object held. The fields are nulled as they go, so a second call, or
// the destructor after an explicit Release, does nothing. A surface or context borrowed from a
// caller lives on through the caller's own reference.
bool CQV_MivoGfxContext::Release()
{
    if (m_pCairo)
        cairo_destroy(m_pCairo);
    m_pCairo = nullptr;
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
    m_pSurface = nullptr;
    if (m_pCGContext)
        cairo_destroy(m_pCGContext);
    m_pCGContext = nullptr;
    return true;
}

bool CQV_MivoGfxContext::Create(long nWidth, long nHeight, int nKind, cairo_t* pGiven)
{
    m_nKind = nKind;
    // Zero and negative sizes become 1, so Create(0, -5, ...) makes a 1 x 1 surface. The clamp
    // comes before the reuse test below because m_rcBounds holds clamped sizes.
    if (nWidth < 1)
        nWidth = 1;
    if (nHeight < 1)
        nHeight = 1;
    // A repeated call at the same size keeps the surface with its pixels, and the context with its
    // transform, clip and other settings. Callers that need a blank surface must clear it
    // themselves.
    if (m_pCairo && m_pSurface && nWidth == m_rcBounds.right && nHeight == m_rcBounds.bottom)
        return true;

    Release();
    // 24 is the starting value; the 32-bit and 8-bit kinds overwrite it in the switch.
    m_nBitsPerPixel = 24;
    // With the origin at 0, right and bottom equal the width and height, which is what the reuse
    // test compares on the next call.
    m_rcBounds = CQV_Rect<long>(0, 0, nWidth, nHeight);
    if (nKind < 1 || nKind > 6)
        return false;
    // Sizes beyond what cairo can make give an error surface, reported below as a failure.
    const int w = nWidth > 0x7FFFFFFF ? 0x7FFFFFFF : (int)nWidth;
    // cairo takes int sizes, while long can be 64 bits wide; clamping avoids a large size wrapping
    // round to a small or negative one.
    const int h = nHeight > 0x7FFFFFFF ? 0x7FFFFFFF : (int)nHeight;

    cairo_matrix_t givenMatrix;
    cairo_matrix_init_identity(&givenMatrix);
    switch (nKind) {
    case QV_GFX_KIND_ARGB32:
        m_pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        m_nBitsPerPixel = 32;
        break;
    case QV_GFX_KIND_A8:
        m_pSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        m_nBitsPerPixel = 8;
        break;
    case QV_GFX_KIND_VIEW_RGB:
    case QV_GFX_KIND_VIEW_ARGB:
    case QV_GFX_KIND_PRINTER:
        // cairo_get_target lends its surface without adding a reference, so one is taken here to
        // balance the destroy in Release. Drawing goes through a new context on that surface,
        // which leaves the caller's own colour, clip and path alone; the caller's context itself
        // is held in m_pCGContext.
        if (pGiven) {
            // Draw into the caller's surface under the caller's transform.
            m_pSurface = cairo_surface_reference(cairo_get_target(pGiven));
            cairo_get_matrix(pGiven, &givenMatrix);
            m_pCGContext = cairo_reference(pGiven);
        } else if (nKind == QV_GFX_KIND_PRINTER) {
            // A page of the drawn size with no output of its own.
            m_pSurface = cairo_pdf_surface_create(nullptr, w, h);
        } else {
            const bool argb = nKind == QV_GFX_KIND_VIEW_ARGB;
            m_pSurface = cairo_image_surface_create(argb ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
            if (argb)
                m_nBitsPerPixel = 32;
        }
        break;
    default:
        // This counts as success although m_pCairo stays null, so later drawing calls return
        // without effect. The reuse test needs both pointers, so a further Create runs in full.
        return true; // kind 4 makes no surface
    }

    // cairo's create functions report failure through an error object, not a null pointer, so the
    // status has to be asked. Release also frees that error object and leaves the pointers null.
    if (cairo_surface_status(m_pSurface) != CAIRO_STATUS_SUCCESS) {
        Release();
        return false;
    }
    m_pCairo = cairo_create(m_pSurface);
    if (cairo_status(m_pCairo) != CAIRO_STATUS_SUCCESS) {
        Release();
        return false;
    }
    // A new context starts with the identity transform, so the caller's matrix must be copied over
    // for coordinates to land where the caller expects. Without a caller's context, the two view
    // kinds let m_pCGContext share the new context; the extra reference pays for the second
    // destroy in Release.
    if (pGiven)
        cairo_set_matrix(m_pCairo, &givenMatrix);
    else if (nKind == QV_GFX_KIND_VIEW_RGB || nKind == QV_GFX_KIND_VIEW_ARGB)
        m_pCGContext = cairo_reference(m_pCairo);
    // cairo starts with the winding rule. Under even-odd, a figure inside another cuts a hole
    // whichever way the two were drawn.
    cairo_set_fill_rule(m_pCairo, CAIRO_FILL_RULE_EVEN_ODD);
    return true;
}

// The current path is not part of what cairo saves, so points added between SaveState and
// RestoreState stay in the path. The depth is counted even without a context.
void CQV_MivoGfxContext::SaveState()
{
    if (m_pCairo)
        cairo_save(m_pCairo);
    ++m_nSaveDepth;
}

// Needs an earlier SaveState to match: an unpaired cairo_restore puts the context into an error
// state, after which cairo ignores further drawing on it.
void CQV_MivoGfxContext::RestoreState()
{
    if (m_pCairo)
        cairo_restore(m_pCairo);
    --m_nSaveDepth;
}

void CQV_MivoGfxContext::Translate(double dx, double dy)
{
    if (m_pCairo)
        cairo_translate(m_pCairo, dx, dy);
}

void CQV_MivoGfxContext::Scale(double sx, double sy)
{
    if (m_pCairo)
        cairo_scale(m_pCairo, sx, sy);
}

// Turns the axes for coordinates given afterwards; points already in the path stay put. Positive
// angles turn from the x axis towards the y axis, which is clockwise where y runs downwards. 90
// degrees becomes about 1.5708 radians.
void CQV_MivoGfxContext::Rotate(double fDegrees)
{
    if (m_pCairo)
        cairo_rotate(m_pCairo, fDegrees * kDegToRad);
}

void CQV_MivoGfxContext::SetFillRule(int nRule)
{
    if (!m_pCairo)
        return;
    // Values other than 0 and 1 leave the current rule in place.
    if (nRule == 1)
        cairo_set_fill_rule(m_pCairo, CAIRO_FILL_RULE_EVEN_ODD);
    else if (nRule == 0)
        cairo_set_fill_rule(m_pCairo, CAIRO_FILL_RULE_WINDING);
}

void CQV_MivoGfxContext::MoveTo(double x, double y)
{
    if (m_pCairo)
        cairo_move_to(m_pCairo, x, y);
}

void CQV_MivoGfxContext::LineTo(double x, double y)
{
    if (m_pCairo)
        cairo_line_to(m_pCairo, x, y);
}

void CQV_MivoGfxContext::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (m_pCairo)
        cairo_curve_to(m_pCairo, x1, y1, x2, y2, x3, y3);
}

void CQV_MivoGfxContext::ClosePath()
{
    if (m_pCairo)
        cairo_close_path(m_pCairo);
}

// cairo reads the dash when the path is stroked, not when the line is added. The pattern therefore
// applies to the whole path and to later strokes until SetDash or SetDashPattern changes it. fDash
// must be above zero, since cairo rejects negative or all-zero patterns with an error state.
void CQV_MivoGfxContext::DashedLineTo(double x, double y, double fDash)
{
    if (!m_pCairo)
        return;
    const double dashes[2] = {fDash, fDash};
    cairo_set_dash(m_pCairo, dashes, 2, 0.0);
    cairo_line_to(m_pCairo, x, y);
}

// When the path has a current point, cairo_arc first joins it by a straight line to the arc's
// start at (cx + r, cy).
void CQV_MivoGfxContext::AddCircle(double cx, double cy, double r)
{
    if (m_pCairo)
        cairo_arc(m_pCairo, cx, cy, r, 0.0, kTwoPi);
}

void CQV_MivoGfxContext::AddRect(double x, double y, double w, double h)
{
    if (m_pCairo)
        cairo_rectangle(m_pCairo, x, y, w, h);
}

// Right and bottom are exclusive: left 10, top 20, right 30, bottom 50 gives a rectangle 20 wide
// and 30 high.
void CQV_MivoGfxContext::AddRectFromRect(const CQV_Rect<long>& rc)
{
    AddRect((double)rc.left, (double)rc.top, (double)(rc.right - rc.left), (double)(rc.bottom - rc.top));
}

// Does not test m_pCairo; AddRoundRect and FillRoundRect do so before calling. Both control points
// of each curve sit on the corner itself, so the bend is tighter than a quarter circle. With r = 8
// its middle lies 1 unit from each edge, where a circular arc would lie about 2.3 away.
void CQV_MivoGfxContext::RoundRectFigure(double L, double T, double R, double B, double r)
{
    cairo_t* c = m_pCairo;
    cairo_move_to(c, L, T);
    cairo_line_to(c, R - r, T);
    cairo_curve_to(c, R, T, R, T, R, T + r);
    cairo_line_to(c, R, B - r);
    cairo_curve_to(c, R, B, R, B, R - r, B);
    cairo_line_to(c, L + r, B);
    cairo_curve_to(c, L, B, L, B, L, B - r);
    cairo_line_to(c, L, T + r);
    cairo_curve_to(c, L, T, L, T, L + r, T);
}

void CQV_MivoGfxContext::AddRoundRect(double x, double y, double w, double h, double r)
{
    if (m_pCairo)
        RoundRectFigure(x, y, x + w, y + h, r);
}

// cairo_clip intersects with the clip already set, so a clip can only shrink; RestoreState brings
// back the larger one. It uses the whole current path and then empties it, so figures still
// pending become part of the clip.
void CQV_MivoGfxContext::ClipRect(double x, double y, double w, double h)
{
    if (!m_pCairo)
        return;
    cairo_rectangle(m_pCairo, x, y, w, h);
    cairo_clip(m_pCairo);
}

void CQV_MivoGfxContext::SetLineWidth(double w)
{
    if (m_pCairo)
        cairo_set_line_width(m_pCairo, w);
}

void CQV_MivoGfxContext::SetLineCap(int nCap)
{
    // The numbers are cairo's own: 0 butt, 1 round, 2 square. The range test keeps other values
    // out of the cast, leaving the cap as it was.
    if (m_pCairo && nCap >= 0 && nCap <= 2)
        cairo_set_line_cap(m_pCairo, (cairo_line_cap_t)nCap);
}

void CQV_MivoGfxContext::SetLineJoin(int nJoin)
{
    // Again cairo's numbering: 0 miter, 1 round, 2 bevel.
    if (m_pCairo && nJoin >= 0 && nJoin <= 2)
        cairo_set_line_join(m_pCairo, (cairo_line_join_t)nJoin);
}

void CQV_MivoGfxContext::SetMiterLimit(double fLimit)
{
    if (m_pCairo)
        cairo_set_miter_limit(m_pCairo, fLimit);
}

// No lengths means a solid line. cairo copies the array, so the caller may free it after the call.
// Lengths must not be negative or all zero; an infinite or NaN offset is replaced by 0.
void CQV_MivoGfxContext::SetDashPattern(const double* pLengths, int nCount, double fOffset)
{
    if (!m_pCairo)
        return;
    if (nCount <= 0 || !pLengths)
        cairo_set_dash(m_pCairo, nullptr, 0, 0.0);
    else
        cairo_set_dash(m_pCairo, pLengths, nCount, std::isfinite(fOffset) ? fOffset : 0.0);
}

// Mode 1 is 2 units on and 2 off, mode 0 is solid, and other modes keep the present dash.
void CQV_MivoGfxContext::SetDash(int nMode)
{
    if (!m_pCairo)
        return;
    if (nMode == 1) {
        const double dashes[2] = {2.0, 2.0};
        cairo_set_dash(m_pCairo, dashes, 2, 0.0);
    } else if (nMode == 0) {
        cairo_set_dash(m_pCairo, nullptr, 0, 0.0);
    }
}

void CQV_MivoGfxContext::SourcePacked(uint32_t c, double fAlpha)
{
    SourceColor(CQV_Color(c), fAlpha);
}

void CQV_MivoGfxContext::SourceColor(const CQV_Color& color, double fAlpha)
{
    if (m_pCairo)
        cairo_set_source_rgba(m_pCairo, color.fRed, color.fGreen, color.fBlue, fAlpha);
}

// Maps 0 to black and 255 to white; 130 gives about 0.51 in each channel. The source becomes fully
// opaque.
void CQV_MivoGfxContext::SetGray(int nLevel)
{
    if (m_pCairo) {
        const double g = nLevel / 255.0;
        cairo_set_source_rgb(m_pCairo, g, g, g);
    }
}

void CQV_MivoGfxContext::SetColor(uint32_t nPacked) { SourcePacked(nPacked, 1.0); }
void CQV_MivoGfxContext::SetColorRGB(const CQV_Color& color) { SourceColor(color, 1.0); }
void CQV_MivoGfxContext::SetColorAlpha(uint32_t nPacked, double fAlpha) { SourcePacked(nPacked, fAlpha); }
void CQV_MivoGfxContext::SetColorRGBAlpha(const CQV_Color& color, double fAlpha) { SourceColor(color, fAlpha); }

// m_PaintTaker sees the context first, with the path intact, and false to mark a stroke. If it
// returns true, cairo does not paint, and the path is emptied here just as cairo_stroke would have
// done. The rectangle, frame, text and clear calls use cairo directly and bypass it.
void CQV_MivoGfxContext::Stroke(bool bKeepPath)
{
    if (!m_pCairo)
        return;
    if (m_PaintTaker && m_PaintTaker(m_pCairo, false)) {
        if (!bKeepPath)
            cairo_new_path(m_pCairo);
        return;
    }
    if (bKeepPath)
        cairo_stroke_preserve(m_pCairo);
    else
        cairo_stroke(m_pCairo);
}

// Works as Stroke does, but passes true to m_PaintTaker to mark a fill.
void CQV_MivoGfxContext::Fill(bool bKeepPath)
{
    if (!m_pCairo)
        return;
    if (m_PaintTaker && m_PaintTaker(m_pCairo, true)) {
        if (!bKeepPath)
            cairo_new_path(m_pCairo);
        return;
    }
    if (bKeepPath)
        cairo_fill_preserve(m_pCairo);
    else
        cairo_fill(m_pCairo);
}

void CQV_MivoGfxContext::Clip(bool bKeepPath)
{
    if (!m_pCairo)
        return;
    if (bKeepPath)
        cairo_clip_preserve(m_pCairo);
    else
        cairo_clip(m_pCairo);
}

// Saves first because a cairo clip cannot be widened again, only restored. EndClip must follow,
// and it also undoes colour, dash and transform changes made in between.
void CQV_MivoGfxContext::BeginClip(bool bKeepPath)
{
    SaveState();
    Clip(bKeepPath);
}

void CQV_MivoGfxContext::EndClip() { RestoreState(); }

// Bit 1 (value 1) of nFlags keeps the path after filling; value 2 takes a stop's opacity from its
// colour's luminance instead of its fOpacity.
void CQV_MivoGfxContext::FillGradient(CQV_MivoGradient& gradient, int nFlags, double fAlpha)
{
    if (!m_pCairo)
        return;
    // Must run before the points, radii and stops are read below, so that what it updates is what
    // gets painted.
    gradient.Update();
    cairo_pattern_t* pattern;
    if (gradient.m_nKind == 1)
        pattern = cairo_pattern_create_radial(gradient.m_ptStart.x, gradient.m_ptStart.y, gradient.GetStartRadius(),
                                              gradient.m_ptEnd.x, gradient.m_ptEnd.y, gradient.GetEndRadius());
    else
        pattern = cairo_pattern_create_linear(gradient.m_ptStart.x, gradient.m_ptStart.y, gradient.m_ptEnd.x,
                                              gradient.m_ptEnd.y);
    for (const CQV_MivoGradient::GRADIENT_RECORD* stop : gradient.m_Stops) {
        if (!stop)
            continue;
        // Stops are quantised to 8 bits per channel, as every other colour here.
        const CQV_Color rgb(stop->color.GetPackedRgb());
        // fAlpha scales the whole gradient: a stop of opacity 0.5 with fAlpha 0.5 ends at 0.25.
        // With flag 2, a luminance of 0.8 would give 0.4.
        const double a = (nFlags & 2) ? stop->color.GetLuminance() * fAlpha : stop->fOpacity * fAlpha;
        cairo_pattern_add_color_stop_rgba(pattern, stop->fOffset, rgb.fRed, rgb.fGreen, rgb.fBlue, a);
    }
    // The save lets the caller's previous source come back afterwards. The path lies outside the
    // saved state, so the keep or empty choice made by Fill survives the restore.
    SaveState();
    cairo_set_source(m_pCairo, pattern);
    Fill((nFlags & 1) != 0);
    RestoreState();
    cairo_pattern_destroy(pattern);
}

// Paints the whole clip area, not beyond it, using the operator in force. Unlike the FillAllAlpha
// calls, it leaves the colour set as the source.
void CQV_MivoGfxContext::Clear(uint32_t nPacked)
{
    if (!m_pCairo)
        return;
    SetColor(nPacked);
    cairo_paint(m_pCairo);
}

void CQV_MivoGfxContext::ClearRGB(const CQV_Color& color)
{
    if (!m_pCairo)
        return;
    SetColorRGB(color);
    cairo_paint(m_pCairo);
}

void CQV_MivoGfxContext::ClearTransparent()
{
    if (!m_pCairo)
        return;
    SaveState();
    // This operator zeroes colour and alpha whatever the source is. The save around it matters:
    // left in force, it would make later drawing erase.
    cairo_set_operator(m_pCairo, CAIRO_OPERATOR_CLEAR);
    cairo_paint(m_pCairo);
    RestoreState();
}

// Blends over what is there. Half-opaque white over opaque black gives mid grey that is still
// opaque.
void CQV_MivoGfxContext::FillAllAlpha(uint32_t nPacked, double fAlpha)
{
    if (!m_pCairo)
        return;
    SaveState();
    SourcePacked(nPacked, fAlpha);
    cairo_set_operator(m_pCairo, CAIRO_OPERATOR_OVER);
    cairo_paint(m_pCairo);
    RestoreState();
}

void CQV_MivoGfxContext::FillAllAlpha(const CQV_Color& color, double fAlpha)
{
    if (!m_pCairo)
        return;
    SaveState();
    SourceColor(color, fAlpha);
    cairo_set_operator(m_pCairo, CAIRO_OPERATOR_OVER);
    cairo_paint(m_pCairo);
    RestoreState();
}

// Overwrites colour and alpha instead of blending: white at 0.5 on an opaque ARGB surface leaves
// pixels with alpha 0.5, where FillAllAlpha would leave them opaque.
void CQV_MivoGfxContext::ReplaceAllAlpha(uint32_t nPacked, double fAlpha)
{
    if (!m_pCairo)
        return;
    SaveState();
    SourcePacked(nPacked, fAlpha);
    cairo_set_operator(m_pCairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(m_pCairo);
    RestoreState();
}

void CQV_MivoGfxContext::ReplaceAllAlpha(const CQV_Color& color, double fAlpha)
{
    if (!m_pCairo)
        return;
    SaveState();
    SourceColor(color, fAlpha);
    cairo_set_operator(m_pCairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(m_pCairo);
    RestoreState();
}

// Rectangle shapes: one template per family, instantiated for long and double
// rectangles and for packed and CQV_Color colours.
namespace {
template <typename T>
void RectPath(cairo_t* c, const CQV_Rect<T>& rc)
{
    cairo_rectangle(c, (double)rc.left, (double)rc.top, (double)(rc.right - rc.left), (double)(rc.bottom - rc.top));
}
} // namespace

// SOURCE names the setter that fits COLOR. FrameRect, FillRect and FillRoundRect leave their
// colour set as the source, while FillRectAlpha restores the earlier one. The shapes join any path
// still pending, which is painted with them and then emptied.
#define QV_RECT_FAMILY(RECT, COLOR, SOURCE)                                                 \
    void CQV_MivoGfxContext::FrameRect(const RECT& rc, COLOR color)                         \
    {                                                                                       \
        if (!m_pCairo)                                                                      \
            return;                                                                         \
        SOURCE(color, 1.0);                                                                 \
        RectPath(m_pCairo, rc);                                                             \
        cairo_stroke(m_pCairo);                                                             \
    }                                                                                       \
    void CQV_MivoGfxContext::FillRect(const RECT& rc, COLOR color)                          \
    {                                                                                       \
        if (!m_pCairo)                                                                      \
            return;                                                                         \
        SOURCE(color, 1.0);                                                                 \
        RectPath(m_pCairo, rc);                                                             \
        cairo_fill(m_pCairo);                                                               \
    }                                                                                       \
    void CQV_MivoGfxContext::FillRectAlpha(const RECT& rc, COLOR color, double fAlpha)      \
    {                                                                                       \
        if (!m_pCairo)                                                                      \
            return;                                                                         \
        SaveState();                                                                        \
        SOURCE(color, fAlpha);                                                              \
        cairo_set_operator(m_pCairo, CAIRO_OPERATOR_OVER);                                  \
        RectPath(m_pCairo, rc);                                                             \
        cairo_fill(m_pCairo);                                                               \
        RestoreState();                                                                     \
    }                                                                                       \
    void CQV_MivoGfxContext::FillRoundRect(const RECT& rc, COLOR color, double r)           \
    {                                                                                       \
        if (!m_pCairo)                                                                      \
            return;                                                                         \
        SOURCE(color, 1.0);                                                                 \
        RoundRectFigure((double)rc.left, (double)rc.top, (double)rc.right, (double)rc.bottom, r); \
        cairo_fill(m_pCairo);                                                               \
    }

QV_RECT_FAMILY(CQV_Rect<long>, uint32_t, SourcePacked)
QV_RECT_FAMILY(CQV_Rect<double>, uint32_t, SourcePacked)
QV_RECT_FAMILY(CQV_Rect<long>, const CQV_Color&, SourceColor)
QV_RECT_FAMILY(CQV_Rect<double>, const CQV_Color&, SourceColor)
#undef QV_RECT_FAMILY

void CQV_MivoGfxContext::DrawSunkenFrame(const CQV_Rect<long>& rc)
{
    if (!m_pCairo)
        return;
    cairo_t* c = m_pCairo;
    const double L = (double)rc.left, T = (double)rc.top, R = (double)rc.right, B = (double)rc.bottom;
    // The width of 1 and the last grey stay set after the call, since no state is saved here.
    cairo_set_line_width(c, 1.0);
    // Grey and black along the left and top, then white and light grey along the right and bottom,
    // make the area look pressed in under light from the top left. Each cairo_stroke empties the
    // path, so the four colours do not mix.
    SetGray(130);
    cairo_move_to(c, R, T);
    cairo_line_to(c, L, T);
    cairo_line_to(c, L, B);
    cairo_stroke(c);
    cairo_set_source_rgb(c, 0.0, 0.0, 0.0);
    cairo_move_to(c, R, T + 1.5);
    cairo_line_to(c, L - 1.5, T + 1.5);
    cairo_line_to(c, L - 1.5, B - 1.5);
    cairo_stroke(c);
    cairo_set_source_rgb(c, 1.0, 1.0, 1.0);
    cairo_move_to(c, L, B);
    cairo_line_to(c, R, B);
    cairo_line_to(c, R, T);
    cairo_stroke(c);
    SetGray(195);
    cairo_move_to(c, L + 1.5, B - 1.5);
    cairo_line_to(c, R - 1.5, B - 1.5);
    cairo_line_to(c, R - 1.5, T - 1.5);
    cairo_stroke(c);
}

void CQV_MivoGfxContext::SetFont(const CQV_FontDesc& font)
{
    if (!m_pCairo)
        return;
    // Only the face name and size come from the font; slant and weight are fixed at normal. The
    // size is in user units, so Scale enlarges the text too.
    cairo_select_font_face(m_pCairo, font.GetFaceName(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_pCairo, (double)font.GetSize());
}

void CQV_MivoGfxContext::DrawText(const char* pszText, long x, long y)
{
    if (!m_pCairo || !pszText)
        return;
    // The point is the left end of the baseline, not the top left of the text. cairo expects
    // UTF-8.
    cairo_move_to(m_pCairo, (double)x, (double)y);
    cairo_show_text(m_pCairo, pszText);
}

void CQV_MivoGfxContext::DrawTextInRect(const char* pszText, const CQV_Rect<long>& rc, int nAlign)
{
    if (!m_pCairo || !pszText)
        return;
    SaveState();
    cairo_text_extents_t ext;
    cairo_text_extents(m_pCairo, pszText, &ext);
    const double width = (double)(rc.right - rc.left);
    double x = (double)rc.left;
    // For a rectangle from 10 to 110 and text 40 wide, right alignment starts at 70 and centring
    // at 10 + 50 - 20 = 40; other nAlign values start at the left edge. Text wider than the
    // rectangle is not clipped and, when centred or right-aligned, starts to the left of it.
    if (nAlign == 2)
        x = rc.left + width - ext.width;
    else if (nAlign == 1)
        x = rc.left + 0.5 * width - 0.5 * ext.width;
    // This works out to rc.bottom, so the baseline rests on the bottom edge and descenders hang
    // below it.
    const double y = (double)rc.top + (double)(rc.bottom - rc.top);
    cairo_move_to(m_pCairo, x, y);
    cairo_show_text(m_pCairo, pszText);
    // Showing text leaves a current point behind it; the stroke empties the path, so the next
    // figure does not connect to the text.
    cairo_stroke(m_pCairo);
    RestoreState();
}
