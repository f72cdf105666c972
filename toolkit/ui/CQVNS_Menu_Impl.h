#pragma once
// Native side of menus: a QMenu with the command id of every item in its
// action's data, custom-drawn items painted through cairo, and the main menu.

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWidgetAction>

#include <string>
#include <vector>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_Menu.h"

class QMenuBar;
class QAction;

// The toolkit menu behind a native menu; its picks go to OnMenuCommand.
class CQVNS_NSMenu {
public:
    static void SetCPPMenu(QMenu* pMenu, CQV_Menu* pCPPMenu);
    static CQV_Menu* GetCPPMenu(QMenu* pMenu);
    // The chosen item's tag to the toolkit menu; nothing when none is bound.
    static void OnMenuAction(QMenu* pMenu, QAction* pSender);
    static void OnCommand(QMenu* pMenu, uint64_t tag);
};

// The command id of a menu item (its tag).
uint64_t QV_GetActionTag(const QAction* pAction);
void QV_SetActionTag(QAction* pAction, uint64_t tag);

// A menu item the program draws: 300 by 20, highlighted under the mouse.
class CQVNS_NSMenuItemNSView : public QWidget {
public:
    CQVNS_NSMenuItemNSView(class CQVNS_Menu_Impl* pMenuImpl, int64_t index, QWidget* pParent = nullptr);
    // Paints the item into an image (what the menu shows).
    QImage Render() const;

    bool m_bHilighted = false;
    class CQVNS_Menu_Impl* m_pMenuImpl = nullptr;
    int64_t m_ItemIndex = -1;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
};

// The item that carries a drawn view: the menu shows the view in its place.
class CQVNS_NSMenuItem : public QWidgetAction {
public:
    CQVNS_NSMenuItem(const QString& title, QObject* pParent);
    // Makes the drawn view for the item at that index of the bridge's menu.
    void SetCustomDraw(class CQVNS_Menu_Impl* pMenuImpl, int64_t index);

    CQVNS_NSMenuItemNSView* m_CustomDrawNSView = nullptr; // owned by the action
};

class CQVNS_Menu_Impl {
public:
    explicit CQVNS_Menu_Impl(CQV_Menu* pOwner) : m_pOwner(pOwner) {}
    CQVNS_Menu_Impl(const CQVNS_Menu_Impl&) = delete;
    CQVNS_Menu_Impl& operator=(const CQVNS_Menu_Impl&) = delete;
    virtual ~CQVNS_Menu_Impl();

    virtual bool Init() { return true; }
    virtual bool SetNativeMenu(QMenu* pMenu);
    // The same for the untyped native menu a toolkit menu is given.
    bool AttachNativeMenu(void* pNativeMenu) { return SetNativeMenu(static_cast<QMenu*>(pNativeMenu)); }
    // The owner no longer hears its menu opening (it was bound to another).
    void StopInitMenu();
    virtual int64_t GetItemCount();
    virtual int64_t GetItemIndex(uint64_t id);
    virtual bool GetSubMenu(int64_t position, CQV_Menu* pTarget);
    virtual bool RemoveItem(uint64_t idOrPosition, bool byPosition);
    virtual bool RemoveAllItems();
    virtual bool InsertItem(int64_t position, uint64_t id, const char* pTitle);
    virtual bool AppendItem(uint64_t id, const char* pTitle, int64_t, int64_t, int64_t, bool customDraw);
    virtual bool InsertSeparator(int64_t position);
    virtual bool AppendSeparator();
    virtual bool GetItemText(CQV_String* pText, uint64_t idOrPosition, bool byPosition);
    virtual bool SetItemText(const char* pText, uint64_t idOrPosition, bool byPosition);
    // Shown when the pointer rests on the item.
    virtual bool SetItemToolTip(const char* pText, uint64_t idOrPosition, bool byPosition);
    // The picture file as the item's icon; false for a missing item or picture.
    virtual bool SetItemImage(int64_t position, const char* pImageFile);
    virtual bool EnableItem(uint64_t idOrPosition, bool byPosition, bool enable);
    virtual bool IsItemEnabled(uint64_t idOrPosition, bool byPosition);
    virtual bool CheckItem(uint64_t idOrPosition, bool byPosition, bool check);
    virtual bool UncheckAllItems();
    virtual bool IsItemChecked(uint64_t idOrPosition, bool byPosition);
    // Routes every item to this menu's event, then shows it at the mouse
    // without waiting for the choice.
    virtual void TrackPopup(int64_t x, int64_t y, void* pEvent, uint64_t flags, void* pView);
    virtual void SetItemTargets(QMenu* pMenu);

    // Fills the record and calls the handler, or the owner's OnDrawItem.
    void DrawItem(QV_MENU_ITEM_DRAW_INFO* pInfo);

    QV_MenuDrawHandler m_pDrawHandler = nullptr;
    void* m_pDrawContext = nullptr;
    CQV_Menu* m_pOwner = nullptr;
    QMenu* GetNativeMenu() const { return m_pMenu; }

protected:
    QAction* FindItem(uint64_t idOrPosition, bool byPosition) const;
    QPointer<QMenu> m_pMenu; // belongs to its layout, never deleted here
};

// Lets the toolkit menu bound last to the native menu set its ticks and
// enabled items; the bridge calls it every time the menu is about to show.
void QV_InitMenuBeforeShowing(QMenu* pMenu);

// Gives every item of the menu (or bar) and its submenus that has none a
// mnemonic letter unique within its menu, word starts first.
void QV_AssignMnemonics(QWidget* pMenuOrBar);

// Tells the program's main menu to the toolkit (set once by the shell).
void QV_SetMainMenuBar(QMenuBar* pMenuBar);

class CQVNS_MenuBar_Impl {
public:
    virtual ~CQVNS_MenuBar_Impl() = default;
    virtual bool LoadMainMenu();
    virtual bool GetSubMenuAt(CQV_Menu* pTarget, int64_t position);
    virtual bool GetSubMenuByTag(CQV_Menu* pTarget, uint64_t tag);

private:
    QPointer<QMenuBar> m_pMainMenu;
};

// Menus of a layout's own menu file ("<Controller>.menus.xml" beside the
// layout), made as children of the root so that they live as long as it:
//   <menus><menu title="IDR_CMENU_X"><item tag="mCut" text="Cut" checkable="true"/>
//   <separator/><menu text="More">...</menu></menu></menus>
// Texts are translated in the context of the controller class. Answers the
// number of top-level menus made; 0 when the file is missing or broken.
// A menu (top or sub) with id="1000" gets that number as its tag instead of a
// four-character one.
int QV_LoadMenuFile(const std::string& path, QWidget* pRoot, const char* pContext);
// The same, answering the top-level menus made, in file order.
std::vector<QMenu*> QV_LoadMenuFileMenus(const std::string& path, QWidget* pRoot, const char* pContext);
// The first menu under the scope (menus of its layout or menu file) with the title.
QMenu* QV_FindContextMenu(QWidget* pScope, const char* pName);
// Binds the toolkit menu to the first menu under the scope with that title,
// and the native menu back to it. False when no menu has the title.
bool QV_BindContextMenu(CQV_Menu* pMenu, QWidget* pScope, const char* pName);
