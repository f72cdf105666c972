#include "app/cutting/models/CQV_MivoCutter_BossKut.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"

CQV_MivoCutter_BossKut::CQV_MivoCutter_BossKut() : m_Settings(this, "Gazelle")
{
    m_Kind = 12;
    m_Brand.SetString("Boss Kut");
    m_Key.SetString("bosskut");
    AddModelObject(&m_Settings);
    m_Features |= 0xe2d7b;
    m_Features2 |= 0x40;
}

CQV_MivoDevice* CQV_MivoCutter_BossKut::CreateDevice() { return new CQV_MivoDeviceGazelle(this); }
void CQV_MivoCutter_BossKut::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 9); }
void CQV_MivoCutter_BossKut::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 6); }
