#include "app/cutting/models/CQV_MivoCutter_PazzlesMighty.h"

#include <cstring>

#include "app/cutting/drivers/CQV_MivoDevicePazzlesMighty.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
constexpr const char* kMightyModelText = "Mighty Cutter";
}  // namespace

CQV_MivoCutter_PazzlesMighty::CQV_MivoCutter_PazzlesMighty() : m_Settings(this, "PazzlesMighty")
{
    m_Kind = 38;
    m_Brand.SetString("Pazzles Mighty Cutter");
    m_Key.SetString("pazzlesmighty");
    AddModelObject(&m_Settings);
    m_Features |= 0xc0d7f;
}

CQV_MivoDevice* CQV_MivoCutter_PazzlesMighty::CreateDevice() { return new CQV_MivoDevicePazzlesMighty(this); }

bool CQV_MivoCutter_PazzlesMighty::SelectModel(const CQV_String& name)
{
    const char* text = name.GetString();
    if (!text || std::strcmp(text, kMightyModelText) != 0)
        return false;
    m_ModelIndex = 0;
    return true;
}

void CQV_MivoCutter_PazzlesMighty::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString(kMightyModelText);
}
