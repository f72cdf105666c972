/*
 * Draws a picture with four draggable handles into an off-screen view surface, and a full-size
 * detail into a magnifier. Both controls read the same handle record, which dragging changes in
 * place. Zoom, scroll position and view size determine an origin; drawing maps picture points to
 * the view as origin plus point times zoom, and the mouse methods invert that. A change of any of
 * these therefore needs a fresh origin before drawing or hit testing.
 */
#include "app/ui/printcut/CQV_MivoControlScanCutPreview.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

const uint32_t kMivoScanCutCornerColours[4] = {0xff0000ff, 0xff00ff00, 0xffff00ff, 0xffff0000}; // TL, TR, BL, BR

namespace {

constexpr uint32_t kOutline = 0xff00ff00;
constexpr uint32_t kHandle = 0xff0000ff;
constexpr uint32_t kScanPreviewWhite = 0xffffffff;

// The handles over the picture, in picture units; fLine and the handle sizes already
// divided by the zoom.
void DrawHandles(CQV_MivoGfxContext& gc, MIVO_SCANCUT_HANDLES& h, double fLine, double fCross, double fSquare)
{
    gc.SetLineWidth(fLine);
    // Step 1 shows four separate crosses from setB; any other step shows the outline and squares
    // of setA.
    if (h.nStep == 1) {
        for (int i = 0; i < 4; ++i) {
            const double x = h.setB[i][0], y = h.setB[i][1];
            gc.SetColor(kMivoScanCutCornerColours[i]);
            gc.MoveTo(x - fCross, y);
            gc.LineTo(x + fCross, y);
            gc.MoveTo(x, y - fCross);
            gc.LineTo(x, y + fCross);
            gc.Stroke();
        }
        return;
    }
    // The corners are stored row by row, so going round the shape needs 0, 1, 3, 2 and back to 0;
    // plain index order would cross over itself.
    const int outline[5] = {0, 1, 3, 2, 0};
    gc.SetColor(kOutline);
    gc.MoveTo(h.setA[0][0], h.setA[0][1]);
    for (int i = 1; i < 5; ++i)
        gc.LineTo(h.setA[outline[i]][0], h.setA[outline[i]][1]);
    gc.Stroke();
    gc.SetColor(kHandle);
    for (auto& p : h.setA) {
        const double s = fSquare / 2;
        gc.MoveTo(p[0] - s, p[1] - s);
        gc.LineTo(p[0] + s, p[1] - s);
        gc.LineTo(p[0] + s, p[1] + s);
        gc.LineTo(p[0] - s, p[1] + s);
        gc.LineTo(p[0] - s, p[1] - s);
        gc.Stroke();
    }
}

// Paints the picture at the destination's current transform, origin at (0, 0).
void PaintPicture(CQV_MivoGfxContext& dest, const CQV_MivoGfxContext* pPicture)
{
    cairo_t* cr = dest.GetCairo();
    if (!cr || !pPicture || !pPicture->GetCairo())
        return;
    cairo_surface_t* source = cairo_get_target(pPicture->GetCairo());
    // Completes pending drawing on the picture before it is read as a source.
    cairo_surface_flush(source);
    // The restore at the end also drops the picture as source, so the destination keeps no
    // reference to it.
    cairo_save(cr);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Null for an empty size or a failed creation; the callers take a null surface to mean there is
// nothing to draw on.
std::unique_ptr<CQV_MivoGfxContext> MakeSurface(long w, long h)
{
    auto gc = std::make_unique<CQV_MivoGfxContext>();
    if (w <= 0 || h <= 0 || !gc->Create(w, h, QV_GFX_KIND_ARGB32))
        return nullptr;
    return gc;
}

} // namespace

// The handles are neither copied nor owned, and DrawAt uses them unchecked, so they must be
// non-null and outlive the control.
CQV_MivoControlScanCutZoomPreview::CQV_MivoControlScanCutZoomPreview(MIVO_SCANCUT_HANDLES* pHandles)
    : m_pHandles(pHandles)
{
}

CQV_MivoControlScanCutZoomPreview::~CQV_MivoControlScanCutZoomPreview() = default;

bool CQV_MivoControlScanCutZoomPreview::Attach(QV_NATIVE_VIEW view) { return QV_AttachScanCutZoomView(this, view); }

// The new surface starts out white; the picture returns with the next DrawAt.
void CQV_MivoControlScanCutZoomPreview::SetViewSize(long nWidth, long nHeight)
{
    m_pContext = MakeSurface(nWidth, nHeight);
    if (m_pContext)
        m_pContext->Clear(kScanPreviewWhite);
    CQV_Control::Redraw();
}

void CQV_MivoControlScanCutZoomPreview::DrawAt(const CQV_MivoGfxContext* pPicture, double x, double y)
{
    if (!m_pContext)
        return;
    CQV_MivoGfxContext& gc = *m_pContext;
    gc.SaveState();
    gc.Clear(kScanPreviewWhite);
    // In a magnifier 200 wide with x at 50 the shift is 50, so picture pixel 50 lands in the
    // middle at 100.
    gc.Translate(gc.GetWidth() / 2.0 - x, gc.GetHeight() / 2.0 - y);
    PaintPicture(gc, pPicture);
    // Nothing is scaled here, so the sizes are plain pixels: arms of 14 and squares of 28, twice
    // those of the preview.
    DrawHandles(gc, *m_pHandles, 1.0, 14.0, 2 * CQV_MivoControlScanCutPreview::kHandleSize);
    gc.RestoreState();
    CQV_Control::Redraw();
}

// The magnifier may be null; the handles may not, since they are used unchecked.
CQV_MivoControlScanCutPreview::CQV_MivoControlScanCutPreview(MIVO_SCANCUT_HANDLES* pHandles,
                                                             CQV_MivoControlScanCutZoomPreview* pMagnifier)
    : m_pHandles(pHandles), m_pMagnifier(pMagnifier)
{
}

CQV_MivoControlScanCutPreview::~CQV_MivoControlScanCutPreview() = default;

bool CQV_MivoControlScanCutPreview::Attach(QV_NATIVE_VIEW view) { return QV_AttachScanCutPreviewView(this, view); }

void CQV_MivoControlScanCutPreview::GetContentSize(double* pWidth, double* pHeight) const
{
    // The margins do not grow with the zoom: a picture 1000 wide at zoom 0.5 with margins of 10
    // gives 520.
    if (pWidth)
        *pWidth = std::trunc(2.0 * m_nMarginX + m_nPictureWidth * m_fZoom);
    if (pHeight)
        *pHeight = std::trunc(2.0 * m_nMarginY + m_nPictureHeight * m_fZoom);
}

void CQV_MivoControlScanCutPreview::OnScrolled(int64_t x, int64_t y)
{
    m_nScrollX = x;
    m_nScrollY = y;
    // The scroll view's zoom is touched only when it differs, because setting it also recomputes
    // the document size.
    if (auto* scroll = dynamic_cast<CQV_MivoControlScanCutPreviewScrollView*>(m_pScrollView))
        if (scroll->GetZoom() != m_fZoom)
            scroll->SetZoom(m_fZoom);
    Redraw(kRedrawKeepZoom);
    CQV_Control::Redraw();
}

void CQV_MivoControlScanCutPreview::OnSizeChanged()
{
    QV_RECT visible;
    GetVisibleRect(&visible);
    SetViewSize(long(visible.Width()), long(visible.Height()));
}

// A call with the size unchanged returns early and so keeps the zoom the user chose; a real change
// of size goes back to the fitting zoom.
void CQV_MivoControlScanCutPreview::SetViewSize(long nWidth, long nHeight)
{
    if (nWidth == m_nViewWidth && nHeight == m_nViewHeight && m_pView)
        return;
    m_nViewWidth = nWidth;
    m_nViewHeight = nHeight;
    m_pView = MakeSurface(nWidth, nHeight);
    m_fZoom = GetFitZoom();
    Redraw(kRedrawKeepZoom);
    CQV_Control::Redraw();
}

// Copies the image into a surface of its own, so the image is not needed afterwards. An absent or
// empty image drops the picture and blackens the view. A new picture is not drawn here and the
// zoom stays as it was, so a call to SetZoom or Redraw has to follow.
void CQV_MivoControlScanCutPreview::SetPicture(const CQV_Image* pImage)
{
    if (!pImage || !pImage->GetPixels() || pImage->GetWidth() == 0 || pImage->GetHeight() == 0) {
        m_pPicture.reset();
        m_nPictureWidth = m_nPictureHeight = 0;
        if (m_pView)
            m_pView->Clear(0xff000000);
        CQV_Control::Redraw();
        return;
    }
    m_nPictureWidth = long(pImage->GetWidth());
    m_nPictureHeight = long(pImage->GetHeight());
    m_pPicture = MakeSurface(m_nPictureWidth, m_nPictureHeight);
    if (m_pPicture)
        m_pPicture->DrawImage(pImage, 0, 0, false);
    m_nMarginX = m_nMarginY = 10;
}

// The tighter direction decides, less 0.02: a view 510 wide and a picture 1000 wide with margins
// of 10 give 510 / 1020 - 0.02 = 0.48, if the height allows more. Without a picture the result is
// 0.98.
double CQV_MivoControlScanCutPreview::GetFitZoom() const
{
    double zx = 1, zy = 1;
    if (m_pPicture) {
        zx = double(m_nViewWidth) / double(m_nPictureWidth + 2 * m_nMarginX);
        zy = double(m_nViewHeight) / double(m_nPictureHeight + 2 * m_nMarginY);
    }
    return std::min(zx, zy) - 0.02;
}

void CQV_MivoControlScanCutPreview::SetZoom(int nMode, bool bRedraw, double fStep)
{
    if (nMode == kZoomOut) {
        // Zooming out stops at 0.1: from 0.15 with a step of 0.1 the result is 0.1, not 0.05.
        // Zooming in has no upper limit here.
        m_fZoom = std::max(0.1, m_fZoom - fStep);
    } else if (nMode == kZoomIn) {
        m_fZoom += fStep;
    } else if (nMode == kZoomFit) {
        m_nScrollX = m_nScrollY = 0;
        m_fZoom = GetFitZoom();
    }
    // m_fZoom must be final by now, because the document size is computed from it through
    // GetContentSize.
    if (auto* scroll = dynamic_cast<CQV_MivoControlScanCutPreviewScrollView*>(m_pScrollView))
        scroll->SetZoom(m_fZoom);
    else if (m_pScrollView)
        m_pScrollView->UpdateDocumentSize();
    if (m_pScrollView) {
        if (nMode == kZoomFit)
            m_pScrollView->ScrollTo(0, 0);
    }
    if (bRedraw) {
        Redraw(kRedrawKeepZoom);
        CQV_Control::Redraw();
    }
}

// Finds where picture point (0, 0) falls in the view. The scroll position is subtracted, so
// scrolling right moves the picture left.
void CQV_MivoControlScanCutPreview::UpdateOrigin()
{
    const double sx = std::trunc(m_nViewWidth - (m_nPictureWidth * m_fZoom - 2.0 * m_nMarginX));
    const double sy = std::trunc(m_nViewHeight - (m_nPictureHeight * m_fZoom - 2.0 * m_nMarginY));
    m_x0 = -double(m_nScrollX) + (sx > 0 ? sx / 2 : double(m_nMarginX));
    m_y0 = -double(m_nScrollY) + (sy > 0 ? sy / 2 : double(m_nMarginY));
}

// Renders into the view surface only. With a scroll view, the visible size and scroll position are
// read afresh first, and a changed size replaces the surface; kRedrawKeepZoom then stops the zoom
// from being refitted. The origin comes after all of this because it depends on each of these
// values.
void CQV_MivoControlScanCutPreview::Redraw(int nFlags)
{
    if (m_pScrollView) {
        QV_RECT visible;
        GetVisibleRect(&visible);
        int64_t x = 0, y = 0;
        GetScrollPos(&x, &y);
        m_nScrollX = x;
        m_nScrollY = y;
        if (long(visible.Width()) != m_nViewWidth || long(visible.Height()) != m_nViewHeight) {
            m_nViewWidth = long(visible.Width());
            m_nViewHeight = long(visible.Height());
            m_pView = MakeSurface(m_nViewWidth, m_nViewHeight);
            if (!(nFlags & kRedrawKeepZoom))
                m_fZoom = GetFitZoom();
        }
    }
    UpdateOrigin();
    if (!m_pView)
        return;
    CQV_MivoGfxContext& gc = *m_pView;
    gc.Clear(kScanPreviewWhite);
    if (!m_pPicture)
        return;
    gc.SaveState();
    // Shift before scale, as the origin is in view pixels and must not be multiplied by the zoom.
    gc.Translate(m_x0, m_y0);
    gc.Scale(m_fZoom, m_fZoom);
    PaintPicture(gc, m_pPicture.get());
    // Dividing by the zoom cancels the scaling: at 0.5 a square is 28 picture units, which shows
    // as 14 view pixels.
    DrawHandles(gc, *m_pHandles, 1 / m_fZoom, kHandleSize / 2 / m_fZoom, kHandleSize / m_fZoom);
    gc.RestoreState();
}

void CQV_MivoControlScanCutPreview::OnMouseDown(double a, double b)
{
    m_bMoved = false;
    m_nDragged = 0;
    UpdateOrigin();
    // View to picture: with the origin at 20 and a zoom of 0.5, a click at 120 is picture position
    // 200.
    const double g = (a - m_x0) / m_fZoom, h = (b - m_y0) / m_fZoom;
    m_lastView[0] = a, m_lastView[1] = b;
    m_lastPicture[0] = g, m_lastPicture[1] = h;
    // Half a handle in picture units, so the reach matches the drawn square: 7 view pixels each
    // way at any zoom.
    const double t = kHandleSize / m_fZoom * 0.5;
    double(*set)[2] = m_pHandles->Current();
    // Tried top-left, top-right, bottom-right, bottom-left: the first within reach wins.
    const int order[4] = {0, 1, 3, 2};
    for (int i : order) {
        if (std::fabs(g - set[i][0]) <= t && std::fabs(h - set[i][1]) <= t) {
            m_nDragged = i + 1;
            // Remembers how far off the handle's centre the press was, so that the handle does not
            // jump to the mouse when dragged.
            m_grab[0] = g - set[i][0];
            m_grab[1] = h - set[i][1];
            break;
        }
    }
    if (m_pMagnifier)
        m_pMagnifier->DrawAt(m_pPicture.get(), g, h);
}

void CQV_MivoControlScanCutPreview::OnMouseDragged(double a, double b, bool bShift)
{
    if (!m_nDragged)
        return;
    if (!m_bMoved) {
        // Small jitter is ignored until the mouse is 2 whole pixels away in either direction; 1.9
        // is cut to 1 and still ignored. Once passed, the test is not repeated for this drag.
        if (std::fabs(std::trunc(a - m_lastView[0])) <= 1 && std::fabs(std::trunc(b - m_lastView[1])) <= 1)
            return;
        m_bMoved = true;
    }
    double x, y;
    if (bShift) {
        // One mouse pixel moves the handle one picture pixel, whatever the zoom.
        x = m_lastPicture[0] + (a - m_lastView[0]);
        y = m_lastPicture[1] + (b - m_lastView[1]);
    } else {
        x = (a - m_x0) / m_fZoom - m_grab[0];
        y = (b - m_y0) / m_fZoom - m_grab[1];
        // Moves the reference along, so that pressing shift in mid-drag continues from this point.
        m_lastPicture[0] = x, m_lastPicture[1] = y;
        m_lastView[0] = a, m_lastView[1] = b;
    }
    if (m_pMagnifier)
        m_pMagnifier->DrawAt(m_pPicture.get(), x, y);
    // Writes straight into the shared record, so the owner sees the new position at once and the
    // release has nothing left to store.
    double(*set)[2] = m_pHandles->Current();
    set[m_nDragged - 1][0] = x;
    set[m_nDragged - 1][1] = y;
    Redraw(kRedrawKeepZoom);
    CQV_Control::Redraw();
}

void CQV_MivoControlScanCutPreview::OnMouseUp()
{
    m_nDragged = 0;
    m_bMoved = false;
}
