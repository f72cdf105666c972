#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"

#include <string>

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/core/QV_StringPtrList.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
constexpr QV_MODEL_TEXT kKoalaTexts[] = {{"KOALA (AutoMark)", 0}, {"KOALA (Manual)", 1}};
} // namespace

CQV_MivoCutter_FoisonKoala::CQV_MivoCutter_FoisonKoala() : m_Auto(this, "Koala"), m_Manual(this, "KoalaManual")
{
    m_Kind = 31;
    m_Brand.SetString("KOALA");
    m_Key.SetString("foison_koala");
    AddModelObject(&m_Auto);
    AddModelObject(&m_Manual);
    m_Features |= 0x60e3d7b;
    m_Features2 |= 0x40;
}

bool CQV_MivoCutter_FoisonKoala::SelectModel(const CQV_String& name)
{
    return Mivo_SelectModelText(name, kKoalaTexts, m_ModelIndex);
}

CQV_MivoDevice* CQV_MivoCutter_FoisonKoala::CreateDevice() { return new CQV_MivoDeviceKoala(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_FoisonKoala::GetSettings()
{
    return m_ModelIndex == 1 ? static_cast<CQV_MivoCutterSettings*>(&m_Manual) : &m_Auto;
}

void CQV_MivoCutter_FoisonKoala::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kKoalaTexts); }

void CQV_MivoCutter_FoisonKoala::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 19); }

void CQV_MivoCutter_FoisonKoala::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 160); }

void CQV_MivoCutter_FoisonKoala::FormatSpeed(int64_t setting, CQV_String& out)
{
    out.Format("%dmm/s", static_cast<int>(GetSpeedValue(setting)));
}

namespace {

void FillKoalaSibling(CQV_ControlDropList& list, const char* text)
{
    list.ResetContent();
    list.AddString(text);
}

// The prefix "<key><suffix>", as long as the key is.
std::string KoalaPrefix(const CQV_String& key, const char* suffix) { return std::string(key.GetString()) + suffix; }

} // namespace

CQV_MivoCutter_DovrelKoala::CQV_MivoCutter_DovrelKoala()
{
    m_Kind = 60;
    m_Brand.SetString("DVProto");
    m_Key.SetString("dvproto");
    m_Auto.ResetDefaults(QV_RESET_ALL);
    m_Auto.SetPresetFileNames("DVProto");
}

CQV_MivoDevice* CQV_MivoCutter_DovrelKoala::CreateDevice() { return new CQV_MivoDeviceKoala(this); }
void CQV_MivoCutter_DovrelKoala::FillModelList(CQV_ControlDropList& list) { FillKoalaSibling(list, "proto"); }
void CQV_MivoCutter_DovrelKoala::SavePrefs(QV_PREFS* prefs) { m_Auto.SavePrefs(prefs, KoalaPrefix(m_Key, "_mydigidi").c_str()); }
void CQV_MivoCutter_DovrelKoala::LoadPrefs(QV_PREFS* prefs) { m_Auto.LoadPrefs(prefs, KoalaPrefix(m_Key, "_mydigidi").c_str()); }

CQV_MivoCutter_DovrelKarto2Zagg::CQV_MivoCutter_DovrelKarto2Zagg()
{
    m_Kind = 60;
    m_Brand.SetString("Dovrel karto 2 ZG");
    m_Key.SetString("karto2 ZG");
    // The model lists "Koala" a second time, but its record is kept once: registered
    // twice, its presets were loaded and saved twice and grew at every save.
    QV_StringPtrListAdd(&m_ModelNames, m_Auto.GetModelKey());
    m_Auto.SetPresetFileNames("Dovrel_karto2zg");
    m_Features = 0x60ca17f;
    m_Features2 |= 0x40;
}

CQV_MivoDevice* CQV_MivoCutter_DovrelKarto2Zagg::CreateDevice() { return new CQV_MivoDeviceDovrelKarto2Zagg(this); }
void CQV_MivoCutter_DovrelKarto2Zagg::FillModelList(CQV_ControlDropList& list) { FillKoalaSibling(list, "karto 2 ZG"); }

void CQV_MivoCutter_DovrelKarto2Zagg::SavePrefs(QV_PREFS* prefs)
{
    m_Auto.SavePrefs(prefs, KoalaPrefix(m_Key, "_dovrelkarto2zg").c_str());
}

void CQV_MivoCutter_DovrelKarto2Zagg::LoadPrefs(QV_PREFS* prefs)
{
    m_Auto.LoadPrefs(prefs, KoalaPrefix(m_Key, "_dovrelkarto2zg").c_str());
}
