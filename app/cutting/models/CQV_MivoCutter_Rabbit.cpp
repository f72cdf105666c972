#include "app/cutting/models/CQV_MivoCutter_Rabbit.h"

#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"

CQV_MivoCutter_Rabbit::CQV_MivoCutter_Rabbit() : m_HxG(this, "HX-G"), m_HxN(this, "HX-N")
{
    m_Kind = 43;
    m_Brand.SetString("Rabbit");
    m_Key.SetString("Rabbit");
    AddModelObject(&m_HxG);
    AddModelObject(&m_HxN);
    m_Features |= 0xc0d7b;
}

CQV_MivoDevice* CQV_MivoCutter_Rabbit::CreateDevice() { return new CQV_MivoDeviceRabbit(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_Rabbit::GetSettings()
{
    return m_ModelIndex == 1 ? static_cast<CQV_MivoCutterSettings*>(&m_HxN) : &m_HxG;
}
