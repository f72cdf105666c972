/*
 * Gives menus and the main menu bar a plain C++ face whose calls are passed on to a native bridge.
 * A menu gets its bridge from the constructor, by attaching a native menu or through SetImpl;
 * without one, calls return a default and do nothing. Only bridges made here are listed for
 * deletion with the menu, while others are borrowed. A popup's choice does not come back as a
 * return value: it arrives in OnMenuCommand, which fires the delegate given to TrackPopupMenu.
 */
#include "toolkit/ui/CQV_Menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

// A bridge passed in is not entered in m_MadeImpls, so the destructor leaves it alone.
CQV_Menu::CQV_Menu(CQVNS_Menu_Impl* pImpl) : m_pImpl(pImpl), m_Icon(1)
{
    if (pImpl)
        m_bLoaded = true;
}

CQV_Menu::~CQV_Menu()
{
    m_DrawItems.clear();
    m_OnCommand.RemoveAllHandlers();
    // The current bridge may be one of these, so m_pImpl is not deleted separately; that would
    // free it twice.
    for (CQVNS_Menu_Impl* p : m_MadeImpls)
        delete p;
}

// Has the dialog's bridge load the named menu into this object. The loaded flag and the name
// change only on success, so a failed load keeps the earlier ones.
bool CQV_Menu::LoadMenu(CQV_AppInstance*, const char* pName, CQV_Dialog* pDialog)
{
    if (!pDialog || !pDialog->GetDialogImpl())
        return false;
    if (!pDialog->GetDialogImpl()->LoadContextMenu(this, pName, 0, 0))
        return false;
    m_bLoaded = true;
    SetName(pName);
    return true;
}

// Same as LoadMenu, but through the bridge of a control, which must already exist.
bool CQV_Menu::LoadMenuFromControl(const char* pName, CQV_Control* pControl)
{
    if (!pControl || !pControl->GetImpl() || !pControl->GetImpl()->LoadContextMenu(this, pName, 0, 0))
        return false;
    m_bLoaded = true;
    SetName(pName);
    return true;
}

void CQV_Menu::AttachNativeMenu(void* pNativeMenu)
{
    if (!pNativeMenu)
        return;
    // The outgoing bridge is told to stop before it is replaced. If it was made here it stays in
    // m_MadeImpls and is freed only with the menu or by DestroyMenu while current.
    if (m_pImpl)
        m_pImpl->StopInitMenu();
    auto* impl = new CQVNS_Menu_Impl(this);
    impl->AttachNativeMenu(pNativeMenu);
    m_MadeImpls.push_back(impl);
    m_pImpl = impl;
    m_bLoaded = true;
}

// Null is ignored, so this cannot be used to take the bridge away. The menu does not list the
// bridge for deletion.
void CQV_Menu::SetImpl(CQVNS_Menu_Impl* pImpl)
{
    if (!pImpl)
        return;
    m_pImpl = pImpl;
    m_bLoaded = true;
}

bool CQV_Menu::DestroyMenu()
{
    if (!m_pImpl)
        return false;
    // Must come before the delete, or the destructor would free the same bridge again. For a
    // borrowed bridge the erase finds nothing, yet the bridge is deleted all the same, so its
    // giver must not use it afterwards.
    std::erase(m_MadeImpls, m_pImpl);
    delete m_pImpl;
    m_pImpl = nullptr;
    return true;
}

void CQV_Menu::SetName(const char* pName)
{
    // Clearing the whole array and copying at most size - 1 characters keeps the name terminated.
    // A null name becomes the empty one.
    std::memset(m_Name, 0, sizeof m_Name);
    if (pName)
        std::strncpy(m_Name, pName, sizeof m_Name - 1);
}

// Answers 0 without a bridge; the loops and RemoveLastMenuItem below rely on this.
int64_t CQV_Menu::GetMenuItemCount()
{
    return m_pImpl ? m_pImpl->GetItemCount() : 0;
}

// Gives -1 when there is no bridge or the menu is empty; otherwise the bridge looks the id up.
int64_t CQV_Menu::GetMenuItemIndex(uint64_t id)
{
    if (!m_pImpl || GetMenuItemCount() == 0)
        return -1;
    return m_pImpl->GetItemIndex(id);
}

bool CQV_Menu::GetSubMenu(int64_t position, CQV_Menu* pTarget)
{
    return m_pImpl && m_pImpl->GetSubMenu(position, pTarget);
}

bool CQV_Menu::InsertMenu(int64_t position, uint64_t id, const CQV_String& text, int64_t a, int64_t b, int64_t c)
{
    return InsertMenuText(position, id, text.GetString(), a, b, c);
}

bool CQV_Menu::InsertMenuText(int64_t position, uint64_t id, const char* pText, int64_t, int64_t, int64_t)
{
    return m_pImpl && m_pImpl->InsertItem(position, id, pText);
}

bool CQV_Menu::AppendMenu(uint64_t id, const CQV_String& text, int64_t a, int64_t b, int64_t c, bool customDraw)
{
    return m_pImpl && m_pImpl->AppendItem(id, text.GetString(), a, b, c, customDraw);
}

bool CQV_Menu::AppendMenuText(uint64_t id, const char* pText, int64_t a, int64_t b, int64_t c, bool customDraw)
{
    // Callers ignore the result; without a menu there is nothing to fail.
    return m_pImpl ? m_pImpl->AppendItem(id, pText, a, b, c, customDraw) : true;
}

bool CQV_Menu::InsertSeparator(int64_t position)
{
    return m_pImpl && m_pImpl->InsertSeparator(position);
}

bool CQV_Menu::AppendSeparator()
{
    return m_pImpl && m_pImpl->AppendSeparator();
}

// With byPosition the first argument is a zero-based position, otherwise a command id. The check,
// enable and text calls below take the same pair.
bool CQV_Menu::RemoveMenu(uint64_t idOrPosition, bool byPosition)
{
    return m_pImpl && m_pImpl->RemoveItem(idOrPosition, byPosition);
}

bool CQV_Menu::RemoveLastMenuItem()
{
    int64_t count = GetMenuItemCount();
    // The count is tested before the subtraction, since 0 - 1 would turn into a huge unsigned
    // position. With three items, position 2 goes.
    return count > 0 && RemoveMenu(uint64_t(count - 1), true);
}

bool CQV_Menu::RemoveAllMenuItems()
{
    return m_pImpl ? m_pImpl->RemoveAllItems() : true;
}

bool CQV_Menu::CheckMenuItem(uint64_t idOrPosition, bool byPosition, bool check)
{
    return m_pImpl && m_pImpl->CheckItem(idOrPosition, byPosition, check);
}

// Goes by position, so no ids are needed, and the outcome for single items is not looked at. No
// menu counts as done.
bool CQV_Menu::UncheckAllMenuItems()
{
    if (!m_pImpl)
        return true;
    int64_t count = GetMenuItemCount();
    for (int64_t i = 0; i < count; ++i)
        m_pImpl->CheckItem(uint64_t(i), true, false);
    return true;
}

bool CQV_Menu::IsMenuItemChecked(uint64_t idOrPosition, bool byPosition)
{
    return m_pImpl && m_pImpl->IsItemChecked(idOrPosition, byPosition);
}

bool CQV_Menu::IsMenuItemEnabled(uint64_t idOrPosition, bool byPosition)
{
    return m_pImpl && m_pImpl->IsItemEnabled(idOrPosition, byPosition);
}

bool CQV_Menu::EnableMenuItem(uint64_t idOrPosition, bool byPosition, bool enable)
{
    return m_pImpl && m_pImpl->EnableItem(idOrPosition, byPosition, enable);
}

bool CQV_Menu::EnableAllMenuItems(bool enable)
{
    if (!enable)
        return DisableAllMenuItems();
    // No check for a bridge is needed: without one the count is 0 and the loop body never runs.
    // Enabling then answers true, whereas DisableAllMenuItems answers false.
    int64_t count = GetMenuItemCount();
    for (int64_t i = 0; i < count; ++i)
        m_pImpl->EnableItem(uint64_t(i), true, true);
    return true;
}

bool CQV_Menu::DisableAllMenuItems()
{
    if (!m_pImpl)
        return false;
    int64_t count = GetMenuItemCount();
    for (int64_t i = 0; i < count; ++i)
        m_pImpl->EnableItem(uint64_t(i), true, false);
    return true;
}

bool CQV_Menu::SetItemText(const char* pText, uint64_t idOrPosition, bool byPosition)
{
    return m_pImpl && m_pImpl->SetItemText(pText, idOrPosition, byPosition);
}

bool CQV_Menu::SetItemToolTip(const char* pText, uint64_t idOrPosition, bool byPosition)
{
    return m_pImpl && m_pImpl->SetItemToolTip(pText, idOrPosition, byPosition);
}

bool CQV_Menu::SetItemTextString(const CQV_String& text, uint64_t idOrPosition, bool byPosition)
{
    return SetItemText(text.GetString(), idOrPosition, byPosition);
}

// The text is looked up once and handed over, so a later change of the string resource does not
// reach the item.
bool CQV_Menu::SetItemTextId(unsigned long textId, uint64_t idOrPosition, bool byPosition)
{
    CQV_String text;
    text.LoadString(textId);
    return SetItemText(text.GetString(), idOrPosition, byPosition);
}

bool CQV_Menu::GetItemText(CQV_String* pText, uint64_t idOrPosition, bool byPosition)
{
    return m_pImpl && m_pImpl->GetItemText(pText, idOrPosition, byPosition);
}

bool CQV_Menu::SetMenuItemImage(const char* pImageName, int64_t index)
{
    // An item with a draw record keeps its picture there and loads it by the name as given. The
    // sign is tested before the cast to size_t, which would make a negative index huge.
    if (index >= 0 && index < int64_t(m_DrawItems.size()) && m_DrawItems[size_t(index)])
        return m_DrawItems[size_t(index)]->m_Icon.LoadNamedImage(pImageName);
    // A plain item takes the PNG of the same name from the resources ("x.icns" -> "x.png").
    if (!m_pImpl || !pImageName || !*pImageName)
        return false;
    std::string name = pImageName;
    // Only the part from the last dot is cut, so "a.b.icns" becomes "a.b.png", and a name without
    // a dot simply gains ".png".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    name += ".png";
    CQV_Path file;
    if (!QV_GetBundleResourceURLPath(&file, name.c_str()))
        return false;
    return m_pImpl->SetItemImage(index, file.GetPathString().c_str());
}

// Handler and context are stored in the bridge and not in the menu. Call this once a bridge is in
// place, and again after another has replaced it.
void CQV_Menu::SetDrawHandler(QV_MenuDrawHandler handler, void* pContext)
{
    if (!m_pImpl)
        return;
    m_pImpl->m_pDrawHandler = handler;
    m_pImpl->m_pDrawContext = pContext;
}

// The answer is -1 whatever the user picks; the chosen id reaches the delegate through
// OnMenuCommand.
int64_t CQV_Menu::TrackPopupMenu(int64_t x, int64_t y, void* pEvent, uint64_t flags, void* pView,
                                 TQV_Delegate1<unsigned long>* pDelegate)
{
    // A popup closed without a choice leaves its handler behind. Clearing first keeps that one
    // from firing for this popup, and adding the new one before tracking has it ready if the
    // command arrives during the call.
    m_OnCommand.RemoveAllHandlers();
    if (pDelegate)
        m_OnCommand.AddHandler(pDelegate);
    if (m_pImpl)
        m_pImpl->TrackPopup(x, y, pEvent, flags, pView);
    return -1;
}

// Fires at most once per popup, because the handlers are dropped right after the call.
void CQV_Menu::OnMenuCommand(uint64_t id)
{
    m_OnCommand.Fire((unsigned long)id);
    m_OnCommand.RemoveAllHandlers();
}

// ---- main menu ----

CQV_MenuBar::~CQV_MenuBar()
{
    delete m_pImpl;
}

// May be called again: the previous bridge is deleted first. The new one is kept even when loading
// the main menu fails, and the destructor frees it.
bool CQV_MenuBar::Create(CQV_Dialog* pOwner)
{
    m_pOwner = pOwner;
    delete m_pImpl;
    m_pImpl = new CQVNS_MenuBar_Impl;
    return m_pImpl->LoadMainMenu();
}

// Finds the submenu by its tag, not by position as CQV_Menu::GetSubMenu does, and answers false
// before Create.
bool CQV_MenuBar::GetSubMenu(CQV_Menu* pTarget, uint64_t tag)
{
    return m_pImpl && m_pImpl->GetSubMenuByTag(pTarget, tag);
}
