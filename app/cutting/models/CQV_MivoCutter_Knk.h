#pragma once
// The KNK cutters: six machine models by their registered names; the MaxxAir counts its
// speeds in two steps, the others in 50 mm/s.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Brands.h"

class CQV_MivoCutter_Knk : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Knk();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 28; }
    CQV_MivoDevice* CreateDevice() override;
    // Index i of 0 to 5 is the i-th model; any other the Groove-E.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    // The XL's dialect has no speed or force word: its own panel sets both.
    bool SendsSpeedAndForce() const override;
    int64_t GetSpeedValue(int64_t setting) override;
    int64_t GetSpeedSetting(int64_t value) override;
    void FormatSpeed(int64_t setting, CQV_String& out) override;
    // The drivers' speeds for a travel in mm/s, and back, count as the speed list does.
    int64_t SpeedToMmPerSec(int64_t speed) override { return GetSpeedValue(speed); }
    int64_t MmPerSecToSpeed(int64_t mmPerSec) override { return GetSpeedSetting(mmPerSec); }

    CQV_MivoCutterSettings_KnkGroovee m_Groovee;
    CQV_MivoCutterSettings_KnkMaxx m_Maxx;
    CQV_MivoCutterSettings_KnkMaxxAir m_MaxxAir;
    CQV_MivoCutterSettings_KnkXl m_Xl;
    CQV_MivoCutterSettings_KnkZing m_Zing;
    CQV_MivoCutterSettings_KnkZingAir m_ZingAir;
};
