/*
 * Composes the trace preview in a back surface the size of the visible area and turns mouse input
 * into crop, mask and colour changes held by the dialog. Render stacks the source picture, the
 * overlay, the brush outline, the traced object and the crop frame, and stores the origin it used.
 * ImagePoint needs that origin and the zoom to turn view positions into image pixels, so mouse
 * handling relies on an earlier Render. RedrawView does not compose anything, so changes need
 * Render first and RedrawView after it. The crop rectangle and the brush outline are kept in image
 * pixels, whatever the zoom.
 */
#include "app/ui/trace/CQV_MivoControlAutotrace4Preview.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/document/CQV_MivoObject.h"
#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePalette.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

constexpr uint32_t kPreviewLightGreen = 90 | (255u << 8) | (90u << 16) | 0xFF000000u;
constexpr uint32_t kPreviewGreen = (255u << 8) | 0xFF000000u;
constexpr uint32_t kPreviewWhite = 0xFFFFFFFFu;

// Writes an opaque packed colour (red in the low byte) into an ARGB32 pixel.
void PreviewPut(unsigned char* pixel, uint32_t packed)
{
    // Cairo keeps ARGB32 as a native 32-bit word, so on a little-endian machine the bytes run
    // blue, green, red, alpha. With alpha at 0xFF, the premultiplied values cairo expects equal
    // the plain ones.
    pixel[0] = static_cast<unsigned char>((packed >> 16) & 0xFF);
    pixel[1] = static_cast<unsigned char>((packed >> 8) & 0xFF);
    pixel[2] = static_cast<unsigned char>(packed & 0xFF);
    pixel[3] = 0xFF;
}

}  // namespace

CQV_MivoControlAutotrace4Preview::CQV_MivoControlAutotrace4Preview(CQV_MivoAutotrace4Dialog* dialog)
    : m_pDialog(dialog)
{
}

// The traced object is owned here from SetTracedObject on; the surfaces free themselves.
CQV_MivoControlAutotrace4Preview::~CQV_MivoControlAutotrace4Preview() { delete m_pTraced; }

bool CQV_MivoControlAutotrace4Preview::Attach(QV_NATIVE_VIEW view) { return QV_AttachAutotracePreviewView(this, view); }

void CQV_MivoControlAutotrace4Preview::GetClientRect(QV_RECT* pRect)
{
    if (m_pScrollView) {
        m_pScrollView->GetVisibleRect(pRect);
        return;
    }
    CQV_ControlScrollViewContent::GetClientRect(pRect);
}

// Picture plus a margin on both sides, scaled and cut to whole pixels: 400 wide with margin 10 at
// zoom 0.98 gives 411.6, reported as 411.
void CQV_MivoControlAutotrace4Preview::GetContentSize(double* pWidth, double* pHeight) const
{
    if (pWidth) *pWidth = static_cast<double>(static_cast<int64_t>((m_ImageRect.Width() + 2 * m_MarginX) * m_fZoom));
    if (pHeight)
        *pHeight = static_cast<double>(static_cast<int64_t>((m_ImageRect.Height() + 2 * m_MarginY) * m_fZoom));
}

// Unlike Redraw of the palette control, this does not render, so the view would show the old
// contents if Render were left out before it.
void CQV_MivoControlAutotrace4Preview::RedrawView() { CQV_ControlScrollViewContent::Redraw(); }

void CQV_MivoControlAutotrace4Preview::OnScrollTo(int64_t x, int64_t y)
{
    // Scrolls before Render, which reads the position back through GetScrollPos.
    if (m_pScrollView) m_pScrollView->ScrollTo(x, y);
    Render();
    RedrawView();
}

void CQV_MivoControlAutotrace4Preview::SetScrollView(CQV_ControlScrollView* scrollView) { AttachToScrollView(scrollView); }

void CQV_MivoControlAutotrace4Preview::Update(bool redraw)
{
    Render();
    if (redraw) RedrawView();
}

// The passed position is unused, because Render asks for the current one itself.
void CQV_MivoControlAutotrace4Preview::OnScroll(double x, double y)
{
    if (m_pScrollView) m_pScrollView->UpdateDocumentSize();
    (void)x;
    (void)y;
    Render();
    RedrawView();
}

// Leaves a blank white surface, or none if the visible area is empty, and goes back to the fit
// zoom and the scroll start. It does not draw the picture; Refresh calls Render afterwards for
// that.
void CQV_MivoControlAutotrace4Preview::ResetView()
{
    QV_RECT visible;
    GetVisibleRect(&visible);
    m_pBack.reset();
    if (visible.Width() > 0 && visible.Height() > 0) {
        auto back = std::make_unique<CQV_MivoGfxContext>();
        if (back->Create(static_cast<long>(visible.Width()), static_cast<long>(visible.Height()), QV_GFX_KIND_VIEW_RGB)) {
            back->Clear(kPreviewWhite);
            m_pBack = std::move(back);
        }
    }
    m_fZoom = GetFitZoom();
}

// Draws the image into a surface of its own, so Render does not need the image again. Null keeps
// the former picture. Zoom, overlay and back surface stay as they are, so the caller still has to
// refresh the view.
void CQV_MivoControlAutotrace4Preview::SetSourceImage(const CQV_Image* image)
{
    if (image == nullptr) return;
    m_ImageRect = CQV_Rect<int64_t>(0, 0, static_cast<int64_t>(image->GetWidth()), static_cast<int64_t>(image->GetHeight()));
    auto surface = std::make_unique<CQV_MivoGfxContext>();
    if (m_ImageRect.Width() > 0 && m_ImageRect.Height() > 0 &&
        surface->Create(static_cast<long>(m_ImageRect.Width()), static_cast<long>(m_ImageRect.Height()),
                        QV_GFX_KIND_ARGB32)) {
        surface->DrawImage(image, 0, 0, false);
        m_pImage = std::move(surface);
    } else {
        // The image size stays set even without a surface, so the overlay and the crop can still
        // be laid out.
        m_pImage.reset();
    }
    m_MarginX = m_MarginY = 10;
}

// Builds a two-colour picture of the image: pixels of palette index 0 get zeroColour, the others
// white. It returns false for an empty image or a pixel size other than 1, 3 or 4 bytes, and then
// the former overlay stays, because the new one is stored only at the end.
bool CQV_MivoControlAutotrace4Preview::MakeOverlay(const CQV_Image* image, uint32_t zeroColour)
{
    if (image == nullptr || image->GetPixels() == nullptr || image->GetWidth() == 0 || image->GetHeight() == 0)
        return false;
    auto overlay = std::make_unique<CQV_MivoGfxContext>();
    const long w = static_cast<long>(image->GetWidth()), h = static_cast<long>(image->GetHeight());
    if (!overlay->Create(w, h, QV_GFX_KIND_ARGB32)) return false;
    cairo_surface_t* surface = overlay->GetSurface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const long rowBytes = image->GetRowBytes();
    const int bytesPerPixel = image->GetBitsPerPixel() / 8;
    if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) return false;
    // The colours mode's quantiser writes each pixel as its palette colour, so the
    // index the overlay shows is found again from the first palette entry.
    const CQV_ImagePalette* palette = image->GetPalette();
    // Stays black when there is no usable first palette entry, so black pixels are then the ones
    // that match.
    uint8_t first[3] = {0, 0, 0};
    if (bytesPerPixel > 1 && palette != nullptr && palette->GetCount() > 0 && palette->m_Colors[0] != nullptr) {
        first[0] = palette->m_Colors[0]->red;
        first[1] = palette->m_Colors[0]->green;
        first[2] = palette->m_Colors[0]->blue;
    }
    for (long y = 0; y < h; ++y) {
        const uint8_t* row = image->GetPixels() + y * rowBytes;
        for (long x = 0; x < w; ++x) {
            const uint8_t* p = row + x * bytesPerPixel;
            // One-byte pixels are the index itself. For wider pixels three bytes are compared, so
            // a fourth byte is ignored, and a later palette entry of the same colour as the first
            // also counts as zero.
            const bool zero = bytesPerPixel == 1 ? p[0] == 0 : std::memcmp(p, first, 3) == 0;
            PreviewPut(data + y * stride + x * 4, zero ? zeroColour : kPreviewWhite);
        }
    }
    cairo_surface_mark_dirty(surface);
    m_pOverlay = std::move(overlay);
    return true;
}

bool CQV_MivoControlAutotrace4Preview::SetFilteredImage(const CQV_Image* image)
{
    return MakeOverlay(image, kPreviewLightGreen);
}

bool CQV_MivoControlAutotrace4Preview::SetFilteredImageCropped(const CQV_Image* image)
{
    return MakeOverlay(image, kPreviewGreen);
}

void CQV_MivoControlAutotrace4Preview::SetTracedObject(CQV_MivoObject* object, bool redraw)
{
    // Takes ownership of the new object and frees the old one. Passing the same pointer again must
    // not delete it, since it stays in use; null removes the trace.
    if (object != m_pTraced) delete m_pTraced;
    m_pTraced = object;
    if (redraw) {
        Render();
        RedrawView();
    }
}

// Bit 2 makes a new back surface from the control's size, and bit 4 resets the view. With both
// set, ResetView runs last and its surface replaces the first. Render then checks the size against
// the visible area once more.
void CQV_MivoControlAutotrace4Preview::Refresh(uint64_t flags)
{
    if (flags & 2) {
        int64_t w = 0, h = 0;
        GetSize(&w, &h);
        m_pBack.reset();
        auto back = std::make_unique<CQV_MivoGfxContext>();
        if (w > 0 && h > 0 && back->Create(static_cast<long>(w), static_cast<long>(h), QV_GFX_KIND_VIEW_RGB))
            m_pBack = std::move(back);
    }
    if (flags & 4) ResetView();
    Render();
    RedrawView();
}

// Gives the zoom at which the picture and its margins fit the visible area in both directions, or
// starts from 1.0 without a picture. It also scrolls to the start, so a caller that wants another
// position must set it afterwards.
double CQV_MivoControlAutotrace4Preview::GetFitZoom()
{
    double fit = 1.0;
    if (m_ImageRect.Width() > 0 && m_ImageRect.Height() > 0) {
        QV_RECT visible;
        GetVisibleRect(&visible);
        fit = std::min(static_cast<double>(visible.Width()) / static_cast<double>(m_ImageRect.Width() + 2 * m_MarginX),
                       static_cast<double>(visible.Height()) / static_cast<double>(m_ImageRect.Height() + 2 * m_MarginY));
    }
    if (m_pScrollView) m_pScrollView->ScrollTo(0, 0);
    // Stays a little below the exact fit: a 400 x 300 picture with margins of 10 in a 420 x 320
    // view gives 1.0 - 0.02 = 0.98.
    return fit - 0.02;
}

// Kinds 3 and 4 zoom in and out by step, with 0.1 as the lower limit when zooming out; other kinds
// fit the picture and go to the scroll start.
void CQV_MivoControlAutotrace4Preview::Zoom(int kind, bool redraw, double step)
{
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    double zoom;
    if (kind == 3 || kind == 4) {
        zoom = kind == 3 ? m_fZoom + step : std::max(0.1, m_fZoom - step);
        // Scales the scroll position with the zoom, so the same part of the picture stays near the
        // top left: position 100 at zoom 0.5 becomes 150 at 0.75.
        sx = static_cast<int64_t>(sx / m_fZoom * zoom);
        sy = static_cast<int64_t>(sy / m_fZoom * zoom);
    } else {
        zoom = GetFitZoom();
        sx = sy = 0;
    }
    // Stored before the document size is updated, because GetContentSize depends on it, and the
    // scroll position is set last, against the new size.
    m_fZoom = zoom;
    if (m_pScrollView) {
        m_pScrollView->UpdateDocumentSize();
        m_pScrollView->ScrollTo(sx, sy);
    }
    if (redraw) {
        Render();
        RedrawView();
    }
}

void CQV_MivoControlAutotrace4Preview::Render()
{
    QV_RECT visible;
    GetVisibleRect(&visible);
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    // Rebuilds the surface when the visible size has changed, so the drawing below can count on a
    // match or on no surface at all.
    if (!m_pBack || m_pBack->GetWidth() != visible.Width() ||
        cairo_image_surface_get_height(m_pBack->GetSurface()) != visible.Height()) {
        m_pBack.reset();
        auto back = std::make_unique<CQV_MivoGfxContext>();
        if (visible.Width() > 0 && visible.Height() > 0 &&
            back->Create(static_cast<long>(visible.Width()), static_cast<long>(visible.Height()), QV_GFX_KIND_VIEW_RGB))
            m_pBack = std::move(back);
        // Every change of the visible size fits the picture again.
        m_fZoom = GetFitZoom();
    }
    if (!m_pBack) return;
    m_pBack->Clear(kPreviewWhite);
    if (m_ImageRect.Width() <= 0 || m_ImageRect.Height() <= 0) return;
    const double freeX = static_cast<double>(visible.Width()) - (2.0 * m_MarginX + m_ImageRect.Width() * m_fZoom);
    const double freeY = static_cast<double>(visible.Height()) - (2.0 * m_MarginY + m_ImageRect.Height() * m_fZoom);
    // Free space is halved when the picture fits; otherwise the margin is used, and the scroll
    // position is taken off in both cases. A 400 wide picture at zoom 1 in a 300 wide view,
    // scrolled by 50, has freeX = -120 and starts at 10 - 50 = -40.
    m_Origin.x = static_cast<int64_t>((freeX > 0 ? freeX / 2 : static_cast<double>(m_MarginX)) - static_cast<double>(sx));
    m_Origin.y = static_cast<int64_t>((freeY > 0 ? freeY / 2 : static_cast<double>(m_MarginY)) - static_cast<double>(sy));

    cairo_t* cr = m_pBack->GetCairo();
    m_pBack->SaveState();
    m_pBack->Translate(static_cast<double>(m_Origin.x), static_cast<double>(m_Origin.y));
    // From here to RestoreState coordinates are image pixels, so the layers need no scaling of
    // their own.
    m_pBack->Scale(m_fZoom, m_fZoom);
    if (m_pImage) {
        cairo_set_source_surface(cr, m_pImage->GetSurface(), 0, 0);
        cairo_paint(cr);
    }
    if (m_pOverlay) {
        cairo_set_source_surface(cr, m_pOverlay->GetSurface(), 0, 0);
        // m_fImageOpacity is the share of the source picture: at 0.7 the overlay is painted at
        // 0.3, at 1.0 it vanishes. Without an overlay, a white veil fades the picture by the same
        // amount.
        cairo_paint_with_alpha(cr, 1.0 - m_fImageOpacity);
    } else {
        const CQV_Rect<double> all(0, 0, static_cast<double>(m_ImageRect.Width()), static_cast<double>(m_ImageRect.Height()));
        m_pBack->FillRectAlpha(all, kPreviewWhite, 1.0 - m_fImageOpacity);
    }
    if (m_nTool == kToolMask) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1.0);
        cairo_rectangle(cr, static_cast<double>(m_BrushOutline.left), static_cast<double>(m_BrushOutline.top),
                        static_cast<double>(m_BrushOutline.Width()), static_cast<double>(m_BrushOutline.Height()));
        cairo_stroke(cr);
    }
    if (m_pTraced) {
        const bool nodes = m_pDialog && m_pDialog->m_pSettings && m_pDialog->m_pSettings->bShowNodes;
        m_pTraced->Draw(*m_pBack, nodes ? 0x118C5 : 0x11805, nullptr, nullptr);
    }
    // Comes last so that the shading and the handles lie over the trace, and before RestoreState
    // because it draws in image pixels.
    DrawCropOverlay();
    m_pBack->RestoreState();
}

// Codes run clockwise from 3 at the top left corner to 10 in the middle of the left side, and the
// same numbers are kept in m_nDrag. The dialog must be set; DrawCropOverlay and OnMouseDown test
// it before coming here.
CQV_Point<int64_t> CQV_MivoControlAutotrace4Preview::HandlePoint(int code) const
{
    const CQV_Rect<long>& c = m_pDialog->m_rcCrop;
    const int64_t mx = c.left + (c.right - c.left) / 2, my = c.top + (c.bottom - c.top) / 2;
    switch (code) {
    case 3: return {c.left, c.top};
    case 4: return {mx, c.top};
    case 5: return {c.right, c.top};
    case 6: return {c.right, my};
    case 7: return {c.right, c.bottom};
    case 8: return {mx, c.bottom};
    case 9: return {c.left, c.bottom};
    default: return {c.left, my};
    }
}

// Shades what lies outside the crop and, in edit mode 1, adds the frame and its handles. It
// expects the transform that Render has set.
void CQV_MivoControlAutotrace4Preview::DrawCropOverlay()
{
    if (m_pDialog == nullptr) return;
    cairo_t* cr = m_pBack->GetCairo();
    const CQV_Rect<long>& c = m_pDialog->m_rcCrop;
    const double W = static_cast<double>(m_ImageRect.Width()), H = static_cast<double>(m_ImageRect.Height());
    const double L = c.left, T = c.top, R = c.right, B = c.bottom;
    // The side strips take the full height, and the top and bottom ones just the width between
    // them. For a 100 x 80 picture cropped to 20..70 by 10..60 they are 20 and 30 wide, then 10
    // and 20 high.
    cairo_rectangle(cr, 0, 0, L, H);
    cairo_rectangle(cr, R, 0, W - R, H);
    cairo_rectangle(cr, L, 0, R - L, T);
    cairo_rectangle(cr, L, B, R - L, H - B);
    cairo_set_source_rgba(cr, 64 / 255.0, 64 / 255.0, 64 / 255.0, 0.5);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 136 / 255.0, 136 / 255.0, 136 / 255.0);
    // Divided by the zoom to cancel the scale, so the line stays one pixel wide on screen; the
    // handle size below is treated alike.
    cairo_set_line_width(cr, 1.0 / m_fZoom);
    if (m_pDialog->m_nEditMode != 1) return;
    const double dash[2] = {2.0, 2.0};
    // Saves the state so that the dash pattern does not carry over to later strokes.
    cairo_save(cr);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, L, T);
    cairo_line_to(cr, R, T);
    cairo_line_to(cr, R, B);
    cairo_line_to(cr, L, B);
    cairo_line_to(cr, L, T);
    cairo_stroke(cr);
    cairo_restore(cr);
    const double s = kHandleSize / m_fZoom;
    for (int code = 3; code <= 10; ++code) {
        const CQV_Point<int64_t> h = HandlePoint(code);
        if (code == m_nDrag)
            cairo_set_source_rgb(cr, 0, 0, 1);
        else
            cairo_set_source_rgb(cr, 17 / 255.0, 17 / 255.0, 17 / 255.0);
        cairo_rectangle(cr, static_cast<double>(h.x) - s / 2, static_cast<double>(h.y) - s / 2, s, s);
        cairo_fill(cr);
    }
}

// Takes image pixels and, on a hit, starts the drag by setting m_nDrag. Where handles of a small
// crop overlap, the lowest code wins. Without a hit, m_nDrag is left as it was.
bool CQV_MivoControlAutotrace4Preview::HitTestCropHandle(int64_t x, int64_t y)
{
    const double f = kHandleSize / m_fZoom / 2;
    for (int code = 3; code <= 10; ++code) {
        const CQV_Point<int64_t> h = HandlePoint(code);
        if (std::fabs(static_cast<double>(x - h.x)) <= f && std::fabs(static_cast<double>(y - h.y)) <= f) {
            m_nDrag = code;
            // Keeps the distance from the handle's centre, so it does not jump to the pointer:
            // pressed at 102 on a handle at 100, a move to 110 puts it at 108.
            m_Grab = {x - h.x, y - h.y};
            m_bMoved = false;
            return true;
        }
    }
    return false;
}

// Undoes the translation and scale of the last Render: with origin 90 and zoom 0.5, view position
// 190 is image position 200. The result may lie outside the picture.
void CQV_MivoControlAutotrace4Preview::ImagePoint(int64_t x, int64_t y, double* ix, double* iy) const
{
    *ix = (static_cast<double>(x) - static_cast<double>(m_Origin.x)) / m_fZoom;
    *iy = (static_cast<double>(y) - static_cast<double>(m_Origin.y)) / m_fZoom;
}

// Paints one square of the brush, in image pixels, into the overlay and at the same place into the
// trace input. Without an overlay it does nothing.
void CQV_MivoControlAutotrace4Preview::PaintMask(int64_t x, int64_t y)
{
    if (!m_pOverlay || m_pDialog == nullptr) return;
    const int64_t n = m_pDialog->m_nMaskBrushSize;
    const bool foreground = m_pDialog->m_nMaskBrushKind == 0;
    const uint32_t colour = foreground ? kPreviewLightGreen : kPreviewWhite;
    const uint8_t value = foreground ? 50 : 240;
    cairo_surface_t* surface = m_pOverlay->GetSurface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int64_t w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    CQV_Image* input = m_pDialog->m_pTraceInput;
    // Overlay positions index the input directly, so it must have 8 bits per pixel and be at least
    // as large. Otherwise just the overlay changes.
    const bool inputFits = input && input->GetPixels() && static_cast<int64_t>(input->GetWidth()) >= w &&
                           static_cast<int64_t>(input->GetHeight()) >= h && input->GetBitsPerPixel() == 8;
    // Covers n rows for odd and even sizes: around y = 10, size 5 gives 8 to 12 and size 4 gives 8
    // to 11. Parts outside the picture are skipped.
    for (int64_t row = y - n / 2; row < y - n / 2 + n; ++row) {
        if (row < 0 || row >= h) continue;
        for (int64_t col = x - n / 2; col < x - n / 2 + n; ++col) {
            if (col < 0 || col >= w) continue;
            PreviewPut(data + row * stride + col * 4, colour);
            if (inputFits) input->GetPixels()[row * input->GetRowBytes() + col] = value;
        }
    }
    // Cairo has to be told that the pixels were changed directly; the flush above is the matching
    // step before touching them.
    cairo_surface_mark_dirty(surface);
}

// Reads the dialog's source image, not the preview, so zoom and overlay do not affect the colour.
// The dialog hears of it only when GetPixel succeeds, and hover tells it whether the pointer
// merely passes over.
void CQV_MivoControlAutotrace4Preview::PickColor(double ix, double iy, bool hover)
{
    uint32_t colour = 0;
    if (m_pDialog->m_pSourceImage &&
        m_pDialog->m_pSourceImage->GetPixel(static_cast<long>(ix), static_cast<long>(iy), &colour))
        m_pDialog->SetPickedColor(colour, hover);
}

// The active tool comes first: the mask and pick tools return before the crop is looked at.
void CQV_MivoControlAutotrace4Preview::OnMouseDown(int64_t x, int64_t y)
{
    if (m_pDialog == nullptr || m_ImageRect.Width() <= 0) return;
    double ix, iy;
    ImagePoint(x, y, &ix, &iy);
    if (m_nTool == kToolMask) {
        if (!m_pOverlay) return;
        m_nDrag = kDragMask;
        m_Last = {static_cast<int64_t>(ix + 0.5), static_cast<int64_t>(iy + 0.5)};
        PaintMask(m_Last.x, m_Last.y);
        Render();
        RedrawView();
        return;
    }
    if (m_nTool == kToolPick) {
        PickColor(ix, iy, false);
        // A click picks one colour and then ends the pick tool.
        m_nTool = kToolNone;
        return;
    }
    if (m_pDialog->m_nEditMode != 1) return;
    // In view pixels for crop drags, whereas the mask tool keeps m_Last in image pixels.
    m_Last = {x, y};
    const int64_t px = static_cast<int64_t>(ix), py = static_cast<int64_t>(iy);
    const CQV_Rect<long>& c = m_pDialog->m_rcCrop;
    // Handles are tested first because they reach into the crop, where a press would otherwise
    // move all of it.
    if (!HitTestCropHandle(px, py) && c.left < px && px < c.right && c.top < py && py < c.bottom) {
        m_nDrag = kDragMove;
        m_bMoved = false;
    }
}

void CQV_MivoControlAutotrace4Preview::OnMouseMove(int64_t x, int64_t y)
{
    if (m_pDialog == nullptr) return;
    double ix, iy;
    ImagePoint(x, y, &ix, &iy);
    if (m_nTool == kToolMask) {
        const CQV_Point<int64_t> q{static_cast<int64_t>(ix + 0.5), static_cast<int64_t>(iy + 0.5)};
        if (m_nDrag == kDragMask) {
            // Every pixel of the digital line, so a fast stroke leaves no gaps.
            int64_t x0 = m_Last.x, y0 = m_Last.y;
            const int64_t dx = std::llabs(q.x - x0), dy = -std::llabs(q.y - y0);
            const int64_t stepX = x0 < q.x ? 1 : -1, stepY = y0 < q.y ? 1 : -1;
            // Bresenham's line, with dy kept negative so one error value serves both axes. From
            // (0, 0) to (3, 1) err starts at 3 - 1 = 2, and the brush is set at (0, 0), (1, 0),
            // (2, 1) and (3, 1).
            int64_t err = dx + dy;
            for (;;) {
                PaintMask(x0, y0);
                if (x0 == q.x && y0 == q.y) break;
                const int64_t e2 = 2 * err;
                if (e2 >= dy) {
                    err += dy;
                    x0 += stepX;
                }
                if (e2 <= dx) {
                    err += dx;
                    y0 += stepY;
                }
            }
            // The next move continues the stroke from here.
            m_Last = q;
        }
        const int64_t size = m_pDialog->m_nMaskBrushSize;
        // Set whether or not a stroke is under way, so the outline follows the pointer. Size 4 at
        // 10 gives 8 to 12.
        m_BrushOutline = CQV_Rect<int64_t>(q.x - size / 2, q.y - size / 2, q.x + size / 2, q.y + size / 2);
        Render();
        RedrawView();
        return;
    }
    if (m_nTool == kToolPick) {
        PickColor(ix, iy, true);
        return;
    }
    if (m_nDrag < 3 || m_nDrag > kDragMove) return;
    if (!m_bMoved) {
        // Ignores shaking of up to 3 view pixels on both axes, so a plain click does not alter the
        // crop. Once passed, the test is not made again during this drag.
        if (std::llabs(x - m_Last.x) <= 3 && std::llabs(y - m_Last.y) <= 3) return;
        m_bMoved = true;
        m_pDialog->m_bCropMoved = true;
    }
    CQV_Rect<long>& c = m_pDialog->m_rcCrop;
    const int64_t W = m_ImageRect.Width(), H = m_ImageRect.Height();
    if (m_nDrag <= 10) {
        // The handle stays within the picture, with W and H themselves allowed. It may cross the
        // opposite side while dragging; OnMouseUp puts the sides in order again.
        const long hx = static_cast<long>(std::clamp<int64_t>(static_cast<int64_t>(ix) - m_Grab.x, 0, W));
        const long hy = static_cast<long>(std::clamp<int64_t>(static_cast<int64_t>(iy) - m_Grab.y, 0, H));
        switch (m_nDrag) {
        case 3: c.left = hx; c.top = hy; break;
        case 4: c.top = hy; break;
        case 5: c.right = hx; c.top = hy; break;
        case 6: c.right = hx; break;
        case 7: c.right = hx; c.bottom = hy; break;
        case 8: c.bottom = hy; break;
        case 9: c.left = hx; c.bottom = hy; break;
        default: c.left = hx; break;
        }
    } else {
        double lx, ly;
        ImagePoint(m_Last.x, m_Last.y, &lx, &ly);
        // Cuts both positions to whole pixels before subtracting, so slow moves add up: at zoom 2
        // and origin 0, going 10, 11, 12 gives 5, 5, 6, a total step of 1. The cut difference of
        // each step would be 0.
        const long dx = static_cast<long>(static_cast<int64_t>(ix) - static_cast<int64_t>(lx));
        const long dy = static_cast<long>(static_cast<int64_t>(iy) - static_cast<int64_t>(ly));
        const long width = c.right - c.left, height = c.bottom - c.top;
        c.left += dx;
        c.right += dx;
        c.top += dy;
        c.bottom += dy;
        // Pushes the crop back at the border without changing its size: at W = 100, a crop of
        // 60..90 moved by 20 becomes 80..110 and ends as 70..100.
        if (c.left < 0) {
            c.left = 0;
            c.right = width;
        } else if (c.right > W) {
            c.left = static_cast<long>(W) - width;
            c.right = static_cast<long>(W);
        }
        if (c.top < 0) {
            c.top = 0;
            c.bottom = height;
        } else if (c.bottom > H) {
            c.top = static_cast<long>(H) - height;
            c.bottom = static_cast<long>(H);
        }
        m_Last = {x, y};
    }
    Render();
    RedrawView();
}

void CQV_MivoControlAutotrace4Preview::OnMouseUp(int64_t, int64_t)
{
    if (m_pDialog && m_nDrag >= 3 && m_nDrag <= 10) {
        CQV_Rect<long>& c = m_pDialog->m_rcCrop;
        // A side dragged across its opposite leaves the rectangle reversed; left 80 and right 50
        // become 50 and 80.
        if (c.right < c.left) std::swap(c.left, c.right);
        if (c.bottom < c.top) std::swap(c.top, c.bottom);
        // Cleared before Render so that the handle is no longer drawn in the blue of an active
        // drag.
        m_nDrag = kDragNone;
        Render();
        RedrawView();
    }
    // Also ends the drags that skip the block above, such as moving the crop or painting the mask.
    m_nDrag = kDragNone;
}
