/*
 * Renders the visible part of a zoomed object list into a surface of exactly that size. SetObjects
 * records the vector and its bounds, derives the content size and asks Zoom for a fit; Zoom sets
 * m_fZoom, tells the scroll view and refreshes. Render works out the content size again, replaces
 * the surface when the visible size changed, and draws grid, objects and overlay at the current
 * scroll position. Lengths are kept in inches or 1/96 inch and become pixels through m_fZoom, so
 * content size, zoom and scroll position have to be updated in that order.
 */
#include "app/ui/effects/CQV_MivoControlObjectPreviewScrollable.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

constexpr uint32_t kObjPreviewWhite = 0xFFFFFF;
constexpr uint32_t kObjPreviewGrid = 0xEEEEEE;
constexpr double kObjPreviewUnits = 96.0;
// Zooming out stops here, which keeps the zoom positive for the divisions by it.
constexpr double kObjPreviewMinZoom = 0.1;
constexpr uint64_t kObjPreviewDrawFlags = 7;

} // namespace

CQV_MivoControlObjectPreviewScrollable::CQV_MivoControlObjectPreviewScrollable() = default;
CQV_MivoControlObjectPreviewScrollable::~CQV_MivoControlObjectPreviewScrollable() = default;

bool CQV_MivoControlObjectPreviewScrollable::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachAutotracePreviewView(this, view);
}

bool CQV_MivoControlObjectPreviewScrollable::OnCreate(uint64_t, int64_t, int64_t)
{
    // Gives ComputeZoom a one-inch content to fit before there are objects. The scroll position it
    // returns is not applied.
    SetContentSize(1, 1);
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    m_fZoom = ComputeZoom(kZoomFitContent, &sx, &sy);
    return true;
}

// Objects 2 inches wide with margins of 0.25 give a content width of 2.5 inches.
void CQV_MivoControlObjectPreviewScrollable::ContentSize(double* pWidth, double* pHeight) const
{
    if (HasObjects()) {
        *pWidth = 2 * m_fMarginX + (m_Bounds.right - m_Bounds.left);
        *pHeight = 2 * m_fMarginY + (m_Bounds.bottom - m_Bounds.top);
    } else {
        *pWidth = 1;
        *pHeight = 1;
    }
}

// Takes inches and stores whole units of 1/96 inch: a width of 2.5 becomes 240. ComputeZoom and
// GetContentSize read these rectangles, so they must be set before a zoom is computed.
void CQV_MivoControlObjectPreviewScrollable::SetContentSize(double width, double height)
{
    m_DocumentRect = CQV_Rect<long>(0, 0, long(2 * m_nInsetX + kObjPreviewUnits * width),
                                    long(2 * m_nInsetY + kObjPreviewUnits * height));
    m_nAppliedInsetX = m_nInsetX;
    m_nAppliedInsetY = m_nInsetY;
    m_fContentWidth = width;
    m_fContentHeight = height;
    const long left = long(m_fOriginX * kObjPreviewUnits), top = long(m_fOriginY * kObjPreviewUnits);
    m_ContentRect = CQV_Rect<long>(left, top, long(kObjPreviewUnits * width + left),
                                   long(kObjPreviewUnits * height + top));
}

// Either pointer may be null. With origin and inset at zero, a content 240 wide is 360 pixels at
// zoom 1.5.
void CQV_MivoControlObjectPreviewScrollable::GetContentSize(double* pWidth, double* pHeight) const
{
    if (pWidth)
        *pWidth = kObjPreviewUnits * m_fOriginX * m_fZoom + 2 * m_nInsetX + double(m_ContentRect.Width()) * m_fZoom;
    if (pHeight)
        *pHeight = kObjPreviewUnits * m_fOriginY * m_fZoom + 2 * m_nInsetY + double(m_ContentRect.Height()) * m_fZoom;
}

// The surface holds just the visible part, so each scroll step needs a new rendering and not only
// a repaint.
void CQV_MivoControlObjectPreviewScrollable::OnScroll(double, double)
{
    Refresh();
}

void CQV_MivoControlObjectPreviewScrollable::ScrollTo(int64_t x, int64_t y)
{
    if (CQV_ControlScrollView* scroll = GetScrollView())
        scroll->ScrollTo(x, y);
    Refresh();
}

void CQV_MivoControlObjectPreviewScrollable::SyncScroll()
{
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    if (CQV_ControlScrollView* scroll = GetScrollView())
        scroll->UpdateDocumentSize();
    Refresh();
}

// Recorded only; Render sizes the surface from the visible rectangle instead.
void CQV_MivoControlObjectPreviewScrollable::OnSize(int64_t width, int64_t height)
{
    m_nWidth = width;
    m_nHeight = height;
    m_ClientRect = CQV_Rect<long>(0, 0, long(width), long(height));
}

void CQV_MivoControlObjectPreviewScrollable::Refresh()
{
    Render();
    Redraw();
}

// Blanks the picture without touching the object list, so the next Render brings the objects back.
void CQV_MivoControlObjectPreviewScrollable::ClearAndRefresh()
{
    if (m_pSurface)
        m_pSurface->Clear(kObjPreviewWhite);
    Redraw();
}

bool CQV_MivoControlObjectPreviewScrollable::HasSurface() const
{
    return m_pSurface && m_pSurface->GetCairo() != nullptr;
}

// A failed creation also drops the old surface. HasSurface is then false and Render stops before
// drawing.
void CQV_MivoControlObjectPreviewScrollable::CreateSurface(long width, long height)
{
    auto surface = std::make_unique<CQV_MivoGfxContext>();
    if (surface->Create(width, height, QV_GFX_KIND_VIEW_RGB))
        m_pSurface = std::move(surface);
    else
        m_pSurface.reset();
}

bool CQV_MivoControlObjectPreviewScrollable::GetObjectsBounds(CQV_Rect<double>* pOut) const
{
    if (!m_pObjects)
        return false;
    CQV_Rect<double> u{0, 0, 0, 0};
    // Starting from the first object rather than from the zero rectangle keeps (0, 0) out of the
    // union. Bounds of 96 to 288 and 192 to 480 give 1 to 5 inches.
    bool first = true;
    for (const CQV_MivoObject* o : *m_pObjects) {
        if (!o)
            continue;
        const CQV_Rect<double>& b = o->m_Bounds;
        u = first ? b
                  : CQV_Rect<double>(std::min(u.left, b.left), std::min(u.top, b.top), std::max(u.right, b.right),
                                     std::max(u.bottom, b.bottom));
        first = false;
    }
    *pOut = CQV_Rect<double>(u.left / kObjPreviewUnits, u.top / kObjPreviewUnits, u.right / kObjPreviewUnits,
                             u.bottom / kObjPreviewUnits);
    // A vector that is empty or holds only nulls still returns true, with a zero rectangle.
    return true;
}

void CQV_MivoControlObjectPreviewScrollable::GetObjectsSize(double* pWidth, double* pHeight) const
{
    *pWidth = *pHeight = 1.0;
    if (HasObjects())
        Mivo_GetPreviewObjectsSize(*m_pObjects, pWidth, pHeight);
}

void CQV_MivoControlObjectPreviewScrollable::GetObjectsPosition(double* pX, double* pY) const
{
    *pX = *pY = 0.0;
    if (HasObjects())
        Mivo_GetPreviewObjectsPosition(*m_pObjects, pX, pY);
}

// Bounds are taken here and not while rendering, so after moving objects the caller has to call
// this again. A null vector changes the flags alone, which is a way to switch the grid, but the
// view is still fitted anew.
void CQV_MivoControlObjectPreviewScrollable::SetObjects(const std::vector<CQV_MivoObject*>* pObjects, long flags)
{
    m_nFlags = flags;
    if (pObjects) {
        m_pObjects = pObjects;
        // Reset first, because GetObjectsBounds may return without writing.
        m_Bounds = {0, 0, 0, 0};
        GetObjectsBounds(&m_Bounds);
    }
    double w = 0, h = 0;
    ContentSize(&w, &h);
    SetContentSize(w, h);
    // The step has no effect for a fit.
    Zoom(kZoomFitObjects, 0.1);
}

// Returns the zoom without storing it. The scroll position is written only by some kinds; for the
// others the caller's values stay, so both pointers must be valid and filled in beforehand.
double CQV_MivoControlObjectPreviewScrollable::ComputeZoom(int kind, int64_t* pScrollX, int64_t* pScrollY)
{
    double W = 0, H = 0;
    if (HasSurface()) {
        W = double(m_pSurface->GetWidth());
        H = double(m_pSurface->GetHeight());
    } else {
        // Before the first paint there is no surface yet: the visible area it will have.
        QV_RECT visible;
        GetVisibleRect(&visible);
        W = double(visible.Width());
        H = double(visible.Height());
    }
    const double ox = kObjPreviewUnits * m_fOriginX, oy = kObjPreviewUnits * m_fOriginY;
    // At least 1, so that the fits below never divide by an empty content.
    const double cw = double(std::max(1L, long(m_ContentRect.Width())));
    const double ch = double(std::max(1L, long(m_ContentRect.Height())));
    double zoom = 1.0;
    switch (kind) {
    case kZoomFitWidth: zoom = (W - 2 * m_nInsetX) / (ox + cw); break;
    // Objects of 2 x 1 inches with their margins measure 240 x 144. In a view of 480 x 360 the
    // ratios are 2 and 2.5, and the smaller one shows everything. The margins keep both divisors
    // above zero even for a flat line.
    case kZoomFitObjects:
        if (HasObjects()) {
            const double L = (m_Bounds.left - m_fMarginX) * kObjPreviewUnits;
            const double R = (m_Bounds.right + m_fMarginX) * kObjPreviewUnits;
            const double T = (m_Bounds.top - m_fMarginY) * kObjPreviewUnits;
            const double B = (m_Bounds.bottom + m_fMarginY) * kObjPreviewUnits;
            zoom = std::min((W - 2 * m_nInsetX) / (R - L), (H - 2 * m_nInsetY) / (B - T));
            if (std::isfinite(zoom) && zoom > 0) {
                *pScrollX = int64_t(std::trunc(L * zoom) + ox * zoom);
                *pScrollY = int64_t(std::trunc(T * zoom) + oy * zoom);
            }
            break;
        }
        // Without objects there is nothing to fit but the one-inch content.
        [[fallthrough]];
    case kZoomFitContent:
        // Leaves 10 pixels and a little of the zoom spare: a content of 96 x 96 in a view of 202 x
        // 202 gives 192 / 96 - 0.02 = 1.98.
        zoom = std::min((W - m_nInsetX - 10) / cw, (H - m_nInsetY - 10) / ch) - 0.02;
        if (std::isfinite(zoom) && zoom > 0) {
            *pScrollX = int64_t(ox * zoom);
            *pScrollY = int64_t(oy * zoom);
        }
        break;
    case kZoomActual:
        *pScrollX = 0;
        *pScrollY = 0;
        break;
    default: break;
    }
    // A view too small (or not laid out yet) gives no usable zoom: keep the one there is.
    return std::isfinite(zoom) && zoom > 0 ? zoom : m_fZoom;
}

void CQV_MivoControlObjectPreviewScrollable::Zoom(int kind, double step)
{
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    if (kind == kZoomIn || kind == kZoomOut) {
        // The scroll position is rescaled with the old zoom, so m_fZoom may change only
        // afterwards. From zoom 1 with a step of 0.1, a scroll of 100 becomes 110.
        const double zoom = kind == kZoomIn ? m_fZoom + step : std::max(kObjPreviewMinZoom, m_fZoom - step);
        // The same document point stays at the top left.
        sx = int64_t(double(sx) / m_fZoom * zoom);
        sy = int64_t(double(sy) / m_fZoom * zoom);
        m_fZoom = zoom;
    } else {
        m_fZoom = ComputeZoom(kind, &sx, &sy);
    }
    if (CQV_ControlScrollView* scroll = GetScrollView()) {
        // The document's pixel size depends on m_fZoom, so the scroll view learns the new size
        // before it is sent to a position computed for it.
        scroll->UpdateDocumentSize();
        scroll->ScrollTo(sx, sy);
    }
    Refresh();
}

void CQV_MivoControlObjectPreviewScrollable::Render()
{
    QV_RECT visible;
    GetVisibleRect(&visible);
    // Without a visible area the surface and the zoom stay as they are.
    if (visible.Width() <= 0 || visible.Height() <= 0)
        return;
    double cw = 0, ch = 0;
    ContentSize(&cw, &ch);
    if (HasSurface() && m_pSurface->GetWidth() == visible.Width() && m_pSurface->GetHeight() == visible.Height()) {
        SetContentSize(cw, ch);
    } else {
        // Has to be read before CreateSurface, which changes the answer.
        const bool first = !HasSurface();
        CreateSurface(long(visible.Width()), long(visible.Height()));
        SetContentSize(cw, ch);
        // A new size shows the content across the whole width. The first paint keeps
        // the fit that SetObjects asked for, made then for a view not yet laid out.
        int64_t sx = 0, sy = 0;
        m_fZoom = ComputeZoom(first ? kZoomFitObjects : kZoomFitWidth, &sx, &sy);
        if (CQV_ControlScrollView* scroll = GetScrollView())
            scroll->UpdateDocumentSize();
    }
    if (!HasSurface())
        return;
    // Read after the document size was updated, so that the drawing uses the position in force
    // now.
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    CQV_MivoGfxContext& s = *m_pSurface;
    s.Clear(kObjPreviewWhite);
    s.SetLineWidth(1.0);
    s.SaveState();
    s.m_fScale = m_fZoom;
    // The shift comes before the scale because inset and scroll are in pixels, not in content
    // units.
    s.Translate(double(m_nInsetX - sx), double(m_nInsetY - sy));
    s.Scale(m_fZoom, m_fZoom);
    if (m_nFlags & kFlagGrid)
        DrawGrid(m_ContentRect);
    s.RestoreState();
    // The grid is placed in content coordinates, while the objects need one more shift. With
    // bounds starting at 1 inch and a margin of 0.25 it is 96 * (0.25 - 1) = -72, so a left edge
    // at 96 lands at 24.
    s.SaveState();
    s.Translate(double(m_nInsetX - sx), double(m_nInsetY - sy));
    s.Scale(m_fZoom, m_fZoom);
    // The objects' top-left corner less the margin lands on the content's origin.
    s.Translate(kObjPreviewUnits * (m_fMarginX - m_Bounds.left), kObjPreviewUnits * (m_fMarginY - m_Bounds.top));
    DrawObjects();
    // Runs under the objects' transform, so a subclass draws in the same 1/96 inch coordinates as
    // the objects and lies on top of them.
    DrawOverlay();
    s.RestoreState();
}

// Needs a surface, which Render checks before calling.
void CQV_MivoControlObjectPreviewScrollable::DrawGrid(const CQV_Rect<long>& content)
{
    CQV_MivoGfxContext& s = *m_pSurface;
    // Divided by the zoom, so that the lines stay one pixel wide after scaling.
    s.SetLineWidth(1.0 / m_fZoom);
    s.SetColor(kObjPreviewGrid);
    const double height = kObjPreviewUnits * m_fContentHeight, width = kObjPreviewUnits * m_fContentWidth;
    // Lines stand at whole inches only: a width of 2.5 gives 0.5, 96.5 and 192.5, and none at the
    // right edge.
    for (long k = 0; k <= long(std::floor(m_fContentWidth)); ++k) {
        const double x = std::trunc(double(content.left) + kObjPreviewUnits * double(k)) + 0.5;
        s.MoveTo(x, double(content.top));
        s.LineTo(x, double(content.top) + height);
    }
    for (long k = 0; k <= long(std::floor(m_fContentHeight)); ++k) {
        const double y = std::trunc(double(content.top) + kObjPreviewUnits * double(k)) + 0.5;
        s.MoveTo(double(content.left), y);
        s.LineTo(double(content.left) + width, y);
    }
    s.Stroke();
}

void CQV_MivoControlObjectPreviewScrollable::DrawObjects()
{
    if (!m_pObjects || !m_pSurface)
        return;
    // Goes through the caller's vector itself, so the objects must still exist at every rendering.
    // Null entries are skipped.
    for (CQV_MivoObject* o : *m_pObjects)
        if (o)
            o->Draw(*m_pSurface, kObjPreviewDrawFlags, nullptr, nullptr);
}

// Undoes the object transform of Render step by step, so the two must change together. At zoom 2,
// unscrolled, with bounds starting at 1 inch, pixel 48 gives 48 / 2 / 96 - 0.25 + 1 = 1, the
// objects' left edge.
void CQV_MivoControlObjectPreviewScrollable::ViewToDocument(int64_t x, int64_t y, double* pX, double* pY)
{
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    *pX = double(x + sx - m_nInsetX) / m_fZoom / kObjPreviewUnits - m_fMarginX + m_Bounds.left;
    *pY = double(y + sy - m_nInsetY) / m_fZoom / kObjPreviewUnits - m_fMarginY + m_Bounds.top;
}

// The mouse hooks do nothing here. The view's mouse events reach them through the OnView methods,
// which drop the result, so a subclass only has to override these.
int CQV_MivoControlObjectPreviewScrollable::OnMouseDown(int64_t, int64_t, uint64_t) { return 0; }
int CQV_MivoControlObjectPreviewScrollable::OnMouseUp(int64_t, int64_t, uint64_t) { return 0; }
int CQV_MivoControlObjectPreviewScrollable::OnMouseDrag(int64_t, int64_t, uint64_t) { return 0; }
