// The property side bar's native views: one widget class that paints its
// client through cairo into a QImage over the same memory and hands the mouse
// on, and the plain views, scroll views and focus ring the sections move in.

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWheelEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>

#include <map>
#include <vector>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/bridges/CQVNS_MivoMatView.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

namespace {

// Views made here, so that a view its parent already deleted is never touched.
std::map<void*, QPointer<QWidget>>& MadeViews()
{
    // Keyed by the address handed out as the handle. The QPointer turns null when Qt deletes the
    // widget, while the key stays behind until Live or QV_DeletePropView removes it.
    static std::map<void*, QPointer<QWidget>> s_Views;
    return s_Views;
}

// Turns a handle into a widget. A remembered view that is gone gives null and loses its entry; a
// handle not in the map is cast as it stands, so its caller must know that the view still exists.
QWidget* Live(QV_NATIVE_VIEW view)
{
    if (!view)
        return nullptr;
    auto& made = MadeViews();
    auto it = made.find(view);
    if (it == made.end())
        return static_cast<QWidget*>(view);
    if (!it->second) {
        made.erase(it);
        return nullptr;
    }
    return it->second.data();
}

QWidget* Remember(QWidget* pView)
{
    // Assigning replaces a stale entry when a new widget lands on the address of a deleted one.
    MadeViews()[pView] = pView;
    return pView;
}

} // namespace

// A side-bar view: drawn by its client, its mouse events handed on.
class CQVNS_MivoPropNSView : public QWidget, public CQVNS_CPPControlView {
public:
    CQVNS_MivoPropNSView(QV_PROP_VIEW_KIND kind, QWidget* pParent) : QWidget(pParent), m_Kind(kind)
    {
        // Qt no longer clears the view before a paint, so Render has to fill the whole part before
        // the client draws.
        setAttribute(Qt::WA_OpaquePaintEvent);
        if (kind == kQV_PropViewParent)
            setMouseTracking(true);
        if (kind == kQV_PropViewPosition || kind == kQV_PropViewLayers)
            setFocusPolicy(Qt::ClickFocus);
    }

    QImage Render() { return Render(rect()); }
    // The part of the view in view points; the client draws the whole view into it.
    QImage Render(const QRect& part)
    {
        // An empty part, as of a view of 0 by 0, still gets a 1 by 1 image, since cairo needs real
        // memory to draw in.
        QImage image(part.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(palette().window().color());
        if (!m_pClient)
            return image;
        // Both formats hold premultiplied 32-bit pixels laid out alike, so cairo draws straight
        // into the image's memory. The surface must be gone before the image is.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(), int(image.bytesPerLine()));
        cairo_t* cr = cairo_create(surface);
        // Moves the part's corner to the image's origin: for a part starting at 0, 300, the view's
        // point 10, 320 is drawn at 10, 20.
        cairo_translate(cr, -part.x(), -part.y());
        // The client gets the size of the whole view, not of the part, so its drawing is laid out
        // alike whichever part is asked for.
        m_pClient->DrawView(cr, qMax(1, width()), qMax(1, height()));
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        return image;
    }

    QV_PROP_VIEW_KIND m_Kind;
    // Borrowed, never deleted here: QV_ReleasePropView has to be called before the client goes.
    // While it is null the view shows only its background.
    CQV_MivoPropViewClient* m_pClient = nullptr;

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        // Only the part that shows is drawn: a view inside a scroll view may be far
        // taller. A hidden view (one being grabbed) shows no part, so it draws it all.
        QRect part = pEvent->rect();
        if (isVisible())
            part &= visibleRegion().boundingRect();
        if (part.isEmpty())
            return;
        QPainter painter(this);
        painter.drawImage(part.topLeft(), Render(part));
    }
    void resizeEvent(QResizeEvent* pEvent) override
    {
        QWidget::resizeEvent(pEvent);
        if (m_pClient)
            m_pClient->OnViewSizeChanged(width(), height());
    }
    void mousePressEvent(QMouseEvent* pEvent) override { Press(pEvent, 1); }
    // Qt sends press, release, double click, release, so the client has already had a press with 1
    // click when the one with 2 comes.
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override
    {
        // The split bar takes no double clicks.
        if (m_Kind == kQV_PropViewSplitBar)
            return;
        Press(pEvent, 2);
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        if (!m_pClient || !Accepts())
            return;
        const QPoint p = pEvent->position().toPoint();
        // Window points stay still while the bar itself is moved along; its own points would shift
        // under the pointer. With the bar's corner at 300, 0 a pointer at 4, 50 is reported as
        // 304, 50. Press and release report view points for the split bar too.
        if (pEvent->buttons() & Qt::LeftButton) {
            // The split bar moves in window points.
            const QPoint at = m_Kind == kQV_PropViewSplitBar ? mapTo(window(), p) : p;
            m_pClient->OnViewMouseDrag(at.x(), at.y(), QV_NSModifierFlags(pEvent->modifiers()));
        } else {
            m_pClient->OnViewMouseMoved(p.x(), p.y());
        }
    }
    // A view that tracks moves hears where the pointer left it, too.
    void leaveEvent(QEvent* pEvent) override
    {
        QWidget::leaveEvent(pEvent);
        if (m_pClient && m_Kind == kQV_PropViewParent) {
            const QPoint p = mapFromGlobal(QCursor::pos());
            m_pClient->OnViewMouseMoved(p.x(), p.y());
        }
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        if (!m_pClient || !Accepts() || pEvent->button() != Qt::LeftButton)
            return;
        const QPoint p = pEvent->position().toPoint();
        m_pClient->OnViewMouseUp(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()));
    }

    void wheelEvent(QWheelEvent* pEvent) override
    {
        // A notch is 120 units and the sign is turned round: -240 gives 2, 120 gives -1. A small
        // step such as 60 gives 0 and goes to the base class, which leaves it to the parent.
        const int notches = -pEvent->angleDelta().y() / 120;
        if (!m_pClient || notches == 0) {
            QWidget::wheelEvent(pEvent);
            return;
        }
        m_pClient->OnViewWheel(notches);
        update();
    }
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        // The client is asked twice: OnViewKeyChar first, then OnViewKeyEvent with the modifiers
        // if that declined. A key with no character, or declined by both, goes to the base class
        // and so on to the parent widget.
        const unsigned short ch = KeyCharacter(pEvent);
        if (m_pClient && ch != 0 && m_pClient->OnViewKeyChar(ch)) {
            update();
            return;
        }
        if (m_pClient && ch != 0 && m_pClient->OnViewKeyEvent(ch, QV_NSModifierFlags(pEvent->modifiers()))) {
            update();
            return;
        }
        QWidget::keyPressEvent(pEvent);
    }

private:
    // The character the mat's key handler reads, as the mat's own view reads it.
    static unsigned short KeyCharacter(const QKeyEvent* pEvent)
    {
        return CQVNS_MivoMatNSView::KeyCode(pEvent->key(), pEvent->text());
    }
    bool Accepts() const { return m_Kind != kQV_PropViewStrip || isEnabled(); }
    void Press(QMouseEvent* pEvent, int clicks)
    {
        if (!m_pClient || !Accepts() || pEvent->button() != Qt::LeftButton)
            return;
        // The focus moves before the client hears of the press, so a line edit that loses it has
        // reported the end of its edit by then.
        if (m_Kind == kQV_PropViewPosition || m_Kind == kQV_PropViewLayers)
            setFocus(Qt::MouseFocusReason);
        const QPoint p = pEvent->position().toPoint();
        m_pClient->OnViewMouseDown(p.x(), p.y(), QV_NSModifierFlags(pEvent->modifiers()), clicks);
    }
};

namespace {

class CQVNS_MivoPropViewControl_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override { return SetNativeView(pView); }
    // Keeps the view and points it back at the plain control; false for no side-bar view.
    virtual bool SetNativeView(QWidget* pView)
    {
        m_pView = pView;
        auto* view = dynamic_cast<CQVNS_MivoPropNSView*>(pView);
        if (view)
            view->SetCPPControl(static_cast<CQV_Control*>(m_pOwner));
        return view != nullptr;
    }
};

// The bridges of the strip, the parent view, the split bar and the page bar:
// the same view under each control's own name.
class CQVNS_MivoPropSideBarNSViewControl_Impl : public CQVNS_MivoPropViewControl_Impl {
public:
    using CQVNS_MivoPropViewControl_Impl::CQVNS_MivoPropViewControl_Impl;
};
class CQVNS_MivoPropParentNSViewControl_Impl : public CQVNS_MivoPropViewControl_Impl {
public:
    using CQVNS_MivoPropViewControl_Impl::CQVNS_MivoPropViewControl_Impl;
};
class CQVNS_MivoPropSplitBarNSViewControl_Impl : public CQVNS_MivoPropViewControl_Impl {
public:
    using CQVNS_MivoPropViewControl_Impl::CQVNS_MivoPropViewControl_Impl;
};
class CQVNS_MivoPageBarNSViewControl_Impl : public CQVNS_MivoPropViewControl_Impl {
public:
    using CQVNS_MivoPropViewControl_Impl::CQVNS_MivoPropViewControl_Impl;
};

// The kind is a template argument so that each one yields a plain function, whose address can be
// registered as a factory.
template <QV_PROP_VIEW_KIND Kind>
QWidget* MakeView(QWidget* pParent)
{
    return new CQVNS_MivoPropNSView(Kind, pParent);
}

QWidget* MakePlainView(QWidget* pParent)
{
    return new QWidget(pParent);
}

// The hints section's page view: placed without a layout, so it keeps the size
// the section's anchor list gives it.
class CQVNS_MivoPropHintsWebView : public QTextBrowser {
public:
    explicit CQVNS_MivoPropHintsWebView(QWidget* pParent) : QTextBrowser(pParent) {}
};

QWidget* MakeHintsWebView(QWidget* pParent)
{
    return new CQVNS_MivoPropHintsWebView(pParent);
}

// Tab and Backtab go round the ring of fields, after the current event.
class FocusRingFilter : public QObject {
public:
    FocusRingFilter(QObject* pParent, std::vector<QPointer<QLineEdit>> fields) : QObject(pParent), m_FocusArray(fields) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::KeyPress)
            return QObject::eventFilter(pWatched, pEvent);
        auto* key = static_cast<QKeyEvent*>(pEvent);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return QObject::eventFilter(pWatched, pEvent);
        const int count = int(m_FocusArray.size());
        for (int i = 0; i < count; ++i) {
            if (m_FocusArray[size_t(i)] != pWatched)
                continue;
            // Shift with Tab may arrive as either key. Going back then adds count - 1 instead of
            // taking 1 away, so the index never turns negative: with 3 fields, back from 0 gives
            // 2, and forward from 2 gives 0.
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            QPointer<QLineEdit> next = m_FocusArray[size_t((i + (back ? count - 1 : 1)) % count)];
            // The field being left reports its end of editing first.
            if (auto* edit = m_FocusArray[size_t(i)].data())
                emit edit->editingFinished();
            // The focus moves once this event is done with. Handlers of editingFinished may delete
            // fields meanwhile, so the next one is held by a QPointer and tested again.
            QTimer::singleShot(0, this, [next] {
                if (next)
                    next->setFocus(Qt::TabFocusReason);
            });
            // The key is swallowed, or Qt's own tab order would move the focus as well.
            return true;
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::vector<QPointer<QLineEdit>> m_FocusArray;
};

} // namespace

void QV_RegisterPropSideBarViews()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    // The kind, not the name, settles how a view acts, which is why one kind serves several names:
    // the parent kind tracks the pointer, the position and layers kinds take the focus on a click.
    QV_RegisterWidgetClass("CQVNS_MivoPropSideBarNSView", &MakeView<kQV_PropViewStrip>);
    QV_RegisterWidgetClass("CQVNS_MivoPropParentNSView", &MakeView<kQV_PropViewParent>);
    // The welcome window's recent-project grid draws and tracks the pointer the same way.
    QV_RegisterWidgetClass("CQVNS_MivoWelcomeRecentNSView", &MakeView<kQV_PropViewParent>);
    QV_RegisterWidgetClass("CQVNS_MivoPropSplitBarNSView", &MakeView<kQV_PropViewSplitBar>);
    QV_RegisterWidgetClass("CQVNS_MivoControlPropPositionNSView", &MakeView<kQV_PropViewPosition>);
    QV_RegisterWidgetClass("CQVNS_MivoLayerNSView", &MakeView<kQV_PropViewLayers>);
    QV_RegisterWidgetClass("CQVNS_MivoLayerHeaderNSView", &MakeView<kQV_PropViewLayerHeader>);
    QV_RegisterWidgetClass("CQVNS_MivoPageBarNSView", &MakeView<kQV_PropViewPageBar>);
    // The appearance section's swatches take a press; its line-style preview is drawn only.
    QV_RegisterWidgetClass("CQVNS_MivoControlFillNSButton", &MakeView<kQV_PropViewPosition>);
    QV_RegisterWidgetClass("CQVNS_MivoControlStrokeNSButton", &MakeView<kQV_PropViewPosition>);
    QV_RegisterWidgetClass("CQVNS_MivoLineStylePreviewNSView", &MakeView<kQV_PropViewLayerHeader>);
    // The gradient editor's bars are drawn only; its stop slider and preset list take the mouse.
    QV_RegisterWidgetClass("CQVNS_MivoControlFillGradientNSView", &MakeView<kQV_PropViewLayerHeader>);
    QV_RegisterWidgetClass("CQVNS_MivoControlFillGradientSliderNSView", &MakeView<kQV_PropViewPosition>);
    QV_RegisterWidgetClass("CQVNS_MivoControlGradientPresetsNSView", &MakeView<kQV_PropViewLayers>);
    QV_RegisterWidgetClass("CQVNS_MivoControlPenColorsNSView", &MakeView<kQV_PropViewLayers>);
    QV_RegisterWidgetClass("CQVNS_MivoControlRhinestoneStonesNSView", &MakeView<kQV_PropViewLayers>);
    QV_RegisterWidgetClass("CQVNS_MivoPropHintsWebView", &MakeHintsWebView);
    QV_RegisterWidgetClass("CQVNS_MivoPropSectionView", &MakePlainView);
    QV_RegisterWidgetClass("CQVNS_MivoPropSectionViewFlipped", &MakePlainView);
}

bool QV_CanMakePropViews()
{
    // Widgets need a QApplication; a program running on a plain QCoreApplication, or on none yet,
    // gets false.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QV_NATIVE_VIEW QV_NewPropView(QV_PROP_VIEW_KIND kind, QV_NATIVE_VIEW parent)
{
    if (!QV_CanMakePropViews())
        return nullptr;
    // With a null or deleted parent the view has none, and the caller has to delete it or put it
    // into a container.
    return new CQVNS_MivoPropNSView(kind, Live(parent));
}

bool QV_AttachPropControl(CQV_Control* pControl, QV_NATIVE_VIEW view, CQV_MivoPropViewClient* pClient)
{
    auto* widget = dynamic_cast<CQVNS_MivoPropNSView*>(Live(view));
    if (!pControl || !widget)
        return false;
    bool attached = false;
    switch (widget->m_Kind) {
    case kQV_PropViewStrip:
        attached = QV_AttachBridge<CQVNS_MivoPropSideBarNSViewControl_Impl>(pControl, widget);
        break;
    case kQV_PropViewParent:
        attached = QV_AttachBridge<CQVNS_MivoPropParentNSViewControl_Impl>(pControl, widget);
        break;
    case kQV_PropViewSplitBar:
        attached = QV_AttachBridge<CQVNS_MivoPropSplitBarNSViewControl_Impl>(pControl, widget);
        break;
    case kQV_PropViewPageBar:
        attached = QV_AttachBridge<CQVNS_MivoPageBarNSViewControl_Impl>(pControl, widget);
        break;
    // The position, layers and layer header kinds have no bridge class of their own and share the
    // base one.
    default:
        attached = QV_AttachBridge<CQVNS_MivoPropViewControl_Impl>(pControl, widget);
        break;
    }
    if (!attached)
        return false;
    // The client is set only after the bridge has taken the view, so a failed attach leaves the
    // view's earlier client in place.
    widget->m_pClient = pClient;
    widget->update();
    return true;
}

// Cuts the view off from client and control but keeps the widget, which from then on paints only
// its background. Call it before either of them is deleted.
void QV_ReleasePropView(QV_NATIVE_VIEW view)
{
    if (auto* widget = dynamic_cast<CQVNS_MivoPropNSView*>(Live(view))) {
        widget->m_pClient = nullptr;
        widget->SetCPPControl(nullptr);
    }
}

void QV_RedrawPropView(QV_NATIVE_VIEW view)
{
    if (QWidget* widget = Live(view))
        widget->update();
}

bool QV_SavePropViewPicture(QV_NATIVE_VIEW view, const char* pPath)
{
    auto* widget = dynamic_cast<CQVNS_MivoPropNSView*>(Live(view));
    // Draws the whole view afresh, so it need not be on the screen. False for a view of another
    // class, a null path or a file that can't be written.
    return widget && pPath && widget->Render().save(QString::fromUtf8(pPath), "PNG");
}

QV_NATIVE_VIEW QV_AddPropContainerView(QV_NATIVE_VIEW parent, const QV_RECT& rect)
{
    QWidget* owner = Live(parent);
    if (!owner)
        return nullptr;
    auto* container = new QWidget(owner);
    container->setGeometry(int(rect.left), int(rect.top), int(rect.Width()), int(rect.Height()));
    container->show();
    return Remember(container);
}

QV_RECT QV_GetPropViewFrame(QV_NATIVE_VIEW view)
{
    QWidget* widget = Live(view);
    if (!widget)
        return QV_RECT(0, 0, 0, 0);
    const QRect g = widget->geometry();
    // The right and bottom edges are one past the last point: x 10 and width 50 give 60, where
    // QRect::right() would give 59.
    return QV_RECT(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
}

int64_t QV_GetPropViewWindowX(QV_NATIVE_VIEW view)
{
    QWidget* widget = Live(view);
    return widget ? widget->mapTo(widget->window(), QPoint(0, 0)).x() : 0;
}

void QV_SetPropViewFrame(QV_NATIVE_VIEW view, const QV_RECT& rect)
{
    // Negative sizes are cut to 0, so a rect with a width of -6 gives a view of width 0.
    if (QWidget* widget = Live(view))
        widget->setGeometry(int(rect.left), int(rect.top), int(std::max<int64_t>(0, rect.Width())),
                            int(std::max<int64_t>(0, rect.Height())));
}

void QV_DeletePropView(QV_NATIVE_VIEW view)
{
    // The widget is looked up before its entry goes, since the entry tells whether it still
    // exists. One already deleted by its parent gives null, which delete ignores.
    QWidget* widget = Live(view);
    MadeViews().erase(view);
    delete widget;
}

QV_NATIVE_VIEW QV_NewPropScrollView(CQV_Dialog* pSection, const QV_RECT& rect)
{
    auto* content = static_cast<QWidget*>(QV_GetDialogView(pSection));
    if (!content)
        return nullptr;
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The scroll view takes the section's content as its child, so deleting the scroll view
    // deletes the content too.
    scroll->setWidget(content);
    scroll->setGeometry(int(rect.left), int(rect.top), int(rect.Width()), int(rect.Height()));
    // Without a parent it would open as a window; QV_PutPropViewInto gives it one and shows it.
    scroll->hide();
    return Remember(scroll);
}

void QV_PutPropViewInto(QV_NATIVE_VIEW view, QV_NATIVE_VIEW container)
{
    QWidget* widget = Live(view);
    QWidget* into = Live(container);
    if (!widget || !into)
        return;
    // Changing the parent hides a widget, so show has to come last. The size is taken once; a
    // container resized later does not carry the view along.
    widget->setParent(into);
    widget->setGeometry(0, 0, into->width(), into->height());
    widget->show();
}

void QV_TakePropViewOut(QV_NATIVE_VIEW view)
{
    if (QWidget* widget = Live(view)) {
        // Without a parent the widget is a window of its own, so it is hidden first. From then on
        // no parent deletes it: the caller puts it into a container again or calls
        // QV_DeletePropView.
        widget->hide();
        widget->setParent(nullptr);
    }
}

QV_NATIVE_VIEW QV_GetDialogView(CQV_Dialog* pDialog)
{
    CQVNS_Dialog_Impl* impl = pDialog ? pDialog->GetDialogImpl() : nullptr;
    return impl ? impl->GetWidget() : nullptr;
}

void QV_GetDialogViewSize(CQV_Dialog* pDialog, int64_t* pWidth, int64_t* pHeight)
{
    auto* view = static_cast<QWidget*>(QV_GetDialogView(pDialog));
    QSize size = view ? view->size() : QSize(0, 0);
    // A view not laid out yet may have no size; if either side is 0, both come from the size hint.
    if (view && (size.width() <= 0 || size.height() <= 0))
        size = view->sizeHint();
    if (pWidth)
        *pWidth = size.width();
    if (pHeight)
        *pHeight = size.height();
}

void QV_SetPropFocusRing(CQV_Dialog* pDialog, const uint64_t* pTags, int count)
{
    auto* root = static_cast<QWidget*>(QV_GetDialogView(pDialog));
    if (!root || !pTags || count <= 0)
        return;
    std::vector<QPointer<QLineEdit>> fields;
    // The order of the tags is the order of the ring; a tag with no line edit is left out, and its
    // neighbours then follow each other.
    for (int i = 0; i < count; ++i)
        if (auto* edit = qobject_cast<QLineEdit*>(QV_FindTaggedWidget(root, pTags[i])))
            fields.emplace_back(edit);
    // Tab in a ring of one would lead back to the same field, so Qt's own tab order is left to
    // work.
    if (fields.size() < 2)
        return;
    auto* filter = new FocusRingFilter(root, fields);
    for (auto& field : fields)
        field->installEventFilter(filter);
}

void QV_SetPropViewWidth(QV_NATIVE_VIEW view, int64_t width)
{
    if (QWidget* widget = Live(view)) {
        widget->setMinimumWidth(int(width));
        widget->setMaximumWidth(int(width));
    }
}
