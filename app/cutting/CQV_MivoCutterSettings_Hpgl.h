#pragma once
// The base of the HPGL-family settings. Its quality, offset and overcut commands and
// the GCC family are built on top of it; the per-model classes only need the type.

#include "app/cutting/CQV_MivoCutterSettings.h"

class CQV_MivoCutterSettings_Hpgl : public CQV_MivoCutterSettings {
public:
    CQV_MivoCutterSettings_Hpgl(CQV_MivoCutter* owner, const char* modelKey) : CQV_MivoCutterSettings(owner, modelKey) {}
};
