#pragma once
// Settings records of brands whose own values are not built yet: each is the record of
// its base class under its own name, until the brand's driver brings its reset values,
// lists and presets.

#include "app/cutting/CQV_MivoCutterSettings_Hpgl.h"
#include "app/cutting/CQV_MivoCutterSettings_HpglBrands.h"
#include "app/cutting/CQV_MivoRegMarksBase.h"

#define QV_BRAND_SETTINGS_CLASS(Name, Base)                                              \
    class Name : public Base {                                                           \
    public:                                                                              \
        Name(CQV_MivoCutter* owner, const char* key) : Base(owner, key) {}               \
    };

QV_BRAND_SETTINGS_CLASS(CQV_MivoCutterSettings_Foison, CQV_MivoCutterSettings_Hpgl)
// The Foison Pro finds the KOALA marks with its sensor. Its own reset and presets come
// with its model record.
class CQV_MivoCutterSettings_FoisonPro : public CQV_MivoCutterSettings_Hpgl {
public:
    CQV_MivoCutterSettings_FoisonPro(CQV_MivoCutter* owner, const char* key = "FoisonPro")
        : CQV_MivoCutterSettings_Hpgl(owner, key), m_RegMarks(owner)
    {
        m_RegMarks.ResetDefaults();
    }
    int GetRegMarksMode() const override { return 2; }
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_RegMarks; }

    CQV_MivoRegMarks_Koala m_RegMarks;
};

#undef QV_BRAND_SETTINGS_CLASS
