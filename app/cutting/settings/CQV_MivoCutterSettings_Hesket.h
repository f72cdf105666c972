#pragma once
// Settings of the Hesket Wendo cutter, as far as its cut windows need them: the
// firmware generation, whether jobs cut, draw or go by each object's type, and
// how the material is fed. The model's row of values comes with its model entry.

#include <cstdint>

#include "app/cutting/settings/CQV_MivoCutterSettings.h"

class CQV_MivoCutterSettings_Hesket : public CQV_MivoCutterSettings {
public:
    explicit CQV_MivoCutterSettings_Hesket(CQV_MivoCutter* pCutter, const char* pModelKey = "HesketWendo")
        : CQV_MivoCutterSettings(pCutter, pModelKey)
    {
    }

    // 96 units an inch, the CP210x line only, 9600 baud with 200 ms time-outs (the
    // driver sets the speed from the firmware before it opens the line), second
    // generation firmware, tray feed, and the object types decide cut or draw.
    void ResetDefaults(uint64_t mask) override;
    // The three choices as words ("tray"/"roll", "normal"/"cutall"/"drawall", "1"/"2")
    // before the base's keys; a word not known leaves its field as it was.
    bool LoadPrefs(QV_PREFS* prefs, const char* prefix) override;
    bool SavePrefs(QV_PREFS* prefs, const char* prefix) override;

    int32_t m_nPaperMode = 0;        // 0 tray, 1 roll
    int32_t m_nCutDrawMode = 0;      // 0 by object type, 1 cut all, 2 draw all
    int32_t m_nFirmwareVersion = 1;  // 0 first generation "1", 1 second "2"
};
