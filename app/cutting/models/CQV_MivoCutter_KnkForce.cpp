#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

CQV_MivoCutter_KnkForce::CQV_MivoCutter_KnkForce() : m_Settings(this, "KNKForce")
{
    m_Kind = 29;
    m_Brand.SetString("KNK Force");
    m_Key.SetString("knk_force");
    AddSettingsDirect(&m_Settings);
    m_Features |= 0x700ead7f;
    m_Features2 |= 0x4f;
}

CQV_MivoDevice* CQV_MivoCutter_KnkForce::CreateDevice() { return new CQV_MivoDeviceKnkForce(this); }

void CQV_MivoCutter_KnkForce::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString("Force");
}

void CQV_MivoCutter_KnkForce::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 40); }
void CQV_MivoCutter_KnkForce::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 255); }
void CQV_MivoCutter_KnkForce::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_H, x, y); }
