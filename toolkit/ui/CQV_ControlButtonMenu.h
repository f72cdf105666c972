#pragma once
// A small image button in a panel that opens a menu when pressed; its owner
// refreshes the items just before the menu opens.

#include <cstdint>

#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQVNS_ButtonMenu_Impl;

class CQV_ControlButtonMenu : public CQV_Control {
public:
    CQV_ControlButtonMenu() = default;

    bool Create(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pTitle) override;
    bool Attach(QV_NATIVE_VIEW view) override;
    bool DestroyWindow() override { return true; }
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    bool OnUpdateMenu();
    bool OnMenuCommand(unsigned long id);
    int SetFlag(bool value);
    bool SetText(const char*) { return true; }
    bool SetTitle(const char*) { return true; }
    bool SetTextId(unsigned long textId);
    // The menu's bridge; null until attached.
    CQVNS_ButtonMenu_Impl* GetMenuImpl() const;

    TQV_Event<CQV_ControlButtonMenu*> m_OnUpdateMenu;
    TQV_Event<unsigned long> m_OnCommand;
    void* m_pReserved = nullptr;
    int64_t m_Reserved = 0;
    bool m_bFlag = false;
    void* m_pIcon = nullptr;
    uint64_t m_Word = 0;
};
