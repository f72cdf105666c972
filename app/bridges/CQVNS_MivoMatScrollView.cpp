/*
 * Gives the mat its scroll bars without moving any widget. The scroll view asks its client for the
 * content size, sets the bar ranges from it and reports new positions back, after which the mat
 * draws itself at the new offset. The bridge passes the control's requests on through a guarded
 * pointer, so once the view is gone setters do nothing and getters give zeros or null. A flag
 * shared by ScrollTo and the range update tells moves made by code from those made by the user.
 */
#include "app/bridges/CQVNS_MivoMatScrollView.h"

#include <algorithm>

#include <QApplication>
#include <QNativeGestureEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/bridges/CQVNS_MivoMatView.h"

namespace {

// One wheel line of the bars and the keyboard's arrow steps, in view pixels.
constexpr int kMatScrollLineStep = 16;

QWidget* MakeMatScrollView(QWidget* pParent)
{
    return new CQVNS_MivoMatNSScrollView(pParent);
}

} // namespace

void QV_RegisterMatScrollViewClass()
{
    QV_RegisterWidgetClass("CQVNS_MivoMatNSScrollView", &MakeMatScrollView);
}

// Gives back a bridge that the caller then holds, or null when there is no view to attach to.
CQV_MivoMatScrollBridge* QV_AttachMatScrollView(QV_NATIVE_VIEW view, CQV_MivoMatScrollClient* client)
{
    auto* bridge = new CQVNS_MivoMatNSScrollViewControl_Impl(client);
    if (!bridge->Attach(static_cast<QWidget*>(view))) {
        delete bridge;
        return nullptr;
    }
    return bridge;
}

CQVNS_MivoMatNSScrollViewControl_Impl::CQVNS_MivoMatNSScrollViewControl_Impl(CQV_MivoMatScrollClient* pControl)
    : CQVNS_Control_Impl(pControl), m_pControl(pControl)
{
}

CQVNS_MivoMatNSScrollViewControl_Impl::~CQVNS_MivoMatNSScrollViewControl_Impl()
{
    // The view stays with its window; it must not report to a control that is gone.
    CQVNS_MivoMatNSScrollView* scroll = m_pScrollView.data();
    // The guarded pointer still holds a view whose destructor is running, so IsGoing is what keeps
    // the bridge from touching it then.
    if (scroll && !scroll->IsGoing())
        scroll->SetClient(nullptr);
}

bool CQVNS_MivoMatNSScrollViewControl_Impl::Attach(QWidget* pView)
{
    if (!pView)
        return false;
    // A scroll view from the layout is used as it is. For any other widget one is made as its
    // child, so Qt deletes it with that parent; without a layout to manage it, it takes the
    // parent's present size.
    auto* scroll = dynamic_cast<CQVNS_MivoMatNSScrollView*>(pView);
    if (!scroll) {
        scroll = new CQVNS_MivoMatNSScrollView(pView);
        if (pView->layout())
            pView->layout()->addWidget(scroll);
        else
            scroll->resize(pView->size());
    }
    m_pView = scroll;
    m_pScrollView = scroll;
    // The order matters: adopting may replace the viewport, whose size is the clip size, and the
    // client supplies the content size. Both have to be in place before the ranges are worked out.
    scroll->AdoptDocumentView();
    scroll->SetClient(m_pControl);
    scroll->UpdateDocumentSize();
    return true;
}

void CQVNS_MivoMatNSScrollViewControl_Impl::SetClient(CQV_MivoMatScrollClient* client)
{
    m_pControl = client;
    if (CQVNS_MivoMatNSScrollView* scroll = m_pScrollView.data())
        scroll->SetClient(client);
}

void CQVNS_MivoMatNSScrollViewControl_Impl::SetRect(const CQV_Rect<long>& r)
{
    if (CQVNS_MivoMatNSScrollView* scroll = m_pScrollView.data())
        scroll->SetRect(r);
}

void CQVNS_MivoMatNSScrollViewControl_Impl::GetClipFrame(CQV_Rect<long>* r)
{
    // A scroll view that is gone has no clip area.
    *r = CQV_Rect<long>(0, 0, 0, 0);
    if (CQVNS_MivoMatNSScrollView* scroll = m_pScrollView.data())
        scroll->GetClipFrame(r);
}

void CQVNS_MivoMatNSScrollViewControl_Impl::GetScrollMax(long* w, long* h)
{
    *w = 0;
    *h = 0;
    if (CQVNS_MivoMatNSScrollView* scroll = m_pScrollView.data())
        scroll->GetScrollMax(w, h);
}

void CQVNS_MivoMatNSScrollViewControl_Impl::ScrollTo(long x, long y)
{
    if (CQVNS_MivoMatNSScrollView* scroll = m_pScrollView.data())
        scroll->ScrollTo(x, y);
}

void CQVNS_MivoMatNSScrollViewControl_Impl::GetScrollPosition(long* x, long* y)
{
    *x = 0;
    *y = 0;
    if (CQVNS_MivoMatNSScrollView* scroll = m_pScrollView.data())
        scroll->GetScrollPosition(x, y);
}

void CQVNS_MivoMatNSScrollViewControl_Impl::UpdateDocumentSize()
{
    if (CQVNS_MivoMatNSScrollView* scroll = m_pScrollView.data())
        scroll->UpdateDocumentSize();
}

QV_NATIVE_VIEW CQVNS_MivoMatNSScrollViewControl_Impl::GetDocumentView()
{
    CQVNS_MivoMatNSScrollView* scroll = m_pScrollView.data();
    // The viewport is handed out, not the scroll view, so that the mat's view is put inside the
    // clip area.
    return scroll ? scroll->viewport() : nullptr;
}

CQVNS_MivoMatNSScrollView::CQVNS_MivoMatNSScrollView(QWidget* pParent) : QAbstractScrollArea(pParent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(kMatScrollLineStep);
        // Both bars report through one handler, which reads the two values together, so the client
        // gets a full position whichever bar moved.
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int) { OnBarMoved(); });
    }
}

CQVNS_MivoMatNSScrollView::~CQVNS_MivoMatNSScrollView()
{
    // Set before the client is told, because the client may drop its bridge in answer and the
    // bridge's destructor tests this flag.
    m_bGoing = true;
    if (m_pClient)
        m_pClient->OnScrollViewDestroyed();
}

void CQVNS_MivoMatNSScrollView::AdoptDocumentView()
{
    // The layout file puts the mat's placeholder straight into the scroll view.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Passes over the viewport, unnamed widgets and Qt's own helpers, whose names begin with
        // "qt_". The first other named child becomes the clip area.
        if (!widget || widget == viewport() || widget->objectName().isEmpty() ||
            widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A layout without margins makes the mat's view fill the clip area once it is added.
        if (!widget->layout()) {
            auto* layout = new QVBoxLayout(widget);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        // Qt deletes the old viewport here, which changes the child list being walked, so the loop
        // has to end with this child.
        setViewport(widget);
        widget->show();
        return;
    }
    if (!viewport()->layout()) {
        auto* layout = new QVBoxLayout(viewport());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
}

void CQVNS_MivoMatNSScrollView::SetRect(const CQV_Rect<long>& r)
{
    setGeometry(int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top));
    // A move without a change of size sends no resize event, so the ranges are brought up to date
    // here in any case.
    UpdateDocumentSize();
}

void CQVNS_MivoMatNSScrollView::GetClipFrame(CQV_Rect<long>* r)
{
    const QRect clip = viewport()->geometry();
    *r = CQV_Rect<long>(clip.x(), clip.y(), clip.x() + clip.width(), clip.y() + clip.height());
}

void CQVNS_MivoMatNSScrollView::GetScrollMax(long* w, long* h)
{
    *w = horizontalScrollBar()->maximum();
    *h = verticalScrollBar()->maximum();
}

void CQVNS_MivoMatNSScrollView::ScrollTo(long x, long y)
{
    // setValue emits valueChanged before it returns, so the flag stops OnBarMoved from reporting a
    // move the caller asked for. Positions are clamped before the cast to int: with a maximum of
    // 400, 900 becomes 400 and -5 becomes 0.
    m_bProgrammatic = true;
    horizontalScrollBar()->setValue(int(std::clamp<long>(x, 0, horizontalScrollBar()->maximum())));
    verticalScrollBar()->setValue(int(std::clamp<long>(y, 0, verticalScrollBar()->maximum())));
    m_bProgrammatic = false;
}

void CQVNS_MivoMatNSScrollView::GetScrollPosition(long* x, long* y)
{
    *x = horizontalScrollBar()->value();
    *y = verticalScrollBar()->value();
}

// Works out the bar ranges as document size less clip size. With a clip 800 wide, content of 1200
// gives 0 to 400, while content of 500 counts as 800 and gives 0 to 0. Without a client the
// content is 0 by 0 and nothing scrolls.
void CQVNS_MivoMatNSScrollView::UpdateDocumentSize()
{
    long contentW = 0, contentH = 0;
    if (m_pClient)
        m_pClient->GetMatContentSize(&contentW, &contentH);
    const QSize clip = viewport()->size();
    // The document is never smaller than the clip area.
    const long docW = std::max<long>(clip.width(), contentW), docH = std::max<long>(clip.height(), contentH);
    const long oldX = horizontalScrollBar()->value(), oldY = verticalScrollBar()->value();
    // Changing a range can pull the value back and fire the handler for one axis at a time. The
    // flag holds that off, so the client gets a single call with both final values: at 400,
    // content shrinking from 1200 to 1000 reports 200.
    m_bProgrammatic = true;
    horizontalScrollBar()->setRange(0, int(docW - clip.width()));
    horizontalScrollBar()->setPageStep(std::max(1, clip.width()));
    verticalScrollBar()->setRange(0, int(docH - clip.height()));
    verticalScrollBar()->setPageStep(std::max(1, clip.height()));
    m_bProgrammatic = false;
    // A smaller document pulled the position back: the mat follows.
    const long x = horizontalScrollBar()->value(), y = verticalScrollBar()->value();
    if ((x != oldX || y != oldY) && m_pClient)
        m_pClient->OnClipScrolled(x, y);
}

void CQVNS_MivoMatNSScrollView::OnBarMoved()
{
    if (!m_bProgrammatic && m_pClient)
        m_pClient->OnClipScrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CQVNS_MivoMatNSScrollView::resizeEvent(QResizeEvent* pEvent)
{
    QAbstractScrollArea::resizeEvent(pEvent);
    UpdateDocumentSize();
}

void CQVNS_MivoMatNSScrollView::wheelEvent(QWheelEvent* pEvent)
{
    if (!m_pClient) {
        QAbstractScrollArea::wheelEvent(pEvent);
        return;
    }
    const QPoint pixels = pEvent->pixelDelta();
    const QPoint angle = pEvent->angleDelta();
    // The deltas go to the client unscaled, together with the system's lines per notch. Accepting
    // the event keeps it from travelling on to a parent.
    m_pClient->OnWheel(pixels.x(), pixels.y(), angle.x(), angle.y(), QApplication::wheelScrollLines(),
                       CQVNS_MivoMatNSView::ModifierFlags(pEvent->modifiers()));
    pEvent->accept();
}

bool CQVNS_MivoMatNSScrollView::viewportEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(pEvent);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && m_pClient) {
            // The gesture comes in global coordinates and the client gets a point in the clip
            // area. Other gestures, and a zoom without a client, take Qt's usual way.
            const QPointF at = viewport()->mapFromGlobal(gesture->globalPosition());
            m_pClient->OnMagnify(gesture->value(), long(at.x()), long(at.y()));
            pEvent->accept();
            return true;
        }
    }
    // The viewport can change size while the scroll view does not, as when a bar appears or goes,
    // so the ranges follow this event too. The base handles it first.
    if (pEvent->type() == QEvent::Resize) {
        const bool handled = QAbstractScrollArea::viewportEvent(pEvent);
        UpdateDocumentSize();
        return handled;
    }
    return QAbstractScrollArea::viewportEvent(pEvent);
}
