/*
 * Declares a cutter with fixed answers for corner and mat brand, one settings object, and a device
 * made on request.
 */
#pragma once
// The ASC365 cutter: one record with marks located by hand, listed as "ASC-1".

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutter_Asc365 : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Asc365();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 3; }
    bool SelectModel(const CQV_String& name) override;
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void FillModelList(CQV_ControlDropList& list) override;

    // Held by value and built with a pointer to this cutter; what GetSettings returns ends with
    // the cutter.
    CQV_MivoCutterSettings_Asc365 m_Settings;
};
