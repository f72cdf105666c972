/*
 * A square pad widget that draws through its control and turns Qt mouse and key events into the
 * control's QV_JogPadInput calls. It can be created by class name from a layout or directly with
 * QV_CreateJogPadView; either way it starts disabled and without a control. QV_AttachJogPadView
 * stores the control in it, and QV_SetJogPadViewEnabled then lets input through. Painting needs
 * the control alone, so a disabled pad is still drawn.
 */
#include "app/bridges/CQV_MivoControlBladeMoverView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <spdlog/spdlog.h>

#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

namespace {

// Gives the character code the control expects for a key. Arrows have codes of their own, and
// Return (13) is kept apart from Enter (3). Other keys give the first character of their text: A
// gives 97, with Shift 65, and Shift alone has no text and gives 0.
uint16_t JogPadKeyCharacter(const QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Up:
        return kQV_KeyUpArrow;
    case Qt::Key_Down:
        return kQV_KeyDownArrow;
    case Qt::Key_Left:
        return kQV_KeyLeftArrow;
    case Qt::Key_Right:
        return kQV_KeyRightArrow;
    case Qt::Key_Return:
        return 13;
    case Qt::Key_Enter:
        return 3;
    default:
        break;
    }
    const QString text = pEvent->text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

} // namespace

class CQVNS_MivoControlBladeMoverNSView : public QWidget, public CQVNS_CPPControlView {
public:
    explicit CQVNS_MivoControlBladeMoverNSView(QWidget* pParent = nullptr) : QWidget(pParent)
    {
        // Takes focus by Tab as well as by click, since the pad is also worked with keys.
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Null until Attach has stored a control, or if that control is no QV_JogPadInput. Painting
    // then leaves the pad out, and input is dropped.
    QV_JogPadInput* Pad() const { return dynamic_cast<QV_JogPadInput*>(m_pCPPControl); }

    // Checked by the mouse and key handlers, not by paintEvent.
    bool m_bEnabled = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QV_JogPadInput* pad = Pad();
        // The pad is drawn into an image of the widget's size first and copied to the widget
        // afterwards; a null image is skipped.
        const QImage image = QV_PaintWithCairo(size(), palette().window().color(), [pad](cairo_t* cr) {
            if (pad)
                pad->DrawPad(cr);
            return true;
        });
        QPainter painter(this);
        if (!image.isNull())
            painter.drawImage(0, 0, image);
    }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        QV_JogPadInput* pad = Pad();
        if (!m_bEnabled || !pad || pEvent->button() != Qt::LeftButton)
            return;
        setFocus(Qt::MouseFocusReason);
        const QPointF p = pEvent->position();
        // The casts cut off the fraction: a press at 12.7 is reported as 12.
        pad->OnPadMouseDown(int64_t(p.x()), int64_t(p.y()), 0);
        spdlog::trace("Mouse {:f}, {:f}", p.x(), p.y());
    }
    // Qt sends this in place of the second press, so a double click reaches the control as down,
    // up, double click, up, with no second OnPadMouseDown.
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override
    {
        QV_JogPadInput* pad = Pad();
        if (!m_bEnabled || !pad || pEvent->button() != Qt::LeftButton)
            return;
        const QPointF p = pEvent->position();
        pad->OnPadDoubleClick(int64_t(p.x()), int64_t(p.y()));
        spdlog::trace("Mouse {:f}, {:f}", p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        QV_JogPadInput* pad = Pad();
        if (!m_bEnabled || !pad || pEvent->button() != Qt::LeftButton)
            return;
        const QPointF p = pEvent->position();
        pad->OnPadMouseUp(int64_t(p.x()), int64_t(p.y()), QV_NSModifierFlags(pEvent->modifiers()));
    }
    // Keys never go on to the window, handled or not.
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        QV_JogPadInput* pad = Pad();
        // Repeats of a held key are passed on here, unlike in keyReleaseEvent.
        if (m_bEnabled && pad)
            pad->OnPadKeyDown(JogPadKeyCharacter(pEvent), QV_NSModifierFlags(pEvent->modifiers()));
        pEvent->accept();
    }
    void keyReleaseEvent(QKeyEvent* pEvent) override
    {
        QV_JogPadInput* pad = Pad();
        // While a key is held Qt may send a release before each repeat. Dropping those leaves one
        // real release: a key that repeats three times gives four OnPadKeyDown calls and one
        // OnPadKeyUp.
        if (m_bEnabled && pad && !pEvent->isAutoRepeat())
            pad->OnPadKeyUp(JogPadKeyCharacter(pEvent), QV_NSModifierFlags(pEvent->modifiers()));
        pEvent->accept();
    }
};

namespace {

class CQVNS_MivoControlBladeMoverNSViewControl_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override
    {
        m_pView = pView;
        auto* view = dynamic_cast<CQVNS_MivoControlBladeMoverNSView*>(pView);
        // From here on Pad() finds the control. A widget of another class makes the attachment
        // fail.
        if (view)
            view->SetCPPControl(static_cast<CQV_Control*>(m_pOwner));
        return view != nullptr;
    }
};

} // namespace

void QV_RegisterJogPadView()
{
    static const bool s_Registered = [] {
        QV_RegisterWidgetClass("CQVNS_MivoControlBladeMoverNSView", [](QWidget* pParent) -> QWidget* {
            return new CQVNS_MivoControlBladeMoverNSView(pParent);
        });
        return true;
    }();
    (void)s_Registered;
}

// The widget's class is checked before a bridge is made, so a null or foreign view is turned down
// without touching the control.
bool QV_AttachJogPadView(CQV_Control* pControl, QV_NATIVE_VIEW view)
{
    QV_RegisterJogPadView();
    if (!pControl || !view || !dynamic_cast<CQVNS_MivoControlBladeMoverNSView*>(static_cast<QWidget*>(view)))
        return false;
    return QV_AttachBridge<CQVNS_MivoControlBladeMoverNSViewControl_Impl>(pControl, view);
}

// The caller still has to attach a control and enable the pad. A given parent owns the view; with
// none it is a window of its own and the caller must delete it.
QV_NATIVE_VIEW QV_CreateJogPadView(QV_NATIVE_VIEW parent, int64_t side)
{
    auto* view = new CQVNS_MivoControlBladeMoverNSView(static_cast<QWidget*>(parent));
    view->resize(int(side), int(side));
    return view;
}

void QV_SetJogPadViewSide(QV_NATIVE_VIEW view, int64_t side)
{
    // Sets the minimum and maximum too, so a layout can't stretch the pad out of its square; the
    // resize in QV_CreateJogPadView sets just the first size.
    if (auto* pad = dynamic_cast<CQVNS_MivoControlBladeMoverNSView*>(static_cast<QWidget*>(view)))
        pad->setFixedSize(int(side), int(side));
}

// A null view or a widget of another class is ignored, as in the functions around it.
void QV_SetJogPadViewEnabled(QV_NATIVE_VIEW view, bool enabled)
{
    if (auto* pad = dynamic_cast<CQVNS_MivoControlBladeMoverNSView*>(static_cast<QWidget*>(view)))
        pad->m_bEnabled = enabled;
}

// Keys reach the pad only while it has the focus, so this lets them work without a click first.
void QV_FocusJogPadView(QV_NATIVE_VIEW view)
{
    if (auto* pad = dynamic_cast<CQVNS_MivoControlBladeMoverNSView*>(static_cast<QWidget*>(view)))
        pad->setFocus(Qt::OtherFocusReason);
}
