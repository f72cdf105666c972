#include "app/cutting/models/CQV_MivoCutter_Hesket.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

CQV_MivoCutter_Hesket::CQV_MivoCutter_Hesket() : m_Settings(this, "HesketWendo")
{
    m_Kind = 10;
    m_Brand.SetString("Hesket");
    m_Key.SetString("hesket");
    AddModelObject(&m_Settings);
    m_Features |= 0x80923;
}

CQV_MivoDevice* CQV_MivoCutter_Hesket::CreateDevice() { return new CQV_MivoDeviceWendo(this); }

void CQV_MivoCutter_Hesket::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString("Wendo");
}

void CQV_MivoCutter_Hesket::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_C, x, y); }
