/*
 * Binds the button to its native view and gives that view a function to run as the menu opens.
 * That function finds the button behind the control and runs the owner's callback.
 */
#include "app/ui/shell/CQV_MivoMenuButton.h"

#include "app/bridges/CQV_MivoMenuButtonBridge.h"

namespace {

void MenuButtonOpening(CQV_Control* pControl)
{
    // A control of another class is ignored.
    if (auto* button = dynamic_cast<CQV_MivoMenuButton*>(pControl))
        button->CallMenuCallback();
}

} // namespace

CQV_MivoMenuButton::CQV_MivoMenuButton() = default;

CQV_MivoMenuButton::~CQV_MivoMenuButton() = default;

bool CQV_MivoMenuButton::Attach(QV_NATIVE_VIEW view)
{
    m_bPressed = false;
    return QV_AttachMivoMenuButtonView(this, view, &MenuButtonOpening) != nullptr;
}

bool CQV_MivoMenuButton::CallMenuCallback()
{
    // Without a callback the menu opens with the items it already has.
    if (m_pfnMenuCallback)
        m_pfnMenuCallback(this, m_pMenuCallbackData);
    return true;
}

CQV_MivoMenuButtonBridge* CQV_MivoMenuButton::GetMenuBridge() const
{
    return QV_GetMivoMenuButtonBridge(const_cast<CQV_MivoMenuButton*>(this));
}
