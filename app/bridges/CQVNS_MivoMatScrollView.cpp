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

namespace {

// The main window's layout names the view, so it is known before any layout loads.
[[maybe_unused]] const bool s_MatScrollViewClassRegistered = [] {
    QV_RegisterMatScrollViewClass();
    return true;
}();

} // namespace

CQV_MivoMatScrollBridge* QV_AttachMatScrollView(QV_NATIVE_VIEW view, CQV_MivoMatScrollClient* client)
{
    auto* widget = static_cast<QWidget*>(view);
    if (!widget)
        return nullptr;
    auto* scroll = dynamic_cast<CQVNS_MivoMatNSScrollView*>(widget);
    if (!scroll) {
        scroll = new CQVNS_MivoMatNSScrollView(widget);
        if (widget->layout())
            widget->layout()->addWidget(scroll);
        else
            scroll->resize(widget->size());
    }
    scroll->AdoptDocumentView();
    scroll->SetClient(client);
    scroll->UpdateDocumentSize();
    return scroll;
}

CQVNS_MivoMatNSScrollView::CQVNS_MivoMatNSScrollView(QWidget* pParent) : QAbstractScrollArea(pParent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(kMatScrollLineStep);
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int) { OnBarMoved(); });
    }
}

CQVNS_MivoMatNSScrollView::~CQVNS_MivoMatNSScrollView()
{
    if (m_pClient)
        m_pClient->OnScrollViewDestroyed();
}

void CQVNS_MivoMatNSScrollView::AdoptDocumentView()
{
    // The layout file puts the mat's placeholder straight into the scroll view.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == viewport() || widget->objectName().isEmpty() ||
            widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (!widget->layout()) {
            auto* layout = new QVBoxLayout(widget);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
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

void CQVNS_MivoMatNSScrollView::UpdateDocumentSize()
{
    long contentW = 0, contentH = 0;
    if (m_pClient)
        m_pClient->GetMatContentSize(&contentW, &contentH);
    const QSize clip = viewport()->size();
    // The document is never smaller than the clip area.
    const long docW = std::max<long>(clip.width(), contentW), docH = std::max<long>(clip.height(), contentH);
    const long oldX = horizontalScrollBar()->value(), oldY = verticalScrollBar()->value();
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
    m_pClient->OnWheel(pixels.x(), pixels.y(), angle.x(), angle.y(), QApplication::wheelScrollLines(),
                       CQVNS_MivoMatView::ModifierFlags(pEvent->modifiers()));
    pEvent->accept();
}

bool CQVNS_MivoMatNSScrollView::viewportEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(pEvent);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && m_pClient) {
            const QPointF at = viewport()->mapFromGlobal(gesture->globalPosition());
            m_pClient->OnMagnify(gesture->value(), long(at.x()), long(at.y()));
            pEvent->accept();
            return true;
        }
    }
    if (pEvent->type() == QEvent::Resize) {
        const bool handled = QAbstractScrollArea::viewportEvent(pEvent);
        UpdateDocumentSize();
        return handled;
    }
    return QAbstractScrollArea::viewportEvent(pEvent);
}
