#include "app/cutting/models/CQV_MivoCutter_Cricut.h"

#include "app/cutting/drivers/CQV_MivoDevice.h"

CQV_MivoCutter_Cricut::CQV_MivoCutter_Cricut() : m_Settings(this, "Cricut")
{
    m_Kind = 1;
    m_Brand.SetString("Cricut");
    m_Key.SetString("cricut");
}

CQV_MivoDevice* CQV_MivoCutter_Cricut::CreateDevice()
{
    auto* device = new CQV_MivoDevice();
    device->BindCutter(this);
    return device;
}
