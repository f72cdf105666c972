#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceGccICraft.h"

CQV_MivoCutter_GccICraft::CQV_MivoCutter_GccICraft() : m_Settings(this, "i-Craft")
{
    m_Kind = 13;
    m_Brand.SetString("GCC i-Craft");
    m_Key.SetString("gccicraft");
    m_Features |= 0x17FE317B;
    m_Features2 |= 0x40;
    AddModelObject(&m_Settings);
    m_ModelIndex = kGccModelNumber;
}

CQV_MivoDevice* CQV_MivoCutter_GccICraft::CreateDevice() { return new CQV_MivoDeviceGccICraft(this); }

void CQV_MivoCutter_GccICraft::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 10); }
void CQV_MivoCutter_GccICraft::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 70); }

void CQV_MivoCutter_GccICraft::FormatSpeed(int64_t setting, CQV_String& out)
{
    out.Format("%d cm/s", static_cast<int>(setting * 3));
}

void CQV_MivoCutter_GccICraft::FormatForce(int64_t setting, CQV_String& out)
{
    out.Format("%d g", static_cast<int>(setting * 5));
}

void CQV_MivoCutter_GccICraft::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_D, x, y); }
