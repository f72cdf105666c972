#pragma once
// The Black Cat cutters: four models by index, 0 "Cougar", 1 "Lynx", 2 "Cougar Plus",
// 3 "Cougar Pro", with the origin at the far corner (both axes mirrored). The Lynx
// counts speed in steps of 50 mm/s; the others in mm/s less one, in fives above 10.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_BlackCat : public CQV_MivoCutter {
public:
    enum : int64_t { kCougar = 0, kLynx = 1, kCougarPlus = 2, kCougarPro = 3 };

    CQV_MivoCutter_BlackCat();

    int GetOriginCorner() const override { return 3; }
    int GetTypeCode() const override { return 4; }
    // Only the four names exactly as listed select a model.
    bool SelectModel(const CQV_String& name) override;
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out.SetString("Black Cat Cougar/Lynx"); }
    CQV_String& GetModelName(CQV_String& out) override;
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    int64_t SpeedToMmPerSec(int64_t speed) override;
    int64_t MmPerSecToSpeed(int64_t mmPerSec) override;
    void FormatSpeed(int64_t setting, CQV_String& out) override;

    CQV_MivoCutterSettings_BlackCat m_Cougar;
    CQV_MivoCutterSettings_BlackCat m_Lynx;
    CQV_MivoCutterSettings_BlackCat m_CougarPlus;
    CQV_MivoCutterSettings_BlackCatPro m_CougarPro;
};
