#pragma once
// The KOALA cutters: an automatic-mark and a manual-mark model, speeds in steps of
// 50 mm/s; and the two partner models built on them, which keep the first record's
// preferences under a prefix of their own.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_FoisonKoala : public CQV_MivoCutter {
public:
    CQV_MivoCutter_FoisonKoala();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 29; }
    bool SelectModel(const CQV_String& name) override;
    CQV_MivoDevice* CreateDevice() override;
    // Index 1 is the manual model, every other index the automatic one.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    int64_t GetSpeedValue(int64_t setting) override { return 50 * setting; }
    int64_t GetSpeedSetting(int64_t value) override { return value / 50; }
    void FormatSpeed(int64_t setting, CQV_String& out) override;

    CQV_MivoCutterSettings_KoalaAutoMark m_Auto;
    CQV_MivoCutterSettings_KoalaManual m_Manual;
};

class CQV_MivoCutter_DovrelKoala : public CQV_MivoCutter_FoisonKoala {
public:
    CQV_MivoCutter_DovrelKoala();
    int GetMatBrandCode() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override;
    void FillModelList(CQV_ControlDropList& list) override;
    // The first record's keys under "<key>_mydigidi".
    virtual void SavePrefs(QV_PREFS* prefs);
    virtual void LoadPrefs(QV_PREFS* prefs);
};

class CQV_MivoCutter_DovrelKarto2Zagg : public CQV_MivoCutter_FoisonKoala {
public:
    CQV_MivoCutter_DovrelKarto2Zagg();
    int GetMatBrandCode() const override { return 52; }
    CQV_MivoDevice* CreateDevice() override;
    void FillModelList(CQV_ControlDropList& list) override;
    // The first record's keys under "<key>_dovrelkarto2zg".
    virtual void SavePrefs(QV_PREFS* prefs);
    virtual void LoadPrefs(QV_PREFS* prefs);
};
