#pragma once
// Settings of one Graphtec machine model, as far as they are built: the record of the
// base class with the Graphtec's own mark set, which the cutter finds itself. The
// model's reset values and presets come with the Graphtec driver.

#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoRegMarksBase.h"

class CQV_MivoCutterSettings_Graphtec : public CQV_MivoCutterSettings {
public:
    CQV_MivoCutterSettings_Graphtec(CQV_MivoCutter* owner, const char* key) : CQV_MivoCutterSettings(owner, key), m_RegMarks(owner)
    {
        m_RegMarks.ResetDefaults();
    }
    int GetRegMarksMode() const override { return 2; }
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_RegMarks; }

    CQV_MivoRegMarks_Graphtec m_RegMarks;
};
