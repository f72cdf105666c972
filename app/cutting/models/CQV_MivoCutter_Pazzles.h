#pragma once
// The Pazzles cutters: the Inspiration and the Vue, each one record with its origin at
// the top right and a tenth of an inch of uncut mat on every side.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_PazzlesVue : public CQV_MivoCutter {
public:
    CQV_MivoCutter_PazzlesVue();

    int GetOriginCorner() const override { return 1; }
    int GetMatBrandCode() const override { return 35; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_PazzlesVue m_Settings;
};

class CQV_MivoCutter_Pazzles : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Pazzles();

    int GetOriginCorner() const override { return 1; }
    int GetMatBrandCode() const override { return 34; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out.SetString("Pazzles Inspiration"); }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_Pazzles m_Settings;
};
