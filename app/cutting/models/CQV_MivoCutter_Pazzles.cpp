#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {

void SetPazzlesMargins(CQV_MivoCutter& c)
{
    c.m_MarginLeft = c.m_MarginRight = c.m_MarginTop = c.m_MarginBottom = 0.1;
}

void FillPazzlesText(CQV_ControlDropList& list, const char* text)
{
    list.ResetContent();
    list.AddString(text);
}

} // namespace

CQV_MivoCutter_PazzlesVue::CQV_MivoCutter_PazzlesVue() : m_Settings(this, "PazzlesVue")
{
    m_Kind = 37;
    m_Brand.SetString("Pazzles Vue");
    m_Key.SetString("pazzlesvue");
    SetPazzlesMargins(*this);
    AddModelObject(&m_Settings);
    m_Features |= 0x160e3d7b;
    m_Features2 |= 0x40;
}

CQV_MivoDevice* CQV_MivoCutter_PazzlesVue::CreateDevice() { return new CQV_MivoDevicePazzlesVue(this); }
void CQV_MivoCutter_PazzlesVue::FillModelList(CQV_ControlDropList& list) { FillPazzlesText(list, "Vue"); }
void CQV_MivoCutter_PazzlesVue::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 5); }
void CQV_MivoCutter_PazzlesVue::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 50); }
void CQV_MivoCutter_PazzlesVue::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_E, x, y); }

CQV_MivoCutter_Pazzles::CQV_MivoCutter_Pazzles() : m_Settings(this, "Pazzles")
{
    m_Kind = 36;
    m_Brand.SetString("Pazzles");
    m_Key.SetString("pazzles");
    SetPazzlesMargins(*this);
    AddModelObject(&m_Settings);
    m_Features |= 0x160e1d7b;
}

CQV_MivoDevice* CQV_MivoCutter_Pazzles::CreateDevice() { return new CQV_MivoDevicePazzles(this); }
void CQV_MivoCutter_Pazzles::FillModelList(CQV_ControlDropList& list) { FillPazzlesText(list, "Inspiration"); }
void CQV_MivoCutter_Pazzles::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 5); }
void CQV_MivoCutter_Pazzles::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 50); }
void CQV_MivoCutter_Pazzles::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_F, x, y); }
