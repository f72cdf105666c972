#pragma once
// The base of the HPGL-family settings. Its quality, offset and overcut commands and
// the GCC family are built on top of it; the per-model classes only need the type.

#include "app/cutting/settings/CQV_MivoCutterSettings.h"

class CQV_MivoCutterSettings_Hpgl : public CQV_MivoCutterSettings {
public:
    CQV_MivoCutterSettings_Hpgl(CQV_MivoCutter* owner, const char* modelKey) : CQV_MivoCutterSettings(owner, modelKey) {}

    // The family's values in place of the base's: sensor 952, 572 and laser 572, 952,
    // 1016 units an inch, a 9600 baud XON/XOFF line. The connection kinds keep what
    // construction gave them.
    void ResetDefaults(uint64_t mask) override;
};
