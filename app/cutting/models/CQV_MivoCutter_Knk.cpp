#include "app/cutting/models/CQV_MivoCutter_Knk.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"

CQV_MivoCutter_Knk::CQV_MivoCutter_Knk()
    : m_Groovee(this, "Groove-E"), m_Maxx(this, "Maxx"), m_MaxxAir(this, "MaxxAir"), m_Xl(this, "XL"),
      m_Zing(this, "Zing"), m_ZingAir(this, "Zing Air")
{
    m_Kind = 28;
    m_Brand.SetString("KNK");
    m_Key.SetString("knk");
    for (CQV_MivoCutterSettings* s : {static_cast<CQV_MivoCutterSettings*>(&m_Groovee), static_cast<CQV_MivoCutterSettings*>(&m_Maxx),
                                      static_cast<CQV_MivoCutterSettings*>(&m_MaxxAir), static_cast<CQV_MivoCutterSettings*>(&m_Xl),
                                      static_cast<CQV_MivoCutterSettings*>(&m_Zing), static_cast<CQV_MivoCutterSettings*>(&m_ZingAir)})
        AddModelObject(s);
    m_Features |= 0x360e3d7f;
    m_Features2 |= 0x40;
}

CQV_MivoDevice* CQV_MivoCutter_Knk::CreateDevice() { return new CQV_MivoDeviceKnk(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_Knk::GetSettings()
{
    return m_ModelIndex >= 0 && m_ModelIndex < GetModelCount() ? m_SettingsList[static_cast<size_t>(m_ModelIndex)]
                                                               : &m_Groovee;
}

void CQV_MivoCutter_Knk::GetSpeedRange(int64_t* min, int64_t* max)
{
    CQV_MivoCutterSettings* s = GetSettings();
    Mivo_SetRange(min, max, 1, s == &m_Zing ? 20 : s == &m_ZingAir ? 38 : s == &m_MaxxAir ? 168 : 19);
}

void CQV_MivoCutter_Knk::GetForceRange(int64_t* min, int64_t* max)
{
    CQV_MivoCutterSettings* s = GetSettings();
    Mivo_SetRange(min, max, 1, s == &m_Zing || s == &m_ZingAir ? 160 : 255);
}

bool CQV_MivoCutter_Knk::SendsSpeedAndForce() const { return GetModelIndex() != kMivoKnkXl; }

int64_t CQV_MivoCutter_Knk::GetSpeedValue(int64_t s)
{
    if (GetSettings() == &m_MaxxAir)
        return s <= 9 ? s : 5 * s - 40;
    return 50 * s;
}

int64_t CQV_MivoCutter_Knk::GetSpeedSetting(int64_t v)
{
    if (GetSettings() == &m_MaxxAir)
        return v <= 9 ? v : v / 5 + 8;
    return v / 50;
}

void CQV_MivoCutter_Knk::FormatSpeed(int64_t setting, CQV_String& out)
{
    CQV_MivoCutterSettings* s = GetSettings();
    if (s == &m_Zing || s == &m_ZingAir)
        out.Format("%d", static_cast<int>(setting));
    else
        out.Format("%dmm/s", static_cast<int>(GetSpeedValue(setting)));
}
