// The scroll view's native side and bridges.
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "toolkit/ui/CQV_ControlScrollView.h"

CQVNS_NSScrollView::CQVNS_NSScrollView(QWidget* pParent) : QScrollArea(pParent)
{
    // A resizable widget would be sized by QScrollArea itself, which would override the size
    // UpdateDocumentSize gives the document.
    setWidgetResizable(false);
    // Both bars share this handler, so the control gets both offsets whichever bar moved. A
    // ScrollTo that changes both axes reports twice, first with the new x and the old y.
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
    // setWidget makes the scroll area the owner of the new view, which is deleted with it.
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
    // The base goes first so that the scroll bars fit the new size before the control hears of it.
    QScrollArea::resizeEvent(pEvent);
    OnSizeChanged();
}

// ---- bridges ----

bool CQVNS_ControlScrollView_Impl::Attach(QWidget* pView)
{
    // The view is kept even when it is no QScrollArea. Attach then answers false and the scrolling
    // methods find no area.
    m_pView = pView;
    return Area() != nullptr;
}

void CQVNS_ControlScrollView_Impl::SetFrame(const QV_FRAME& frame)
{
    CQVNS_Control_Impl::SetFrame(frame);
    // The document is at least as large as the viewport, so it is measured again after each new
    // frame.
    UpdateDocumentSize();
}

namespace {
// Gives the document of either kind of scroll area and makes an empty one when there is none; the
// result is null only for a null area.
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
    // The cast is unchecked: the owner must be a CQV_ControlScrollView.
    auto* control = static_cast<CQV_ControlScrollView*>(m_pOwner);
    const QSize visible = area->viewport()->size();
    double cw = 0, ch = 0;
    control->GetContentSize(&cw, &ch);
    const int64_t step = control->GetVerticalStep();
    double height = ch;
    // With rows, the document is as tall as the visible part plus the rows that do not fit.
    if (step > 1) {
        // Here the content height counts rows and the step is the height of one, so the bar moves
        // one unit per row. Ten rows at step 30 in 100 visible pixels need 300; the 200 left over
        // give ceil(200 / 30) = 7, so the document is 107 high and scrolls by 7.
        const double rowsHeight = double(step) * ch;
        height = rowsHeight > visible.height()
                     ? visible.height() + std::ceil((rowsHeight - visible.height()) / double(step))
                     : visible.height();
    }
    // A document smaller than the viewport is stretched to fill it, which leaves that axis nothing
    // to scroll.
    const int w = std::max(int(cw), visible.width());
    const int h = std::max(int(height), visible.height());
    DocumentOf(area)->resize(w, h);
}

void CQVNS_ControlScrollView_Impl::GetScrollRange(int64_t* pX, int64_t* pY)
{
    QScrollArea* area = Area();
    // Asking for the range can create the document, since DocumentOf fills an empty area.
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
    // The bars clamp to their own range, so a target past the end stops at the end, and a value
    // that does change is reported through valueChanged.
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
    // An earlier view without a parent has no other Qt owner, so it is deleted before it is
    // replaced; one with a parent is left to that parent.
    if (m_pView && !m_pView->parentWidget())
        delete m_pView.data();
    auto* area = new CQVNS_NSScrollView;
    // Each bar is always shown or always hidden, never as needed: flags 5 give a horizontal bar,
    // no vertical bar and no frame.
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
    // The scroll area takes ownership of the view and deletes the document it held before.
    area->setWidget(pOther->GetView());
    return true;
}
