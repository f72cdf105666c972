#pragma once
// The Redsail cutters: one record, listed by its registered name.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_Redsail : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Redsail();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 41; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }

    CQV_MivoCutterSettings_Redsail m_Settings;
};
