#pragma once
// The KNK Force: one record kept without a model name, a fixed model text and a
// camera that reads the marks of mark type 11.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_KnkForce : public CQV_MivoCutter {
public:
    CQV_MivoCutter_KnkForce();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 28; }
    // One model: the index stays, and every text selects it.
    void SetModelIndex(int64_t) override {}
    bool SelectModel(const CQV_String&) override { return true; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_KnkForce m_Settings;
};
