#pragma once
// The Xyron Wishblade: one model, driven as the first Silhouette is, whose axes run
// turned against the page's.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_Xyron : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Xyron();

    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out.SetString("Xyron Wishblade"); }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    // Unturned, the cutter's x runs down the page from its foot and its y along the page.
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_Xyron m_Settings;
};
