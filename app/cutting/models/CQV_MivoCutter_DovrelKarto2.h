#pragma once
// The Dovrel Karto 2 cutter: one model with a full and a simple (1-9 level) way of
// giving speed and force, and its own mapping of points to the cutter's corner.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_DovrelKarto2 : public CQV_MivoCutter {
public:
    CQV_MivoCutter_DovrelKarto2();

    int GetOriginCorner() const override { return 0; }
    int GetMatBrandCode() const override { return 53; }
    bool SelectModel(const CQV_String& name) override;
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    CQV_String& GetModelName(CQV_String& out) override;
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    int64_t GetSpeedValue(int64_t setting) override;
    int64_t GetSpeedSetting(int64_t value) override;
    void FormatSpeed(int64_t setting, CQV_String& out) override;
    void FormatForce(int64_t setting, CQV_String& out) override;
    int64_t GetForceValue(int64_t setting) override;
    int64_t GetForceSetting(int64_t grams) override;
    int64_t SpeedToSimple(int64_t setting) override;
    int64_t ForceToSimple(int64_t setting) override;
    int64_t SpeedFromSimple(int64_t level) override;
    int64_t ForceFromSimple(int64_t level) override;
    void ToDeviceOrientation(double* x, double* y) override;

    // The full-mode tables: hundredths of mm/s of settings 1-19, grams of settings 1-160.
    static int64_t FullSpeedValue(int64_t setting);
    static int64_t FullSpeedSetting(int64_t value);
    static int64_t FullForceValue(int64_t setting);
    static int64_t FullForceSetting(int64_t grams);

    CQV_MivoCutterSettings_DovrelKarto2 m_Settings;

private:
    bool Simple() { return m_Settings.m_bUseSimpleSpeedForce; }
};
