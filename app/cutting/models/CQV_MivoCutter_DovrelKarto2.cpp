#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {

const char* const kModelText = "karto 2";

constexpr int64_t kSpeeds[19] = {85,    115,   200,   700,   2000,  5000,  7000,  9000,  11000, 13000,
                                 14500, 19000, 22000, 26000, 32000, 37000, 39000, 41000, 42500};

constexpr int64_t kForces[160] = {
    50,  53,  54,  55,  56,  57,  58,  59,  60,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,
    72,  73,  74,  75,  76,  77,  78,  80,  81,  82,  83,  85,  86,  87,  89,  90,  91,  93,  94,  96,
    97,  99,  100, 102, 103, 105, 107, 108, 110, 112, 113, 115, 117, 119, 120, 122, 124, 126, 128, 130,
    132, 134, 136, 138, 140, 142, 145, 147, 149, 151, 154, 156, 158, 161, 163, 166, 168, 171, 174, 176,
    179, 182, 185, 187, 190, 193, 196, 199, 202, 205, 209, 212, 215, 218, 222, 225, 229, 232, 236, 239,
    243, 247, 251, 254, 258, 262, 266, 270, 275, 279, 283, 287, 292, 296, 301, 305, 310, 315, 320, 325,
    330, 335, 340, 345, 350, 356, 361, 367, 372, 378, 384, 390, 396, 402, 408, 414, 421, 427, 434, 440,
    447, 454, 461, 468, 475, 483, 490, 498, 505, 513, 521, 529, 537, 545, 554, 562, 571, 579, 588, 600};

constexpr int64_t kSimpleSpeeds[9] = {2, 4, 6, 8, 10, 12, 14, 16, 19};
constexpr int64_t kSimpleForces[9] = {15, 30, 45, 60, 75, 90, 105, 120, 160};

} // namespace

CQV_MivoCutter_DovrelKarto2::CQV_MivoCutter_DovrelKarto2() : m_Settings(this, "DovrelKarto2")
{
    m_Kind = 59;
    m_Brand.SetString("Dovrel karto 2");
    m_Key.SetString("karto2");
    AddModelObject(&m_Settings);
    m_Features = 0x160ea37f;
    m_Features2 |= 0x40;
}

bool CQV_MivoCutter_DovrelKarto2::SelectModel(const CQV_String& name)
{
    if (!name.IsEqual(kModelText, true))
        return false;
    m_ModelIndex = 0;
    return true;
}

CQV_MivoDevice* CQV_MivoCutter_DovrelKarto2::CreateDevice() { return new CQV_MivoDeviceDovrelKarto2(this); }

CQV_String& CQV_MivoCutter_DovrelKarto2::GetModelName(CQV_String& out)
{
    if (m_ModelIndex == 0)
        out.SetString(kModelText);
    else
        out.Empty();
    return out;
}

void CQV_MivoCutter_DovrelKarto2::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString(kModelText);
}

void CQV_MivoCutter_DovrelKarto2::GetSpeedRange(int64_t* min, int64_t* max)
{
    if (min)
        *min = 1;
    if (max)
        *max = Simple() ? 9 : 19;
}

void CQV_MivoCutter_DovrelKarto2::GetForceRange(int64_t* min, int64_t* max)
{
    if (min)
        *min = 1;
    if (max)
        *max = Simple() ? 9 : 160;
}

int64_t CQV_MivoCutter_DovrelKarto2::FullSpeedValue(int64_t s) { return s >= 1 && s <= 19 ? kSpeeds[s - 1] : 5000; }

int64_t CQV_MivoCutter_DovrelKarto2::FullSpeedSetting(int64_t v)
{
    for (int64_t s = 1; s <= 19; ++s)
        if (kSpeeds[s - 1] >= v)
            return s;
    return 19;
}

int64_t CQV_MivoCutter_DovrelKarto2::FullForceValue(int64_t p) { return p >= 1 && p <= 160 ? kForces[p - 1] : 300; }

int64_t CQV_MivoCutter_DovrelKarto2::FullForceSetting(int64_t g)
{
    for (int64_t p = 1; p <= 160; ++p)
        if (kForces[p - 1] >= g)
            return p;
    return 160;
}

int64_t CQV_MivoCutter_DovrelKarto2::GetSpeedValue(int64_t setting)
{
    if (!Simple())
        return FullSpeedValue(setting);
    return setting >= 1 && setting <= 9 ? FullSpeedValue(SpeedFromSimple(setting)) : kSpeeds[0];
}

int64_t CQV_MivoCutter_DovrelKarto2::GetSpeedSetting(int64_t value)
{
    const int64_t full = FullSpeedSetting(value);
    return Simple() ? SpeedToSimple(full) : full;
}

int64_t CQV_MivoCutter_DovrelKarto2::GetForceValue(int64_t setting)
{
    return Simple() ? FullForceValue(ForceFromSimple(setting)) : FullForceValue(setting);
}

int64_t CQV_MivoCutter_DovrelKarto2::GetForceSetting(int64_t grams)
{
    const int64_t full = FullForceSetting(grams);
    return Simple() ? ForceToSimple(full) : full;
}

void CQV_MivoCutter_DovrelKarto2::FormatSpeed(int64_t setting, CQV_String& out)
{
    if (Simple())
        out.Format("%d", static_cast<int>(setting));
    else
        out.Format("%.1fmm/s (%d)", static_cast<double>(GetSpeedValue(setting)) / 100.0, static_cast<int>(setting));
}

void CQV_MivoCutter_DovrelKarto2::FormatForce(int64_t setting, CQV_String& out)
{
    if (Simple())
        out.Format("%d", static_cast<int>(setting));
    else
        out.Format("%dg (%d)", static_cast<int>(GetForceValue(setting)), static_cast<int>(setting));
}

int64_t CQV_MivoCutter_DovrelKarto2::SpeedFromSimple(int64_t level)
{
    if (!Simple())
        return level;
    return level >= 1 && level <= 9 ? kSimpleSpeeds[level - 1] : 1;
}

int64_t CQV_MivoCutter_DovrelKarto2::SpeedToSimple(int64_t s)
{
    if (!Simple())
        return s;
    if (s < 3)
        return 1;
    if (s < 5)
        return 2;
    if (s < 7)
        return 3;
    if (s < 9)
        return 4;
    if (s <= 10)
        return 5;
    if (s < 13)
        return 6;
    if (s < 15)
        return 7;
    if (s <= 16)
        return 8;
    if (s < 20)
        return 9;
    return 1;
}

int64_t CQV_MivoCutter_DovrelKarto2::ForceFromSimple(int64_t level)
{
    if (!Simple())
        return level;
    return level >= 1 && level <= 9 ? kSimpleForces[level - 1] : 15;
}

int64_t CQV_MivoCutter_DovrelKarto2::ForceToSimple(int64_t p)
{
    if (!Simple())
        return p;
    const int64_t limits[8] = {20, 40, 50, 70, 80, 100, 110, 130};
    for (int i = 0; i < 8; ++i)
        if (p <= limits[i])
            return i + 1;
    return 9;
}

void CQV_MivoCutter_DovrelKarto2::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_D, x, y); }
