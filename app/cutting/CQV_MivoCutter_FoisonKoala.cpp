/*
 * Describes the KOALA cutter as two models, each with its own settings record. SelectModel looks a
 * name up in the text table, and the model index then decides which record GetSettings answers.
 * Speed and force ranges are the same for both models.
 */
#include "app/cutting/CQV_MivoCutter_FoisonKoala.h"

#include "app/cutting/CQV_MivoCutterFamily.h"
#include "app/cutting/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
// The numbers must agree with GetSettings, where 1 means the manual record.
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
    // Any index but 1 gets the automatic record, so the answer is never null. The cast gives both
    // branches one pointer type.
    return m_ModelIndex == 1 ? static_cast<CQV_MivoCutterSettings*>(&m_Manual) : &m_Auto;
}

void CQV_MivoCutter_FoisonKoala::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kKoalaTexts); }

void CQV_MivoCutter_FoisonKoala::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 19); }

void CQV_MivoCutter_FoisonKoala::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 160); }

void CQV_MivoCutter_FoisonKoala::FormatSpeed(int64_t setting, CQV_String& out)
{
    out.Format("%dmm/s", static_cast<int>(GetSpeedValue(setting)));
}
