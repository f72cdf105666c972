#include "app/cutting/models/CQV_MivoCutter_SilhouetteTwoTool.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouetteCameo3.h"
#include "toolkit/ui/CQV_ControlDropList.h"

CQV_MivoCutter_SilhouetteTwoToolBase::CQV_MivoCutter_SilhouetteTwoToolBase(int32_t kind, const char* brand,
                                                                           const char* key, int matCode,
                                                                           const char* modelText)
    : m_nMatCode(matCode), m_pModelText(modelText)
{
    m_Kind = kind;
    m_Brand.SetString(brand);
    m_Key.SetString(key);
    m_Features |= 0x561a297b;
    m_Features2 |= 0x40;
}

CQV_String& CQV_MivoCutter_SilhouetteTwoToolBase::GetModelName(CQV_String& out)
{
    out.SetString(m_pModelText);
    return out;
}

void CQV_MivoCutter_SilhouetteTwoToolBase::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString(m_pModelText);
}

void CQV_MivoCutter_SilhouetteTwoToolBase::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 33); }

void CQV_MivoCutter_SilhouetteTwoToolBase::ToDeviceOrientation(double* x, double* y)
{
    OrientByVariant(QV_ORIENT_B, x, y);
}

CQV_MivoCutter_SilhouetteCameo3::CQV_MivoCutter_SilhouetteCameo3()
    : CQV_MivoCutter_SilhouetteTwoToolBase(55, "Silhouette CAMEO 3", "silhouette_cameo3", 51, "CAMEO 3"), m_Settings(this)
{
    AddModelObject(&m_Settings);
}

CQV_MivoDevice* CQV_MivoCutter_SilhouetteCameo3::CreateDevice() { return new CQV_MivoDeviceSilhouetteCameo3(this); }

CQV_MivoCutter_SilhouetteCurio::CQV_MivoCutter_SilhouetteCurio()
    : CQV_MivoCutter_SilhouetteTwoToolBase(56, "Silhouette Curio", "silhouette_curio", 50, "Curio"), m_Settings(this)
{
    AddModelObject(&m_Settings);
}

CQV_MivoDevice* CQV_MivoCutter_SilhouetteCurio::CreateDevice() { return new CQV_MivoDeviceSilhouetteCurio(this); }
