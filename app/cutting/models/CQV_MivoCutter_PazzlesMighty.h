#pragma once
// The Pazzles Mighty Cutter: one model, its origin at the mat's far corner, driven in its
// own pen-move dialect.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_PazzlesMighty : public CQV_MivoCutter {
public:
    CQV_MivoCutter_PazzlesMighty();

    int GetOriginCorner() const override { return 3; }
    // The Inspiration's code: the two share their mats.
    int GetTypeCode() const override { return 34; }
    int GetMatBrandCode() const override { return 34; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out.SetString("Pazzles Mighty Cutter"); }
    // Only "Mighty Cutter", in this letter case.
    bool SelectModel(const CQV_String& name) override;
    void FillModelList(CQV_ControlDropList& list) override;

    CQV_MivoCutterSettings_PazzlesMighty m_Settings;
};
