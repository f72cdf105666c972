#pragma once
// Settings records of brands whose own values are not built yet: each is the record of
// its base class under its own name, until the brand's driver brings its reset values,
// lists and presets.

#include "app/cutting/CQV_MivoCutterSettings_Hpgl.h"

class CQV_MivoCutterSettings_JanomeArtisticCut : public CQV_MivoCutterSettings {
public:
    CQV_MivoCutterSettings_JanomeArtisticCut(CQV_MivoCutter* owner, const char* key) : CQV_MivoCutterSettings(owner, key) {}
};

class CQV_MivoCutterSettings_MasterVinylCutter : public CQV_MivoCutterSettings_Hpgl {
public:
    CQV_MivoCutterSettings_MasterVinylCutter(CQV_MivoCutter* owner, const char* key)
        : CQV_MivoCutterSettings_Hpgl(owner, key)
    {
    }
};
