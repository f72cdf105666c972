/*
 * Draws a list of document objects into an off-screen surface the size of the visible area,
 * keeping zoom, scroll position and surface in step. SetObjects takes the list and its bounds and
 * hands over to Zoom, which picks a factor and a scroll position and ends in Refresh, where
 * rendering comes before the redraw request. Render maps inches to pixels through the margins,
 * m_Bounds, m_fZoom and the scroll position; ViewToDocument undoes the same mapping, so the two
 * must change together.
 */
#include "app/ui/CQV_MivoControlObjectPreviewScrollable.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoObject.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

constexpr uint32_t kObjPreviewWhite = 0xFFFFFFFFu;
constexpr double kObjPreviewUnits = 96.0;
constexpr double kObjPreviewMinZoom = 0.1;

} // namespace

CQV_MivoControlObjectPreviewScrollable::CQV_MivoControlObjectPreviewScrollable() = default;
CQV_MivoControlObjectPreviewScrollable::~CQV_MivoControlObjectPreviewScrollable() = default;

bool CQV_MivoControlObjectPreviewScrollable::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachAutotracePreviewView(this, view);
}

void CQV_MivoControlObjectPreviewScrollable::ContentSize(double* pWidth, double* pHeight) const
{
    // Neither branch gives zero with the default margins, so ComputeZoom can divide by the result:
    // empty bounds still leave 2 * 0.25 = 0.5 inch.
    if (m_pObjects && !m_pObjects->empty()) {
        *pWidth = 2 * m_fMarginX + (m_Bounds.right - m_Bounds.left);
        *pHeight = 2 * m_fMarginY + (m_Bounds.bottom - m_Bounds.top);
    } else {
        *pWidth = 1;
        *pHeight = 1;
    }
}

void CQV_MivoControlObjectPreviewScrollable::GetContentSize(double* pWidth, double* pHeight) const
{
    double w = 0, h = 0;
    ContentSize(&w, &h);
    // Either pointer may be null. Fractions of a pixel are cut: 3.5 inches at zoom 1.5 give 96 *
    // 3.5 * 1.5 = 504.
    if (pWidth)
        *pWidth = std::trunc(kObjPreviewUnits * w * m_fZoom);
    if (pHeight)
        *pHeight = std::trunc(kObjPreviewUnits * h * m_fZoom);
}

void CQV_MivoControlObjectPreviewScrollable::OnScroll(double, double)
{
    Refresh();
}

void CQV_MivoControlObjectPreviewScrollable::Refresh()
{
    Render();
    Redraw();
}

void CQV_MivoControlObjectPreviewScrollable::SetObjects(const std::vector<CQV_MivoObject*>* pObjects, long flags)
{
    m_nFlags = flags;
    // With null the old list and bounds stay, yet the flags are replaced and the view is fitted
    // again.
    if (pObjects) {
        m_pObjects = pObjects;
        m_Bounds = {0, 0, 0, 0};
        if (!Mivo_GetObjectsBounds(*pObjects, m_Bounds))
            m_Bounds = {0, 0, 0, 0};
    }
    Zoom(kZoomFitObjects, 0.1);
}

double CQV_MivoControlObjectPreviewScrollable::ComputeZoom(int kind, int64_t* pScrollX, int64_t* pScrollY)
{
    QV_RECT visible;
    GetVisibleRect(&visible);
    const double w = double(std::max<int64_t>(visible.Width(), 1)), h = double(std::max<int64_t>(visible.Height(), 1));
    double cw = 0, ch = 0;
    ContentSize(&cw, &ch);
    cw *= kObjPreviewUnits;
    ch *= kObjPreviewUnits;
    switch (kind) {
    // Leaves the scroll outputs alone, so Zoom keeps the position it read beforehand.
    case kZoomFitWidth: return w / cw;
    case kZoomFitObjects: {
        // Without objects the content (one inch square) is fitted instead.
        const double zoom = std::min(w / cw, h / ch);
        *pScrollX = 0;
        *pScrollY = 0;
        return zoom;
    }
    case kZoomFitContent: {
        *pScrollX = 0;
        *pScrollY = 0;
        // Content 336 pixels wide in a view 346 wide gives 336 / 336 - 0.02 = 0.98 when the width
        // is the tighter side.
        return std::max(kObjPreviewMinZoom, std::min((w - 10) / cw, (h - 10) / ch) - 0.02);
    }
    case kZoomActual:
        *pScrollX = 0;
        *pScrollY = 0;
        return 1.0;
    default: return 1.0;
    }
}

void CQV_MivoControlObjectPreviewScrollable::Zoom(int kind, double step)
{
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    if (kind == kZoomIn || kind == kZoomOut) {
        // Zooming out stops at 0.1, which also keeps the divisions by m_fZoom away from zero;
        // zooming in has no upper limit here.
        const double zoom = kind == kZoomIn ? m_fZoom + step : std::max(kObjPreviewMinZoom, m_fZoom - step);
        // The same document point stays at the top left.
        sx = int64_t(double(sx) / m_fZoom * zoom);
        sy = int64_t(double(sy) / m_fZoom * zoom);
        m_fZoom = zoom;
    } else {
        m_fZoom = ComputeZoom(kind, &sx, &sy);
    }
    if (CQV_ControlScrollView* scroll = GetScrollView()) {
        // The document size comes from GetContentSize and so from m_fZoom, which must already hold
        // the new value; the scroll target is meant for that new size.
        scroll->UpdateDocumentSize();
        scroll->ScrollTo(sx, sy);
    }
    Refresh();
}

void CQV_MivoControlObjectPreviewScrollable::Render()
{
    QV_RECT visible;
    GetVisibleRect(&visible);
    if (visible.Width() <= 0 || visible.Height() <= 0)
        return;
    if (!m_pSurface || m_pSurface->GetWidth() != visible.Width() || m_pSurface->GetHeight() != visible.Height()) {
        auto surface = std::make_unique<CQV_MivoGfxContext>();
        if (!surface->Create(long(visible.Width()), long(visible.Height()), QV_GFX_KIND_VIEW_RGB))
            return;
        // Stored before ScrollTo below, so that a Render entered again through OnScroll finds a
        // surface of the right size and does not fit once more. If Create failed, the old surface
        // stays and the next Render tries again.
        m_pSurface = std::move(surface);
        // A new size (the window laid out or resized) fits the objects again.
        int64_t fx = 0, fy = 0;
        m_fZoom = ComputeZoom(kZoomFitObjects, &fx, &fy);
        if (CQV_ControlScrollView* scroll = GetScrollView()) {
            scroll->UpdateDocumentSize();
            scroll->ScrollTo(fx, fy);
        }
    }
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    m_pSurface->Clear(kObjPreviewWhite);
    m_pSurface->SaveState();
    // The last transform set applies to the drawing first: margin and bounds offset, then zoom,
    // then scroll in plain pixels. With zoom 2 and scroll 10 the left bound lands at 96 * 0.25 * 2
    // - 10 = 38.
    m_pSurface->Translate(-double(sx), -double(sy));
    m_pSurface->Scale(m_fZoom, m_fZoom);
    m_pSurface->Translate(kObjPreviewUnits * (m_fMarginX - m_Bounds.left), kObjPreviewUnits * (m_fMarginY - m_Bounds.top));
    DrawObjects();
    // Runs under the same transform as the objects, so a subclass draws its overlay in 1/96 inch
    // document units, not in view pixels.
    DrawOverlay();
    m_pSurface->RestoreState();
}

void CQV_MivoControlObjectPreviewScrollable::DrawObjects()
{
    if (!m_pObjects || !m_pSurface)
        return;
    for (CQV_MivoObject* o : *m_pObjects)
        if (o)
            o->Draw(*m_pSurface, 7, nullptr, nullptr);
}

void CQV_MivoControlObjectPreviewScrollable::ViewToDocument(int64_t x, int64_t y, double* pX, double* pY)
{
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    *pX = double(x + sx) / m_fZoom / kObjPreviewUnits - m_fMarginX + m_Bounds.left;
    *pY = double(y + sy) / m_fZoom / kObjPreviewUnits - m_fMarginY + m_Bounds.top;
}

int CQV_MivoControlObjectPreviewScrollable::OnMouseDown(int64_t, int64_t, uint64_t) { return 0; }
int CQV_MivoControlObjectPreviewScrollable::OnMouseUp(int64_t, int64_t, uint64_t) { return 0; }
int CQV_MivoControlObjectPreviewScrollable::OnMouseDrag(int64_t, int64_t, uint64_t) { return 0; }
