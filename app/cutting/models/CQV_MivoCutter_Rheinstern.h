#pragma once
// The Rheinstern cutters: one machine, "LB", with its own record; any other index falls
// back to the brand's record.
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_Rheinstern : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Rheinstern();

    int GetOriginCorner() const override { return 3; }
    int GetTypeCode() const override { return 43; }
    bool SelectModel(const CQV_String& name) override;
    CQV_String& GetModelName(CQV_String& out) override;
    CQV_MivoDevice* CreateDevice() override;
    // Index 0 is the LB, every other index the brand's record.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out.SetString("Rheinstern"); }
    void FillModelList(CQV_ControlDropList& list) override;

    CQV_MivoCutterSettings_Rheinstern m_Rheinstern;
    CQV_MivoCutterSettings_RheinsternLB m_LB;
};
