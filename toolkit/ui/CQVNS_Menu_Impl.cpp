/*
 * Drives QMenu objects on behalf of toolkit menus and builds menus from XML files. A bridge holds
 * a guarded pointer to a native menu and finds items by position or by a 64-bit tag kept as a
 * property on the QAction. When a menu is about to show, the toolkit menu bound to it last may
 * refresh it; a pick runs from the action's triggered signal through its tag to OnMenuCommand.
 * Bridges share the tag generation that dates the look-up indexes, the owner list of each native
 * menu, and the main menu bar, which must be registered before LoadMainMenu can succeed.
 */
#include "toolkit/ui/CQVNS_Menu_Impl.h"

#include <cstdlib>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSet>
#include <QPainter>
#include <QWidgetAction>

#include <algorithm>
#include <unordered_map>

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {
const char* const kCPPMenuProperty = "qvCPPMenu";
const char* const kTagProperty = "qvTag";

// Connections made by SetItemTargets, so that a second pop-up does not fire twice.
const char* const kTargetProperty = "qvTargeted";

// Texts the program sets (file names, fonts, titles) are shown as they stand: an
// '&' in them is no mnemonic.
QString Text(const char* pText)
{
    return QString::fromUtf8(pText ? pText : "").replace('&', "&&");
}

// The item's text without its mnemonic marker.
QString PlainText(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Skipping the marker and copying what follows turns "&File" into "File" and the pair "&&"
        // into one '&'. A lone '&' at the very end has nothing after it and is kept.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The letter after a single '&', or a null character.
QChar MnemonicOf(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1];
        // Steps over the second half of an escaped "&&", which would otherwise pair with the next
        // letter: "R&&D E&xit" gives 'x', not 'D'.
        ++i;
    }
    return QChar();
}

// Puts '&' before the letter in an escaped text, at a word start when one has it.
QString WithMnemonic(const QString& escaped, QChar letter)
{
    if (letter.isNull())
        return escaped;
    // Remembers the first match anywhere as a fallback while the search goes on for one at a word
    // start. With 'P', "Undo (Paste)" becomes "Undo (&Paste)"; with 'o' no word starts that way,
    // so it becomes "Und&o (Paste)". A letter that does not occur leaves the text without a
    // mnemonic.
    int at = -1;
    for (int i = 0; i < escaped.size(); ++i) {
        if (escaped[i].toLower() != letter.toLower())
            continue;
        if (at < 0)
            at = i;
        if (i == 0 || !escaped[i - 1].isLetterOrNumber()) {
            at = i;
            break;
        }
    }
    return at < 0 ? escaped : escaped.left(at) + '&' + escaped.mid(at);
}
} // namespace

void QV_AssignMnemonics(QWidget* pMenuOrBar)
{
    if (!pMenuOrBar)
        return;
    // Letters already marked are gathered from all items before any is handed out, so an automatic
    // choice for an early item cannot take the letter a later item was given on purpose. Letters
    // are compared in lower case.
    QSet<QChar> used;
    const QList<QAction*> actions = pMenuOrBar->actions();
    for (QAction* a : actions)
        if (!MnemonicOf(a->text()).isNull())
            used.insert(MnemonicOf(a->text()).toLower());
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        const QString text = a->text();
        if (MnemonicOf(text).isNull()) {
            // The first free letter that starts a word, else any free letter, else
            // the first letter again (pressing it then cycles through the items).
            int pick = -1;
            for (int pass = 0; pass < 3 && pick < 0; ++pass)
                for (int i = 0; i < text.size() && pick < 0; ++i) {
                    // For "Copy" then "Cut": Copy takes 'c' in pass 0; Cut finds its only word
                    // start taken, and pass 1 gives it 'u', so it becomes "C&ut". A text with no
                    // letter or digit leaves pick at -1 and is not changed.
                    const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
                    const bool free = pass == 2 || !used.contains(text[i].toLower());
                    if (text[i].isLetterOrNumber() && (pass >= 1 || wordStart) && free)
                        pick = i;
                }
            if (pick >= 0) {
                used.insert(text[pick].toLower());
                a->setText(text.left(pick) + '&' + text.mid(pick));
            }
        }
        // A submenu starts with its own empty set, as its letters need to differ only among its
        // own items. This runs for submenus whose title already had a mnemonic too.
        if (a->menu())
            QV_AssignMnemonics(a->menu());
    }
}

// ---- native menu ----

void CQVNS_NSMenu::SetCPPMenu(QMenu* pMenu, CQV_Menu* pCPPMenu)
{
    if (pMenu)
        pMenu->setProperty(kCPPMenuProperty, QVariant::fromValue<void*>(pCPPMenu));
}

CQV_Menu* CQVNS_NSMenu::GetCPPMenu(QMenu* pMenu)
{
    // The property holds a plain pointer passed through void*, so no ownership goes with it. A
    // menu that was never bound has an invalid QVariant, which converts to null.
    return pMenu ? static_cast<CQV_Menu*>(pMenu->property(kCPPMenuProperty).value<void*>()) : nullptr;
}

void CQVNS_NSMenu::OnMenuAction(QMenu* pMenu, QAction* pSender)
{
    if (pSender)
        OnCommand(pMenu, QV_GetActionTag(pSender));
}

void CQVNS_NSMenu::OnCommand(QMenu* pMenu, uint64_t tag)
{
    // The toolkit menu is looked up when the pick happens, not when the signal was connected.
    // Binding the native menu to another toolkit menu therefore redirects later picks without any
    // reconnecting.
    if (CQV_Menu* menu = GetCPPMenu(pMenu))
        menu->OnMenuCommand(tag);
}

uint64_t QV_GetActionTag(const QAction* pAction)
{
    if (!pAction)
        return 0;
    QVariant tag = pAction->property(kTagProperty);
    // A tag set by QV_SetActionTag wins over the layout's one, even when it is 0: what counts is
    // that the property exists, not its value.
    if (tag.isValid())
        return tag.toULongLong();
    // Actions made in a layout carry their tag in the "tag" property or their name.
    return QV_GetWidgetTag(pAction);
}

namespace {
// Bumped whenever an action's tag changes, so that no tag index outlives it.
uint64_t g_TagGeneration = 1;
} // namespace

void QV_SetActionTag(QAction* pAction, uint64_t tag)
{
    if (pAction) {
        pAction->setProperty(kTagProperty, QVariant::fromValue<qulonglong>(tag));
        // The counter is global, so a changed tag in one menu makes the indexes of all menus
        // rebuild at their next look-up. Setting the property directly instead of through here
        // would leave stale indexes behind.
        ++g_TagGeneration;
    }
}

namespace {

// Where each tag sits in one menu. The workspace looks items up by tag one at a time
// on every refresh, and each tag is read through a named property: walking the menu
// for each look-up made a refresh cost hundreds of menus' worth of walks. The index
// is dropped when items come or go, or a tag changes. UI thread only.
class MenuTagIndex : public QObject {
public:
    explicit MenuTagIndex(QMenu* pMenu) : QObject(pMenu), m_pMenu(pMenu) { pMenu->installEventFilter(this); }
    // Runs while the menu is deleting its children, so m_pMenu serves only as a map key here and
    // must not be dereferenced. Erasing it matters because a later menu may be allocated at the
    // same address.
    ~MenuTagIndex() override { Indexes().erase(m_pMenu); }

    static MenuTagIndex& Of(QMenu* pMenu)
    {
        auto found = Indexes().find(pMenu);
        if (found != Indexes().end())
            return *found->second;
        auto* index = new MenuTagIndex(pMenu); // owned by the menu
        Indexes()[pMenu] = index;
        return *index;
    }

    // The first item that is no separator and carries the tag, as a walk would find it.
    QAction* Find(uint64_t tag)
    {
        // The index is rebuilt lazily: changes only mark it stale, so adding fifty items in a row
        // costs one walk at the next look-up rather than fifty.
        if (m_Generation != g_TagGeneration) {
            m_Tags.clear();
            for (QAction* a : m_pMenu->actions())
                if (!a->isSeparator())
                    m_Tags.emplace(QV_GetActionTag(a), a);
            m_Generation = g_TagGeneration;
        }
        auto found = m_Tags.find(tag);
        return found == m_Tags.end() ? nullptr : found->second;
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Generation 0 never equals the global counter, which starts at 1 and only goes up. A
        // deleted action also leaves its menu with ActionRemoved, so its pointer is not handed out
        // afterwards.
        if (pEvent->type() == QEvent::ActionAdded || pEvent->type() == QEvent::ActionRemoved)
            m_Generation = 0;
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    static std::unordered_map<const QMenu*, MenuTagIndex*>& Indexes()
    {
        // Allocated once and never deleted, so an index destroyed late during program exit still
        // finds the map it has to erase itself from.
        static auto* indexes = new std::unordered_map<const QMenu*, MenuTagIndex*>;
        return *indexes;
    }

    QMenu* m_pMenu;
    uint64_t m_Generation = 0;
    std::unordered_map<uint64_t, QAction*> m_Tags;
};

} // namespace

// ---- custom-drawn items ----

CQVNS_NSMenuItemNSView::CQVNS_NSMenuItemNSView(CQVNS_Menu_Impl* pMenuImpl, int64_t index, QWidget* pParent)
    : QWidget(pParent), m_pMenuImpl(pMenuImpl), m_ItemIndex(index)
{
    setFixedSize(300, 20);
    setMouseTracking(true);
}

QImage CQVNS_NSMenuItemNSView::Render() const
{
    const QColor back = m_bHilighted ? palette().color(QPalette::Highlight) : palette().color(QPalette::Window);
    // The callback runs for this one image, with a cairo context that covers the item alone. The
    // rectangle's origin is therefore left as the record sets it, and only width and height are
    // filled in.
    return QV_PaintWithCairo(size(), back, [this](cairo_t* cr) {
        if (m_pMenuImpl) {
            QV_MENU_ITEM_DRAW_INFO info;
            info.pContext = cr;
            info.index = m_ItemIndex;
            info.rect[2] = width();
            info.rect[3] = height();
            info.highlighted = m_bHilighted;
            m_pMenuImpl->DrawItem(&info);
        }
        return true;
    });
}

void CQVNS_NSMenuItemNSView::paintEvent(QPaintEvent*)
{
    // Checks the real pointer position, because the flag set by enterEvent can outlast the
    // pointer's stay, for instance when the menu was closed and is shown again elsewhere.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        m_bHilighted = false;
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}

void CQVNS_NSMenuItemNSView::enterEvent(QEnterEvent*)
{
    m_bHilighted = true;
    update();
}

void CQVNS_NSMenuItemNSView::leaveEvent(QEvent*)
{
    m_bHilighted = false;
    update();
}

void CQVNS_NSMenuItemNSView::mouseReleaseEvent(QMouseEvent*)
{
    // A click on the drawn item chooses it like a plain one.
    QMenu* menu = qobject_cast<QMenu*>(parentWidget());
    QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
    // The view finds its action by position, using the index it got when the item was appended;
    // separators count. The range check covers a menu that has become shorter since then.
    if (menu && m_ItemIndex >= 0 && m_ItemIndex < actions.size()) {
        QAction* action = actions[int(m_ItemIndex)];
        // A click on an embedded widget does not go through the menu's own item handling, so the
        // menu is closed here by hand. It closes before the trigger, so that the command runs with
        // the menu already down.
        menu->close();
        action->trigger();
    }
}

CQVNS_NSMenuItem::CQVNS_NSMenuItem(const QString& title, QObject* pParent) : QWidgetAction(pParent)
{
    setText(title);
}

void CQVNS_NSMenuItem::SetCustomDraw(CQVNS_Menu_Impl* pMenuImpl, int64_t index)
{
    m_CustomDrawNSView = new CQVNS_NSMenuItemNSView(pMenuImpl, index);
    // The action takes ownership of the view. Once the action is added to a menu, Qt makes the
    // menu the view's parent, which is what mouseReleaseEvent relies on to reach the menu.
    setDefaultWidget(m_CustomDrawNSView);
}

// ---- bridge ----

namespace {
// The toolkit menus bound to each native menu, the latest last. A temporary
// binding that goes away hands the menu back to the one before it.
std::unordered_map<const QMenu*, std::vector<CQV_Menu*>>& InitOwners()
{
    static std::unordered_map<const QMenu*, std::vector<CQV_Menu*>> s_Owners;
    return s_Owners;
}

void AddInitOwner(QMenu* pMenu, CQV_Menu* pOwner)
{
    auto& owners = InitOwners();
    auto found = owners.find(pMenu);
    // The signals are connected only when the menu is first seen. RemoveInitOwner leaves an empty
    // list in place rather than dropping the entry, so a later binding does not connect
    // aboutToShow a second time.
    if (found == owners.end()) {
        found = owners.emplace(pMenu, std::vector<CQV_Menu*>()).first;
        QObject::connect(pMenu, &QMenu::aboutToShow, pMenu, [pMenu] { QV_InitMenuBeforeShowing(pMenu); });
        // Uses the pointer as a key only, since the menu is already being destroyed. Without this
        // a new menu at the same address would look already connected and never refresh.
        QObject::connect(pMenu, &QObject::destroyed, [pMenu] { InitOwners().erase(pMenu); });
    }
    // Erasing before the push keeps each owner in the list once and moves a repeated binding to
    // the end. With A bound and then B, B is told of the opening; when B goes away, A is told
    // again.
    std::erase(found->second, pOwner);
    found->second.push_back(pOwner);
}

void RemoveInitOwner(const QMenu* pMenu, CQV_Menu* pOwner)
{
    auto found = InitOwners().find(pMenu);
    if (found != InitOwners().end())
        std::erase(found->second, pOwner);
}
} // namespace

void QV_InitMenuBeforeShowing(QMenu* pMenu)
{
    auto found = InitOwners().find(pMenu);
    // The list can be empty after the last owner left, and back() on an empty vector is undefined,
    // so both cases are checked.
    if (found != InitOwners().end() && !found->second.empty())
        found->second.back()->OnInitMenu();
}

CQVNS_Menu_Impl::~CQVNS_Menu_Impl()
{
    StopInitMenu();
}

void CQVNS_Menu_Impl::StopInitMenu()
{
    // m_pMenu turns null when the native menu is destroyed first; there is nothing to undo then,
    // as the destroyed handler has already dropped the whole owner list.
    if (m_pMenu && m_pOwner)
        RemoveInitOwner(m_pMenu, m_pOwner);
}

bool CQVNS_Menu_Impl::SetNativeMenu(QMenu* pMenu)
{
    // The old menu must forget the owner before m_pMenu changes, or it would go on calling it.
    // Setting the same menu again skips this and just makes the owner the latest one. Null
    // detaches the bridge and answers false.
    if (m_pMenu && m_pOwner && m_pMenu != pMenu)
        RemoveInitOwner(m_pMenu, m_pOwner);
    m_pMenu = pMenu;
    if (pMenu && m_pOwner)
        AddInitOwner(pMenu, m_pOwner);
    return pMenu != nullptr;
}

QAction* CQVNS_Menu_Impl::FindItem(uint64_t idOrPosition, bool byPosition) const
{
    if (!m_pMenu)
        return nullptr;
    const QList<QAction*> actions = m_pMenu->actions();
    // Positions count separators, while a look-up by tag skips them. The comparison is unsigned,
    // so in a menu of 5 items position 4 is the last valid one and 5 or more gives null.
    if (byPosition)
        return idOrPosition < uint64_t(actions.size()) ? actions[int(idOrPosition)] : nullptr;
    return MenuTagIndex::Of(m_pMenu).Find(idOrPosition);
}

int64_t CQVNS_Menu_Impl::GetItemCount()
{
    return m_pMenu ? m_pMenu->actions().size() : 0;
}

int64_t CQVNS_Menu_Impl::GetItemIndex(uint64_t id)
{
    if (!m_pMenu)
        return -1;
    QAction* a = FindItem(id, false);
    // The answer counts separators, so it can be passed back to the other methods as a position.
    return a ? m_pMenu->actions().indexOf(a) : -1;
}

bool CQVNS_Menu_Impl::GetSubMenu(int64_t position, CQV_Menu* pTarget)
{
    QAction* a = position >= 0 ? FindItem(uint64_t(position), true) : nullptr;
    if (!a || !a->menu() || !pTarget)
        return false;
    pTarget->AttachNativeMenu(a->menu());
    return true;
}

bool CQVNS_Menu_Impl::RemoveItem(uint64_t idOrPosition, bool byPosition)
{
    QAction* a = FindItem(idOrPosition, byPosition);
    if (!a)
        return false;
    // The item leaves the menu at once, so the positions after it drop by one even though the
    // object itself lives on until control returns to the event loop. An action with another
    // parent, such as a submenu's own action, is taken off the menu but not deleted.
    m_pMenu->removeAction(a);
    // Later: the item may be the one whose trigger is running (a menu that lists
    // the open projects is rebuilt by picking one of them).
    if (a->parent() == m_pMenu)
        a->deleteLater();
    return true;
}

bool CQVNS_Menu_Impl::RemoveAllItems()
{
    if (!m_pMenu)
        return false;
    // actions() returns a copy of the list, so taking items out during the loop does not disturb
    // it.
    for (QAction* a : m_pMenu->actions()) {
        m_pMenu->removeAction(a);
        if (a->parent() == m_pMenu)
            a->deleteLater();
    }
    return true;
}

bool CQVNS_Menu_Impl::InsertItem(int64_t position, uint64_t id, const char* pTitle)
{
    if (!m_pMenu)
        return false;
    auto* action = new QAction(Text(pTitle), m_pMenu);
    QV_SetActionTag(action, id);
    // insertAction with a null "before" appends. In a menu of 3 items, position 1 puts the new one
    // ahead of the second, while -1, 3 or more puts it last.
    m_pMenu->insertAction(position >= 0 ? FindItem(uint64_t(position), true) : nullptr, action);
    return true;
}

bool CQVNS_Menu_Impl::AppendItem(uint64_t id, const char* pTitle, int64_t, int64_t, int64_t, bool customDraw)
{
    if (!m_pMenu)
        return false;
    QAction* action = nullptr;
    if (customDraw) {
        auto* drawn = new CQVNS_NSMenuItem(Text(pTitle), m_pMenu);
        // The count before adding is the position the item is about to get: in a menu of 4 items
        // the view receives index 4. Reading it after addAction would be off by one.
        drawn->SetCustomDraw(this, m_pMenu->actions().size());
        action = drawn;
    } else {
        action = new QAction(Text(pTitle), m_pMenu);
    }
    QV_SetActionTag(action, id);
    // Items of a drop list's menu carry no action: the list handles the pick.
    if (m_pOwner && m_pOwner->GetOwnerDropList())
        action->setProperty(kTargetProperty, true);
    m_pMenu->addAction(action);
    return true;
}

bool CQVNS_Menu_Impl::InsertSeparator(int64_t position)
{
    if (!m_pMenu)
        return false;
    // As in InsertItem, a negative position or one past the end gives null, and the separator goes
    // last.
    QAction* before = position >= 0 ? FindItem(uint64_t(position), true) : nullptr;
    m_pMenu->insertSeparator(before);
    return true;
}

bool CQVNS_Menu_Impl::AppendSeparator()
{
    if (!m_pMenu)
        return false;
    m_pMenu->addSeparator();
    return true;
}

bool CQVNS_Menu_Impl::GetItemText(CQV_String* pText, uint64_t idOrPosition, bool byPosition)
{
    QAction* a = FindItem(idOrPosition, byPosition);
    if (!a || !pText)
        return false;
    // Undoes the escaping of Text(): a title given as "R&D" is stored as "R&&D" and read back as
    // "R&D".
    pText->SetString(PlainText(a->text()).toUtf8().constData());
    return true;
}

bool CQVNS_Menu_Impl::SetItemText(const char* pText, uint64_t idOrPosition, bool byPosition)
{
    QAction* a = FindItem(idOrPosition, byPosition);
    if (!a)
        return false;
    // A new text keeps the item's mnemonic letter where it has one ("Undo (Paste)").
    a->setText(WithMnemonic(Text(pText), MnemonicOf(a->text())));
    return true;
}

bool CQVNS_Menu_Impl::SetItemToolTip(const char* pText, uint64_t idOrPosition, bool byPosition)
{
    QAction* a = FindItem(idOrPosition, byPosition);
    if (!a)
        return false;
    a->setToolTip(QString::fromUtf8(pText ? pText : ""));
    // QMenu shows no tool tips by default, and the switch belongs to the whole menu, not to one
    // item.
    if (m_pMenu)
        m_pMenu->setToolTipsVisible(true);
    return true;
}

bool CQVNS_Menu_Impl::SetItemImage(int64_t position, const char* pImageFile)
{
    QAction* a = position >= 0 ? FindItem(uint64_t(position), true) : nullptr;
    if (!a || !pImageFile)
        return false;
    QIcon icon(QString::fromUtf8(pImageFile));
    if (icon.isNull())
        return false;
    a->setIcon(icon);
    return true;
}

bool CQVNS_Menu_Impl::EnableItem(uint64_t idOrPosition, bool byPosition, bool enable)
{
    QAction* a = FindItem(idOrPosition, byPosition);
    if (!a)
        return false;
    a->setEnabled(enable);
    return true;
}

bool CQVNS_Menu_Impl::IsItemEnabled(uint64_t idOrPosition, bool byPosition)
{
    QAction* a = FindItem(idOrPosition, byPosition);
    return a && a->isEnabled();
}

bool CQVNS_Menu_Impl::CheckItem(uint64_t idOrPosition, bool byPosition, bool check)
{
    QAction* a = FindItem(idOrPosition, byPosition);
    if (!a)
        return false;
    // A tick shows only on a checkable action, so that is set first. Unticking leaves the item
    // checkable.
    a->setCheckable(true);
    a->setChecked(check);
    return true;
}

bool CQVNS_Menu_Impl::UncheckAllItems()
{
    if (!m_pMenu)
        return false;
    // Covers this menu's own items; the items inside submenus keep their ticks.
    for (QAction* a : m_pMenu->actions())
        a->setChecked(false);
    return true;
}

bool CQVNS_Menu_Impl::IsItemChecked(uint64_t idOrPosition, bool byPosition)
{
    QAction* a = FindItem(idOrPosition, byPosition);
    return a && a->isCheckable() && a->isChecked();
}

void CQVNS_Menu_Impl::SetItemTargets(QMenu* pMenu)
{
    if (!pMenu || !m_pMenu)
        return;
    // Picks anywhere below are reported through the bridge's own menu, not the submenu they sit
    // in, because only that one is bound by TrackPopup. The guarded pointer is captured by value
    // for the lambda.
    QPointer<QMenu> top = m_pMenu;
    for (QAction* a : pMenu->actions()) {
        if (a->menu()) {
            SetItemTargets(a->menu());
            continue;
        }
        if (a->isSeparator() || a->property(kTargetProperty).toBool())
            continue;
        a->setProperty(kTargetProperty, true);
        // With m_pMenu as context the connection ends with that menu. The mark set just before
        // keeps it to one connection per action, however often the menu pops up.
        QObject::connect(a, &QAction::triggered, m_pMenu, [top, a] {
            if (top)
                CQVNS_NSMenu::OnMenuAction(top, a);
        });
    }
}

void CQVNS_Menu_Impl::TrackPopup(int64_t, int64_t, void*, uint64_t, void*)
{
    if (!m_pMenu)
        return;
    // Binding and connecting come before popup(), which returns at once while the menu stays open.
    // popup() raises aboutToShow, so OnInitMenu still runs before the user sees the items.
    CQVNS_NSMenu::SetCPPMenu(m_pMenu, m_pOwner);
    SetItemTargets(m_pMenu);
    m_pMenu->popup(QCursor::pos());
}

void CQVNS_Menu_Impl::DrawItem(QV_MENU_ITEM_DRAW_INFO* pInfo)
{
    // A registered handler replaces the owner's drawing; the two are never both called.
    if (m_pDrawHandler)
        m_pDrawHandler(pInfo, m_pDrawContext);
    else if (m_pOwner)
        m_pOwner->OnDrawItem(pInfo);
}

// ---- main menu ----

namespace {
QPointer<QMenuBar>& MainMenuBar()
{
    static QPointer<QMenuBar> s_Bar;
    return s_Bar;
}
} // namespace

void QV_SetMainMenuBar(QMenuBar* pMenuBar)
{
    MainMenuBar() = pMenuBar;
}

bool CQVNS_MenuBar_Impl::LoadMainMenu()
{
    // The guarded pointer is null when no bar was registered or the bar has been destroyed, and
    // loading then fails. A bar that already has menus is used as it is, so a second workspace
    // shares them.
    m_pMainMenu = MainMenuBar();
    if (!m_pMainMenu)
        return false;
    // The shell registers an empty bar; the first workspace fills it once.
    if (m_pMainMenu->actions().isEmpty()) {
        CQV_Path resources;
        if (!QV_GetBundleResourcePath(&resources))
            return false;
        CQV_Path file;
        file.SetPathInFolder(resources, "menus/MainMenu.xml");
        // The menus become children of the bar, while addMenu is what puts them on it. Mnemonics
        // are assigned after the loop, because the titles must be known together to get different
        // letters.
        for (QMenu* menu : QV_LoadMenuFileMenus(file.GetPathString(), m_pMainMenu, "MainMenu"))
            m_pMainMenu->addMenu(menu);
        // Alt and a letter opens a menu and picks an item, as on every desktop.
        QV_AssignMnemonics(m_pMainMenu);
    }
    return !m_pMainMenu->actions().isEmpty();
}

bool CQVNS_MenuBar_Impl::GetSubMenuAt(CQV_Menu* pTarget, int64_t position)
{
    if (!m_pMainMenu || !pTarget || position < 0)
        return false;
    const QList<QAction*> actions = m_pMainMenu->actions();
    // Position is known to be non-negative here, so this completes the range check before the list
    // is indexed. An entry without a submenu counts as a failure.
    if (position >= actions.size() || !actions[int(position)]->menu())
        return false;
    pTarget->AttachNativeMenu(actions[int(position)]->menu());
    return true;
}

bool CQVNS_MenuBar_Impl::GetSubMenuByTag(CQV_Menu* pTarget, uint64_t tag)
{
    if (!m_pMainMenu || !pTarget)
        return false;
    for (QAction* a : m_pMainMenu->actions()) {
        // The tag may sit on the menu's action or on the menu widget itself, so both are asked;
        // the first match from the left wins.
        if (a->menu() && (QV_GetActionTag(a) == tag || QV_GetWidgetTag(a->menu()) == tag)) {
            pTarget->AttachNativeMenu(a->menu());
            return true;
        }
    }
    return false;
}

// ---- menu files ----

namespace {
std::string Attribute(const CQV_XmlNodeHandle& node, const char* pName)
{
    CQV_XmlAttribute value;
    return node.GetAttribute(pName, value) ? value.GetValueStdString() : std::string();
}

// A menu's own tag: a numeric "id" (top menus 1000...) or a four-character "tag".
uint64_t MenuTagOf(const CQV_XmlNodeHandle& node)
{
    const std::string id = Attribute(node, "id");
    if (!id.empty()) {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(id.c_str(), &end, 10);
        // The whole text must be digits that strtoull can use up: "1000" gives 1000, while "10a"
        // stops at the 'a' and falls through to the "tag" attribute.
        if (end && *end == '\0')
            return value;
    }
    return QV_NameToTag(QString::fromStdString(Attribute(node, "tag")));
}

void FillMenu(QMenu* pMenu, const CQV_XmlNodeHandle& node, const char* pContext, int depth)
{
    CQV_XmlElementList children;
    node.GetChildElements(children);
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlNodeHandle child;
        CQV_String name;
        // Elements that cannot be read are skipped, as are unknown kinds further down, so one odd
        // entry does not lose the rest of the menu.
        if (!children.GetElement(i, child) || !child.GetName(name))
            continue;
        const std::string kind = name.GetString();
        const QString text =
            QCoreApplication::translate(pContext, Attribute(child, "text").c_str());
        if (kind == "separator") {
            pMenu->addSeparator();
        } else if (kind == "item") {
            QAction* a = pMenu->addAction(text);
            QV_SetActionTag(a, QV_NameToTag(QString::fromStdString(Attribute(child, "tag"))));
            a->setCheckable(Attribute(child, "checkable") == "true");
            const std::string key = Attribute(child, "key");
            // PortableText reads key names such as "Ctrl+S" the same way in every interface
            // language.
            if (!key.empty())
                a->setShortcut(QKeySequence(QString::fromStdString(key), QKeySequence::PortableText));
        } else if (kind == "menu" && depth < 16) {
            // The depth limit bounds the recursion. The top menu fills at depth 0, so submenus are
            // made down to 16 levels below it, and a deeper one is left out with its contents.
            QMenu* sub = pMenu->addMenu(text);
            QV_SetActionTag(sub->menuAction(), MenuTagOf(child));
            FillMenu(sub, child, pContext, depth + 1);
        }
    }
}
} // namespace

int QV_LoadMenuFile(const std::string& path, QWidget* pRoot, const char* pContext)
{
    return int(QV_LoadMenuFileMenus(path, pRoot, pContext).size());
}

std::vector<QMenu*> QV_LoadMenuFileMenus(const std::string& path, QWidget* pRoot, const char* pContext)
{
    std::vector<QMenu*> made;
    // Failure at this stage gives an empty list, the same as a file without menus; callers see no
    // difference.
    if (!pRoot || !QFile::exists(QString::fromStdString(path)))
        return made;
    CQV_XmlReader reader;
    CQV_XmlNodeHandle root;
    if (!reader.OpenFile(CQV_Path(path)) || !reader.GetRootElement(root))
        return made;
    CQV_XmlElementList menus;
    root.GetChildElements(menus);
    for (int64_t i = 0; i < menus.GetCount(); ++i) {
        CQV_XmlNodeHandle node;
        CQV_String name;
        if (!menus.GetElement(i, node) || !node.GetName(name) || std::string(name.GetString()) != "menu")
            continue;
        auto* menu = new QMenu(pRoot);
        // A context menu's "IDR_..." title names it; a main menu's title is text.
        const std::string title = Attribute(node, "title");
        // rfind with position 0 tests the prefix alone. An "IDR_" title is a key for
        // QV_FindContextMenu and must not change with the language, so it skips translation.
        const bool named = title.rfind("IDR_", 0) == 0;
        menu->setTitle(named ? QString::fromStdString(title)
                             : QCoreApplication::translate(pContext ? pContext : "", title.c_str()));
        // The untranslated title is kept as the object name, so a menu whose shown title was
        // translated can still be found by the title in the file.
        menu->setObjectName(QString::fromStdString(title));
        // Tag 0 means none and writes no property. Otherwise both the action and the menu widget
        // get it, the two places GetSubMenuByTag looks at.
        if (const uint64_t tag = MenuTagOf(node)) {
            QV_SetActionTag(menu->menuAction(), tag);
            menu->setProperty("tag", QVariant::fromValue<qulonglong>(tag));
        }
        FillMenu(menu, node, pContext ? pContext : "", 0);
        made.push_back(menu);
    }
    return made;
}

QMenu* QV_FindContextMenu(QWidget* pScope, const char* pName)
{
    // An empty name is refused, as it would match the first menu that has no title or no object
    // name.
    if (!pScope || !pName || !*pName)
        return nullptr;
    const QString name = QString::fromUtf8(pName);
    const QList<QMenu*> menus = pScope->findChildren<QMenu*>();
    for (QMenu* m : menus)
        if (m->title() == name || m->objectName() == name)
            return m;
    return nullptr;
}

bool QV_BindContextMenu(CQV_Menu* pMenu, QWidget* pScope, const char* pName)
{
    QMenu* native = QV_FindContextMenu(pScope, pName);
    if (!pMenu || !native)
        return false;
    // The two directions are set separately: attaching gives the toolkit menu its native one, and
    // SetCPPMenu lets picks find their way back. A failed look-up changes neither.
    pMenu->AttachNativeMenu(native);
    CQVNS_NSMenu::SetCPPMenu(native, pMenu);
    return true;
}
