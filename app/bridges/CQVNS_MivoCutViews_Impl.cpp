/*
 * Draws the cut window's lists through their controls and hands the mouse to them. For painting, a
 * list has its control draw an image as large as the visible part and places that image at the
 * scroll position; for the mouse, it converts the event's position to the clip view and calls the
 * control. Both ways start from Painted(), which finds the control set when the bridge was
 * attached. The attach functions and class registrations for these views stand at the end.
 */
#include "app/bridges/CQVNS_MivoCutViews_Impl.h"
#include "app/bridges/Mivo_BridgeViewClasses.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include "app/bridges/CQVNS_MivoContentViewBridge_p.h"
#include "app/bridges/CQV_MivoCutViews.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/QV_PaintedControl.h"

// ---- list views ----

CQVNS_MivoCutListNSView::CQVNS_MivoCutListNSView(QWidget* pParent) : CQVNS_NSScrollContentView(pParent)
{
    // Qt does not clear the background of such a widget, so paintEvent has to fill its whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

QV_PaintedControl* CQVNS_MivoCutListNSView::Painted() const
{
    // Null when no control is set or when the control does not implement QV_PaintedControl; each
    // caller tests for it.
    return dynamic_cast<QV_PaintedControl*>(GetCPPControl());
}

QPoint CQVNS_MivoCutListNSView::ScrollOffset() const
{
    return m_NSScrollView ? m_NSScrollView->GetScrollPos() : QPoint(0, 0);
}

QSize CQVNS_MivoCutListNSView::VisibleSize() const
{
    QSize visible = size();
    // In a QScrollArea the content's parent is the viewport and the area comes one step above,
    // hence the two parents. A view of 300 x 2000 in a viewport of 300 x 400 gives 300 x 400;
    // outside a scroll area the full size counts.
    if (auto* area = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
        visible = visible.boundedTo(area->viewport()->size());
    // At least 1 x 1, so a collapsed view never asks for an empty image.
    return visible.expandedTo(QSize(1, 1));
}

QPoint CQVNS_MivoCutListNSView::ClipPoint(const QMouseEvent* pEvent) const
{
    // The event comes in the view's own coordinates, while GetMouseLocationInClipView is given
    // window coordinates, so the point is mapped to the window first.
    return GetMouseLocationInClipView(mapTo(window(), pEvent->position().toPoint()));
}

QImage CQVNS_MivoCutListNSView::GrabVisible() const
{
    QV_PaintedControl* painted = Painted();
    return QV_PaintWithCairo(VisibleSize(), palette().window().color(), [painted](cairo_t* cr) {
        // Without a control the callback draws nothing and still reports success, which leaves the
        // plain background.
        if (painted)
            painted->Draw(cr);
        return true;
    });
}

void CQVNS_MivoCutListNSView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QImage shown = GrabVisible();
    // The painter works in the coordinates of the whole document. With a scroll position of (0,
    // 120) the image goes to y = 120, which is then the top of the visible part.
    if (!shown.isNull())
        painter.drawImage(ScrollOffset(), shown);
}

void CQVNS_MivoCutListNSView::mousePressEvent(QMouseEvent* pEvent)
{
    QV_PaintedControl* painted = Painted();
    if (!m_bEnabled || !painted || pEvent->button() != Qt::LeftButton)
        return CQVNS_NSScrollContentView::mousePressEvent(pEvent);
    // Focus is set before the control hears of the press, so the list already has it when the
    // control reacts.
    setFocus(Qt::MouseFocusReason);
    const QPoint p = ClipPoint(pEvent);
    painted->OnMouseDown(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
}

void CQVNS_MivoCutListNSView::mouseMoveEvent(QMouseEvent* pEvent)
{
    QV_PaintedControl* painted = Painted();
    // A move event reports no single button, so the test looks at the buttons held down; only
    // drags with the left one reach the control.
    if (!m_bEnabled || !painted || !(pEvent->buttons() & Qt::LeftButton))
        return CQVNS_NSScrollContentView::mouseMoveEvent(pEvent);
    const QPoint p = ClipPoint(pEvent);
    painted->OnMouseDragged(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
}

void CQVNS_MivoCutListNSView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QV_PaintedControl* painted = Painted();
    // On release the left button is no longer among those held, so the button that caused the
    // event is tested instead.
    if (!m_bEnabled || !painted || pEvent->button() != Qt::LeftButton)
        return CQVNS_NSScrollContentView::mouseReleaseEvent(pEvent);
    const QPoint p = ClipPoint(pEvent);
    painted->OnMouseUp(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
}

// ---- bridges ----

void CQVNS_MivoCutLayersNSViewControl_Impl::Enable(bool enable)
{
    // With no view attached the call has no effect, and the flag is not kept for a view that comes
    // later.
    if (CQVNS_MivoCutLayersNSView* view = GetContentView())
        view->SetNSEnabled(enable);
}

template <class View>
bool TQVNS_MivoCutPreviewViewControl_Impl<View>::Attach(QWidget* pView)
{
    // A view of another class, or null, is refused before anything changes, so the bridge keeps
    // its former state.
    auto* view = dynamic_cast<View*>(pView);
    if (!view)
        return false;
    view->SetCPPControl(static_cast<CQV_Control*>(m_pOwner));
    m_pView = view;
    return true;
}

// The template's Attach is defined in this source file, so other sources, such as the cut order
// window's, can link to it only through these instantiations. A further preview view class needs
// its own line here.
template class TQVNS_MivoCutPreviewViewControl_Impl<CQVNS_MivoCutTilesPreviewNSView>;
template class TQVNS_MivoCutPreviewViewControl_Impl<CQVNS_MivoControlCutOrderPreviewNSView>;

// The control has to implement QV_PaintedControl, because that is the interface through which the
// list paints and passes on the mouse.
bool QV_AttachCutTilesView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return QV_AttachOwnedBridge<CQVNS_MivoCutTilesNSViewControl_Impl, QV_PaintedControl>(pControl, view);
}

bool QV_AttachCutTilesPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return QV_AttachOwnedBridge<CQVNS_MivoCutTilesPreviewNSViewControl_Impl, QV_PaintedControl>(pControl, view);
}

bool QV_AttachCutColorsView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return QV_AttachOwnedBridge<CQVNS_MivoCutColorsNSViewControl_Impl, QV_PaintedControl>(pControl, view);
}

bool QV_AttachCutLayersView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    return QV_AttachOwnedBridge<CQVNS_MivoCutLayersNSViewControl_Impl, QV_PaintedControl>(pControl, view);
}

// The panes' layouts name these views, so they are known before any layout loads.
// The cut-order preview is registered with its window.
void QV_RegisterCutViewClasses()
{
    QV_RegisterWidgetClass("CQVNS_MivoCutTilesNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoCutTilesNSView(pParent); });
    QV_RegisterWidgetClass("CQVNS_MivoCutColorsNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoCutColorsNSView(pParent); });
    QV_RegisterWidgetClass("CQVNS_MivoCutLayersNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoCutLayersNSView(pParent); });
    QV_RegisterWidgetClass("CQVNS_MivoCutTilesPreviewNSView",
                           [](QWidget* pParent) -> QWidget* { return new CQVNS_MivoCutTilesPreviewNSView(pParent); });
}
