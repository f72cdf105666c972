#pragma once
// The per-model settings classes. Each fixes what makes its model differ: the dialog
// sections, a few switches, the values of its resets, its mark sets and its built-in
// presets. The values live in one row per model; the classes differ only by their row
// and, for a few, by an extra reset step.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterSettings_Hpgl.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoTwoToolSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"

// One built-in material preset. A text id names localized presets; 0 uses the name.
struct QV_MATERIAL_ENTRY {
    const char* name;
    unsigned long textId;
    int64_t speed, pressure;
    int32_t type;
    int64_t moveSpeed = -1;  // -1: not set
    int64_t passes = -1;
    bool current = false;
    bool abt = false;
};

enum QV_BLADE_DEFAULTS : int { QV_BLADES_BASE, QV_BLADES_PATTERN, QV_BLADES_NONE, QV_BLADES_LOCALIZED };

// The values of one model; -1 marks a value the model does not write.
struct QV_MODEL_ROW {
    uint64_t dialogBits = 0;
    uint64_t dialogClear = 0;
    int64_t extraOptions = 0;
    bool bladeListPlain = false;  // names only, no user presets
    bool printCutSwitch = false, layerListSwitch = false, jobAreaSwitch = false;
    int32_t languageAtConstruction = -1;
    int readMode = 0;
    int64_t laserX = 0, laserY = 0;
    int64_t unitsPerInch = kMivoHpglStepsPerInch, unitsX = -1, unitsY = -1;
    int64_t compWidth = 28, compAngle = 33;
    double bladeOffset = 12.0, overcut = 40.0;
    bool softwareSpeed = false;
    int32_t cutMode = 0;
    int32_t markType = -1;
    int32_t language = -1;  // written with the 0x2000 group
    int64_t connectionMask = 0x1;
    int32_t connectionKind = 0;
    int64_t extraPorts = 0;  // connection bits of records reset beside the standard five
    int64_t flow = 4, baud = 9600;
    bool writeXonXoff = true;
    int64_t readTimeout = -1, writeTimeout = -1, reserved0 = -1, minRead = -1, waitTenths = -1;
    int64_t outEndpoint = -1, inEndpoint = -1, clearHalt = -1;
    int64_t tcpPort = -1;
    bool ignoresMask = false;
    QV_BLADE_DEFAULTS blades = QV_BLADES_BASE;
    int64_t bladePresetOffset = 12, bladePresetOvercut = 40;
    const QV_MATERIAL_ENTRY* materials = nullptr;  // null: the base's
    size_t materialCount = 0;
    int64_t fallbackSpeed = 10, fallbackPressure = 10;
};

// The shared steps, also used by the hand-written Silhouette class.
void Mivo_ApplyModelReset(CQV_MivoCutterSettings& settings, const QV_MODEL_ROW& row, uint64_t mask);
void Mivo_ApplyModelConstruction(CQV_MivoCutterSettings& settings, const QV_MODEL_ROW& row);
void Mivo_AddModelBladePresets(CQV_MivoCutterSettings& settings, const QV_MODEL_ROW& row);
void Mivo_AddModelMaterialPresets(CQV_MivoCutterSettings& settings, const QV_MODEL_ROW& row);

// Parent is CQV_MivoCutterSettings or CQV_MivoCutterSettings_Hpgl, as each model has it.
template <typename Parent>
class TQV_MivoModelSettings : public Parent {
public:
    void ResetDefaults(uint64_t mask) override;
    int GetRegMarksReadMode() const override { return m_Row.readMode; }
    CQV_MivoRegMarksBase* GetRegMarks() override { return m_Marks.empty() ? nullptr : m_Marks.front().get(); }
    void LoadDefaultBladePresets() override;
    void LoadDefaultMaterialPresets() override;
    const QV_MODEL_ROW& GetRow() const { return m_Row; }
    CQV_MivoRegMarksBase* GetMarkSet(size_t i) { return i < m_Marks.size() ? m_Marks[i].get() : nullptr; }

protected:
    TQV_MivoModelSettings(CQV_MivoCutter* owner, const char* key, const QV_MODEL_ROW& row);
    template <typename Marks>
    Marks* AddMarks(CQV_MivoCutter* owner)
    {
        auto marks = std::make_unique<Marks>(owner);
        marks->ResetDefaults();
        Marks* raw = marks.get();
        m_Marks.push_back(std::move(marks));
        return raw;
    }

    const QV_MODEL_ROW& m_Row;
    std::vector<std::unique_ptr<CQV_MivoRegMarksBase>> m_Marks;
};

extern template class TQV_MivoModelSettings<CQV_MivoCutterSettings>;
extern template class TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>;

#define QV_MODEL_SETTINGS_CLASS(Name, Key, Parent)                                                \
    class Name : public TQV_MivoModelSettings<Parent> {                                           \
    public:                                                                                       \
        explicit Name(CQV_MivoCutter* owner, const char* key = Key);                              \
                                                                                                  \
    protected:                                                                                    \
        Name(CQV_MivoCutter* owner, const char* key, const QV_MODEL_ROW& row)                     \
            : TQV_MivoModelSettings<Parent>(owner, key, row) {}                                   \
    };

QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_CutPlugin, "Plugin", CQV_MivoCutterSettings)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Pazzles, "Pazzles", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Rabbit, "Rabbit", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_GerCutter, "Ger", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Roland, "CX", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Gazelle, "Gazelle", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_PazzlesMighty, "PazzlesMighty", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_PlotterGenericHpgl, "PlotterGenericHpgl", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_PlotterGenericDmpl, "PlotterGenericDmpl", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Xyron, "XyronWishblade", CQV_MivoCutterSettings)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_BlackCat, "BlackCat_Cougar", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_BlackCatPro, "BlackCat_CougarPro", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_KoalaAutoMark, "Koala", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_KoalaManual, "KoalaManual", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Rheinstern, "Rheinstern", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Ramtin, "Ramtin", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Redsail, "RS", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_PazzlesVue, "PazzlesVue", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Seiki, "Seiki", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Katana, "Katana", CQV_MivoCutterSettings_Hpgl)
QV_MODEL_SETTINGS_CLASS(CQV_MivoCutterSettings_Asc365, "ASC365", CQV_MivoCutterSettings_Hpgl)
#undef QV_MODEL_SETTINGS_CLASS

class CQV_MivoCutterSettings_Rabbit_HX_G : public CQV_MivoCutterSettings_Rabbit {
public:
    explicit CQV_MivoCutterSettings_Rabbit_HX_G(CQV_MivoCutter* owner, const char* key = "HX-G")
        : CQV_MivoCutterSettings_Rabbit(owner, key) {}
};

class CQV_MivoCutterSettings_Rabbit_HX_N : public CQV_MivoCutterSettings_Rabbit {
public:
    explicit CQV_MivoCutterSettings_Rabbit_HX_N(CQV_MivoCutter* owner, const char* key = "HX-N")
        : CQV_MivoCutterSettings_Rabbit(owner, key) {}
};

class CQV_MivoCutterSettings_RheinsternLB : public CQV_MivoCutterSettings_Rheinstern {
public:
    explicit CQV_MivoCutterSettings_RheinsternLB(CQV_MivoCutter* owner, const char* key = "RheinsternLB");
    void ResetDefaults(uint64_t mask) override;
};

class CQV_MivoCutterSettings_DovrelKarto2 : public TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl> {
public:
    explicit CQV_MivoCutterSettings_DovrelKarto2(CQV_MivoCutter* owner, const char* key = "DovrelKarto2");
    void ResetDefaults(uint64_t mask) override;
    // The first Karto set for mark layout 0, the second for every other.
    CQV_MivoRegMarksBase* GetRegMarks() override;
};

// The first Karto: two Karto mark sets, the first for mark layout 0.
class CQV_MivoCutterSettings_DovrelKarto : public TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl> {
public:
    explicit CQV_MivoCutterSettings_DovrelKarto(CQV_MivoCutter* owner, const char* key = "DovrelKarto");
    void ResetDefaults(uint64_t mask) override;
    CQV_MivoRegMarksBase* GetRegMarks() override;
};

// The KNK Force record: two tool holders ("1 (left)" and "2 (right)") with a
// depth-controlled blade, the standard marks read by hand, or the marks its camera
// reads for mark type 11.
class CQV_MivoCutterSettings_KnkForce : public TQV_MivoTwoToolSettings<TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>> {
public:
    // Both tools' records; the base's capture already takes every tool.
    class SAVE_STATE_KNKFORCE : public SAVE_STATE {};

    explicit CQV_MivoCutterSettings_KnkForce(CQV_MivoCutter* owner, const char* key = "KNKForce");
    void ResetDefaults(uint64_t mask) override;
    bool ReadSettingsXml(const CQV_XmlNodeHandle& element) override;
    SAVE_STATE* NewSaveState() override { return new SAVE_STATE_KNKFORCE(); }
    int GetRegMarksReadMode() const override { return m_nRegMarkType == 11 ? 2 : 1; }
    CQV_MivoRegMarksBase* GetRegMarks() override { return GetMarkSet(m_nRegMarkType == 11 ? 1 : 0); }
    void FillHolderList(CQV_ControlDropList& list) override;
    // Depths from 1 to what the surface height leaves of 670; "1" alone when nothing.
    void FillStartDepthList(CQV_ControlDropList& list) override;
    void FillEndDepthList(CQV_ControlDropList& list) override { FillStartDepthList(list); }
    // Speeds from 1 to 40.
    void FillLiftSpeedList(CQV_ControlDropList& list) override;
    void FillPlungeSpeedList(CQV_ControlDropList& list) override { FillLiftSpeedList(list); }
    void FillCutSpeedList(CQV_ControlDropList& list) override { FillLiftSpeedList(list); }
    void FillMoveSpeedList(CQV_ControlDropList& list) override { FillLiftSpeedList(list); }
    // "Blade" and "Pen", which the second holder sees through the shared list.
    void LoadDefaultBladePresets() override;
    // The Force's materials with their depths and speeds, in each holder's own list; each
    // holder takes the values of its list's current preset.
    void LoadDefaultMaterialPresets() override;

protected:
    bool HasDepths() const override { return true; }
};
