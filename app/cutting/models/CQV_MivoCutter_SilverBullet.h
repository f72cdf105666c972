#pragma once
// The Silver Bullet cutters: the Professional and the Platinum Pro, with speeds of 1 mm/s
// steps up to 10 mm/s and 5 mm/s steps above.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_SilverBullet.h"

class CQV_MivoCutter_SilverBullet : public CQV_MivoCutter {
public:
    CQV_MivoCutter_SilverBullet();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 54; }
    CQV_MivoDevice* CreateDevice() override;
    // Index 1 is the Platinum Pro, every other index the Professional.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    int64_t GetSpeedValue(int64_t setting) override { return setting <= 9 ? setting + 1 : 5 * setting - 35; }
    int64_t GetSpeedSetting(int64_t value) override { return value <= 10 ? value - 1 : (value - 10) / 5 + 9; }
    void FormatSpeed(int64_t setting, CQV_String& out) override;
    int64_t SpeedToMmPerSec(int64_t speed) override { return GetSpeedValue(speed); }
    int64_t MmPerSecToSpeed(int64_t mmPerSec) override { return GetSpeedSetting(mmPerSec); }

    CQV_MivoCutterSettings_SilverBullet m_Professional;
    CQV_MivoCutterSettings_SilverBulletPlatinumPro m_PlatinumPro;
};
