#pragma once
// Settings of the Hesket Wendo cutter, as far as its cut windows need them: the
// firmware generation, whether jobs cut, draw or go by each object's type, and
// how the material is fed. The model's row of values comes with its model entry.

#include <cstdint>

#include "app/cutting/CQV_MivoCutterSettings.h"

class CQV_MivoCutterSettings_Hesket : public CQV_MivoCutterSettings {
public:
    explicit CQV_MivoCutterSettings_Hesket(CQV_MivoCutter* pCutter, const char* pModelKey = "HesketWendo")
        : CQV_MivoCutterSettings(pCutter, pModelKey)
    {
    }

    int32_t m_nPaperMode = 0;
    int32_t m_nCutDrawMode = 0;
    int32_t m_nFirmwareVersion = 0;
};
