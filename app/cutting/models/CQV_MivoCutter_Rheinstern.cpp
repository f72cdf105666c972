#include "app/cutting/models/CQV_MivoCutter_Rheinstern.h"

#include "app/cutting/drivers/CQV_MivoDeviceRheinstern.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {

constexpr const char* kRheinsternModel = "LB";

}  // namespace

CQV_MivoCutter_Rheinstern::CQV_MivoCutter_Rheinstern() : m_Rheinstern(this, "Rheinstern"), m_LB(this, "RheinsternLB")
{
    m_Kind = 47;
    m_Brand.SetString("Rheinstern");
    m_Key.SetString("rheinstern");
    m_Rheinstern.ResetDefaults(QV_RESET_ALL);
    AddModelObject(&m_LB);
    m_Features |= 0x100e2d7f;
    m_Features2 |= 64;
}

bool CQV_MivoCutter_Rheinstern::SelectModel(const CQV_String& name)
{
    if (!name.IsEqual(kRheinsternModel, true))
        return false;
    m_ModelIndex = 0;
    return true;
}

CQV_String& CQV_MivoCutter_Rheinstern::GetModelName(CQV_String& out)
{
    if (m_ModelIndex == 0)
        out.SetString(kRheinsternModel);
    return out;
}

CQV_MivoDevice* CQV_MivoCutter_Rheinstern::CreateDevice() { return new CQV_MivoDeviceRheinstern(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_Rheinstern::GetSettings()
{
    return m_ModelIndex == 0 ? static_cast<CQV_MivoCutterSettings*>(&m_LB) : &m_Rheinstern;
}

void CQV_MivoCutter_Rheinstern::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString(kRheinsternModel);
}
