#include "app/cutting/models/CQV_MivoCutter_Redsail.h"

#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"

CQV_MivoCutter_Redsail::CQV_MivoCutter_Redsail() : m_Settings(this, "RS")
{
    m_Kind = 45;
    m_Brand.SetString("Redsail");
    m_Key.SetString("redsail");
    AddModelObject(&m_Settings);
    m_Settings.ResetDefaults(QV_RESET_ALL);
    m_Features |= 0x100e0d7f;
}

CQV_MivoDevice* CQV_MivoCutter_Redsail::CreateDevice() { return new CQV_MivoDeviceRedsail(this); }
