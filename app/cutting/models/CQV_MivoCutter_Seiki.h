#pragma once
// The Seiki cutters: one record, listed as "T Series".
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_Seiki : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Seiki();

    int GetOriginCorner() const override { return 3; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out.SetString("Seiki"); }
    void FillModelList(CQV_ControlDropList& list) override;

    CQV_MivoCutterSettings_Seiki m_Settings;
};
