/*
 * Turns calls to OnUpdateMenu and OnMenuCommand into the control's two public events; the native
 * side is reached through the bridge made in Attach.
 */
#include "toolkit/ui/CQV_ControlButtonMenu.h"

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_ButtonMenu_Impl.h"

bool CQV_ControlButtonMenu::Create(CQV_Dialog*, uint64_t id, const QV_RECT&, const char*)
{
    // A control that already has a bridge is refused.
    if (m_pImpl)
        return false;
    return OnCreate(id, 0, 0);
}

bool CQV_ControlButtonMenu::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    return QV_AttachBridge<CQVNS_ButtonMenu_Impl>(this, view);
}

bool CQV_ControlButtonMenu::OnUpdateMenu()
{
    // Subscribers receive this control, so they can reach the bridge through GetMenuImpl and
    // refresh its items.
    m_OnUpdateMenu.Fire(this);
    return true;
}

bool CQV_ControlButtonMenu::OnMenuCommand(unsigned long id)
{
    m_OnCommand.Fire(id);
    return true;
}

int CQV_ControlButtonMenu::SetFlag(bool value)
{
    m_bFlag = value;
    return 0;
}

bool CQV_ControlButtonMenu::SetTextId(unsigned long textId)
{
    CQV_String text;
    text.LoadString(textId);
    return true;
}

CQVNS_ButtonMenu_Impl* CQV_ControlButtonMenu::GetMenuImpl() const
{
    return dynamic_cast<CQVNS_ButtonMenu_Impl*>(m_pImpl);
}
