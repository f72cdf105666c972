#pragma once
// The Master Vinyl Cutter: one record, listed as "VC2000".

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Brands.h"

class CQV_MivoCutter_MasterVinylCutter : public CQV_MivoCutter {
public:
    CQV_MivoCutter_MasterVinylCutter();

    int GetOriginCorner() const override { return 3; }
    bool SendsSpeedAndForce() const override { return false; }
    int GetMatBrandCode() const override { return 31; }
    bool SelectModel(const CQV_String& name) override;
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void FillModelList(CQV_ControlDropList& list) override;

    CQV_MivoCutterSettings_MasterVinylCutter m_Settings;
};
