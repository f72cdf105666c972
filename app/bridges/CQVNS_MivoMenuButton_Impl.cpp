/*
 * Runs a drop-down menu behind a Qt tool button or push button. Attaching finds or makes the
 * button's QMenu, and item calls then work on that menu, addressing an item by tag or by position.
 * Items added singly send their tag to one command sink shared by all bridges, while items copied
 * from another menu can go to a handler of their own. An owner callback runs just before the menu
 * shows, so it can still change the items. Calls made before a menu is attached fail or report
 * nothing.
 */
#include "app/bridges/CQVNS_MivoMenuButton_Impl.h"

#include <QPushButton>
#include <QToolButton>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQV_Menu.h"

// Dynamic property holding an item's state: 1 is on, 0 is off. Once set, it outranks Qt's own
// checked flag in IsItemChecked.
const char* const CQVNS_MivoMenuButton_Impl::kStateProperty = "qvState";

namespace {

// Read when an item is triggered, not when it is made, so a new sink also serves existing items.
QV_MivoMenuButtonCommandSink g_MenuButtonCommandSink = &QV_SendMainMenuCommand;

} // namespace

void QV_SetMivoMenuButtonCommandSink(QV_MivoMenuButtonCommandSink sink)
{
    // Null restores the default, so the sink can be called without a check.
    g_MenuButtonCommandSink = sink ? sink : &QV_SendMainMenuCommand;
}

bool CQVNS_MivoMenuButton_Impl::Attach(QWidget* pView)
{
    auto* button = qobject_cast<QAbstractButton*>(pView);
    if (!button)
        return false;
    m_pView = pView;
    QMenu* menu = nullptr;
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        menu = tool->menu();
        if (!menu) {
            // setMenu does not take ownership, so the button is made the parent and deletes the
            // menu with itself.
            menu = new QMenu(tool);
            tool->setMenu(menu);
        }
        // The menu opens on the press itself; there is no separate click action.
        tool->setPopupMode(QToolButton::InstantPopup);
    } else if (auto* push = qobject_cast<QPushButton*>(button)) {
        menu = push->menu();
        if (!menu) {
            menu = new QMenu(push);
            push->setMenu(menu);
        }
    } else {
        return false;
    }
    m_pMenu = menu;
    // Attaching again must not leave the old connection, or Opening would run twice for one menu.
    QObject::disconnect(m_Opening);
    m_Opening = QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { Opening(); });
    return true;
}

void CQVNS_MivoMenuButton_Impl::Opening()
{
    if (m_pfnOpening && GetOwner())
        m_pfnOpening(static_cast<CQV_Control*>(GetOwner()));
    // The menu opens with nothing chosen, whatever was picked last time.
    if (m_pMenu)
        m_pMenu->setActiveAction(nullptr);
}

QAction* CQVNS_MivoMenuButton_Impl::Find(uint64_t tagOrIndex, bool byIndex) const
{
    if (!m_pMenu)
        return nullptr;
    const QList<QAction*> actions = m_pMenu->actions();
    // Positions count separators too. With 3 actions, 0 to 2 give an action and 3 gives null,
    // which the insert methods use to mean the end.
    if (byIndex)
        return tagOrIndex < uint64_t(actions.size()) ? actions[qsizetype(tagOrIndex)] : nullptr;
    // With duplicate tags the first item wins; a separator never matches.
    for (QAction* a : actions)
        if (!a->isSeparator() && QV_GetActionTag(a) == tagOrIndex)
            return a;
    return nullptr;
}

// Makes the item but does not place it; the caller adds it to the menu. The menu is its parent,
// and a null title becomes empty text.
QAction* CQVNS_MivoMenuButton_Impl::MakeItem(uint64_t tag, const char* pTitle)
{
    auto* action = new QAction(QString::fromUtf8(pTitle ? pTitle : ""), m_pMenu);
    QV_SetActionTag(action, tag);
    // Every item, appended or inserted, reaches the main menu's handlers.
    QObject::connect(action, &QAction::triggered, action, [tag] { g_MenuButtonCommandSink(tag); });
    return action;
}

int64_t CQVNS_MivoMenuButton_Impl::GetItemCount()
{
    return m_pMenu ? int64_t(m_pMenu->actions().size()) : 0;
}

// Returns a position usable with byIndex, or -1. For tag 5, a separator and tag 7, looking up 7
// gives 2.
int64_t CQVNS_MivoMenuButton_Impl::FindItem(uint64_t tag)
{
    QAction* a = Find(tag, false);
    return a ? int64_t(m_pMenu->actions().indexOf(a)) : -1;
}

bool CQVNS_MivoMenuButton_Impl::RemoveItem(uint64_t tagOrIndex, bool byIndex)
{
    QAction* a = Find(tagOrIndex, byIndex);
    if (!a)
        return false;
    m_pMenu->removeAction(a);
    // removeAction only takes the action out of the menu, so it has to be deleted separately.
    delete a;
    return true;
}

bool CQVNS_MivoMenuButton_Impl::RemoveAllItems()
{
    if (!m_pMenu)
        return false;
    m_pMenu->clear();
    return true;
}

bool CQVNS_MivoMenuButton_Impl::RemoveFirstItem()
{
    return GetItemCount() > 0 && RemoveItem(0, true);
}

bool CQVNS_MivoMenuButton_Impl::RemoveLastItem()
{
    const int64_t count = GetItemCount();
    return count > 0 && RemoveItem(uint64_t(count - 1), true);
}

bool CQVNS_MivoMenuButton_Impl::InsertItem(int64_t index, uint64_t tag, const char* pTitle)
{
    if (!m_pMenu || index < 0 || index > GetItemCount())
        return false;
    // The new item goes before the one now at index. When index equals the count, Find returns
    // null and insertAction appends.
    m_pMenu->insertAction(Find(uint64_t(index), true), MakeItem(tag, pTitle));
    return true;
}

bool CQVNS_MivoMenuButton_Impl::AppendItem(uint64_t tag, const char* pTitle)
{
    if (!m_pMenu)
        return false;
    m_pMenu->addAction(MakeItem(tag, pTitle));
    return true;
}

// Follows the index rule of InsertItem; the separator takes a position, so later items move up by
// one.
bool CQVNS_MivoMenuButton_Impl::InsertSeparator(int64_t index)
{
    if (!m_pMenu || index < 0 || index > GetItemCount())
        return false;
    auto* separator = new QAction(m_pMenu);
    separator->setSeparator(true);
    m_pMenu->insertAction(Find(uint64_t(index), true), separator);
    return true;
}

bool CQVNS_MivoMenuButton_Impl::AppendSeparator()
{
    if (!m_pMenu)
        return false;
    m_pMenu->addSeparator();
    return true;
}

bool CQVNS_MivoMenuButton_Impl::SetItemTitle(const char* pTitle, uint64_t tagOrIndex, bool byIndex)
{
    QAction* a = Find(tagOrIndex, byIndex);
    if (!a)
        return false;
    a->setText(QString::fromUtf8(pTitle ? pTitle : ""));
    return true;
}

bool CQVNS_MivoMenuButton_Impl::EnableItem(uint64_t tagOrIndex, bool byIndex, bool enable)
{
    QAction* a = Find(tagOrIndex, byIndex);
    if (!a)
        return false;
    a->setEnabled(enable);
    return true;
}

// False means either disabled or not found.
bool CQVNS_MivoMenuButton_Impl::IsItemEnabled(uint64_t tagOrIndex, bool byIndex)
{
    QAction* a = Find(tagOrIndex, byIndex);
    return a && a->isEnabled();
}

bool CQVNS_MivoMenuButton_Impl::CheckItem(uint64_t tagOrIndex, bool byIndex, bool check)
{
    QAction* a = Find(tagOrIndex, byIndex);
    if (!a)
        return false;
    // Must come first, since Qt reports a non-checkable action as unchecked.
    a->setCheckable(true);
    a->setChecked(check);
    a->setProperty(kStateProperty, check ? 1 : 0);
    return true;
}

bool CQVNS_MivoMenuButton_Impl::UncheckAllItems()
{
    if (!m_pMenu)
        return false;
    for (QAction* a : m_pMenu->actions()) {
        if (a->isSeparator())
            continue;
        a->setChecked(false);
        a->setProperty(kStateProperty, 0);
    }
    return true;
}

bool CQVNS_MivoMenuButton_Impl::IsItemChecked(uint64_t tagOrIndex, bool byIndex)
{
    QAction* a = Find(tagOrIndex, byIndex);
    if (!a)
        return false;
    // Only the on state counts: a mixed item is not checked.
    const QVariant state = a->property(kStateProperty);
    if (state.isValid())
        return state.toInt() == 1;
    // Reached by items that never had the property set, such as those copied by SetItemsFrom.
    return a->isCheckable() && a->isChecked();
}

CQV_MivoMenuButtonBridge* QV_AttachMivoMenuButtonView(CQV_Control* pControl, QV_NATIVE_VIEW view,
                                                      QV_MivoMenuButtonOpening pfnOpening)
{
    if (!pControl || !pControl->IsNotAttached())
        return nullptr;
    // The control receives the bridge only after Attach succeeds, so on failure it is deleted here
    // and the control stays unattached. A null view fails the same way.
    auto* bridge = new CQVNS_MivoMenuButton_Impl(pControl, pfnOpening);
    if (!bridge->Attach(static_cast<QWidget*>(view))) {
        delete bridge;
        return nullptr;
    }
    pControl->SetImpl(bridge);
    pControl->SetOwnsImpl();
    return bridge;
}

// Replaces the whole menu, including items added singly, with copies of the source's text, tag,
// check and enabled state. Later changes to the source do not show until this is called again.
bool CQVNS_MivoMenuButton_Impl::SetItemsFrom(QMenu* pSource, QV_MivoMenuButtonItemHandler handler, void* pData)
{
    if (!m_pMenu || !pSource)
        return false;
    for (const QMetaObject::Connection& c : m_ItemConnections)
        QObject::disconnect(c);
    // Keeps the list limited to connections of the items now in the menu.
    m_ItemConnections.clear();
    m_pMenu->clear();
    for (QAction* source : pSource->actions()) {
        if (source->isSeparator()) {
            m_pMenu->addSeparator();
            continue;
        }
        const uint64_t tag = QV_GetActionTag(source);
        auto* action = new QAction(source->text(), m_pMenu);
        QV_SetActionTag(action, tag);
        action->setCheckable(source->isCheckable());
        action->setChecked(source->isChecked());
        action->setEnabled(source->isEnabled());
        // The connection goes with the bridge, so the handler's data is never reached after it.
        m_ItemConnections.push_back(QObject::connect(action, &QAction::triggered, action, [tag, handler, pData] {
            // Without a handler, a copied item behaves like one from MakeItem.
            if (handler)
                handler(pData, tag);
            else
                g_MenuButtonCommandSink(tag);
        }));
        m_pMenu->addAction(action);
    }
    return true;
}

bool QV_SetMivoMenuButtonItems(CQV_Control* pControl, CQV_Menu* pMenu, QV_MivoMenuButtonItemHandler handler,
                               void* pData)
{
    // Needs this concrete class, so a control with no implementation or another kind gives false.
    auto* bridge = pControl ? dynamic_cast<CQVNS_MivoMenuButton_Impl*>(pControl->GetImpl()) : nullptr;
    CQVNS_Menu_Impl* menu = pMenu ? pMenu->GetImpl() : nullptr;
    return bridge && menu && bridge->SetItemsFrom(menu->GetNativeMenu(), handler, pData);
}

CQV_MivoMenuButtonBridge* QV_GetMivoMenuButtonBridge(CQV_Control* pControl)
{
    // Asks only for the interface, so any implementation that provides it is found.
    return pControl ? dynamic_cast<CQV_MivoMenuButtonBridge*>(pControl->GetImpl()) : nullptr;
}
