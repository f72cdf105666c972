#pragma once
// The Katana cutter: one model, "BYF", whose origin lies at the far corner (both axes
// mirrored). Speed and force are the cutter's own numbers, speed taken as mm/s.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"

class CQV_MivoCutter_Katana : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Katana();

    int GetOriginCorner() const override { return 3; }
    int GetTypeCode() const override { return 26; }
    bool SelectModel(const CQV_String& name) override;
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_RegMarks; }
    void GetDisplayName(CQV_String& out) override { out.SetString("Katana"); }
    void FillModelList(CQV_ControlDropList& list) override;
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;

    CQV_MivoCutterSettings_Katana m_Settings;
    CQV_MivoRegMarks m_RegMarks;
};
