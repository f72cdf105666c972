#pragma once
// A cutter model of one settings record, for tests of the settings and presets.

#include "app/cutting/settings/CQV_MivoCutter.h"

class TestCutter : public CQV_MivoCutter {
public:
    explicit TestCutter(const char* key = "Test") : m_Settings(this, key) { AddModelObject(&m_Settings); }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    // Device points lie as on the page, so expected commands read like the page.
    void ToDeviceOrientation(double*, double*) override {}
    CQV_MivoCutterSettings m_Settings;
};
