#pragma once
// The GCC cutters: 26 records, 23 of them listed by name. The 52-inch models answer
// with the records of their 24-inch siblings, and three records serve indices that no
// list shows.

#include <memory>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Gcc.h"

class CQV_MivoCutter_Gcc : public CQV_MivoCutter {
public:
    CQV_MivoCutter_Gcc();

    int GetOriginCorner() const override { return 3; }
    int GetMatBrandCode() const override { return 17; }
    CQV_MivoDevice* CreateDevice() override;
    CQV_MivoCutterSettings* GetSettings() override;
    void GetDisplayName(CQV_String& out) override { out = m_Brand; }
    void GetSpeedRange(int64_t* min, int64_t* max) override;
    void GetForceRange(int64_t* min, int64_t* max) override;
    void FormatSpeed(int64_t setting, CQV_String& out) override;
    void FormatForce(int64_t setting, CQV_String& out) override;

    // In construction order; the first is the record of indices no model names.
    std::vector<std::unique_ptr<CQV_MivoCutterSettings_Gcc>> m_Records;
};
