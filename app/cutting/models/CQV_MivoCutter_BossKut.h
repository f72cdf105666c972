#pragma once
// The Boss Kut Gazelle: one record, its origin at the bottom right, nine speeds and six
// forces.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_BossKut : public CQV_MivoCutter {
public:
    CQV_MivoCutter_BossKut();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 14; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out.SetString("Boss Kut Gazelle"); }
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;

    CQV_MivoCutterSettings_Gazelle m_Settings;
};
