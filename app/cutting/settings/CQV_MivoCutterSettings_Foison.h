#pragma once
// The Foison records: the C and S series read the standard marks with their sensor at
// its factory offset; the C12/24/48 Pro finds the KOALA marks itself. Both speak over
// USB or Bluetooth, keep the base's built-in presets, and reset the TCP record beside
// the standard five.
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutterSettings_Foison : public TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl> {
public:
    explicit CQV_MivoCutterSettings_Foison(CQV_MivoCutter* owner, const char* key = "Foison");
    void ResetDefaults(uint64_t mask) override;
};

class CQV_MivoCutterSettings_FoisonPro : public TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl> {
public:
    explicit CQV_MivoCutterSettings_FoisonPro(CQV_MivoCutter* owner, const char* key = "FoisonPro");
    void ResetDefaults(uint64_t mask) override;
};
