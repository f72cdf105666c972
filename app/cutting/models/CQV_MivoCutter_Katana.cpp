#include "app/cutting/models/CQV_MivoCutter_Katana.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceKatana.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {

constexpr const char* kKatanaModel = "BYF";

}  // namespace

CQV_MivoCutter_Katana::CQV_MivoCutter_Katana() : m_Settings(this, "Katana"), m_RegMarks(this)
{
    m_Kind = 26;
    m_Brand.SetString("Katana");
    m_Key.SetString("katana");
    // Its feature word, as every brand has: without it the cut window's General pane
    // showed no connection controls, though the not-found message sends the user there.
    m_Features |= 0x60c117b;
    AddModelObject(&m_Settings);
}

bool CQV_MivoCutter_Katana::SelectModel(const CQV_String& name)
{
    if (!name.IsEqual(kKatanaModel, true))
        return false;
    m_ModelIndex = 0;
    return true;
}

CQV_MivoDevice* CQV_MivoCutter_Katana::CreateDevice() { return new CQV_MivoDeviceKatana(this); }

void CQV_MivoCutter_Katana::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString(kKatanaModel);
}

void CQV_MivoCutter_Katana::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 0, 127); }
void CQV_MivoCutter_Katana::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 255); }
