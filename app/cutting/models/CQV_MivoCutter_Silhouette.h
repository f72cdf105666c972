#pragma once
// The Silhouette cutters of the first generations: the SD with its one record, and the
// Portrait and CAMEO models that are the SD's member with their own names, drivers and
// model index.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Silhouette.h"

class CQV_MivoCutter_Silhouette : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Silhouette();

    int GetOriginCorner() const override { return 0; }
    int GetMatBrandCode() const override { return 49; }
    bool SelectModel(const CQV_String& name) override;
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    // 0 "SD", 1 "CAMEO", 2 "Portrait"; another index leaves the text as it was.
    CQV_String& GetModelName(CQV_String& out) override;
    void FillModelList(CQV_ControlDropList& list) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void ToDeviceOrientation(double* x, double* y) override;

    CQV_MivoCutterSettings_Silhouette m_Settings;

protected:
    // After the SD's construction: what a sibling model's row changes.
    void BecomeSibling(const char* brand, const char* key, int64_t index, const char* listText);

    const char* m_pListText = "SD";
};

class CQV_MivoCutter_SilhouettePortrait : public CQV_MivoCutter_Silhouette {
public:
    CQV_MivoCutter_SilhouettePortrait();
    // Index 0 is the SD's: the Portrait takes 2 for it.
    void SetModelIndex(int64_t index) override { m_ModelIndex = index == 0 ? 2 : index; }
    CQV_MivoDevice* CreateDevice() override;
};

class CQV_MivoCutter_SilhouetteCameo : public CQV_MivoCutter_Silhouette {
public:
    CQV_MivoCutter_SilhouetteCameo();
    void SetModelIndex(int64_t index) override { m_ModelIndex = index == 0 ? 1 : index; }
    CQV_MivoDevice* CreateDevice() override;
};
