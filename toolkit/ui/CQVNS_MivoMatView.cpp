/*
 * Shows a mat's cairo surface in a Qt widget and passes mouse and key input to the mat's client.
 * Input events first go through NoteModifiers, which keeps a table of live keys up to date and
 * reports changed modifiers, and are then sent on with toolkit flags and key codes. The live-key
 * table is shared by all views in the program. An event filter on the application also catches key
 * releases that go to other widgets of the same window. The client is optional, and it is told
 * when the view is destroyed.
 */
#include "toolkit/ui/CQVNS_MivoMatView.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {
bool g_LiveKeys[3] = {false, false, false};

int LiveKeySlot(int code)
{
    switch (code) {
    case QV_KEY_SHIFT:
        return 0;
    case QV_KEY_OPTION:
        return 1;
    case QV_KEY_SPACE:
        return 2;
    default:
        return -1;
    }
}
} // namespace

void QV_SetLiveKeyDown(int code, bool down)
{
    const int slot = LiveKeySlot(code);
    // Codes without a slot are ignored here and read as "not down" in the query, so callers may
    // pass any key code.
    if (slot >= 0)
        g_LiveKeys[slot] = down;
}

bool QV_IsLiveKeyDown(int code)
{
    const int slot = LiveKeySlot(code);
    return slot >= 0 && g_LiveKeys[slot];
}

void QV_ClearLiveKeys()
{
    for (bool& k : g_LiveKeys)
        k = false;
}

CQV_MivoMatViewBridge* QV_CreateMatView(QV_NATIVE_VIEW parent, CQV_MivoMatViewClient* client)
{
    auto* pParent = static_cast<QWidget*>(parent);
    auto* view = new CQVNS_MivoMatView(pParent, client);
    // A placeholder with a layout of its own is filled by the mat.
    if (pParent && pParent->layout())
        pParent->layout()->addWidget(view);
    return view;
}

CQVNS_MivoMatView::CQVNS_MivoMatView(QWidget* pParent, CQV_MivoMatViewClient* pClient)
    : QWidget(pParent), m_pClient(pClient)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that paintEvent covers the whole exposed area, so Qt does not clear it first.
    // Both paths in paintEvent keep this by filling with white.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A temporary tool must end when its key goes up, wherever the focus is.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CQVNS_MivoMatView::~CQVNS_MivoMatView()
{
    // Deleted with its window or by the mat: either way the mat must not keep it.
    if (m_pClient)
        m_pClient->OnViewDestroyed();
}

void CQVNS_MivoMatView::RedrawRect(const CQV_Rect<long>& r)
{
    // The right and bottom edges are exclusive: left 10 and right 30 give a width of 20. update()
    // only queues the repaint, so several calls may end in one paintEvent.
    update(QRect(int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)));
}

void CQVNS_MivoMatView::GetClientSize(long* w, long* h)
{
    *w = width();
    *h = height();
}

void CQVNS_MivoMatView::SetCursorKind(int kind)
{
    switch (kind) {
    case 1:
        setCursor(Qt::ArrowCursor);
        break;
    case 2:
        setCursor(Qt::CrossCursor);
        break;
    case 3:
        setCursor(Qt::OpenHandCursor);
        break;
    case 4:
        setCursor(Qt::IBeamCursor);
        break;
    case 6:
        setCursor(Qt::SizeVerCursor);
        break;
    case 7:
        setCursor(Qt::SizeHorCursor);
        break;
    // Any other kind, 5 included, leaves the present cursor as it is.
    default:
        break;
    }
}

void CQVNS_MivoMatView::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    cairo_surface_t* surface = m_pClient ? m_pClient->GetViewSurface() : nullptr;
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        painter.fillRect(pEvent->rect(), Qt::white);
        return;
    }
    // Cairo may hold back drawing; flushing is required before the pixel memory is read directly.
    cairo_surface_flush(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // The image reads the surface's own memory; nothing is copied.
    const QImage image(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                       cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                       format == CAIRO_FORMAT_RGB24 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // White shows through translucent pixels and wherever the widget is larger than the surface,
    // for example before the mat has followed a resize.
    painter.fillRect(pEvent->rect(), Qt::white);
    // The same rectangle is source and target, so the surface is drawn unscaled from the top left
    // corner and only the exposed part is touched.
    painter.drawImage(pEvent->rect(), image, pEvent->rect());
}

void CQVNS_MivoMatView::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    if (m_pClient)
        m_pClient->OnViewResized();
}

uint64_t CQVNS_MivoMatView::ModifierFlags(Qt::KeyboardModifiers modifiers)
{
    uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= QV_MOD_SHIFT;
    // Command is Ctrl here and Option is Alt; the Meta key stands for Control.
    if (modifiers & Qt::ControlModifier)
        flags |= QV_MOD_COMMAND;
    if (modifiers & Qt::AltModifier)
        flags |= QV_MOD_OPTION;
    if (modifiers & Qt::MetaModifier)
        flags |= QV_MOD_CONTROL;
    return flags;
}

void CQVNS_MivoMatView::NoteModifiers(Qt::KeyboardModifiers modifiers)
{
    const uint64_t flags = ModifierFlags(modifiers);
    // The table is updated before the client is told, so a client that asks for a live key from
    // OnViewFlagsChanged gets the new state. Space is no modifier and is tracked by the key events
    // instead.
    QV_SetLiveKeyDown(QV_KEY_SHIFT, (flags & QV_MOD_SHIFT) != 0);
    QV_SetLiveKeyDown(QV_KEY_OPTION, (flags & QV_MOD_OPTION) != 0);
    if (flags != m_LastFlags) {
        // Stored before the call, so that a nested event with the same modifiers does not report
        // them again.
        m_LastFlags = flags;
        if (m_pClient)
            m_pClient->OnViewFlagsChanged(flags);
    }
}

bool CQVNS_MivoMatView::LeftButtonEvent(QMouseEvent* pEvent, long* x, long* y)
{
    // Modifiers are noted for any button, even when the answer is false. True also guarantees a
    // client, which is why the callers use m_pClient without a check.
    NoteModifiers(pEvent->modifiers());
    if (pEvent->button() != Qt::LeftButton || !m_pClient)
        return false;
    const QPoint p = pEvent->position().toPoint();
    *x = p.x();
    *y = p.y();
    return true;
}

void CQVNS_MivoMatView::mousePressEvent(QMouseEvent* pEvent)
{
    const uint64_t flags = ModifierFlags(pEvent->modifiers());
    const bool context = pEvent->button() == Qt::RightButton ||
                         (pEvent->button() == Qt::LeftButton && (flags & QV_MOD_CONTROL));
    if (context) {
        NoteModifiers(pEvent->modifiers());
        const QPoint p = pEvent->position().toPoint();
        if (m_pClient)
            m_pClient->OnViewRightMouseDown(p.x(), p.y(), flags);
        return;
    }
    long x = 0, y = 0;
    if (LeftButtonEvent(pEvent, &x, &y))
        m_pClient->OnViewMouseDown(x, y, flags, 1);
}

void CQVNS_MivoMatView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    long x = 0, y = 0;
    // Qt sends this in place of the second press, so a double click reaches the client as down
    // with count 1, up, down with count 2, up.
    if (LeftButtonEvent(pEvent, &x, &y))
        m_pClient->OnViewMouseDown(x, y, ModifierFlags(pEvent->modifiers()), 2);
}

void CQVNS_MivoMatView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    long x = 0, y = 0;
    if (LeftButtonEvent(pEvent, &x, &y))
        m_pClient->OnViewMouseUp(x, y, ModifierFlags(pEvent->modifiers()));
}

void CQVNS_MivoMatView::mouseMoveEvent(QMouseEvent* pEvent)
{
    NoteModifiers(pEvent->modifiers());
    if (!m_pClient)
        return;
    const QPoint p = pEvent->position().toPoint();
    m_pClient->OnViewMouseMove(p.x(), p.y(), ModifierFlags(pEvent->modifiers()));
}

unsigned short CQVNS_MivoMatView::KeyCode(int qtKey, const QString& text)
{
    switch (qtKey) {
    case Qt::Key_Up:
        return 0xF700;
    case Qt::Key_Down:
        return 0xF701;
    case Qt::Key_Left:
        return 0xF702;
    case Qt::Key_Right:
        return 0xF703;
    case Qt::Key_Delete:
        return 0xF728;
    case Qt::Key_Backspace:
        return 127;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Return:
        return 13;
    case Qt::Key_Enter:
        return 3;
    case Qt::Key_Space:
        return ' ';
    default:
        break;
    }
    // Takes a single printable character as its own code, so "a" gives 97. Ctrl+C usually yields a
    // control character below 0x20 and gives 0, as does a text of two or more units.
    if (text.size() == 1 && text.at(0).unicode() >= 0x20)
        return text.at(0).unicode();
    return 0;
}

void CQVNS_MivoMatView::keyPressEvent(QKeyEvent* pEvent)
{
    // Qt has no query for the Space bar, so the view tracks it itself.
    if (pEvent->key() == Qt::Key_Space && !pEvent->isAutoRepeat())
        QV_SetLiveKeyDown(QV_KEY_SPACE, true);
    NoteModifiers(pEvent->modifiers());
    const unsigned short ch = KeyCode(pEvent->key(), pEvent->text());
    // A key without a code, or one the client declines, goes to the base class, which lets it
    // travel on to the parent widget.
    if (!ch || !m_pClient || !m_pClient->OnViewKeyDown(ch, ModifierFlags(pEvent->modifiers())))
        QWidget::keyPressEvent(pEvent);
}

void CQVNS_MivoMatView::keyReleaseEvent(QKeyEvent* pEvent)
{
    // A held key produces repeated releases although it is still down; acting on them would end a
    // temporary tool too early.
    if (pEvent->isAutoRepeat())
        return;
    if (pEvent->key() == Qt::Key_Space)
        QV_SetLiveKeyDown(QV_KEY_SPACE, false);
    NoteModifiers(pEvent->modifiers());
    const unsigned short ch = KeyCode(pEvent->key(), pEvent->text());
    // Unlike a press, a release is reported even when the code is 0.
    if (m_pClient)
        m_pClient->OnViewKeyUp(ch, ModifierFlags(pEvent->modifiers()));
}

bool CQVNS_MivoMatView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    // Events for this view itself are left to keyPressEvent and keyReleaseEvent, otherwise a
    // release would be reported twice.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !m_pClient || pWatched == this)
        return QWidget::eventFilter(pWatched, pEvent);
    // Only the first delivery, to the focused view of this window: key events travel on
    // to the parents of the focused view and must not count twice.
    auto* target = qobject_cast<QWidget*>(pWatched);
    if (!target || target != QApplication::focusWidget() || target->window() != window())
        return QWidget::eventFilter(pWatched, pEvent);
    auto* key = static_cast<QKeyEvent*>(pEvent);
    if (type == QEvent::KeyRelease && !key->isAutoRepeat()) {
        if (key->key() == Qt::Key_Space)
            QV_SetLiveKeyDown(QV_KEY_SPACE, false);
        NoteModifiers(key->modifiers());
        m_pClient->OnViewKeyUp(KeyCode(key->key(), key->text()), ModifierFlags(key->modifiers()));
    } else if (type == QEvent::KeyPress) {
        // A press elsewhere updates the modifiers only; its character belongs to the focused
        // widget and is not sent to the mat.
        NoteModifiers(key->modifiers());
    }
    // The filter only listens: the base class answers false, so the focused widget still gets its
    // key.
    return QWidget::eventFilter(pWatched, pEvent);
}
