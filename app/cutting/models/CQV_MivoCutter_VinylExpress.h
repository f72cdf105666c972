#pragma once
// The Vinyl Express cutters: four series by their registered names and a record for any
// other index.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Brands.h"

class CQV_MivoCutter_VinylExpress : public CQV_MivoCutter {
public:
    CQV_MivoCutter_VinylExpress();

    int GetOriginCorner() const override { return 3; }
    bool SendsSpeedAndForce() const override { return false; }
    CQV_MivoDevice* CreateDevice() override;
    // 0 Lynx, 1 Q Series, 2 QE, 3 R Series; any other the "VinylExpress" record.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }

    CQV_MivoCutterSettings_VinylExpress m_VinylExpress;
    CQV_MivoCutterSettings_VinylExpressQ m_Q;
    CQV_MivoCutterSettings_VinylExpressQE m_QE;
    CQV_MivoCutterSettings_VinylExpressR m_R;
    CQV_MivoCutterSettings_VinylExpressLynx m_Lynx;
};
