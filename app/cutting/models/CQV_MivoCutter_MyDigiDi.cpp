#include "app/cutting/models/CQV_MivoCutter_MyDigiDi.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
constexpr QV_MODEL_TEXT kDigiTexts[] = {{"Curve", 0}, {"Pro", 1}};
} // namespace

CQV_MivoCutter_MyDigiDi::CQV_MivoCutter_MyDigiDi() : m_Curve(this, "Curve"), m_Pro(this, "Pro")
{
    m_Kind = 35;
    m_Brand.SetString("MyDigiDi");
    m_Key.SetString("mydigidi");
    AddModelObject(&m_Curve);
    AddModelObject(&m_Pro);
    m_Curve.SetPresetFileNames("MyDigiDi");
    m_Features |= 0x160e3d7b;
    m_Features2 |= 0x40;
}

bool CQV_MivoCutter_MyDigiDi::SelectModel(const CQV_String& name) { return Mivo_SelectModelText(name, kDigiTexts, m_ModelIndex); }

CQV_MivoDevice* CQV_MivoCutter_MyDigiDi::CreateDevice() { return new CQV_MivoDeviceKoala(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_MyDigiDi::GetSettings()
{
    return m_ModelIndex == 1 ? &m_Pro : &m_Curve;
}

void CQV_MivoCutter_MyDigiDi::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kDigiTexts); }
void CQV_MivoCutter_MyDigiDi::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 19); }
void CQV_MivoCutter_MyDigiDi::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 160); }

void CQV_MivoCutter_MyDigiDi::FormatSpeed(int64_t setting, CQV_String& out)
{
    out.Format("%dmm/s", static_cast<int>(GetSpeedValue(setting)));
}
