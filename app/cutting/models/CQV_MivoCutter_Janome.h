#pragma once
// The Janome Artistic Edge: one record, its origin at the bottom left; every text
// selects its one model.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Brands.h"

class CQV_MivoCutter_Janome : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Janome();

    int GetOriginCorner() const override { return 2; }
    int GetMatBrandCode() const override { return 25; }
    bool SelectModel(const CQV_String&) override;
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_JanomeArtisticCut m_Settings;
};
