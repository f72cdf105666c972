#pragma once
// Settings of the Silhouette cutter family: its feature bits, a blade list of
// names only, and the family's registration marks.

#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoRegMarksBase.h"

enum : uint64_t {
    QV_CUTTER_FEATURE_1 = 0x1,
    QV_CUTTER_FEATURE_4 = 0x4,
};

class CQV_MivoCutterSettings_Silhouette : public CQV_MivoCutterSettings {
public:
    CQV_MivoCutterSettings_Silhouette(CQV_MivoCutter* pCutter, const char* pModelKey);
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_RegMarks; }

    CQV_MivoRegMarksSilhouette m_RegMarks;
};
