#pragma once
// The per-model settings of the KNK, Vinyl Express, Janome and Master Vinyl Cutter
// brands: the HPGL record with each model's dialog sections, switches, reset values,
// mark sets and built-in presets. Each model's reset also sets the sensor offset, and
// the KNK's resets the tool offset with the origin.
#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"

class CQV_MivoCutterSettings_Knk : public TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl> {
public:
    CQV_MivoCutterSettings_Knk(CQV_MivoCutter* owner, const char* key);
    void ResetDefaults(uint64_t mask) override;

protected:
    CQV_MivoCutterSettings_Knk(CQV_MivoCutter* owner, const char* key, const QV_MODEL_ROW& row);
};

#define QV_KNK_MODEL_CLASS(Name, Key)                                                      \
    class Name : public CQV_MivoCutterSettings_Knk {                                       \
    public:                                                                                \
        explicit Name(CQV_MivoCutter* owner, const char* key = Key);                       \
    };
QV_KNK_MODEL_CLASS(CQV_MivoCutterSettings_KnkGroovee, "Groove-E")
QV_KNK_MODEL_CLASS(CQV_MivoCutterSettings_KnkMaxx, "Maxx")
QV_KNK_MODEL_CLASS(CQV_MivoCutterSettings_KnkMaxxAir, "MaxxAir")
QV_KNK_MODEL_CLASS(CQV_MivoCutterSettings_KnkXl, "XL")
QV_KNK_MODEL_CLASS(CQV_MivoCutterSettings_KnkZing, "Zing")
QV_KNK_MODEL_CLASS(CQV_MivoCutterSettings_KnkZingAir, "Zing Air")
#undef QV_KNK_MODEL_CLASS

class CQV_MivoCutterSettings_VinylExpress : public TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl> {
public:
    CQV_MivoCutterSettings_VinylExpress(CQV_MivoCutter* owner, const char* key);
    void ResetDefaults(uint64_t mask) override;
};

// The four Vinyl Express series behave exactly as the brand's record.
#define QV_VINYL_EXPRESS_CLASS(Name, Key)                                 \
    class Name : public CQV_MivoCutterSettings_VinylExpress {             \
    public:                                                               \
        explicit Name(CQV_MivoCutter* owner, const char* key = Key)       \
            : CQV_MivoCutterSettings_VinylExpress(owner, key) {}          \
    };
QV_VINYL_EXPRESS_CLASS(CQV_MivoCutterSettings_VinylExpressQ, "Q Series")
QV_VINYL_EXPRESS_CLASS(CQV_MivoCutterSettings_VinylExpressQE, "QE")
QV_VINYL_EXPRESS_CLASS(CQV_MivoCutterSettings_VinylExpressR, "R Series")
QV_VINYL_EXPRESS_CLASS(CQV_MivoCutterSettings_VinylExpressLynx, "Lynx")
#undef QV_VINYL_EXPRESS_CLASS

// Two mark sets: the KOALA's and the standard one, which print and cut reads.
class CQV_MivoCutterSettings_JanomeArtisticCut : public TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl> {
public:
    CQV_MivoCutterSettings_JanomeArtisticCut(CQV_MivoCutter* owner, const char* key);
    void ResetDefaults(uint64_t mask) override;
    CQV_MivoRegMarksBase* GetRegMarks() override { return GetMarkSet(1); }
};

class CQV_MivoCutterSettings_MasterVinylCutter : public TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl> {
public:
    CQV_MivoCutterSettings_MasterVinylCutter(CQV_MivoCutter* owner, const char* key);
    void ResetDefaults(uint64_t mask) override;
};
