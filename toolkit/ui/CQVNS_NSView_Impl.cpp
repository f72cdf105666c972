/*
 * Implements plain views, the split bar's view and the bulk enabling of controls on top of Qt
 * widgets. Mouse input on a split bar goes to its split bar object in three steps, press, drag and
 * release, and painting asks the same object for the picture. The view bridge holds its widget
 * through a guarded pointer, and the widget's parent decides who deletes it. The functions that
 * disable by type, tag range or tag set only build a filter; one recursive walk does the work.
 */
#include "toolkit/ui/CQVNS_NSView_Impl.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>

#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"
#include "toolkit/ui/CQV_ControlSplitBar.h"

uint64_t QV_NSModifierFlags(Qt::KeyboardModifiers m)
{
    // On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier,
    // hence the crossed pairs below. Shift with ControlModifier gives 0x20000 + 0x100000 =
    // 0x120000.
    uint64_t flags = 0;
    if (m & Qt::ShiftModifier)
        flags |= uint64_t(1) << 17;
    if (m & Qt::MetaModifier)
        flags |= uint64_t(1) << 18;
    if (m & Qt::AltModifier)
        flags |= uint64_t(1) << 19;
    if (m & Qt::ControlModifier)
        flags |= uint64_t(1) << 20;
    return flags;
}

// ---- content views ----

QPoint CQVNS_NSScrollContentView::GetMouseLocationInDocumentView(const QPoint& windowPoint) const
{
    return mapFrom(window(), windowPoint);
}

QPoint CQVNS_NSScrollContentView::GetMouseLocationInClipView(const QPoint& windowPoint) const
{
    QPoint p = GetMouseLocationInDocumentView(windowPoint);
    // With the document scrolled down by 200, a document y of 250 becomes 50. The guarded pointer
    // turns null when the scroll view is destroyed.
    if (m_NSScrollView)
        p -= m_NSScrollView->GetScrollPos();
    return p;
}

// ---- split bar view ----

QImage CQVNS_NSSplitBarView::DrawBgLayer() const
{
    // At least 1 by 1, because a painter cannot open on an image without pixels.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter painter(&image);
    painter.fillRect(QRect(10, 10, width() - 20, height() - 20), QColor(0, 255, 255));
    return image;
}

QImage CQVNS_NSSplitBarView::RenderBar() const
{
    if (!m_pSplitBar)
        return QImage();
    return QV_PaintWithCairo(size(), Qt::transparent,
                             [this](cairo_t* cr) { return m_pSplitBar->DrawSplitBar(cr, width(), height()); });
}

void CQVNS_NSSplitBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage drawn = RenderBar();
    painter.drawImage(0, 0, drawn.isNull() ? DrawBgLayer() : drawn);
}

void CQVNS_NSSplitBarView::mousePressEvent(QMouseEvent* pEvent)
{
    // The press passes the grab point inside the bar, along the axis it moves on.
    if (m_pSplitBar)
        m_pSplitBar->BeginDrag(nullptr, m_pSplitBar->IsVertical() ? int64_t(pEvent->position().x())
                                                                   : int64_t(pEvent->position().y()));
}

void CQVNS_NSSplitBarView::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (m_pSplitBar) {
        // Parent coordinates, since the bar itself moves during the drag and its own coordinates
        // would shift with it.
        const QPoint p = mapToParent(pEvent->position().toPoint());
        m_pSplitBar->Drag(m_pSplitBar, p.x(), p.y());
    }
}

void CQVNS_NSSplitBarView::mouseReleaseEvent(QMouseEvent*)
{
    if (m_pSplitBar)
        m_pSplitBar->EndDrag();
}

// ---- plain view bridge ----

CQVNS_NSView_Impl::~CQVNS_NSView_Impl()
{
    // A view with a parent belongs to that parent; one already deleted there reads as null here.
    if (m_pView && !m_pView->parentWidget())
        delete m_pView.data();
}

bool CQVNS_NSView_Impl::Create(const QV_RECT& rect)
{
    // A second call drops the earlier view only if it has no parent; otherwise that view stays
    // where it is and the bridge just lets go of it.
    if (m_pView && !m_pView->parentWidget())
        delete m_pView.data();
    m_pView = new CQVNS_NSView;
    SetRect(rect);
    return true;
}

bool CQVNS_NSView_Impl::AddSubview(CQVNS_NSView_Impl* pOther)
{
    return pOther && AddSubview(pOther->GetView());
}

bool CQVNS_NSView_Impl::AddSubview(QWidget* pView)
{
    if (!m_pView || !pView)
        return false;
    pView->setParent(m_pView);
    // Changing the parent hides a widget in Qt, so it must be shown again.
    pView->show();
    return true;
}

bool CQVNS_NSView_Impl::AddControllerView(CQVNS_Controller* pController)
{
    return pController && AddSubview(pController->GetRootView());
}

bool CQVNS_NSView_Impl::RemoveFromSuperview()
{
    if (!m_pView)
        return false;
    m_pView->hide();
    // Without a parent the view belongs to the bridge again, which deletes it unless it is added
    // elsewhere first.
    m_pView->setParent(nullptr);
    return true;
}

QV_FRAME CQVNS_NSView_Impl::GetFrame()
{
    if (!m_pView)
        return QV_FRAME{};
    const QRect g = m_pView->geometry();
    return QV_FRAME{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}

void CQVNS_NSView_Impl::SetRect(const QV_RECT& rect)
{
    SetFrame(QV_RectToFrame(rect));
}

void CQVNS_NSView_Impl::SetFrame(const QV_FRAME& frame)
{
    // Fractions are cut towards zero: 10.9 becomes 10.
    if (m_pView)
        m_pView->setGeometry(int(frame.x), int(frame.y), int(frame.width), int(frame.height));
}

void CQVNS_NSView_Impl::Show(bool show)
{
    if (m_pView)
        m_pView->setHidden(!show);
}

// ---- disabling groups of views ----

namespace {
// Widgets that take the user's input; containers and labels are only walked.
bool IsControl(QWidget* w)
{
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QTextEdit*>(w) || w->property("qvControl").toBool();
}
} // namespace

void QV_DisableSubviews(QWidget* pView, bool disable, const std::function<bool(QWidget*)>& filter)
{
    if (!pView)
        return;
    for (QObject* child : pView->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Dialogs and other windows owned by the view keep their state.
        if (!w || w->isWindow())
            continue;
        // The walk goes on below views the filter rejects. A child disabled by its own call stays
        // disabled when its parent is enabled, so enable with the same filter that disabled.
        QV_DisableSubviews(w, disable, filter);
        if ((!filter || filter(w)) && IsControl(w))
            w->setEnabled(!disable);
    }
}

void QV_DisableSubviewsOfType(QWidget* pView, bool disable, const QMetaObject* pClass)
{
    // A null class matches nothing, and subclasses of the class match too.
    QV_DisableSubviews(pView, disable, [pClass](QWidget* w) { return pClass && w->metaObject()->inherits(pClass); });
}

void QV_DisableSubviewsInTagRange(QWidget* pView, bool disable, uint64_t location, uint64_t length)
{
    QV_DisableSubviews(pView, disable, [location, length](QWidget* w) {
        const uint64_t tag = QV_GetWidgetTag(w);
        // Subtracting avoids the overflow that location + length could have. Location 10 and
        // length 3 accept 10 to 12; 13 fails because 3 is not below 3.
        return tag >= location && tag - location < length;
    });
}

void QV_DisableSubviewsStartEnd(QWidget* pView, bool disable, uint64_t start, uint64_t end)
{
    // A reversed range changes nothing; 5 to 7 becomes location 5, length 3.
    if (end >= start)
        QV_DisableSubviewsInTagRange(pView, disable, start, end - start + 1);
}

void QV_DisableSubviewsWithTags(QWidget* pView, bool disable, const std::set<uint64_t>& tags)
{
    QV_DisableSubviews(pView, disable, [&tags](QWidget* w) { return tags.count(QV_GetWidgetTag(w)) > 0; });
}
