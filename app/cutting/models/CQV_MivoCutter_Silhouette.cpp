#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouetteCameo.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
constexpr QV_MODEL_TEXT kSilhouetteTexts[] = {{"SD", 0}, {"CAMEO", 1}, {"Portrait", 2}};
} // namespace

CQV_MivoCutter_Silhouette::CQV_MivoCutter_Silhouette() : m_Settings(this, "Silhouette")
{
    m_Kind = 54;
    m_Brand.SetString("Silhouette SD");
    m_Key.SetString("silhouette");
    m_MarginLeft = 0.2;
    m_MarginRight = 0.8;
    m_MarginTop = 0.2;
    m_MarginBottom = 0.2;
    AddModelObject(&m_Settings);
    m_Features |= 0x161a297b;
    m_Features2 |= 0x40;
}

bool CQV_MivoCutter_Silhouette::SelectModel(const CQV_String& name)
{
    return Mivo_SelectModelText(name, kSilhouetteTexts, m_ModelIndex);
}

CQV_MivoDevice* CQV_MivoCutter_Silhouette::CreateDevice()
{
    auto* device = new CQV_MivoDeviceSilhouette();
    device->BindCutter(this);
    return device;
}

CQV_String& CQV_MivoCutter_Silhouette::GetModelName(CQV_String& out)
{
    for (const QV_MODEL_TEXT& t : kSilhouetteTexts)
        if (t.index == m_ModelIndex)
            out.SetString(t.text);
    return out;
}

void CQV_MivoCutter_Silhouette::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString(m_pListText);
}

void CQV_MivoCutter_Silhouette::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 33); }

void CQV_MivoCutter_Silhouette::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_B, x, y); }

void CQV_MivoCutter_Silhouette::BecomeSibling(const char* brand, const char* key, int64_t index, const char* listText)
{
    m_Brand.SetString(brand);
    m_Key.SetString(key);
    m_ModelIndex = index;
    m_MarginLeft = m_MarginRight = m_MarginTop = m_MarginBottom = 0.0;
    m_pListText = listText;
}

CQV_MivoCutter_SilhouettePortrait::CQV_MivoCutter_SilhouettePortrait()
{
    BecomeSibling("Silhouette Portrait", "silhouette_portrait", 2, "Portrait");
}

CQV_MivoDevice* CQV_MivoCutter_SilhouettePortrait::CreateDevice() { return new CQV_MivoDeviceSilhouettePortrait(this); }

CQV_MivoCutter_SilhouetteCameo::CQV_MivoCutter_SilhouetteCameo()
{
    BecomeSibling("Silhouette CAMEO (1/2)", "silhouette_cameo", 1, "CAMEO");
}

CQV_MivoDevice* CQV_MivoCutter_SilhouetteCameo::CreateDevice() { return new CQV_MivoDeviceSilhouetteCameo(this); }
