/*
 * Forwards titles, images and states to a native bridge held in the base class's m_pImpl, keeping
 * no copy of the state here. Push buttons and check boxes can make their view in Create or take
 * one through Attach; toggle buttons make a bridge in Attach alone, while bevel and radio buttons
 * make none. Calls that need the bridge look it up again by type, so before attachment they do
 * nothing or return a default.
 */
#include "toolkit/ui/CQV_ControlButton.h"

#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQVNS_ControlButton_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

// ---- push button ----

CQV_ControlButton::~CQV_ControlButton()
{
    delete m_pIcon;
}

CQVNS_ControlButton_Impl* CQV_ControlButton::ButtonImpl() const
{
    // Null both when nothing is attached and when the bridge is of another kind, so callers test
    // one pointer for both cases.
    return dynamic_cast<CQVNS_ControlButton_Impl*>(m_pImpl);
}

bool CQV_ControlButton::Create(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pTitle)
{
    // The new bridge is handed over here: if creation fails, for instance because a bridge already
    // exists, the helper deletes it, so it must not be deleted again.
    return QV_CreateNativeControl(this, new CQVNS_ControlButton_Impl(this), pParent, id, rect, pTitle);
}

bool CQV_ControlButton::CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, unsigned long textId)
{
    // The temporary string lives until the end of this full expression, so its pointer stays valid
    // throughout Create but must not be kept after it.
    return Create(pParent, id, rect, CQV_String(textId).GetString());
}

bool CQV_ControlButton::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    return QV_AttachBridge<CQVNS_ControlButton_Impl>(this, view);
}

bool CQV_ControlButton::SetImage(const char* pImageName, uint64_t)
{
    // The result is true even with no bridge, in which case the name is dropped; SetText, by
    // contrast, reports false.
    if (CQVNS_ControlButton_Impl* impl = ButtonImpl())
        impl->SetButtonImage(pImageName);
    return true;
}

bool CQV_ControlButton::SetText(const char* pText)
{
    CQVNS_ControlButton_Impl* impl = ButtonImpl();
    if (!impl)
        return false;
    impl->SetTitle(pText);
    return true;
}

bool CQV_ControlButton::SetTextId(unsigned long textId)
{
    return SetText(CQV_String(textId).GetString());
}

void CQV_ControlButton::GetText(CQV_String* pText) const
{
    if (pText)
        *pText = m_Text;
}

// ---- toggle button ----

CQVNS_ControlButton_Impl* CQV_ControlButtonSticky::ButtonImpl() const
{
    return dynamic_cast<CQVNS_ControlButton_Impl*>(m_pImpl);
}

bool CQV_ControlButtonSticky::Create(CQV_Dialog*, uint64_t id, const QV_RECT&, const char*)
{
    // Makes no view: it refuses when a bridge exists and otherwise only runs OnCreate, so the
    // parent, rectangle and title go unused.
    return !m_pImpl && OnCreate(id, 0, 0);
}

bool CQV_ControlButtonSticky::CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect,
                                               unsigned long textId)
{
    return Create(pParent, id, rect, CQV_String(textId).GetString());
}

bool CQV_ControlButtonSticky::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlButton_Impl>(this, view);
}

void CQV_ControlButtonSticky::SetCheck(bool check)
{
    if (CQVNS_ControlButton_Impl* impl = ButtonImpl())
        impl->SetState(check);
}

bool CQV_ControlButtonSticky::GetCheck()
{
    CQVNS_ControlButton_Impl* impl = ButtonImpl();
    // Without a bridge the answer is false, the same as for a button that is out.
    return impl && impl->GetState();
}

void CQV_ControlButtonSticky::Toggle()
{
    if (CQVNS_ControlButton_Impl* impl = ButtonImpl())
        impl->ToggleState();
}

bool CQV_ControlButtonSticky::SetImage(const char* pImageName, uint64_t)
{
    if (CQVNS_ControlButton_Impl* impl = ButtonImpl())
        impl->SetButtonImage(pImageName);
    return true;
}

bool CQV_ControlButtonSticky::QueryState()
{
    GetCheck();
    return true;
}

// ---- bevel and radio buttons ----

CQV_ControlBevelButton::~CQV_ControlBevelButton()
{
    delete m_pIcon;
}

bool CQV_ControlBevelButton::Create(CQV_Dialog*, uint64_t id, const QV_RECT&, const char*)
{
    return !m_pImpl && OnCreate(id, 0, 0);
}

bool CQV_ControlBevelButton::SetImage(const char* pImageName, uint64_t flags)
{
    // The old icon goes first, so one icon is owned at a time; the new one stays in m_pIcon even
    // when Load returns false.
    delete m_pIcon;
    m_pIcon = new CQV_Icon(1);
    return m_pIcon->Load(pImageName, (unsigned long)flags);
}

bool CQV_ControlRadioButton::Create(CQV_Dialog*, uint64_t id, const QV_RECT&, const char*)
{
    return !m_pImpl && OnCreate(id, 0, 0);
}

// ---- check box ----

CQVNS_ControlCheckBox_Impl* CQV_ControlCheckBox::CheckImpl() const
{
    return dynamic_cast<CQVNS_ControlCheckBox_Impl*>(m_pImpl);
}

bool CQV_ControlCheckBox::Create(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pTitle)
{
    return QV_CreateNativeControl(this, new CQVNS_ControlCheckBox_Impl(this), pParent, id, rect, pTitle);
}

bool CQV_ControlCheckBox::CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect,
                                           unsigned long textId)
{
    return Create(pParent, id, rect, CQV_String(textId).GetString());
}

bool CQV_ControlCheckBox::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    return QV_AttachBridge<CQVNS_ControlCheckBox_Impl>(this, view);
}

void CQV_ControlCheckBox::SetCheck(bool check)
{
    if (CQVNS_ControlCheckBox_Impl* impl = CheckImpl())
        impl->SetState(check);
}

bool CQV_ControlCheckBox::GetCheck()
{
    CQVNS_ControlCheckBox_Impl* impl = CheckImpl();
    return impl && impl->GetState();
}

void CQV_ControlCheckBox::Toggle()
{
    if (CQVNS_ControlCheckBox_Impl* impl = CheckImpl())
        impl->ToggleState();
}

void CQV_ControlCheckBox::SetCheck3(int state)
{
    if (CQVNS_ControlCheckBox_Impl* impl = CheckImpl())
        impl->SetState3(state);
}

int CQV_ControlCheckBox::GetCheck3()
{
    CQVNS_ControlCheckBox_Impl* impl = CheckImpl();
    // An unattached box reads 0, which callers cannot tell from off.
    return impl ? impl->GetState3() : 0;
}

bool CQV_ControlCheckBox::SetTextId(unsigned long textId)
{
    // The text is loaded and dropped: the box keeps the title of its layout.
    CQV_String dropped(textId);
    return true;
}
