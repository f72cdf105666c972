#pragma once
// The GCC i-Craft: one model, number 23 in the GCC model numbering that its connection
// uses. Speed shows in cm/s (three a step) and force in grams (five a step).

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Gcc.h"

class CQV_MivoCutter_GccICraft : public CQV_MivoCutter {
public:
    enum : int64_t { kGccModelNumber = 23 };

    CQV_MivoCutter_GccICraft();

    int GetOriginCorner() const override { return 0; }
    int GetTypeCode() const override { return 19; }
    // Whatever the name: the one model.
    bool SelectModel(const CQV_String&) override
    {
        m_ModelIndex = kGccModelNumber;
        return true;
    }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out.SetString("GCC i-Craft"); }
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void FormatSpeed(int64_t setting, CQV_String& out) override;
    void FormatForce(int64_t setting, CQV_String& out) override;
    // Unturned, the cutter's y runs up the page from its foot; turned, the axes swap.
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_GccICraft m_Settings;
};
