#include "toolkit/ui/CQV_ControlScrollView.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"

// ---- native scroll view ----

CQVNS_NSScrollView::CQVNS_NSScrollView(QWidget* pParent) : QScrollArea(pParent)
{
    setWidgetResizable(false);
    auto report = [this] {
        if (auto* control = dynamic_cast<CQV_ControlScrollView*>(GetCPPControl())) {
            const QPoint p = GetScrollPos();
            control->OnScroll(p.x(), p.y());
        }
    };
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, report);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, report);
}

QPoint CQVNS_NSScrollView::GetScrollPos() const
{
    return QPoint(std::max(0, horizontalScrollBar()->value()), std::max(0, verticalScrollBar()->value()));
}

QWidget* CQVNS_NSScrollView::Document()
{
    if (!widget())
        setWidget(new CQVNS_NSView);
    return widget();
}

void CQVNS_NSScrollView::OnSizeChanged()
{
    if (auto* control = dynamic_cast<CQV_ControlScrollView*>(GetCPPControl()))
        control->OnSizeChanged();
}

void CQVNS_NSScrollView::resizeEvent(QResizeEvent* pEvent)
{
    QScrollArea::resizeEvent(pEvent);
    OnSizeChanged();
}

// ---- bridges ----

bool CQVNS_ControlScrollView_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    return Area() != nullptr;
}

void CQVNS_ControlScrollView_Impl::SetFrame(const QV_FRAME& frame)
{
    CQVNS_Control_Impl::SetFrame(frame);
    UpdateDocumentSize();
}

namespace {
QWidget* DocumentOf(QScrollArea* pArea)
{
    if (auto* own = dynamic_cast<CQVNS_NSScrollView*>(pArea))
        return own->Document();
    if (pArea && !pArea->widget())
        pArea->setWidget(new CQVNS_NSView);
    return pArea ? pArea->widget() : nullptr;
}
} // namespace

void CQVNS_ControlScrollView_Impl::UpdateDocumentSize()
{
    QScrollArea* area = Area();
    if (!area)
        return;
    auto* control = static_cast<CQV_ControlScrollView*>(m_pOwner);
    const QSize visible = area->viewport()->size();
    double cw = 0, ch = 0;
    control->GetContentSize(&cw, &ch);
    const int64_t step = control->GetVerticalStep();
    double height = ch;
    // With rows, the document is as tall as the visible part plus the rows that do not fit.
    if (step > 1) {
        const double rowsHeight = double(step) * ch;
        height = rowsHeight > visible.height()
                     ? visible.height() + std::ceil((rowsHeight - visible.height()) / double(step))
                     : visible.height();
    }
    const int w = std::max(int(cw), visible.width());
    const int h = std::max(int(height), visible.height());
    DocumentOf(area)->resize(w, h);
}

void CQVNS_ControlScrollView_Impl::GetScrollRange(int64_t* pX, int64_t* pY)
{
    QScrollArea* area = Area();
    QWidget* doc = area ? DocumentOf(area) : nullptr;
    const QSize visible = area ? area->viewport()->size() : QSize();
    if (pX)
        *pX = doc ? std::max(0, doc->width() - visible.width()) : 0;
    if (pY)
        *pY = doc ? std::max(0, doc->height() - visible.height()) : 0;
}

void CQVNS_ControlScrollView_Impl::ScrollTo(int64_t x, int64_t y)
{
    QScrollArea* area = Area();
    if (!area)
        return;
    area->horizontalScrollBar()->setValue(int(x));
    area->verticalScrollBar()->setValue(int(y));
}

void CQVNS_ControlScrollView_Impl::GetScrollPos(int64_t* pX, int64_t* pY)
{
    QScrollArea* area = Area();
    if (pX)
        *pX = area ? std::max(0, area->horizontalScrollBar()->value()) : 0;
    if (pY)
        *pY = area ? std::max(0, area->verticalScrollBar()->value()) : 0;
}

QV_FRAME CQVNS_ControlScrollView_Impl::GetClipFrame()
{
    QScrollArea* area = Area();
    if (!area)
        return QV_FRAME{};
    const QRect g = area->viewport()->geometry();
    return QV_FRAME{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}

bool CQVNS_NSScrollView_Impl::CreateScrollView(const QV_RECT& rect, uint64_t flags)
{
    if (m_pView && !m_pView->parentWidget())
        delete m_pView.data();
    auto* area = new CQVNS_NSScrollView;
    area->setHorizontalScrollBarPolicy((flags & 1) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy((flags & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (flags & 4)
        area->setFrameShape(QFrame::NoFrame);
    if (flags & 8)
        area->setViewport(new CQVNS_NSClipView);
    m_pView = area;
    SetRect(rect);
    return true;
}

bool CQVNS_NSScrollView_Impl::SetDocumentView(CQVNS_NSView_Impl* pOther)
{
    QScrollArea* area = Area();
    if (!area || !pOther || !pOther->GetView())
        return false;
    area->setWidget(pOther->GetView());
    return true;
}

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
    if (m_StepY != 1 && m_StepY > 0)
        vh = vh / m_StepY - (vh % m_StepY ? 1 : 0);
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
    m_bScrolling = true;
    if (resize)
        UpdateDocumentSize();
    if (CQVNS_ControlScrollView_Impl* impl = ScrollImpl())
        impl->ScrollTo(m_ScrollX, m_ScrollY);
    if (m_pContent) {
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
