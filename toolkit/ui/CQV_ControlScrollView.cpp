/*
 * Joins a native scroll view to a content control: sizes come from the content, the visible area
 * and position from the native bridge. Scroll requests are clamped to the range worked out from
 * both, then passed to the bridge, after which the content is told and redrawn. While such a
 * request runs, the requested position is answered from members instead of the bridge. The content
 * half asks its scroll view for position and visible size and has fallbacks for when it has none.
 */
#include "toolkit/ui/CQV_ControlScrollView.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"

// ---- scroll view control ----

CQVNS_ControlScrollView_Impl* CQV_ControlScrollView::ScrollImpl() const
{
    return dynamic_cast<CQVNS_ControlScrollView_Impl*>(m_pImpl);
}

bool CQV_ControlScrollView::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlScrollView_Impl>(this, view);
}

void CQV_ControlScrollView::GetContentSize(double* pWidth, double* pHeight) const
{
    if (m_pContent) {
        m_pContent->GetContentSize(pWidth, pHeight);
        return;
    }
    if (pWidth)
        *pWidth = 0;
    if (pHeight)
        *pHeight = 0;
}

void CQV_ControlScrollView::OnScroll(double x, double y)
{
    if (m_pContent)
        m_pContent->OnScroll(x, y);
}

void CQV_ControlScrollView::GetVisibleRect(QV_RECT* pRect)
{
    if (!pRect)
        return;
    // The bridge's clip frame comes first, then the content's client area. With neither, the
    // caller's rectangle is left as it was.
    if (CQVNS_ControlScrollView_Impl* impl = ScrollImpl())
        *pRect = QV_FrameToRect(impl->GetClipFrame());
    else if (m_pContent)
        m_pContent->GetClientRect(pRect);
}

int64_t CQV_ControlScrollView::GetScrollRange(int64_t* pRangeX, int64_t* pRangeY)
{
    if (!m_pContent) {
        if (pRangeX)
            *pRangeX = 0;
        if (pRangeY)
            *pRangeY = 0;
        return 0;
    }
    double w = 0, h = 0;
    m_pContent->GetContentSize(&w, &h);
    QV_RECT visible;
    GetVisibleRect(&visible);
    const int64_t vw = visible.Width();
    int64_t vh = visible.Height();
    // With a step other than 1 the content height counts rows, so the visible height is turned
    // into rows as well. With step 20, 100 pixels give 5 rows; 105 give 5 - 1 = 4, as a remainder
    // takes off one more. Content of 50 rows then has a vertical range of 45 or 46. The horizontal
    // range stays in pixels.
    if (m_StepY != 1 && m_StepY > 0)
        vh = vh / m_StepY - (vh % m_StepY ? 1 : 0);
    // Content smaller than the visible area gives 0, not a negative range; std::clamp in
    // ScrollToClamped needs an upper bound that is not below 0.
    if (pRangeX)
        *pRangeX = std::max<int64_t>(0, int64_t(w) - vw);
    if (pRangeY)
        *pRangeY = std::max<int64_t>(0, int64_t(h) - vh);
    return vh;
}

void CQV_ControlScrollView::ScrollToClamped(int64_t x, int64_t y, bool resize)
{
    int64_t rx = 0, ry = 0;
    GetScrollRange(&rx, &ry);
    m_ScrollX = std::clamp<int64_t>(x, 0, rx);
    m_ScrollY = std::clamp<int64_t>(y, 0, ry);
    // Set before the native view moves, so that GetScrollPos answers the clamped target during
    // callbacks, even if the bridge has not arrived there yet.
    m_bScrolling = true;
    // The document must have its new size before the scroll below, or a target beyond the old end
    // could not be reached.
    if (resize)
        UpdateDocumentSize();
    if (CQVNS_ControlScrollView_Impl* impl = ScrollImpl())
        impl->ScrollTo(m_ScrollX, m_ScrollY);
    if (m_pContent) {
        // The zeros are not the position. Content that needs it calls GetScrollPos, which still
        // answers the target because the flag is cleared only after the redraw.
        m_pContent->OnScrolled(0, 0);
        m_pContent->Redraw();
    }
    m_bScrolling = false;
}

void CQV_ControlScrollView::ScrollTo(int64_t x, int64_t y)
{
    ScrollToClamped(x, y, false);
}

void CQV_ControlScrollView::ResizeAndScrollTo(int64_t x, int64_t y)
{
    ScrollToClamped(x, y, true);
}

void CQV_ControlScrollView::OnScrollNotify(int64_t x, int64_t y)
{
    if (m_pContent)
        m_pContent->OnScrolled(x, y);
}

void CQV_ControlScrollView::UpdateDocumentSize()
{
    if (CQVNS_ControlScrollView_Impl* impl = ScrollImpl())
        impl->UpdateDocumentSize();
}

void CQV_ControlScrollView::GetScrollPos(int64_t* pX, int64_t* pY)
{
    if (m_bScrolling) {
        if (pX)
            *pX = m_ScrollX;
        if (pY)
            *pY = m_ScrollY;
        return;
    }
    if (CQVNS_ControlScrollView_Impl* impl = ScrollImpl()) {
        impl->GetScrollPos(pX, pY);
        return;
    }
    if (pX)
        *pX = 0;
    if (pY)
        *pY = 0;
}

void CQV_ControlScrollView::OnSizeChanged()
{
    if (m_pContent)
        m_pContent->OnSizeChanged();
}

// ---- content ----

void CQV_ControlScrollViewContent::AttachToScrollView(CQV_ControlScrollView* pScrollView)
{
    // Links both sides: the content asks the view for its position, and the view asks the content
    // for its size.
    m_pScrollView = pScrollView;
    if (pScrollView)
        pScrollView->SetContent(this);
}

void CQV_ControlScrollViewContent::GetVisibleRect(QV_RECT* pRect)
{
    if (!pRect)
        return;
    if (!m_pScrollView) {
        GetClientRect(pRect);
        return;
    }
    QV_RECT visible;
    // Only the size is kept; the origin is moved to 0, 0 whatever the clip frame's origin was.
    m_pScrollView->GetVisibleRect(&visible);
    *pRect = QV_RECT(0, 0, visible.Width(), visible.Height());
}

void CQV_ControlScrollViewContent::GetScrollPos(int64_t* pX, int64_t* pY)
{
    if (m_pScrollView) {
        m_pScrollView->GetScrollPos(pX, pY);
        return;
    }
    if (pX)
        *pX = 0;
    if (pY)
        *pY = 0;
}
