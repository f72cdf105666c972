#pragma once
// The Graphtec cutters: seven machine models by their registered names and a record for
// any other index, each record with the Graphtec's own registration marks.

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings_Graphtec.h"

class CQV_MivoCutter_Graphtec : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Graphtec();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 16; }
    CQV_MivoDevice* CreateDevice() override;
    // Index i of 0 to 6 is the i-th machine model; any other the "Graphtec" record.
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out.SetString("Graphtec/CraftROBO"); }
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_Graphtec m_CC100, m_CC200, m_CC300, m_CE3000, m_CE5000, m_CE6000, m_FC, m_Graphtec;
};
