#pragma once
// Settings of the GCC cutters, as far as they are built: the HPGL record with the GCC's
// own mark set, which the cutter's sensor reads, and one class per GCC machine model.
// The GCC reset values, index lists, quality commands and presets come with the GCC
// driver; until then each record keeps the HPGL record's values.

#include "app/cutting/CQV_MivoCutterSettings_Hpgl.h"
#include "app/cutting/CQV_MivoRegMarksBase.h"

class CQV_MivoCutterSettings_Gcc : public CQV_MivoCutterSettings_Hpgl {
public:
    CQV_MivoCutterSettings_Gcc(CQV_MivoCutter* owner, const char* key) : CQV_MivoCutterSettings_Hpgl(owner, key), m_RegMarks(owner)
    {
        m_RegMarks.ResetDefaults();
    }
    int GetRegMarksMode() const override { return 2; }
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_RegMarks; }

    CQV_MivoRegMarks_AutoScanGcc m_RegMarks;
};

#define QV_GCC_MODEL_CLASS(Name)                                                                   \
    class Name : public CQV_MivoCutterSettings_Gcc {                                               \
    public:                                                                                        \
        Name(CQV_MivoCutter* owner, const char* key) : CQV_MivoCutterSettings_Gcc(owner, key) {} \
    };

QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccAr24)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccBengal)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccBobcat)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpert24)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpert24LX)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpertII24)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpertII24LX)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpertPro)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpertProII)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccJaguarII)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccJaguarIII)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccJaguarIV)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccJaguarV)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccJaguarVLX)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccPumaII)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccPumaIII)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccPumaIIIDX)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccPumaIVLX)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccRx)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccRxII)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccSable)
#undef QV_GCC_MODEL_CLASS
