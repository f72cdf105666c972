// The mat's scroll view control: the workspace's requests go to the native scroll
// view, the user's scrolling, wheel and pinch go to the workspace.

#include <cmath>

#include "app/ui/canvas/CQV_MivoControlMatScrollView.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/bridges/CQV_MivoMatViewBridge.h"

namespace {

// One wheel line in view pixels; the native view's bars use the same step.
constexpr long kMatWheelLineStep = 16;
// A wheel notch in eighths of a degree.
constexpr long kMatWheelNotch = 120;

} // namespace

void Mivo_MatWheelScroll(long pixelDx, long pixelDy, long angleDx, long angleDy, int lines, uint64_t flags,
                         long* dx, long* dy)
{
    if (pixelDx != 0 || pixelDy != 0) {
        *dx = -pixelDx;
        *dy = -pixelDy;
    } else {
        const long perNotch = long(lines > 0 ? lines : 1) * kMatWheelLineStep;
        *dx = -angleDx * perNotch / kMatWheelNotch;
        *dy = -angleDy * perNotch / kMatWheelNotch;
    }
    // A mouse has one wheel: with Shift it scrolls sideways.
    if ((flags & QV_MOD_SHIFT) && *dx == 0) {
        *dx = *dy;
        *dy = 0;
    }
}

CQV_MivoControlMatScrollView::~CQV_MivoControlMatScrollView()
{
    // The view may outlive the workspace (it goes with its window); the bridge lets go of it.
    delete m_pBridge;
    m_pBridge = nullptr;
}

void CQV_MivoControlMatScrollView::OnScrollViewDestroyed()
{
    CQV_MivoMatScrollBridge* bridge = m_pBridge;
    m_pBridge = nullptr;
    delete bridge;
}

bool CQV_MivoControlMatScrollView::Attach(QV_NATIVE_VIEW view)
{
    CQV_MivoMatScrollBridge* bridge = QV_AttachMatScrollView(view, this);
    if (!bridge)
        return false;
    delete m_pBridge;
    m_pBridge = bridge;
    return true;
}

void CQV_MivoControlMatScrollView::GetContentSize(long* w, long* h) const
{
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (!mat) {
        *w = 0;
        *h = 0;
        return;
    }
    mat->GetContentSize(w, h);
}

void CQV_MivoControlMatScrollView::GetContentSize(double* w, double* h) const
{
    long lw = 0, lh = 0;
    GetContentSize(&lw, &lh);
    *w = double(lw);
    *h = double(lh);
}

void CQV_MivoControlMatScrollView::OnScrollRequest(long x, long y)
{
    if (m_pWorkspace)
        m_pWorkspace->ScrollMatTo(x, y);
}

void CQV_MivoControlMatScrollView::GetClipFrame(CQV_Rect<long>* r)
{
    if (m_pBridge)
        m_pBridge->GetClipFrame(r);
}

void CQV_MivoControlMatScrollView::GetScrollMax(long* w, long* h)
{
    if (m_pBridge)
        m_pBridge->GetScrollMax(w, h);
}

void CQV_MivoControlMatScrollView::ScrollTo(long x, long y)
{
    if (m_pBridge)
        m_pBridge->ScrollTo(x, y);
}

void CQV_MivoControlMatScrollView::UpdateDocumentSize()
{
    if (m_pBridge)
        m_pBridge->UpdateDocumentSize();
}

void CQV_MivoControlMatScrollView::SetRect(const CQV_Rect<long>& r)
{
    if (m_pBridge)
        m_pBridge->SetRect(r);
}

void CQV_MivoControlMatScrollView::OnClipScrolled(long x, long y)
{
    if (m_pWorkspace)
        m_pWorkspace->SetMatScrollPosition(x, y);
}

void CQV_MivoControlMatScrollView::OnWheel(long pixelDx, long pixelDy, long angleDx, long angleDy, int lines,
                                           uint64_t flags)
{
    if (!m_pWorkspace)
        return;
    if (QV_IsZoomWheel(flags)) {
        // Some desktops turn the wheel sideways while Alt is held.
        const long delta = angleDy != 0 ? angleDy : (angleDx != 0 ? angleDx : (pixelDy != 0 ? pixelDy : pixelDx));
        if (delta > 0)
            m_pWorkspace->ZoomInStep();
        else if (delta < 0)
            m_pWorkspace->ZoomOutStep();
        return;
    }
    long dx = 0, dy = 0;
    Mivo_MatWheelScroll(pixelDx, pixelDy, angleDx, angleDy, lines, flags, &dx, &dy);
    if (dx == 0 && dy == 0)
        return;
    long x = 0, y = 0;
    m_pWorkspace->GetMatScrollPosition(&x, &y);
    OnScrollRequest(x + dx, y + dy);
}

void CQV_MivoControlMatScrollView::OnMagnify(double magnification, long x, long y)
{
    CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr;
    if (!mat || !std::isfinite(magnification) || magnification <= -1.0)
        return;
    m_pWorkspace->ZoomMatKeepingPoint(mat->GetZoom() * (1.0 + magnification), x, y);
}
