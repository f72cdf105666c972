#pragma once
// The Foison cutters: the C series, its Pro and the S series. The S series answers to
// index 3 although it is listed third.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Brands.h"

class CQV_MivoCutter_Foison : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Foison();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 13; }
    bool SelectModel(const CQV_String& name) override;
    // A position in the model list selects the index its text selects: the third entry,
    // "S24/48", is index 3.
    void SelectModelAt(int64_t position) override;
    int64_t GetModelPosition() const override;
    CQV_MivoDevice* CreateDevice() override;
    // 3 the S series, 1 the Pro, every other index the C series.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    // 0, 1 and 3 give the listed texts; another index leaves the text as it was.
    CQV_String& GetModelName(CQV_String& out) override;
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    int64_t GetSpeedValue(int64_t setting) override { return 50 * setting; }
    int64_t GetSpeedSetting(int64_t value) override { return value / 50; }
    void FormatSpeed(int64_t setting, CQV_String& out) override;
    // The drivers' speeds for a travel in mm/s, and back, count as the speed list does.
    int64_t SpeedToMmPerSec(int64_t speed) override { return GetSpeedValue(speed); }
    int64_t MmPerSecToSpeed(int64_t mmPerSec) override { return GetSpeedSetting(mmPerSec); }

    CQV_MivoCutterSettings_Foison m_Cx;
    CQV_MivoCutterSettings_FoisonPro m_CxPro;
    CQV_MivoCutterSettings_Foison m_Sx;
};
