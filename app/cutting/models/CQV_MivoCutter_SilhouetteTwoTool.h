#pragma once
// The Silhouette models with two tool carriages: the CAMEO 3 and the Curio, each one
// fixed model with its two-tool record.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_TwoTool.h"

// What the two models share: a fixed model name, their forces and their orientation.
class CQV_MivoCutter_SilhouetteTwoToolBase : public CQV_MivoCutter {
public:
    int GetOriginCorner() const override { return 0; }
    int GetMatBrandCode() const override { return m_nMatCode; }
    bool SelectModel(const CQV_String&) override { return false; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    CQV_String& GetModelName(CQV_String& out) override;
    void FillModelList(CQV_ControlDropList& list) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void ToDeviceOrientation(double* x, double* y) override;

protected:
    CQV_MivoCutter_SilhouetteTwoToolBase(int32_t kind, const char* brand, const char* key, int matCode,
                                         const char* modelText);

    int m_nMatCode;
    const char* m_pModelText;
};

class CQV_MivoCutter_SilhouetteCameo3 : public CQV_MivoCutter_SilhouetteTwoToolBase {
public:
    CQV_MivoCutter_SilhouetteCameo3();
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }

    CQV_MivoCutterSettings_SilhouetteCameo3 m_Settings;
};

class CQV_MivoCutter_SilhouetteCurio : public CQV_MivoCutter_SilhouetteTwoToolBase {
public:
    CQV_MivoCutter_SilhouetteCurio();
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }

    CQV_MivoCutterSettings_SilhouetteCurio m_Settings;
};
