#pragma once
// The Hesket Wendo cutter: one record, its origin at the top right, and device x
// running against the document's x.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Hesket.h"

class CQV_MivoCutter_Hesket : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Hesket();

    int GetOriginCorner() const override { return 1; }
    int GetMatBrandCode() const override { return 10; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out.SetString("Hesket Wendo"); }
    void FillModelList(CQV_ControlDropList& list) override;
    double DeviceToInternalX(double x) override { return -CQV_MivoCutter::DeviceToInternalX(x); }
    double InternalToDeviceX(double x) override { return -CQV_MivoCutter::InternalToDeviceX(x); }
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_Hesket m_Settings;
};
