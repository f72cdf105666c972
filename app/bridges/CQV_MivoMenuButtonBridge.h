#pragma once
// The pop-up menu of a menu button as its control sees it. Items carry command
// codes in their tags; a chosen item goes to the main menu's command handler.
// Operations with a by-index flag take an item index when it is set, otherwise
// an item tag; each answers false (0, -1) for a missing item or an unbound view.

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

class CQV_Menu;

class CQV_MivoMenuButtonBridge {
public:
    virtual ~CQV_MivoMenuButtonBridge() = default;

    // A menu button shows no title.
    virtual int SetText(const char*) { return 0; }
    virtual int64_t GetItemCount() = 0;
    virtual int64_t FindItem(uint64_t tag) = 0;
    virtual bool RemoveItem(uint64_t tagOrIndex, bool byIndex) = 0;
    virtual bool RemoveAllItems() = 0;
    virtual bool RemoveFirstItem() = 0;
    virtual bool RemoveLastItem() = 0;
    virtual bool InsertItem(int64_t index, uint64_t tag, const char* pTitle) = 0;
    virtual bool AppendItem(uint64_t tag, const char* pTitle) = 0;
    virtual bool InsertSeparator(int64_t index) = 0;
    virtual bool AppendSeparator() = 0;
    virtual bool SetItemTitle(const char* pTitle, uint64_t tagOrIndex, bool byIndex) = 0;
    virtual bool EnableItem(uint64_t tagOrIndex, bool byIndex, bool enable) = 0;
    virtual bool IsItemEnabled(uint64_t tagOrIndex, bool byIndex) = 0;
    virtual bool CheckItem(uint64_t tagOrIndex, bool byIndex, bool check) = 0;
    virtual bool UncheckAllItems() = 0;
    virtual bool IsItemChecked(uint64_t tagOrIndex, bool byIndex) = 0;
};

// Called just before the menu opens, so that the owner can rebuild it.
using QV_MivoMenuButtonOpening = void (*)(CQV_Control* pControl);

// Binds the control to a button view (a push or tool button of a layout), whose
// menu it then edits; the bridge belongs to the control. Null for no view, or a
// control that is bound already.
CQV_MivoMenuButtonBridge* QV_AttachMivoMenuButtonView(CQV_Control* pControl, QV_NATIVE_VIEW view,
                                                      QV_MivoMenuButtonOpening pfnOpening);
// The bridge of a bound control, or null.
CQV_MivoMenuButtonBridge* QV_GetMivoMenuButtonBridge(CQV_Control* pControl);

// Where chosen items go: the main menu's command handler unless replaced; null
// puts the main menu back.
using QV_MivoMenuButtonCommandSink = void (*)(uint64_t command);
void QV_SetMivoMenuButtonCommandSink(QV_MivoMenuButtonCommandSink sink);

// Replaces the items of a bound button's menu with those of a loaded menu
// (texts, tags, separators, check marks); a chosen one goes to the handler with
// the data while the button is bound. False for an unbound button or an unloaded menu.
using QV_MivoMenuButtonItemHandler = void (*)(void* pData, uint64_t command);
bool QV_SetMivoMenuButtonItems(CQV_Control* pControl, CQV_Menu* pMenu, QV_MivoMenuButtonItemHandler handler,
                               void* pData);
