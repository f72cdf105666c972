/*
 * Describes four cutters in one record, where m_ModelIndex decides which settings, ranges and
 * speed scale apply. SelectModel passes that index to the shared helper together with the name
 * table, and the other methods read it at each call. The Lynx has a speed scale of its own; the
 * other three share one formula.
 */
#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBlackCatHpgl.h"

namespace {

constexpr QV_MODEL_TEXT kBlackCatModelTexts[] = {
    {"Cougar", CQV_MivoCutter_BlackCat::kCougar},
    {"Lynx", CQV_MivoCutter_BlackCat::kLynx},
    {"Cougar Plus", CQV_MivoCutter_BlackCat::kCougarPlus},
    {"Cougar Pro", CQV_MivoCutter_BlackCat::kCougarPro},
};

}  // namespace

CQV_MivoCutter_BlackCat::CQV_MivoCutter_BlackCat()
    : m_Cougar(this, "BlackCat_Cougar"), m_Lynx(this, "BlackCat_Lynx"), m_CougarPlus(this, "BlackCat_CougarPlus"),
      m_CougarPro(this, "BlackCat_CougarPro")
{
    m_Kind = 5;
    m_Brand.SetString("Black Cat");
    m_Key.SetString("blackcat");
    m_Features |= 0x160EBD7F;
    m_Features2 |= 0x40;
    AddModelObject(&m_Cougar);
    AddModelObject(&m_Lynx);
    AddModelObject(&m_CougarPlus);
    AddModelObject(&m_CougarPro);
}

bool CQV_MivoCutter_BlackCat::SelectModel(const CQV_String& name)
{
    return Mivo_SelectModelText(name, kBlackCatModelTexts, m_ModelIndex);
}

CQV_MivoDevice* CQV_MivoCutter_BlackCat::CreateDevice() { return new CQV_MivoDeviceBlackCatHpgl(this); }

// An index outside the table falls back to the Cougar settings, as the speed range does.
CQV_MivoCutterSettings* CQV_MivoCutter_BlackCat::GetSettings()
{
    switch (m_ModelIndex) {
    case kLynx: return &m_Lynx;
    case kCougarPlus: return &m_CougarPlus;
    case kCougarPro: return &m_CougarPro;
    default: return &m_Cougar;
    }
}

// If no row has the current index, out keeps the text it came with.
CQV_String& CQV_MivoCutter_BlackCat::GetModelName(CQV_String& out)
{
    for (const QV_MODEL_TEXT& t : kBlackCatModelTexts)
        if (t.index == m_ModelIndex)
            out.SetString(t.text);
    return out;
}

void CQV_MivoCutter_BlackCat::FillModelList(CQV_ControlDropList& list)
{
    Mivo_FillModelTexts(list, kBlackCatModelTexts);
}

void CQV_MivoCutter_BlackCat::GetSpeedRange(int64_t* min, int64_t* max)
{
    switch (m_ModelIndex) {
    case kLynx: Mivo_SetRange(min, max, 1, 12); break;
    case kCougarPlus:
    case kCougarPro: Mivo_SetRange(min, max, 0, 167); break;
    default: Mivo_SetRange(min, max, 0, 127); break;
    }
}

void CQV_MivoCutter_BlackCat::GetForceRange(int64_t* min, int64_t* max)
{
    Mivo_SetRange(min, max, 1, m_ModelIndex == kLynx ? 159 : 255);
}

// Lynx steps are 50 mm/s each, so 3 gives 150, and a setting outside 1 to 12 counts as 200. On the
// others 9 gives 10 and 10 gives 15: steps of 1 up to there, then of 5, reaching 800 at 167.
int64_t CQV_MivoCutter_BlackCat::SpeedToMmPerSec(int64_t v)
{
    if (m_ModelIndex == kLynx)
        return v >= 1 && v <= 12 ? v * 50 : 200;
    return v > 9 ? 5 * v - 35 : v + 1;
}

// Undoes the scale above and rounds down between steps: 15 gives 10, while 12 gives 9, which reads
// back as 10 mm/s. On the Lynx anything below 50 becomes step 1.
int64_t CQV_MivoCutter_BlackCat::MmPerSecToSpeed(int64_t v)
{
    if (m_ModelIndex == kLynx) {
        const int64_t q = v / 50;
        return q > 0 ? q : 1;
    }
    return v > 10 ? (v - 10) / 5 + 9 : v - 1;
}

void CQV_MivoCutter_BlackCat::FormatSpeed(int64_t setting, CQV_String& out)
{
    // The cast matches %d, which expects an int and not an int64_t.
    out.Format("%dmm/s", static_cast<int>(SpeedToMmPerSec(setting)));
}
