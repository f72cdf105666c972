/*
 * Sets up the single ASC365 record and passes model selection and the model list to shared
 * helpers, both working from one text table.
 */
#include "app/cutting/models/CQV_MivoCutter_Asc365.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
// Selecting and listing read the same row, so the listed name is also the one matched.
constexpr QV_MODEL_TEXT kAscTexts[] = {{"ASC-1", 0}};
} // namespace

CQV_MivoCutter_Asc365::CQV_MivoCutter_Asc365() : m_Settings(this, "ASC365")
{
    m_Kind = 4;
    m_Brand.SetString("ASC365");
    m_Key.SetString("ASC365");
    AddModelObject(&m_Settings);
    // OR keeps the bits the base class may have set.
    m_Features |= 0xc0d7b;
}

bool CQV_MivoCutter_Asc365::SelectModel(const CQV_String& name) { return Mivo_SelectModelText(name, kAscTexts, m_ModelIndex); }

CQV_MivoDevice* CQV_MivoCutter_Asc365::CreateDevice() { return new CQV_MivoDeviceAsc365(this); }
void CQV_MivoCutter_Asc365::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kAscTexts); }
