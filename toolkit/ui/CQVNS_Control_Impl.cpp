/*
 * Passes a control's requests for position, visibility, focus and repainting to its Qt widget, and
 * several of them to a companion object when there is no widget. A subclass's Attach sets m_pView;
 * with neither object present, requests do nothing or return false or an empty frame. The bridge
 * deletes its companion but leaves the widget to the Qt parent tree. Free helpers put two widgets
 * into one layout cell, find the control behind a widget and load icons.
 */
#include "toolkit/ui/CQVNS_Control_Impl.h"

#include "toolkit/ui/CQVNS_Menu_Impl.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>

#include <string>

#include "toolkit/core/QV_Resources.h"

namespace {
// The layout under the given one that directly holds the widget.
QLayout* LayoutHolding(QLayout* pLayout, QWidget* pWidget)
{
    // Widget items and spacers have no inner layout, so the recursion below often arrives with
    // null and ends here. Layouts inside child widgets are not searched.
    if (!pLayout)
        return nullptr;
    for (int i = 0; i < pLayout->count(); ++i) {
        QLayoutItem* item = pLayout->itemAt(i);
        if (item->widget() == pWidget)
            return pLayout;
        if (QLayout* inner = LayoutHolding(item->layout(), pWidget))
            return inner;
    }
    return nullptr;
}
} // namespace

bool QV_PlaceBeside(QWidget* pAnchor, QWidget* pAdded)
{
    QWidget* parent = pAnchor ? pAnchor->parentWidget() : nullptr;
    if (!parent || !pAdded)
        return false;
    QLayout* holder = LayoutHolding(parent->layout(), pAnchor);
    if (!holder) {
        pAdded->setParent(parent);
        return true;
    }
    // The width it was made with stays; widgets sized only by their layout
    // would otherwise shrink to nothing.
    if (pAdded->width() > 0 && pAdded->sizeHint().width() <= 0)
        pAdded->setFixedWidth(pAdded->width());
    auto* pair = new QWidget(parent);
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // replaceWidget hands back the item that wrapped the anchor, which the caller must delete; the
    // anchor itself survives. The swap precedes row->addWidget so that pair inherits the anchor's
    // cell.
    delete holder->replaceWidget(pAnchor, pair);
    row->addWidget(pAnchor, 1);
    row->addWidget(pAdded, 0);
    // Changing a widget's parent hides it, and row->addWidget has just moved the anchor into pair.
    pAnchor->show();
    pair->show();
    return true;
}

bool CQVNS_Control_Impl::IsPlacedByLayout() const
{
    QWidget* parent = m_pView ? m_pView->parentWidget() : nullptr;
    if (!parent)
        return false;
    if (LayoutHolding(parent->layout(), m_pView))
        return true;
    // A scroll area's page is a child of the viewport, so the area is the view's grandparent.
    auto* area = qobject_cast<QScrollArea*>(parent->parentWidget());
    return area && area->widget() == m_pView && area->widgetResizable();
}

CQV_Control* QV_GetCPPControl(QWidget* pView)
{
    // CQVNS_CPPControlView is not derived from QWidget, so this cast looks at the real object and
    // gives null for a plain Qt widget.
    auto* holder = dynamic_cast<CQVNS_CPPControlView*>(pView);
    return holder ? holder->GetCPPControl() : nullptr;
}

CQVNS_Control_Impl::~CQVNS_Control_Impl()
{
    if (m_pHolderList)
        std::erase(*m_pHolderList, this);
    delete m_pCompanion;
    m_pCompanion = nullptr;
    m_pView = nullptr;
}

// Clears a back pointer only where it still names pControl; a widget bound to another control
// meanwhile keeps that one.
void CQVNS_Control_Impl::ForgetControl(CQV_Control* pControl)
{
    auto* holder = dynamic_cast<CQVNS_CPPControlView*>(m_pView.data());
    if (holder && holder->GetCPPControl() == pControl)
        holder->SetCPPControl(nullptr);
    if (m_pCompanion && m_pCompanion->m_pControl == pControl)
        m_pCompanion->m_pControl = nullptr;
}

bool CQVNS_Control_Impl::CreateCustom(CQV_Control* pControl)
{
    delete m_pCompanion;
    m_pCompanion = new CQVNS_Control(pControl);
    return true;
}

bool CQVNS_Control_Impl::Create(CQV_Control*, CQV_Dialog*, const QV_RECT&)
{
    return false;
}

bool CQVNS_Control_Impl::CreateWithText(CQV_Control*, CQV_Dialog*, const char*, const QV_RECT&)
{
    return false;
}

bool CQVNS_Control_Impl::LoadContextMenu(void* pMenu, const char* pName, int64_t, int64_t)
{
    if (!m_pView)
        return false;
    // The view's own menus first, then those of the layout it belongs to.
    auto* menu = static_cast<CQV_Menu*>(pMenu);
    return QV_BindContextMenu(menu, m_pView, pName) || QV_BindContextMenu(menu, m_pView->window(), pName);
}

bool CQVNS_Control_Impl::SetToolTip(const CQV_String& text)
{
    if (!m_pView)
        return false;
    m_pView->setToolTip(QString::fromUtf8(text.GetString()));
    return true;
}

// Gives screen coordinates where GetFrame gives parent ones: a view at (10, 20) in a parent whose
// corner is at (100, 200) on screen yields (110, 220) here and (10, 20) there.
QV_FRAME CQVNS_Control_Impl::GetScreenRect()
{
    if (m_pView) {
        if (!m_pView->parentWidget() && !m_pView->isWindow())
            return QV_FRAME{};
        QPoint origin = m_pView->mapToGlobal(QPoint(0, 0));
        return QV_FRAME{double(origin.x()), double(origin.y()), double(m_pView->width()),
                        double(m_pView->height())};
    }
    return m_pCompanion ? m_pCompanion->GetFrame() : QV_FRAME{};
}

QV_FRAME CQVNS_Control_Impl::GetFrame()
{
    if (m_pView) {
        QRect g = m_pView->geometry();
        return QV_FRAME{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
    }
    return m_pCompanion ? m_pCompanion->GetFrame() : QV_FRAME{};
}

void CQVNS_Control_Impl::SetFrame(const QV_FRAME& frame)
{
    if (m_pView)
        m_pView->setGeometry(int(frame.x), int(frame.y), int(frame.width), int(frame.height));
}

void CQVNS_Control_Impl::SetRect(const QV_RECT& rect)
{
    SetFrame(QV_RectToFrame(rect));
}

void CQVNS_Control_Impl::Show(bool show)
{
    if (m_pView)
        m_pView->setHidden(!show);
}

void CQVNS_Control_Impl::Enable(bool enable)
{
    if (m_pView)
        m_pView->setEnabled(enable);
    else if (m_pCompanion)
        m_pCompanion->SetEnabled(enable);
}

void CQVNS_Control_Impl::Redraw()
{
    if (m_pView)
        m_pView->update();
    else if (m_pCompanion)
        m_pCompanion->Redraw();
}

void CQVNS_Control_Impl::RedrawRect(const QV_RECT& rect)
{
    if (m_pView)
        m_pView->update(int(rect.left), int(rect.top), int(rect.right - rect.left), int(rect.bottom - rect.top));
    else if (m_pCompanion)
        m_pCompanion->Redraw();
}

void CQVNS_Control_Impl::SetFocus()
{
    if (m_pView)
        m_pView->setFocus(Qt::OtherFocusReason);
}

bool CQVNS_Control_Impl::IsMouseInside()
{
    if (!m_pView)
        return false;
    return m_pView->rect().contains(m_pView->mapFromGlobal(QCursor::pos()));
}

QIcon QV_BundleIcon(const char* pName)
{
    if (!pName)
        return QIcon();
    std::string name = pName;
    // The length is tested first because size() - 4 would wrap round for a shorter name and
    // compare would throw. The match is case-sensitive: "ok" becomes "ok.png", "ok.png" stays,
    // "ok.PNG" becomes "ok.PNG.png".
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0)
        name += ".png";
    CQV_Path path;
    if (!QV_GetBundleResourceURLPath(&path, name.c_str()))
        return QIcon();
    return QIcon(QString::fromStdString(path.GetPathString()));
}
