#pragma once
// The Roland cutters: five machine models, listed in registration order, whose origin
// lies bottom left except the STIKA's, at the top left.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_Roland : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Roland();

    int GetOriginCorner() const override { return m_ModelIndex == 4 ? 0 : 2; }
    int GetMatBrandCode() const override { return 44; }
    CQV_MivoDevice* CreateDevice() override;
    // 0 CX, 1 GS, 3 PNC, 4 STIKA; 2 and every other index the GX.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_Roland m_CX, m_GX, m_GS, m_PNC, m_STIKA;
};
