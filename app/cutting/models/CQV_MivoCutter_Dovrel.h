#pragma once
// The first-generation Karto in the cutter list: one model, the Karto driver, and a
// simple way of giving speed (levels 1-9) and force (levels 1-6, by material kind).

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_Dovrel : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Dovrel();

    int GetOriginCorner() const override { return 0; }
    int GetMatBrandCode() const override { return 52; }
    int GetTypeCode() const override { return 52; }
    bool SelectModel(const CQV_String& name) override;
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out.SetString("Dovrel karto"); }
    CQV_String& GetModelName(CQV_String& out) override;
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    // Slider positions are levels in simple mode, device values otherwise.
    int64_t GetSpeedValue(int64_t setting) override { return SpeedFromSimple(setting); }
    int64_t GetSpeedSetting(int64_t value) override { return SpeedToSimple(value); }
    int64_t GetForceValue(int64_t setting) override { return ForceFromSimple(setting); }
    int64_t GetForceSetting(int64_t value) override { return ForceToSimple(value); }
    void FormatSpeed(int64_t setting, CQV_String& out) override;
    void FormatForce(int64_t setting, CQV_String& out) override;
    int64_t SpeedToSimple(int64_t speed) override { return SpeedToLevel(speed); }
    int64_t ForceToSimple(int64_t force) override { return ForceToLevel(force); }
    int64_t SpeedFromSimple(int64_t level) override { return LevelToSpeed(level); }
    int64_t ForceFromSimple(int64_t level) override { return LevelToForce(level); }
    void ToDeviceOrientation(double* x, double* y) override { OrientForDevice(x, y); }

    // In simple mode a speed or force value becomes its level and back (the force by
    // the current material's kind, "draw" or "cut"); otherwise values pass unchanged.
    int64_t SpeedToLevel(int64_t speed);
    int64_t ForceToLevel(int64_t force);
    int64_t LevelToSpeed(int64_t level);
    int64_t LevelToForce(int64_t level);
    // Cutter units, in place: unchanged while the cut is not rotated; a rotated cut
    // turns (x, y) into (units per inch along y x area height - y, x).
    void OrientForDevice(double* x, double* y);

    CQV_MivoCutterSettings_DovrelKarto m_Settings;

private:
    bool Simple() const { return m_Settings.m_bUseSimpleSpeedForce; }
    // The current material preset is a drawing one.
    bool IsDrawMaterial();
};
