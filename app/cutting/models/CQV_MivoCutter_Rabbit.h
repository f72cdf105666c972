#pragma once
// The Rabbit cutters: the HX-G and the HX-N, listed by their registered names.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_Rabbit : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Rabbit();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 39; }
    CQV_MivoDevice* CreateDevice() override;
    // Index 1 is the HX-N, every other index the HX-G.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }

    CQV_MivoCutterSettings_Rabbit_HX_G m_HxG;
    CQV_MivoCutterSettings_Rabbit_HX_N m_HxN;
};
