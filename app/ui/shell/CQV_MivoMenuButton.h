#pragma once
// A small icon button that opens a pop-up menu its owner rebuilds just before it
// opens. The items carry command codes and reach the main menu's handlers.

#include <cstdint>

#include "toolkit/core/TQV_Event.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQV_ControlButton.h"

class CQV_MivoMenuButtonBridge;

class CQV_MivoMenuButton : public CQV_ControlButton {
public:
    using MenuCallback = void (*)(CQV_MivoMenuButton* pButton, void* pData);

    CQV_MivoMenuButton();
    CQV_MivoMenuButton(const CQV_MivoMenuButton&) = delete;
    CQV_MivoMenuButton& operator=(const CQV_MivoMenuButton&) = delete;
    ~CQV_MivoMenuButton() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override
    {
        m_bPressed = false;
        return true;
    }

    void SetMenuCallback(MenuCallback function, void* pData)
    {
        m_pfnMenuCallback = function;
        m_pMenuCallbackData = pData;
    }
    // Answers true with or without a callback.
    bool CallMenuCallback();
    // A toolkit menu's bridge remembered for the owner (not owned).
    void SetMenu(void* pMenuBridge, bool flag)
    {
        m_pMenu = pMenuBridge;
        m_bMenuFlag = flag;
    }
    bool HasMenu() const { return m_pMenu != nullptr; }
    void SetPressed(bool pressed) { m_bPressed = pressed; }
    void SetHover(bool hover)
    {
        if (!m_bHoverLocked)
            m_bHover = hover;
    }
    void ClearHover()
    {
        m_bHover = false;
        m_bHoverLocked = false;
    }
    // The pop-up menu, null until the button is bound to its view.
    CQV_MivoMenuButtonBridge* GetMenuBridge() const;

    // The right-hand panels move the button with them.
    virtual void OffsetFrame(int64_t dx) { m_nLeft += dx; }

    TQV_Event<CQV_MivoMenuButton*> m_ButtonEvent;
    TQV_Event<unsigned long> m_ItemEvent;
    MenuCallback m_pfnMenuCallback = nullptr;
    void* m_pMenuCallbackData = nullptr; // not owned
    CQV_Icon m_Icons[4] = {CQV_Icon(1), CQV_Icon(1), CQV_Icon(1), CQV_Icon(1)}; // 16 pixels, never loaded here
    bool m_bPressed = false;
    bool m_bHover = false;
    bool m_bHoverLocked = false;
    void* m_pMenu = nullptr; // not owned
    bool m_bMenuFlag = false;
    bool m_bLastFlag = false;
    int64_t m_nLeft = 0;
};
