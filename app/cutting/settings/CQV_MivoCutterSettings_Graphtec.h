#pragma once
// Settings of one Graphtec machine model, as far as they are built: the record of the
// base class with the Graphtec's own mark set, which the cutter finds itself, and the
// Graphtec GPGL as the command language.

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"

class CQV_MivoCutterSettings_Graphtec : public CQV_MivoCutterSettings {
public:
    CQV_MivoCutterSettings_Graphtec(CQV_MivoCutter* owner, const char* key) : CQV_MivoCutterSettings(owner, key), m_RegMarks(owner)
    {
        m_RegMarks.ResetDefaults();
        m_nCommandLanguage = 3;
    }
    // The Graphtec's own GPGL unless the user picks another language.
    void ResetDefaults(uint64_t mask) override
    {
        CQV_MivoCutterSettings::ResetDefaults(mask);
        if (mask & QV_RESET_COMMAND_LANGUAGE)
            m_nCommandLanguage = 3;
    }
    int GetRegMarksReadMode() const override { return 2; }
    // The two languages the machines speak, and their four step sizes.
    void FillCommandLanguageList(CQV_ControlDropList& list) override;
    void ShowCommandLanguage(CQV_ControlDropList& list) override;
    void ReadCommandLanguage(CQV_ControlDropList& list) override;
    void FillStepSizeList(CQV_ControlDropList& list) override;
    void ShowStepSize(CQV_ControlDropList& list) override;
    void ReadStepSize(CQV_ControlDropList& list) override;
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_RegMarks; }

    CQV_MivoRegMarks_Graphtec m_RegMarks;
};
