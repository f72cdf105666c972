/*
 * Owns two lists of heap records, buttons and images, and frees both at the end. SetAppInstance
 * belongs before AddButton, since a new button is initialised with the instance stored at that
 * moment. Later calls look a button up by its id and do nothing when the id is unknown.
 */
#include "toolkit/ui/CQV_ControlToolbar.h"

CQV_ControlToolbar::~CQV_ControlToolbar()
{
    for (BUTTON* b : m_Buttons)
        delete b;
    for (IMAGE* i : m_Images)
        delete i;
}

bool CQV_ControlToolbar::SetAppInstance(CQV_AppInstance* pInstance)
{
    m_pAppInstance = pInstance;
    m_OwnerParam = 0;
    m_Words[0] = m_Words[1] = 0;
    return true;
}

bool CQV_ControlToolbar::AddImage(void* pData, int64_t word)
{
    m_Images.push_back(new IMAGE{pData, word});
    return true;
}

bool CQV_ControlToolbar::AddButton(int64_t, uint32_t id, int32_t image, uint8_t flag1, uint8_t flag2)
{
    auto* record = new BUTTON;
    record->m_nImage = image;
    record->m_nId = id;
    record->m_Flag1 = flag1;
    record->m_Flag2 = flag2;
    // The owner state's first word is the application instance.
    CQV_AppInstance* instance = m_pAppInstance;
    // A button that fails to initialise is freed here: it is not in the list yet, so the
    // destructor would not reach it.
    if (!record->m_Button.InitWithOwner(id, &instance, m_OwnerParam)) {
        delete record;
        return false;
    }
    // GetImage clamps the index: with 3 images, 7 gives the one at 2. A negative index means no
    // image and skips this.
    if (image >= 0)
        record->m_Button.SetImage(static_cast<const char*>(GetImage(image)), 0);
    m_Buttons.push_back(record);
    return true;
}

CQV_ControlToolbar::BUTTON* CQV_ControlToolbar::FindButton(uint32_t id) const
{
    // With duplicate ids the button added first is the one found.
    for (BUTTON* b : m_Buttons)
        if (b->m_nId == id)
            return b;
    return nullptr;
}

void CQV_ControlToolbar::ShowButton(uint32_t id, bool show)
{
    if (BUTTON* b = FindButton(id))
        b->m_Button.Show(show);
}

void CQV_ControlToolbar::EnableButton(uint32_t id, bool enable)
{
    if (BUTTON* b = FindButton(id))
        b->m_Button.Enable(enable);
}

void CQV_ControlToolbar::CheckButton(uint32_t id, bool check)
{
    if (BUTTON* b = FindButton(id))
        b->m_Button.SetCheck(check);
}

bool CQV_ControlToolbar::IsButtonChecked(uint32_t id) const
{
    BUTTON* b = FindButton(id);
    return b && b->m_Button.GetCheck() != 0;
}

void* CQV_ControlToolbar::GetImage(int64_t index) const
{
    if (m_Images.empty())
        return nullptr;
    if (index < 0)
        index = 0;
    if (index >= int64_t(m_Images.size()))
        index = int64_t(m_Images.size()) - 1;
    return m_Images[size_t(index)]->m_pData;
}
