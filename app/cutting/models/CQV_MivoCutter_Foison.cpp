#include "app/cutting/models/CQV_MivoCutter_Foison.h"

#include <iterator>

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
constexpr QV_MODEL_TEXT kFoisonTexts[] = {{"C12/24/48", 0}, {"C12/24/48 Pro", 1}, {"S24/48", 3}};
} // namespace

CQV_MivoCutter_Foison::CQV_MivoCutter_Foison() : m_Cx(this, "FoisonCx"), m_CxPro(this, "FoisonCxPro"), m_Sx(this, "FoisonSx")
{
    m_Kind = 21;
    m_Brand.SetString("Foison");
    m_Key.SetString("foison");
    AddModelObject(&m_Cx);
    AddModelObject(&m_CxPro);
    AddModelObject(&m_Sx);
    m_Features |= 0x60e3d7f;
    m_Features2 |= 0x40;
}

bool CQV_MivoCutter_Foison::SelectModel(const CQV_String& name) { return Mivo_SelectModelText(name, kFoisonTexts, m_ModelIndex); }

void CQV_MivoCutter_Foison::SelectModelAt(int64_t position)
{
    constexpr int64_t count = static_cast<int64_t>(std::size(kFoisonTexts));
    SetModelIndex(position >= 0 && position < count ? kFoisonTexts[position].index : position);
}

int64_t CQV_MivoCutter_Foison::GetModelPosition() const
{
    for (size_t i = 0; i < std::size(kFoisonTexts); ++i)
        if (kFoisonTexts[i].index == m_ModelIndex)
            return static_cast<int64_t>(i);
    return m_ModelIndex;
}

CQV_MivoDevice* CQV_MivoCutter_Foison::CreateDevice() { return new CQV_MivoDeviceFoison(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_Foison::GetSettings()
{
    if (m_ModelIndex == 3)
        return &m_Sx;
    return m_ModelIndex == 1 ? static_cast<CQV_MivoCutterSettings*>(&m_CxPro) : &m_Cx;
}

CQV_String& CQV_MivoCutter_Foison::GetModelName(CQV_String& out)
{
    for (const QV_MODEL_TEXT& t : kFoisonTexts)
        if (t.index == m_ModelIndex)
            out.SetString(t.text);
    return out;
}

void CQV_MivoCutter_Foison::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kFoisonTexts); }
void CQV_MivoCutter_Foison::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 19); }
void CQV_MivoCutter_Foison::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 255); }

void CQV_MivoCutter_Foison::FormatSpeed(int64_t setting, CQV_String& out)
{
    out.Format("%dmm/s", static_cast<int>(GetSpeedValue(setting)));
}
