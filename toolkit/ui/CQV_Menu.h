#pragma once
// Context menus, pop-up menus, the menus of drop lists and the submenus of the
// main menu, driven by command id. The native menu is bound by its resource
// name ("IDR_CMENU_DOCUMENT") from the dialog's layout or menu file.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/graphics/CQV_Icon.h"

class CQV_AppInstance;
class CQV_Control;
class CQV_ControlDropList;
class CQV_Dialog;
class CQVNS_Menu_Impl;
class CQVNS_MenuBar_Impl;

// Filled for every draw of a custom-drawn item.
struct QV_MENU_ITEM_DRAW_INFO {
    int64_t reserved = 0;
    cairo_t* pContext = nullptr;
    int64_t index = -1;
    int64_t rect[4] = {0, 0, 0, 0}; // left, top, right, bottom
    bool highlighted = false;
};

typedef void (*QV_MenuDrawHandler)(QV_MENU_ITEM_DRAW_INFO* pInfo, void* pContext);

class CQV_Menu {
public:
    class MENU_ITEM_DRAW {
    public:
        MENU_ITEM_DRAW() : m_Icon(1) {}
        virtual ~MENU_ITEM_DRAW() = default;
        CQV_String m_Text;
        CQV_Icon m_Icon;
        uint64_t m_Value = 0;
    };

    explicit CQV_Menu(CQVNS_Menu_Impl* pImpl = nullptr);
    CQV_Menu(const CQV_Menu&) = delete;
    CQV_Menu& operator=(const CQV_Menu&) = delete;
    virtual ~CQV_Menu();

    virtual void OnInitMenu() {}
    virtual void OnDrawItem(QV_MENU_ITEM_DRAW_INFO*) {}

    bool LoadMenu(CQV_AppInstance* pInstance, const char* pName, CQV_Dialog* pDialog);
    bool LoadMenuFromControl(const char* pName, CQV_Control* pControl);
    // Binds a native menu (a QMenu) through a new bridge owned by this menu.
    void AttachNativeMenu(void* pNativeMenu);
    void SetImpl(CQVNS_Menu_Impl* pImpl);
    bool DestroyMenu();
    const char* GetName() const { return m_Name; }
    void SetName(const char* pName);

    int64_t GetMenuItemCount();
    int64_t GetMenuItemIndex(uint64_t id);
    bool GetSubMenu(int64_t position, CQV_Menu* pTarget);
    bool InsertMenu(int64_t position, uint64_t id, const CQV_String& text, int64_t a, int64_t b, int64_t c);
    bool InsertMenuText(int64_t position, uint64_t id, const char* pText, int64_t a, int64_t b, int64_t c);
    bool AppendMenu(uint64_t id, const CQV_String& text, int64_t a, int64_t b, int64_t c, bool customDraw);
    bool AppendMenuText(uint64_t id, const char* pText, int64_t a, int64_t b, int64_t c, bool customDraw);
    bool InsertSeparator(int64_t position);
    bool AppendSeparator();
    bool RemoveMenu(uint64_t idOrPosition, bool byPosition);
    bool RemoveLastMenuItem();
    bool RemoveAllMenuItems();
    bool CheckMenuItem(uint64_t idOrPosition, bool byPosition, bool check);
    bool UncheckAllMenuItems();
    bool IsMenuItemChecked(uint64_t idOrPosition, bool byPosition);
    bool IsMenuItemEnabled(uint64_t idOrPosition, bool byPosition);
    bool EnableMenuItem(uint64_t idOrPosition, bool byPosition, bool enable);
    bool EnableAllMenuItems(bool enable);
    bool DisableAllMenuItems();
    bool SetItemText(const char* pText, uint64_t idOrPosition, bool byPosition);
    bool SetItemTextString(const CQV_String& text, uint64_t idOrPosition, bool byPosition);
    bool SetItemTextId(unsigned long textId, uint64_t idOrPosition, bool byPosition);
    bool SetItemToolTip(const char* pText, uint64_t idOrPosition, bool byPosition);
    bool GetItemText(CQV_String* pText, uint64_t idOrPosition, bool byPosition);
    bool SetMenuItemImage(const char* pImageName, int64_t index);
    void SetDrawHandler(QV_MenuDrawHandler handler, void* pContext);
    // Pops the menu up at the mouse; the choice arrives later through
    // m_OnCommand (the delegate, owned from now on). Always -1.
    int64_t TrackPopupMenu(int64_t x, int64_t y, void* pEvent, uint64_t flags, void* pView,
                           TQV_Delegate1<unsigned long>* pDelegate);
    // Fires the event once with the id and empties it.
    void OnMenuCommand(uint64_t id);

    CQVNS_Menu_Impl* GetImpl() const { return m_pImpl; }
    bool IsLoaded() const { return m_bLoaded; }
    void SetOwnerDropList(CQV_ControlDropList* pDropList) { m_pOwnerDropList = pDropList; }
    CQV_ControlDropList* GetOwnerDropList() const { return m_pOwnerDropList; }

    TQV_Event<unsigned long> m_OnCommand;

protected:
    CQV_ControlDropList* m_pOwnerDropList = nullptr;
    CQVNS_Menu_Impl* m_pImpl = nullptr;
    char m_Name[256] = {};
    CQV_Icon m_Icon;
    std::vector<MENU_ITEM_DRAW*> m_DrawItems;
    int64_t m_Words[2] = {0, 0};
    bool m_bLoaded = false;
    // Bridges made by AttachNativeMenu; replaced ones stay alive until the menu goes.
    std::vector<CQVNS_Menu_Impl*> m_MadeImpls;
};

// The application's main menu; the workspace binds its submenus by tag.
class CQV_MenuBar {
public:
    CQV_MenuBar() = default;
    CQV_MenuBar(const CQV_MenuBar&) = delete;
    CQV_MenuBar& operator=(const CQV_MenuBar&) = delete;
    ~CQV_MenuBar();

    bool Create(CQV_Dialog* pOwner);
    bool GetSubMenu(CQV_Menu* pTarget, uint64_t tag);

private:
    CQVNS_MenuBar_Impl* m_pImpl = nullptr;
    CQV_Dialog* m_pOwner = nullptr;
    [[maybe_unused]] uint64_t m_Word = 0;
    std::vector<CQV_Menu*> m_Menus;
};
