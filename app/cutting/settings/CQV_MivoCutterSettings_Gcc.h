#pragma once
// Settings of the GCC cutters: the HPGL record with the GCC's own mark set, which the
// cutter's sensor reads. Blade offset, overcut and quality are chosen from fixed lists
// by index; the cutter compensates the blade itself from the offset command, so the
// driver sends the texts of these lists instead of compensated outlines. The machine
// models differ only in their quality lists.

#include "app/cutting/settings/CQV_MivoCutterSettings_Hpgl.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"

// The three quality lists of the GCC models.
enum QV_GCC_QUALITY_GROUP : int { QV_GCC_QUALITY_GCC, QV_GCC_QUALITY_JAGUAR, QV_GCC_QUALITY_PUMA };

class CQV_MivoCutterSettings_Gcc : public CQV_MivoCutterSettings_Hpgl {
public:
    CQV_MivoCutterSettings_Gcc(CQV_MivoCutter* owner, const char* key,
                               QV_GCC_QUALITY_GROUP group = QV_GCC_QUALITY_GCC);

    void ResetDefaults(uint64_t mask) override;
    int GetRegMarksReadMode() const override { return 2; }
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_RegMarks; }
    double GetBladeOffsetMm(int64_t tool) override;
    double BladeOffsetIndexToMm(int64_t index) const override;
    double GetOvercutMm(int64_t tool) override;
    double OvercutIndexToMm(int64_t index) const override;
    int64_t GetOvercutUnits(int64_t tool) override;
    bool HasOvercut(int64_t tool) override;
    void GetQualityText(int64_t tool, CQV_String& out) override;
    void QualityText(int64_t value, CQV_String& out) const override;
    void FillBladeOffsetList(CQV_ControlDropList& list) override;
    void FillQualityList(CQV_ControlDropList& list) override;
    void FillOvercutList(CQV_ControlDropList& list) override;
    void LoadDefaultBladePresets() override;
    void LoadDefaultMaterialPresets() override;
    void GetQualityCommand(int64_t tool, CQV_String& out) override;
    void GetBladeOffsetCommand(int64_t tool, CQV_String& out) override;
    void GetOvercutCommand(int64_t, CQV_String& out) override { out.Empty(); }

    QV_GCC_QUALITY_GROUP GetQualityGroup() const { return m_nQualityGroup; }

    CQV_MivoRegMarks_AutoScanGcc m_RegMarks;

private:
    QV_GCC_QUALITY_GROUP m_nQualityGroup;
};

// Every model passes all groups to the reset, whatever mask it is given.
#define QV_GCC_MODEL_CLASS(Name, Group)                                                                  \
    class Name : public CQV_MivoCutterSettings_Gcc {                                                     \
    public:                                                                                              \
        Name(CQV_MivoCutter* owner, const char* key) : CQV_MivoCutterSettings_Gcc(owner, key, Group) {} \
        void ResetDefaults(uint64_t) override { CQV_MivoCutterSettings_Gcc::ResetDefaults(QV_RESET_ALL); } \
    };

QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccAr24, QV_GCC_QUALITY_GCC)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccBengal, QV_GCC_QUALITY_GCC)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccBobcat, QV_GCC_QUALITY_GCC)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpert24, QV_GCC_QUALITY_GCC)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpert24LX, QV_GCC_QUALITY_GCC)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpertII24, QV_GCC_QUALITY_GCC)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpertII24LX, QV_GCC_QUALITY_GCC)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpertPro, QV_GCC_QUALITY_GCC)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccExpertProII, QV_GCC_QUALITY_GCC)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccJaguarII, QV_GCC_QUALITY_JAGUAR)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccJaguarIII, QV_GCC_QUALITY_JAGUAR)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccJaguarIV, QV_GCC_QUALITY_JAGUAR)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccJaguarV, QV_GCC_QUALITY_JAGUAR)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccJaguarVLX, QV_GCC_QUALITY_JAGUAR)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccPumaII, QV_GCC_QUALITY_PUMA)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccPumaIII, QV_GCC_QUALITY_PUMA)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccPumaIIIDX, QV_GCC_QUALITY_PUMA)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccPumaIVLX, QV_GCC_QUALITY_PUMA)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccRx, QV_GCC_QUALITY_JAGUAR)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccRxII, QV_GCC_QUALITY_JAGUAR)
QV_GCC_MODEL_CLASS(CQV_MivoCutterSettings_GccSable, QV_GCC_QUALITY_GCC)
#undef QV_GCC_MODEL_CLASS

// The GCC i-Craft: the GCC record with the i-Craft's own mark set, which its sensor
// reads. It is reached over USB or AirPrint, its lists show their unit, and a pen gets
// no blade offset whatever index the tool keeps.
class CQV_MivoCutterSettings_GccICraft : public CQV_MivoCutterSettings_Gcc {
public:
    CQV_MivoCutterSettings_GccICraft(CQV_MivoCutter* owner, const char* key = "GCCiCraft")
        : CQV_MivoCutterSettings_Gcc(owner, key, QV_GCC_QUALITY_GCC), m_ICraftMarks(owner)
    {
        m_ICraftMarks.ResetDefaults();
    }
    void ResetDefaults(uint64_t mask) override;
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_ICraftMarks; }
    void FillBladeOffsetList(CQV_ControlDropList& list) override;
    void FillOvercutList(CQV_ControlDropList& list) override;
    void LoadDefaultBladePresets() override;
    void GetBladeOffsetCommand(int64_t tool, CQV_String& out) override;

    CQV_MivoRegMarks_AutoScanGccICraft m_ICraftMarks;
};
