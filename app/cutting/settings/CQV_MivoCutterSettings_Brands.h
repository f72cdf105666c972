#pragma once
// Settings records of brands whose own values are not built yet: each is the record of
// its base class under its own name, until the brand's driver brings its reset values,
// lists and presets.

#include "app/cutting/settings/CQV_MivoCutterSettings_Hpgl.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_HpglBrands.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/settings/CQV_MivoCutterSettings_Foison.h"

#define QV_BRAND_SETTINGS_CLASS(Name, Base)                                              \
    class Name : public Base {                                                           \
    public:                                                                              \
        Name(CQV_MivoCutter* owner, const char* key) : Base(owner, key) {}               \
    };

#undef QV_BRAND_SETTINGS_CLASS
