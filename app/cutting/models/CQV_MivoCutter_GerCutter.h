#pragma once
// The Gercutter: one record, listed as "PRO".

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_GerCutter : public CQV_MivoCutter {
public:
    CQV_MivoCutter_GerCutter();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 20; }
    bool SelectModel(const CQV_String& name) override;
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void FillModelList(CQV_ControlDropList& list) override;

    CQV_MivoCutterSettings_GerCutter m_Settings;
};
