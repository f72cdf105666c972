#pragma once
// The block of tool, material, holder, speed and pressure controls that several cut
// windows show. Not a window: a second base of its host dialog, bound to the host's
// views by four-character tags. It edits the cutter settings' tool records as the
// user works and keeps the material and holder preset lists (and their files).

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "app/cutting/drivers/CQV_MivoCutByMaterialPreset.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoBladePreset;
class CQV_MivoBladePresetManager;
class CQV_MivoCutMaterialPreset;
class CQV_MivoCutMaterialPresetManager;
class CQV_MivoCutter;
class CQV_MivoCutterSettings;
class CQV_MivoCutterSettingsToolData;
class CQV_MivoData;
class CQV_MivoSelection;
struct CUT_JOB;

// Bits of the block's copies of the cutter's feature words.
enum : uint64_t {
    QV_MATCTL_HOLDER = 0x10,
    QV_MATCTL_PASSES = 0x20,
    QV_MATCTL_OFFSET_EDIT = 0x400,
    QV_MATCTL_OVERCUT_EDIT = 0x800,
    QV_MATCTL_QUALITY = 0x400000,
    QV_MATCTL_OFFSET_LIST = 0x800000,
    QV_MATCTL_OVERCUT_LIST = 0x1000000,
    QV_MATCTL_SPEED = 0x2000000,
    QV_MATCTL_PRESSURE = 0x4000000,
    QV_MATCTL_MULTI_TOOL = 0x40000000,
};
enum : uint64_t {
    QV_MATCTL2_DEPTHS = 0x01,
    QV_MATCTL2_PLUNGE_LIFT = 0x02,
    QV_MATCTL2_UP_SPEED_LIST = 0x04,
    QV_MATCTL2_CUT_SPEED_LIST = 0x08,
    QV_MATCTL2_UP_SPEED = 0x20,
};

class CQV_MivoCutSettingsMaterialControls4 {
public:
    CQV_MivoCutSettingsMaterialControls4(CQV_Dialog* pHost, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter);
    CQV_MivoCutSettingsMaterialControls4(const CQV_MivoCutSettingsMaterialControls4&) = delete;
    CQV_MivoCutSettingsMaterialControls4& operator=(const CQV_MivoCutSettingsMaterialControls4&) = delete;

    virtual bool AttachControls();
    virtual bool InitControls();
    virtual bool OnCommand(uint64_t id);
    virtual bool OnStepper(uint64_t id) { (void)id; return false; }
    virtual bool OnEditChanged(QV_NATIVE_VIEW sender);
    virtual bool HandleQuery() { return false; }
    virtual void StepSlider(uint64_t id, int delta);
    virtual void OnEditBoxChanged(CQV_ControlEditBox* pBox);
    virtual int64_t AddMaterialPreset(const char* pName, int64_t speed, int64_t pressure, bool replace);
    virtual void OnAddMaterialPreset();
    virtual void OnRemoveMaterialPreset();
    virtual void OnAddHolderPreset();
    virtual void OnRemoveHolderPreset();
    virtual void OnPresetsChanged() {}
    virtual void OnValuesChanged() {}
    virtual bool LoadFromSettings();
    virtual bool SaveToSettings();
    virtual void OnMaterialChanged();
    virtual void OnSpeedSlider();
    virtual void OnUpSpeedSlider();
    virtual void OnPressureSlider();
    virtual void ApplyPresetValues(const CQV_MivoCutMaterialPreset* pPreset);
    virtual void ApplyPresetSpeed(const CQV_MivoCutMaterialPreset* pPreset);
    virtual void ApplyPresetUpSpeed(const CQV_MivoCutMaterialPreset* pPreset);
    virtual void ApplyPresetPressure(const CQV_MivoCutMaterialPreset* pPreset);
    // A stored speed or force past the values of the slider's ends becomes that end's
    // value: the cutter then gets what the window shows.
    int64_t ShowableValue(int64_t value, bool force);
    int64_t ShowableSpeed(int64_t speed) { return ShowableValue(speed, false); }
    int64_t ShowableForce(int64_t force) { return ShowableValue(force, true); }
    virtual CQV_MivoCutMaterialPreset* SelectCustomMaterial();
    virtual void FillMaterialList();
    virtual void EnableSliders(bool enable);
    virtual void FillToolList();
    virtual void OnToolChanged();
    virtual void AttachHolderControls();
    virtual void UpdateHolderKind();
    virtual void OnHolderChanged();
    virtual void OnHolderModeChanged();
    virtual void OnPenPromptChanged();
    virtual void GetBladeValues(CQV_MivoBladePreset* pBladePreset);
    virtual void AttachBladeOffsetEdit();
    virtual void ShowBladeOffsetEdit(bool show);
    virtual void OnBladeOffsetList();
    virtual void AttachBladeOffsetList();
    virtual void AttachOvercutList();
    virtual void AttachOvercutEdit();
    virtual void ShowOvercutEdit(bool show);
    virtual void OnOvercutList();
    virtual void AttachQualityList();
    virtual void OnQualityList();
    virtual void AttachPassesList();
    // The quality, blade-offset and overcut rows the model's features name; the rows of
    // the others stay out of sight.
    void AttachOptionalGroups();
    virtual void OnPassesList();
    virtual int64_t SetUnits(int64_t kind);
    virtual int64_t OnToolReplace();
    virtual void OnStartDepthList();
    virtual void OnEndDepthList();
    virtual void OnSpeedList();
    virtual void OnUpSpeedList();
    virtual void OnPlungeSpeedList();
    virtual void OnLiftSpeedList();

    int64_t m_nTool = 0;

    CQV_ControlStaticText m_staticTool;
    CQV_ControlDropList m_comboTool;
    CQV_ControlDropList m_comboPreset;
    CQV_ControlStaticText m_staticSpeedLabel;
    CQV_ControlSlider m_sliderSpeed;
    CQV_ControlStaticText m_staticSpeed;
    CQV_ControlStepper m_stepperSpeed;
    CQV_ControlStaticText m_staticPressureLabel;
    CQV_ControlSlider m_sliderPressure;
    CQV_ControlStaticText m_staticPressure;
    CQV_ControlStepper m_stepperPressure;
    CQV_ControlStaticText m_staticUpSpeedLabel;
    CQV_ControlSlider m_sliderUpSpeed;
    CQV_ControlStaticText m_staticUpSpeed;
    CQV_ControlStepper m_stepperUpSpeed;
    CQV_ControlButton m_buttonAddPreset;
    CQV_ControlButton m_buttonRemovePreset;
    CQV_ControlDropList m_comboHolder;
    CQV_ControlDropList m_comboHolderAuto;
    CQV_ControlCheckBox m_checkPromptForPenColorChange;
    CQV_ControlButton m_buttonAddHolder;
    CQV_ControlButton m_buttonRemoveHolder;
    CQV_ControlStaticText m_staticBladeOffset;
    CQV_ControlEditBox m_editBladeOffset;
    CQV_ControlDropList m_comboBladeOffset;
    CQV_ControlStaticText m_staticOvercut;
    CQV_ControlEditBox m_editOvercut;
    CQV_ControlDropList m_comboOvercut;
    CQV_ControlStaticText m_staticQuality;
    CQV_ControlDropList m_comboQuality;
    CQV_ControlStaticText m_staticMultiCut;
    CQV_ControlDropList m_comboMultiCut;
    CQV_ControlStaticText m_staticDepth1;
    CQV_ControlStaticText m_staticDepth2;
    CQV_ControlDropList m_comboStartDepth;
    CQV_ControlDropList m_comboEndDepth;
    CQV_ControlDropList m_comboPlungeSpeed;
    CQV_ControlDropList m_comboLiftSpeed;
    CQV_ControlDropList m_comboUpSpeed;
    CQV_ControlDropList m_comboCutSpeed;
    // Captions of the list rows; bound only so a model without the row can hide them.
    CQV_ControlStaticText m_staticPlungeSpeed;
    CQV_ControlStaticText m_staticLiftSpeed;
    CQV_ControlStaticText m_staticCutSpeedList;
    CQV_ControlStaticText m_staticUpSpeedList;

    CQV_MivoData* m_pDocument;
    int64_t m_nSpeedMin = 1, m_nSpeedMax = 1, m_nPressureMin = 1, m_nPressureMax = 1;
    CQV_MivoCutter* m_pCutter;
    CUT_JOB* m_pJob = nullptr;
    CQV_MivoSelection* m_pSelection = nullptr;
    CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_ITEM* m_pPresetGroup = nullptr;
    uint64_t m_nFeatures = 0;
    uint64_t m_nFeatures2 = 0;
    double m_fUnitFactor = 1.0;
    CQV_Dialog* m_pHost;
    bool m_bLoading = false;
    bool m_bAttached = false;
    bool m_bMaterialByProgram = false;
    bool m_bToolChanging = false;
    bool m_bCurrentToolOnly = false;
    bool m_bDrawMode = false;
    bool m_bCutMode = false;
    bool m_bModified = false;

protected:
    ~CQV_MivoCutSettingsMaterialControls4() = default;

    // Binds controls of a feature the model lacks only to hide them.
    void HideAbsentControls(std::initializer_list<std::pair<uint64_t, CQV_Control*>> controls);

    // The settings of the cutter's current model (null without a cutter).
    CQV_MivoCutterSettings* Settings() const;
    // The tool record of a tool: the job's own when a job is edited.
    CQV_MivoCutterSettingsToolData* ToolRecord(int64_t tool) const;
    // R: the record of the settings' current tool.
    CQV_MivoCutterSettingsToolData* CurrentRecord() const;
    CQV_MivoCutMaterialPresetManager* Materials() const;
    CQV_MivoBladePresetManager* Holders() const;
    CQV_MivoCutMaterialPreset* CurrentMaterial() const;
    int64_t CustomMaterialRow() const;
    int64_t CustomBladeRow() const;
    int64_t CustomPenRow() const;
    bool UserHoldersAllowed() const;
    // M's custom preset becomes current and 'mMat' shows it, R untouched.
    void MakeCustomRowCurrent();
    void FollowPasses(int64_t passes);
    void SelectHolderMatching(CQV_MivoBladePreset* probe);
    void ShowBladeControls(bool show);
    void ApplyHolderMode(int64_t row, bool pen);
    // Writes the managers' user presets into the application's presets folder.
    bool SaveMaterialPresetFile();
    bool SaveHolderPresetFile();
};

// Runs the add-material-preset and add-holder-preset windows; the controls ask through
// these so that hosts and tests can answer without a window. The window owns the new
// preset until it answers; 'ok  ' leaves it in the manager.
using QV_MaterialPresetAdder = int64_t (*)(CQV_MivoCutSettingsMaterialControls4& controls,
                                           CQV_MivoCutMaterialPresetManager& manager, CQV_MivoCutMaterialPreset* pNew);
using QV_HolderPresetAdder = int64_t (*)(CQV_MivoCutSettingsMaterialControls4& controls,
                                         CQV_MivoBladePresetManager& manager, CQV_MivoBladePreset* pNew);
void Mivo_SetPresetAdders(QV_MaterialPresetAdder material, QV_HolderPresetAdder holder);

// Writes the user material presets of a cutter model into the application's presets
// folder; false when the file could not be written, with its path in pFile.
bool Mivo_SaveMaterialPresetFile(CQV_MivoCutterSettings* pSettings, CQV_String* pFile);
// The message that the presets file could not be written (its path the argument).
constexpr unsigned long kMivo_PresetFileNotSavedText = 3263;
