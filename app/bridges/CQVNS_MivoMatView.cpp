/*
 * Connects the mat to Qt: a widget turns paint, mouse, key, input method and drop events into
 * calls on its client, and a bridge carries the mat's requests back to the widget. Points pass
 * between them in client coordinates, which start at the corner of the view's visible part. Shift,
 * Option and Space are tracked in a table shared by the whole process, fed by the view's own
 * events and by an application-wide filter. Either side may go first, so each clears or tests its
 * link before the other is called.
 */
#include "app/bridges/CQVNS_MivoMatView.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QCursor>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

namespace {
// One flag for each slot that LiveKeySlot gives; shared by all mat views, not kept per view.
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
// The view's paint as the mat sees it.
class MatViewPainterTarget : public CQV_MivoMatPaintTarget {
public:
    // Holds the painter by reference, so a target must not outlive the paintEvent that made it.
    MatViewPainterTarget(QPainter& painter, const QRect& visible) : m_Painter(painter), m_Visible(visible) {}
    CQV_Rect<long> GetVisibleRect() const override
    {
        // Right and bottom lie one past the last pixel, unlike QRect's own: left 10 and width 100
        // give 110, where QRect::right() says 109.
        return CQV_Rect<long>(m_Visible.left(), m_Visible.top(), m_Visible.left() + m_Visible.width(),
                              m_Visible.top() + m_Visible.height());
    }
    void DrawSurface(cairo_surface_t* surface, long x, long y) override
    {
        if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
            return;
        // Finishes cairo's pending drawing before its memory is read directly.
        cairo_surface_flush(surface);
        const cairo_format_t format = cairo_image_surface_get_format(surface);
        if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
            return;
        // The image reads the surface's own memory; nothing is copied.
        const QImage image(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                           cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                           format == CAIRO_FORMAT_RGB24 ? QImage::Format_RGB32
                                                        : QImage::Format_ARGB32_Premultiplied);
        m_Painter.drawImage(QPoint(int(x), int(y)), image);
    }
    void StrokeLine(double x1, double y1, double x2, double y2) override
    {
        m_Painter.save();
        // Without smoothing the one-pixel line stays sharp. Saving and restoring keeps the pen and
        // the hint from leaking into later drawing.
        m_Painter.setRenderHint(QPainter::Antialiasing, false);
        m_Painter.setPen(QPen(Qt::black, 1.0));
        m_Painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        m_Painter.restore();
    }

private:
    QPainter& m_Painter;
    QRect m_Visible;
};

// Drops of pictures reach the mat as PNG bytes whatever the source's format.
std::vector<unsigned char> MatViewPictureAsPng(const QMimeData* data)
{
    QByteArray bytes;
    if (data->hasFormat(QStringLiteral("image/png"))) {
        bytes = data->data(QStringLiteral("image/png"));
        // Only what really is a PNG goes on as it is.
        if (!bytes.startsWith("\x89PNG\r\n\x1a\n"))
            bytes.clear();
    }
    // Reached when no usable PNG was offered. TIFF data is tried first, then whatever picture Qt
    // can supply, and the result is encoded anew. An empty vector means that nothing could be
    // read, and DeliverDrop then refuses the drop.
    if (bytes.isEmpty()) {
        QImage image;
        if (data->hasFormat(QStringLiteral("image/tiff")))
            image.loadFromData(data->data(QStringLiteral("image/tiff")));
        if (image.isNull() && data->hasImage())
            image = qvariant_cast<QImage>(data->imageData());
        if (image.isNull())
            return {};
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return {};
    }
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool MatViewOffersPicture(const QMimeData* data)
{
    // Looks at the offered formats without decoding, as it is asked at each drag move. A drag
    // accepted here can therefore still fail in MatViewPictureAsPng.
    return data->hasFormat(QStringLiteral("image/png")) || data->hasFormat(QStringLiteral("image/tiff")) ||
           data->hasImage();
}

bool MatViewOffersFiles(const QMimeData* data)
{
    if (!data->hasUrls())
        return false;
    // One local file is enough. A drag with web links alone does not count, so a picture dragged
    // along with its web address can still be taken as a picture.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}
} // namespace

void QV_SetLiveKeyDown(int code, bool down)
{
    // Codes without a slot are ignored here and read as not down in QV_IsLiveKeyDown.
    const int slot = LiveKeySlot(code);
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
    // A null parent is allowed: Attach then makes a top-level view.
    auto* bridge = new CQVNS_MivoMatNSViewControl_Impl(client);
    if (!bridge->Attach(static_cast<QWidget*>(parent))) {
        delete bridge;
        return nullptr;
    }
    return bridge;
}

CQVNS_MivoMatNSViewControl_Impl::CQVNS_MivoMatNSViewControl_Impl(CQV_MivoMatViewClient* pMat)
    : CQVNS_Control_Impl(pMat), m_pMat(pMat)
{
}

CQVNS_MivoMatNSViewControl_Impl::~CQVNS_MivoMatNSViewControl_Impl()
{
    CQVNS_MivoMatNSView* view = m_pMatView.data();
    // A view going with its window is past its last event already.
    if (view && !view->IsGoing()) {
        // The mat is letting go of its bridge: the view must not call it back.
        view->SetControl(nullptr);
        view->ShowTextCursor(false);
        // A view that came with the layout belongs to its window, so only one that Attach made is
        // deleted.
        if (m_bMadeView)
            delete view;
    }
}

bool CQVNS_MivoMatNSViewControl_Impl::Attach(QWidget* pView)
{
    // A mat view passed in is used directly, and m_bMadeView records the difference for the
    // destructor.
    auto* view = dynamic_cast<CQVNS_MivoMatNSView*>(pView);
    m_bMadeView = false;
    if (!view) {
        // A placeholder (or a top-level view when there is none) gets a view of its own;
        // one with a layout is filled by it.
        view = new CQVNS_MivoMatNSView(pView, m_pMat);
        if (pView && pView->layout())
            pView->layout()->addWidget(view);
        m_bMadeView = true;
    }
    view->SetControl(m_pMat);
    m_pView = view;
    m_pMatView = view;
    return true;
}

void CQVNS_MivoMatNSViewControl_Impl::SendShowTextCursor(bool on)
{
    if (CQVNS_MivoMatNSView* view = m_pMatView.data())
        view->ShowTextCursor(on);
}

void CQVNS_MivoMatNSViewControl_Impl::Redraw()
{
    if (CQVNS_MivoMatNSView* view = m_pMatView.data())
        view->update();
}

void CQVNS_MivoMatNSViewControl_Impl::RedrawRect(const CQV_Rect<long>& r)
{
    if (CQVNS_MivoMatNSView* view = m_pMatView.data())
        view->RedrawRect(r);
}

void CQVNS_MivoMatNSViewControl_Impl::GetClientSize(long* w, long* h)
{
    *w = 0;
    *h = 0;
    if (CQVNS_MivoMatNSView* view = m_pMatView.data())
        view->GetClientSize(w, h);
}

void CQVNS_MivoMatNSViewControl_Impl::SetCursorKind(int kind)
{
    if (CQVNS_MivoMatNSView* view = m_pMatView.data())
        view->SetCursorKind(kind);
}

CQVNS_MivoMatNSView::CQVNS_MivoMatNSView(QWidget* pParent, CQV_MivoMatViewClient* pClient)
    : QWidget(pParent), m_pCPPCtl(pClient)
{
    // Reports moves without a pressed button too, which mouseMoveEvent passes on while the pointer
    // is over the visible part.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    // A temporary tool must end when its key goes up, wherever the focus is.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CQVNS_MivoMatNSView::~CQVNS_MivoMatNSView()
{
    // Deleted with its window or by the mat: either way the mat must not keep it.
    m_bGoing = true;
    // The going flag is already set here, so if the mat drops its bridge in answer, the bridge
    // leaves this view alone.
    if (m_pCPPCtl)
        m_pCPPCtl->OnViewDestroyed();
}

// Cuts the view's rectangle to the part its parent shows, in view coordinates. A view 2000 wide
// placed at -100 in a parent 800 wide is visible from 100 and is 800 wide. Without a parent the
// whole view counts.
QRect CQVNS_MivoMatNSView::VisibleArea() const
{
    QRect r = rect();
    if (const QWidget* parent = parentWidget()) {
        const QRect seen = r & QRect(mapFrom(parent, QPoint(0, 0)), parent->size());
        // Before the first layout the parent may not hold the view yet.
        if (!seen.isEmpty())
            r = seen;
    }
    return r;
}

QPoint CQVNS_MivoMatNSView::ClientPoint(const QPointF& p) const
{
    // With the visible part starting at 100, a point at 150 in the view is 50 for the mat.
    return p.toPoint() - VisibleArea().topLeft();
}

void CQVNS_MivoMatNSView::RedrawRect(const CQV_Rect<long>& r)
{
    // The reverse of ClientPoint: the mat's rectangle is moved by the visible corner before Qt is
    // asked to repaint it.
    const QPoint o = VisibleArea().topLeft();
    update(QRect(int(r.left) + o.x(), int(r.top) + o.y(), int(r.right - r.left), int(r.bottom - r.top)));
}

void CQVNS_MivoMatNSView::GetClientSize(long* w, long* h)
{
    const QRect visible = VisibleArea();
    *w = visible.width();
    *h = visible.height();
}

void CQVNS_MivoMatNSView::CheckVisibleSize()
{
    // The visible part can change when the view moves or its parent is resized, without a resize
    // event for the view itself. The stored size keeps the mat from being told when the size is
    // the same.
    const QSize size = VisibleArea().size();
    if (size == m_VisibleSize)
        return;
    m_VisibleSize = size;
    if (m_pCPPCtl)
        m_pCPPCtl->OnViewResized();
}

void CQVNS_MivoMatNSView::ShowTextCursor(bool on)
{
    // Turning it off deletes the timer and clears the pointer, so repeated calls are harmless.
    if (!on) {
        if (m_pTextCursorTimer) {
            m_pTextCursorTimer->stop();
            delete m_pTextCursorTimer;
            m_pTextCursorTimer = nullptr;
        }
        return;
    }
    // A running timer is left alone, so a repeated request does not restart its 500 ms interval.
    if (m_pTextCursorTimer)
        return;
    m_pTextCursorTimer = new QTimer(this);
    m_pTextCursorTimer->setInterval(500);
    QObject::connect(m_pTextCursorTimer, &QTimer::timeout, this, [this] {
        // Tested at each tick, because the control may be cleared while the timer runs.
        if (m_pCPPCtl)
            m_pCPPCtl->OnViewTextCursorTimer();
    });
    m_pTextCursorTimer->start();
}

bool CQVNS_MivoMatNSView::IsTextCursorTimerRunning() const
{
    return m_pTextCursorTimer && m_pTextCursorTimer->isActive();
}

void CQVNS_MivoMatNSView::SetCursorKind(int kind)
{
    // A kind without a case, such as 5, leaves the present cursor in place.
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
    default:
        break;
    }
}

void CQVNS_MivoMatNSView::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.setClipRect(pEvent->rect());
    // The view is marked opaque, so Qt erases nothing beforehand; this fill covers what the mat
    // leaves out and is all that shows without a mat.
    painter.fillRect(pEvent->rect(), Qt::white);
    if (!m_pCPPCtl)
        return;
    MatViewPainterTarget target(painter, VisibleArea());
    m_pCPPCtl->PaintToContext(target);
}

void CQVNS_MivoMatNSView::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    // Stored before the call so that a following CheckVisibleSize does not report the same size
    // again. The mat is told here even if its visible part has stayed the same.
    m_VisibleSize = VisibleArea().size();
    if (m_pCPPCtl)
        m_pCPPCtl->OnViewResized();
}

void CQVNS_MivoMatNSView::moveEvent(QMoveEvent* pEvent)
{
    QWidget::moveEvent(pEvent);
    CheckVisibleSize();
}

uint64_t CQVNS_MivoMatNSView::ModifierFlags(Qt::KeyboardModifiers modifiers)
{
    // Command is Ctrl here and Option is Alt; the Meta key stands for Control.
    return QV_NSModifierFlags(modifiers);
}

void CQVNS_MivoMatNSView::NoteModifiers(Qt::KeyboardModifiers modifiers)
{
    const uint64_t flags = ModifierFlags(modifiers);
    // The live keys are refreshed from each event's modifiers, which corrects a release that went
    // unseen. Space is not a modifier and is tracked by the key handlers.
    QV_SetLiveKeyDown(QV_KEY_SHIFT, (flags & QV_MOD_SHIFT) != 0);
    QV_SetLiveKeyDown(QV_KEY_OPTION, (flags & QV_MOD_OPTION) != 0);
    // The mat hears of changes alone: a drag with Shift held gives one call, not one per move. The
    // new flags are stored first, so an event handled during the call compares against them.
    if (flags != m_LastFlags) {
        m_LastFlags = flags;
        if (m_pCPPCtl)
            m_pCPPCtl->OnViewFlagsChanged(flags);
    }
}

bool CQVNS_MivoMatNSView::LeftButtonEvent(QMouseEvent* pEvent, long* x, long* y)
{
    // Noted for any button, before the test. On false the coordinates are left untouched, and on
    // true the control is known to exist, so the callers need no test of their own.
    NoteModifiers(pEvent->modifiers());
    if (pEvent->button() != Qt::LeftButton || !m_pCPPCtl)
        return false;
    const QPoint p = ClientPoint(pEvent->position());
    *x = p.x();
    *y = p.y();
    return true;
}

void CQVNS_MivoMatNSView::mousePressEvent(QMouseEvent* pEvent)
{
    const uint64_t flags = ModifierFlags(pEvent->modifiers());
    // A left press with Control counts as a right press. It returns early, so the mat gets no
    // ordinary press for it.
    const bool context = pEvent->button() == Qt::RightButton ||
                         (pEvent->button() == Qt::LeftButton && (flags & QV_MOD_CONTROL));
    if (context) {
        NoteModifiers(pEvent->modifiers());
        setFocus(Qt::MouseFocusReason);
        const QPoint p = ClientPoint(pEvent->position());
        if (m_pCPPCtl)
            m_pCPPCtl->OnViewRightMouseDown(p.x(), p.y(), flags);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    long x = 0, y = 0;
    if (LeftButtonEvent(pEvent, &x, &y))
        m_pCPPCtl->OnViewMouseDown(x, y, flags, 1);
}

void CQVNS_MivoMatNSView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    long x = 0, y = 0;
    // Qt sends this event in place of the second press, so the mat sees a press with count 1, a
    // release, and then a press with count 2.
    if (LeftButtonEvent(pEvent, &x, &y))
        m_pCPPCtl->OnViewMouseDown(x, y, ModifierFlags(pEvent->modifiers()), 2);
}

void CQVNS_MivoMatNSView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    long x = 0, y = 0;
    if (LeftButtonEvent(pEvent, &x, &y))
        m_pCPPCtl->OnViewMouseUp(x, y, ModifierFlags(pEvent->modifiers()));
}

void CQVNS_MivoMatNSView::mouseMoveEvent(QMouseEvent* pEvent)
{
    NoteModifiers(pEvent->modifiers());
    if (!m_pCPPCtl)
        return;
    const QPoint p = ClientPoint(pEvent->position());
    // Without a button the pointer must be over the visible area; a drag goes on outside.
    if (pEvent->buttons() == Qt::NoButton) {
        const QSize visible = VisibleArea().size();
        if (p.x() < 0 || p.y() < 0 || p.x() > visible.width() || p.y() > visible.height())
            return;
    }
    m_pCPPCtl->OnViewMouseMove(p.x(), p.y(), ModifierFlags(pEvent->modifiers()));
}

void CQVNS_MivoMatNSView::wheelEvent(QWheelEvent* pEvent)
{
    const uint64_t flags = ModifierFlags(pEvent->modifiers());
    // With Alt some platforms turn the wheel into a horizontal one.
    const QPoint delta = pEvent->angleDelta();
    // Takes the horizontal turn when there is no vertical one: a delta of 120, 0 is read as 120.
    const double dy = delta.y() != 0 ? delta.y() : delta.x();
    if (m_pCPPCtl && QV_IsZoomWheel(flags) && dy != 0 && m_pCPPCtl->OnViewScrollWheel(dy, flags)) {
        pEvent->accept();
        return;
    }
    // The scroll view around the mat scrolls.
    pEvent->ignore();
}

void CQVNS_MivoMatNSView::enterEvent(QEnterEvent* pEvent)
{
    QWidget::enterEvent(pEvent);
    if (m_pCPPCtl)
        m_pCPPCtl->OnViewMouseEntered();
}

bool CQVNS_MivoMatNSView::AcceptsDrag(const QDropEvent* pEvent) const
{
    const QMimeData* data = pEvent->mimeData();
    // Also guards DeliverDrop, which uses the control without a test and has to be called after
    // this has said yes.
    if (!data || !m_pCPPCtl)
        return false;
    if (MatViewOffersFiles(data) || MatViewOffersPicture(data))
        return true;
    // Item ids mean something only inside this process.
    return pEvent->source() && data->hasFormat(QStringLiteral(QV_MAT_DRAG_ITEM_TYPE));
}

void CQVNS_MivoMatNSView::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // The same answer as each move over the view: a copy of what the mat takes.
    dragMoveEvent(pEvent);
}

void CQVNS_MivoMatNSView::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (AcceptsDrag(pEvent)) {
        // Naming a copy tells the source to keep its originals, where a move could make it remove
        // them.
        pEvent->setDropAction(Qt::CopyAction);
        pEvent->accept();
    } else {
        pEvent->ignore();
    }
}

bool CQVNS_MivoMatNSView::DeliverDrop(const QDropEvent* pEvent)
{
    const QMimeData* data = pEvent->mimeData();
    const QPoint p = ClientPoint(pEvent->position());
    // The kinds are tried in the order files, items, picture, and the first that fits decides. A
    // picture file dragged from a file manager may offer both its path and its pixels, and it goes
    // in as a file. If the mat refuses one kind, the next is not tried.
    if (MatViewOffersFiles(data)) {
        std::vector<std::string> paths;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile().toStdString());
        return m_pCPPCtl->OnViewDropFiles(paths, p.x(), p.y());
    }
    if (pEvent->source() && data->hasFormat(QStringLiteral(QV_MAT_DRAG_ITEM_TYPE))) {
        std::vector<uint64_t> ids;
        const QList<QByteArray> lines = data->data(QStringLiteral(QV_MAT_DRAG_ITEM_TYPE)).split('\n');
        for (const QByteArray& line : lines) {
            bool ok = false;
            const qulonglong id = line.trimmed().toULongLong(&ok);
            if (ok && id != 0)
                ids.push_back(id);
        }
        return !ids.empty() && m_pCPPCtl->OnViewDropItems(ids, p.x(), p.y());
    }
    if (MatViewOffersPicture(data)) {
        const std::vector<unsigned char> png = MatViewPictureAsPng(data);
        return !png.empty() && m_pCPPCtl->OnViewDropPicture(png, p.x(), p.y());
    }
    return false;
}

void CQVNS_MivoMatNSView::dropEvent(QDropEvent* pEvent)
{
    // A drag that starts on the mat and ends on it does nothing.
    if (pEvent->source() == this) {
        pEvent->ignore();
        return;
    }
    // The drop is accepted if the mat really took it, so the source learns the outcome and not
    // just that the kind was suitable.
    if (AcceptsDrag(pEvent) && DeliverDrop(pEvent)) {
        pEvent->setDropAction(Qt::CopyAction);
        pEvent->accept();
    } else {
        pEvent->ignore();
    }
}

unsigned short CQVNS_MivoMatNSView::KeyCode(int qtKey, const QString& text)
{
    // Arrows and Delete get codes from Unicode's private use area, which keeps them apart from
    // ordinary typed characters. Return and the keypad's Enter stay distinct as 13 and 3.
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
    // Takes a single UTF-16 unit from 0x20 up. Ctrl+A, whose text may be the control character 1,
    // gives 0, and so does an emoji, which needs two units.
    if (text.size() == 1 && text.at(0).unicode() >= 0x20)
        return text.at(0).unicode();
    return 0;
}

bool CQVNS_MivoMatNSView::event(QEvent* pEvent)
{
    // Delete and Backspace belong to the mat's tools (nodes, text) before the
    // menu's Delete shortcut.
    if (pEvent->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(pEvent);
        // Accepting the override makes Qt deliver the key as a normal press instead of firing a
        // shortcut. With a modifier such as Shift the key is left to the menus; the keypad flag
        // does not count as one.
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
            !(key->modifiers() & ~Qt::KeypadModifier)) {
            pEvent->accept();
            return true;
        }
    }
    return QWidget::event(pEvent);
}

void CQVNS_MivoMatNSView::keyPressEvent(QKeyEvent* pEvent)
{
    // Qt has no query for the Space bar, so the view tracks it itself.
    if (pEvent->key() == Qt::Key_Space && !pEvent->isAutoRepeat())
        QV_SetLiveKeyDown(QV_KEY_SPACE, true);
    // Comes before the mat is called, so the live keys already match this press when a tool asks
    // for them.
    NoteModifiers(pEvent->modifiers());
    // The edit keys, when no menu took them first.
    static const std::pair<QKeySequence::StandardKey, int> kEditKeys[] = {
        {QKeySequence::Cut, QV_MAT_EDIT_CUT},
        {QKeySequence::Copy, QV_MAT_EDIT_COPY},
        {QKeySequence::Paste, QV_MAT_EDIT_PASTE},
        {QKeySequence::SelectAll, QV_MAT_EDIT_SELECT_ALL},
        {QKeySequence::Deselect, QV_MAT_EDIT_DESELECT_ALL},
    };
    // If the mat declines an action, the key goes on below as an ordinary press.
    for (const auto& [key, action] : kEditKeys)
        if (pEvent->matches(key) && m_pCPPCtl && m_pCPPCtl->OnViewEditAction(action))
            return;
    const unsigned short ch = KeyCode(pEvent->key(), pEvent->text());
    // A key without a code, or one the mat does not use, goes to the base class, which lets it
    // travel on to the parent.
    if (!ch || !m_pCPPCtl || !m_pCPPCtl->OnViewKeyDown(ch, ModifierFlags(pEvent->modifiers())))
        QWidget::keyPressEvent(pEvent);
}

void CQVNS_MivoMatNSView::inputMethodEvent(QInputMethodEvent* pEvent)
{
    // Only what is committed types; a half-composed text is the method's to show.
    const QString text = pEvent->commitString();
    // Each character is sent as its own key press without modifiers. Halves of surrogate pairs and
    // control characters are skipped, as the mat takes one 16-bit unit at a time.
    for (const QChar c : text)
        if (!c.isSurrogate() && c.unicode() >= 0x20 && m_pCPPCtl)
            m_pCPPCtl->OnViewKeyDown(c.unicode(), 0);
    pEvent->accept();
}

QVariant CQVNS_MivoMatNSView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return true;
    // Places the input method's window at the mouse pointer, given as a rectangle of one pixel in
    // view coordinates.
    if (query == Qt::ImCursorRectangle)
        return QRect(mapFromGlobal(QCursor::pos()), QSize(1, 1));
    return QWidget::inputMethodQuery(query);
}

void CQVNS_MivoMatNSView::keyReleaseEvent(QKeyEvent* pEvent)
{
    // A held key sends releases marked as repeats. Skipping them keeps Space down until the finger
    // really lifts.
    if (pEvent->isAutoRepeat())
        return;
    if (pEvent->key() == Qt::Key_Space)
        QV_SetLiveKeyDown(QV_KEY_SPACE, false);
    NoteModifiers(pEvent->modifiers());
    const unsigned short ch = KeyCode(pEvent->key(), pEvent->text());
    // Sent even when the code is 0, as for Shift alone, and unlike a press it is not passed to the
    // base class.
    if (m_pCPPCtl)
        m_pCPPCtl->OnViewKeyUp(ch, ModifierFlags(pEvent->modifiers()));
}

bool CQVNS_MivoMatNSView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    // The parent already has its new size when this event is delivered, so the visible part can be
    // measured at once.
    if (type == QEvent::Resize && pWatched == parentWidget()) {
        CheckVisibleSize();
        return QWidget::eventFilter(pWatched, pEvent);
    }
    // The view's own keys are left to keyPressEvent and keyReleaseEvent; handling them here as
    // well would report each release twice.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !m_pCPPCtl || pWatched == this)
        return QWidget::eventFilter(pWatched, pEvent);
    // Only the first delivery, to the focused view of this window: key events travel on
    // to the parents of the focused view and must not count twice.
    auto* target = qobject_cast<QWidget*>(pWatched);
    if (!target || target != QApplication::focusWidget() || target->window() != window())
        return QWidget::eventFilter(pWatched, pEvent);
    auto* key = static_cast<QKeyEvent*>(pEvent);
    // A release over another widget still ends a temporary tool. A press there updates the
    // modifiers alone: Space typed into a text field does not mark the live key as down.
    if (type == QEvent::KeyRelease && !key->isAutoRepeat()) {
        if (key->key() == Qt::Key_Space)
            QV_SetLiveKeyDown(QV_KEY_SPACE, false);
        NoteModifiers(key->modifiers());
        m_pCPPCtl->OnViewKeyUp(KeyCode(key->key(), key->text()), ModifierFlags(key->modifiers()));
    } else if (type == QEvent::KeyPress) {
        NoteModifiers(key->modifiers());
    }
    // The event is passed on, so the focused widget still gets its key.
    return QWidget::eventFilter(pWatched, pEvent);
}
