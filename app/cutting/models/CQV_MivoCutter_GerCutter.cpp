#include "app/cutting/models/CQV_MivoCutter_GerCutter.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
constexpr QV_MODEL_TEXT kGerTexts[] = {{"PRO", 0}};
} // namespace

CQV_MivoCutter_GerCutter::CQV_MivoCutter_GerCutter() : m_Settings(this, "Ger")
{
    m_Kind = 15;
    m_Brand.SetString("Gercutter");
    m_Key.SetString("Gercutter");
    AddModelObject(&m_Settings);
    m_Features |= 0xc0d7b;
}

bool CQV_MivoCutter_GerCutter::SelectModel(const CQV_String& name) { return Mivo_SelectModelText(name, kGerTexts, m_ModelIndex); }

CQV_MivoDevice* CQV_MivoCutter_GerCutter::CreateDevice() { return new CQV_MivoDeviceGerCutter(this); }
void CQV_MivoCutter_GerCutter::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kGerTexts); }
