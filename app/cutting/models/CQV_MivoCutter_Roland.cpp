#include "app/cutting/models/CQV_MivoCutter_Roland.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"

CQV_MivoCutter_Roland::CQV_MivoCutter_Roland()
    : m_CX(this, "CX"), m_GX(this, "GX"), m_GS(this, "GS"), m_PNC(this, "PNC"), m_STIKA(this, "STIKA")
{
    m_Kind = 48;
    m_Brand.SetString("Roland");
    m_Key.SetString("Roland");
    for (CQV_MivoCutterSettings* s : {&m_CX, &m_GS, &m_GX, &m_PNC, &m_STIKA})
        AddModelObject(s);
    m_Features |= 0x120e1d7b;
}

CQV_MivoDevice* CQV_MivoCutter_Roland::CreateDevice() { return new CQV_MivoDeviceRoland(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_Roland::GetSettings()
{
    switch (m_ModelIndex) {
    case 0: return &m_CX;
    case 1: return &m_GS;
    case 3: return &m_PNC;
    case 4: return &m_STIKA;
    default: return &m_GX;
    }
}

void CQV_MivoCutter_Roland::GetSpeedRange(int64_t* min, int64_t* max)
{
    if (m_ModelIndex == 4)
        Mivo_SetRange(min, max, 12, 40);
    else
        Mivo_SetRange(min, max, 1, 50);
}

void CQV_MivoCutter_Roland::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 255); }
void CQV_MivoCutter_Roland::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_I, x, y); }
