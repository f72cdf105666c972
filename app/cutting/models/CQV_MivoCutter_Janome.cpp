#include "app/cutting/models/CQV_MivoCutter_Janome.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
constexpr QV_MODEL_TEXT kJanomeTexts[] = {{"Artistic Edge", 0}};
} // namespace

CQV_MivoCutter_Janome::CQV_MivoCutter_Janome() : m_Settings(this, "JanomeArtisticCut")
{
    m_Kind = 25;
    m_Brand.SetString("Janome");
    m_Key.SetString("janome");
    AddModelObject(&m_Settings);
    m_Features |= 0x60e3d7b;
    m_Features2 |= 0x40;
}

bool CQV_MivoCutter_Janome::SelectModel(const CQV_String&)
{
    m_ModelIndex = 0;
    return true;
}

CQV_MivoDevice* CQV_MivoCutter_Janome::CreateDevice() { return new CQV_MivoDeviceJanome(this); }
void CQV_MivoCutter_Janome::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kJanomeTexts); }
void CQV_MivoCutter_Janome::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 100); }
void CQV_MivoCutter_Janome::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 160); }
void CQV_MivoCutter_Janome::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_D, x, y); }
