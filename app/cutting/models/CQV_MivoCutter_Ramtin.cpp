#include "app/cutting/models/CQV_MivoCutter_Ramtin.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
constexpr QV_MODEL_TEXT kRamtinTexts[] = {{"UK360", 0}, {"UK720", 1}, {"UK1350", 2}};
} // namespace

CQV_MivoCutter_Ramtin::CQV_MivoCutter_Ramtin() : m_Settings(this, "Ramtin"), m_RegMarks(this)
{
    m_RegMarks.ResetDefaults();
    m_Kind = 44;
    m_Brand.SetString("Ramtin");
    m_Key.SetString("ramtin");
    AddModelObject(&m_Settings);
    m_Features |= 0xc213b;
    m_Features2 |= 0x40;
}

bool CQV_MivoCutter_Ramtin::SelectModel(const CQV_String& name) { return Mivo_SelectModelText(name, kRamtinTexts, m_ModelIndex); }

CQV_String& CQV_MivoCutter_Ramtin::GetModelName(CQV_String& out)
{
    if (m_ModelIndex == 1 || m_ModelIndex == 2)
        out.SetString(kRamtinTexts[m_ModelIndex].text);
    else
        CQV_MivoCutter::GetModelName(out);
    return out;
}

CQV_MivoDevice* CQV_MivoCutter_Ramtin::CreateDevice() { return new CQV_MivoDeviceRamtin(this); }
void CQV_MivoCutter_Ramtin::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kRamtinTexts); }
