#pragma once
// The Graphtec cutters: seven machine models by their registered names and a record for
// any other index, each record with the Graphtec's own registration marks.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Graphtec.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"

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

// The Graphtec cutters reached through a printer driver of another platform: the model
// keeps its record, presets and marks for the files that name it, but it has no driver
// here and the catalogue does not offer it.
class CQV_MivoCutterSettings_GraphtecPrinter : public CQV_MivoCutterSettings {
public:
    CQV_MivoCutterSettings_GraphtecPrinter(CQV_MivoCutter* owner, const char* key) : CQV_MivoCutterSettings(owner, key) {}
};

class CQV_MivoCutter_GraphtecPrinter : public CQV_MivoCutter {
public:
    CQV_MivoCutter_GraphtecPrinter();

    int GetOriginCorner() const override { return 0; }
    int GetMatBrandCode() const override { return 16; }
    // No driver: the printer driver it stands for is not part of this platform.
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_RegMarks; }
    CQV_MivoCutMaterialPresetManager* GetMaterialPresetManager() override { return &m_Materials; }
    CQV_MivoCutMaterialPreset* GetDefaultMaterialPreset() { return &m_DefaultMaterial; }
    void GetDisplayName(CQV_String& out) override { out.SetString("Graphtec/CraftROBO (Printer Driver)"); }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_GraphtecPrinter m_Settings;
    CQV_MivoCutMaterialPresetManager m_Materials;
    CQV_MivoCutMaterialPreset m_DefaultMaterial;
    CQV_MivoRegMarksSilhouette m_RegMarks;
};
