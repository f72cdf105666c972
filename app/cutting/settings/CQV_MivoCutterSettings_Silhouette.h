#pragma once
// Settings of the Silhouette cutter family: its dialog sections, a blade list of names
// only, the family's registration marks read by the cutter, its reset values and its
// built-in material presets.

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"

class CQV_MivoCutterSettings_Silhouette : public CQV_MivoCutterSettings {
public:
    explicit CQV_MivoCutterSettings_Silhouette(CQV_MivoCutter* pCutter, const char* pModelKey = "Silhouette");
    void ResetDefaults(uint64_t mask) override;
    int GetRegMarksReadMode() const override { return 2; }
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_RegMarks; }
    void LoadDefaultBladePresets() override;
    void LoadDefaultMaterialPresets() override;

    CQV_MivoRegMarksSilhouette m_RegMarks;
    // Whether the material sits on a cutting mat; the cut windows set it.
    bool m_bUseCuttingMat = true;
};
