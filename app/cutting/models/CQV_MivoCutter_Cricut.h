#pragma once
// The Cricut: a brand whose cutters this program cannot reach. Its driver opens nothing
// and sends nothing, so the catalogue does not offer it: a listed cutter that cuts
// nothing would mislead.

#include "app/cutting/settings/CQV_MivoCutter.h"

class CQV_MivoCutter_Cricut : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Cricut();

    int GetOriginCorner() const override { return 0; }
    int GetTypeCode() const override { return 8; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutMaterialPresetManager* GetMaterialPresetManager() override { return nullptr; }

    // Never registered: it keeps the values of its construction.
    CQV_MivoCutterSettings m_Settings;
};
