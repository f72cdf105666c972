#pragma once
// The Ramtin cutters: three machine texts over one record, and a mark set of the model's
// own.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_Ramtin : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Ramtin();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 40; }
    bool SelectModel(const CQV_String& name) override;
    // The registered name for the first machine; the machine's text for the other two, so
    // that the choice of a UK720 or UK1350 is found again at the next start.
    CQV_String& GetModelName(CQV_String& out) override;
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_RegMarks; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void FillModelList(CQV_ControlDropList& list) override;

    CQV_MivoCutterSettings_Ramtin m_Settings;
    CQV_MivoRegMarks m_RegMarks;
};
