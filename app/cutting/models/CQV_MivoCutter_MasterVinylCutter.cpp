#include "app/cutting/models/CQV_MivoCutter_MasterVinylCutter.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
constexpr QV_MODEL_TEXT kMasterVcTexts[] = {{"VC2000", 0}};
} // namespace

CQV_MivoCutter_MasterVinylCutter::CQV_MivoCutter_MasterVinylCutter() : m_Settings(this, "MasterVC")
{
    m_Kind = 33;
    m_Brand.SetString("Master Vinyl Cutter");
    m_Key.SetString("mastervinylcutter");
    AddModelObject(&m_Settings);
    m_Features |= 0xc0d7b;
}

bool CQV_MivoCutter_MasterVinylCutter::SelectModel(const CQV_String& name)
{
    return Mivo_SelectModelText(name, kMasterVcTexts, m_ModelIndex);
}

CQV_MivoDevice* CQV_MivoCutter_MasterVinylCutter::CreateDevice() { return new CQV_MivoDeviceMasterVinylCutter(this); }
void CQV_MivoCutter_MasterVinylCutter::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kMasterVcTexts); }
