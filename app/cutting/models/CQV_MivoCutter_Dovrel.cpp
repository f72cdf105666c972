#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"

#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {

const char* const kKartoModelText = "karto";

constexpr int64_t kKartoSpeeds[9] = {12, 28, 48, 68, 94, 126, 160, 204, 250};
constexpr int64_t kKartoCutForces[6] = {64, 89, 111, 133, 148, 160};
constexpr int64_t kKartoDrawForces[6] = {30, 34, 38, 42, 46, 50};

}  // namespace

CQV_MivoCutter_Dovrel::CQV_MivoCutter_Dovrel() : m_Settings(this, "DovrelKarto")
{
    m_Kind = 58;
    m_Brand.SetString("Dovrel");
    m_Key.SetString("dovrelkarto");
    AddModelObject(&m_Settings);
    m_Features = 0x160ea27f;
    m_Features2 |= 0x40;
}

bool CQV_MivoCutter_Dovrel::SelectModel(const CQV_String& name)
{
    if (!name.IsEqual(kKartoModelText, true))
        return false;
    m_ModelIndex = 0;
    return true;
}

CQV_MivoDevice* CQV_MivoCutter_Dovrel::CreateDevice() { return new CQV_MivoDeviceDovrelKarto(this); }

CQV_String& CQV_MivoCutter_Dovrel::GetModelName(CQV_String& out)
{
    if (m_ModelIndex == 0)
        out.SetString(kKartoModelText);
    else
        out.Empty();
    return out;
}

void CQV_MivoCutter_Dovrel::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString(kKartoModelText);
}

void CQV_MivoCutter_Dovrel::GetSpeedRange(int64_t* min, int64_t* max)
{
    if (min)
        *min = 1;
    if (max)
        *max = Simple() ? 9 : 250;
}

void CQV_MivoCutter_Dovrel::GetForceRange(int64_t* min, int64_t* max)
{
    if (min)
        *min = 1;
    if (max)
        *max = Simple() ? 6 : 160;
}

void CQV_MivoCutter_Dovrel::FormatSpeed(int64_t setting, CQV_String& out)
{
    out.Format(Simple() ? "%d" : "%d v", static_cast<int>(setting));
}

void CQV_MivoCutter_Dovrel::FormatForce(int64_t setting, CQV_String& out)
{
    out.Format(Simple() ? "%d" : "%d f", static_cast<int>(setting));
}

bool CQV_MivoCutter_Dovrel::IsDrawMaterial()
{
    CQV_MivoCutMaterialPresetManager* m = m_Settings.GetMaterialPresetManager();
    const CQV_MivoCutMaterialPreset* p = m ? m->GetCurrent(nullptr) : nullptr;
    return p && p->m_nType == QV_PRESET_DRAW;
}

int64_t CQV_MivoCutter_Dovrel::SpeedToLevel(int64_t speed)
{
    if (!Simple())
        return speed;
    if (speed < 13 || speed > 250)
        return 1;
    for (int level = 2; level <= 9; ++level)
        if (speed <= kKartoSpeeds[level - 1])
            return level;
    return 1;
}

int64_t CQV_MivoCutter_Dovrel::LevelToSpeed(int64_t level)
{
    if (!Simple())
        return level;
    return level >= 1 && level <= 9 ? kKartoSpeeds[level - 1] : kKartoSpeeds[0];
}

int64_t CQV_MivoCutter_Dovrel::ForceToLevel(int64_t force)
{
    if (!Simple())
        return force;
    const int64_t* table = IsDrawMaterial() ? kKartoDrawForces : kKartoCutForces;
    // Each level takes the values above the one below it, up to its own.
    for (int level = 1; level <= 5; ++level)
        if (force <= table[level - 1])
            return level;
    return 6;
}

int64_t CQV_MivoCutter_Dovrel::LevelToForce(int64_t level)
{
    if (!Simple())
        return level;
    const int64_t* table = IsDrawMaterial() ? kKartoDrawForces : kKartoCutForces;
    return level >= 1 && level <= 6 ? table[level - 1] : table[0];
}

void CQV_MivoCutter_Dovrel::OrientForDevice(double* x, double* y)
{
    if (!x || !y)
        return;
    const QV_CUT_ORIENTATION& o = g_MivoCutOrientation;
    if (o.angle == 0)
        return;
    const double oldX = *x;
    *x = static_cast<double>(m_Settings.m_nUnitsPerInchY) * o.areaHeight - *y;
    *y = oldX;
}
