#include "app/cutting/models/CQV_MivoCutter_Seiki.h"

#include "app/cutting/drivers/CQV_MivoDeviceSeiki.h"
#include "toolkit/ui/CQV_ControlDropList.h"

CQV_MivoCutter_Seiki::CQV_MivoCutter_Seiki() : m_Settings(this, "Seiki")
{
    m_Kind = 51;
    m_Brand.SetString("Seiki");
    m_Key.SetString("Seiki");
    AddModelObject(&m_Settings);
    m_Features |= 0xc0d7b;
}

CQV_MivoDevice* CQV_MivoCutter_Seiki::CreateDevice() { return new CQV_MivoDeviceSeiki(this); }

void CQV_MivoCutter_Seiki::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString("T Series");
}
