#pragma once
// The MyDigiDi cutters: the Curve and the Pro, two automatic-mark records, speeds in
// steps of 50 mm/s.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_MyDigiDi : public CQV_MivoCutter {
public:
    CQV_MivoCutter_MyDigiDi();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 33; }
    bool SelectModel(const CQV_String& name) override;
    CQV_MivoDevice* CreateDevice() override;
    // Index 1 is the Pro, every other index the Curve.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    int64_t GetSpeedValue(int64_t setting) override { return 50 * setting; }
    int64_t GetSpeedSetting(int64_t value) override { return value / 50; }
    void FormatSpeed(int64_t setting, CQV_String& out) override;

    CQV_MivoCutterSettings_KoalaAutoMark m_Curve;
    CQV_MivoCutterSettings_KoalaAutoMark m_Pro;
};
