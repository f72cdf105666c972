#pragma once
// A cutter model: one brand or product family with its models. It owns the family's
// identity, the model names and each model's settings record, its feature bits and
// mat margins, and answers for the current model: driver, settings, presets, marks,
// speed and force display, unit conversions and the family's preference file.

#include <cstdint>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_StringPtrList.h"

class CQV_ControlDropList;
class CQV_MivoDevice;
class CQV_MivoRegMarksBase;
class CQV_Path;
class CQV_XmlNodeHandle;
class CQV_XmlWriter;

class CQV_MivoCutter {
public:
    CQV_MivoCutter() = default;
    CQV_MivoCutter(const CQV_MivoCutter&) = delete;
    CQV_MivoCutter& operator=(const CQV_MivoCutter&) = delete;
    virtual ~CQV_MivoCutter();

    // 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    virtual int GetOriginCorner() const = 0;
    // Which brand's mat picture the mat shows while this cutter is current; the models
    // that give only their type number show the mat of that number.
    virtual int GetMatBrandCode() const { return GetTypeCode(); }
    // The cutter's own type number, which a few drivers' hosts ask for; 0 for most.
    virtual int GetTypeCode() const { return 0; }
    virtual void SetModelIndex(int64_t index) { m_ModelIndex = index; }
    // The model chosen by its position in the model list, and the position of the
    // current one: the index itself unless the member's list does not follow its indexes.
    virtual void SelectModelAt(int64_t position) { SetModelIndex(position); }
    virtual int64_t GetModelPosition() const { return m_ModelIndex; }
    virtual bool SelectModel(const CQV_String& name);
    // A new driver for the current model; the caller owns it.
    virtual CQV_MivoDevice* CreateDevice() = 0;
    virtual CQV_MivoCutterSettings* GetSettings() = 0;
    virtual CQV_MivoCutterSettings* FindSettings(const CQV_String& name);
    virtual CQV_MivoRegMarksBase* GetRegMarks();
    virtual CQV_MivoCutMaterialPresetManager* GetMaterialPresetManager();
    virtual CQV_MivoCutMaterialPresetManager* GetToolMaterialPresetManager(int64_t tool);
    virtual CQV_MivoCutMaterialPresetManager* GetCurrentMaterialPresetManager();
    virtual void Update() {}
    virtual CQV_MivoCutMaterialPreset* GetCurrentMaterialPreset();
    virtual CQV_MivoCutMaterialPreset* GetMaterialPreset(int64_t index);
    virtual int64_t FindMaterialPresetByValues(const CQV_MivoCutMaterialPreset* preset);
    virtual int64_t FindMaterialPreset(const CQV_MivoCutMaterialPreset* preset);
    virtual CQV_MivoCutMaterialPreset* GetCustomMaterialPreset();
    virtual CQV_MivoBladePresetManager* GetBladePresetManager();
    virtual int64_t FindBladePresetIndex(const char* name, bool standard);
    virtual CQV_MivoBladePreset* GetBladePresetAt(int64_t index);
    virtual CQV_MivoBladePreset* GetCurrentBladePreset();
    virtual void GetDisplayName(CQV_String&) {}
    virtual CQV_String& GetModelName(CQV_String& out);
    virtual void FillModelList(CQV_ControlDropList& list);
    virtual void FillMaterialPresetList(CQV_ControlDropList& list, int64_t flags);
    virtual void FillBladePresetList(CQV_ControlDropList& list);
    virtual void FillHolderList(CQV_ControlDropList& list);
    virtual void GetSpeedRange(int64_t* min, int64_t* max);
    virtual void GetForceRange(int64_t* min, int64_t* max);
    // False for a dialect with no speed or force word: the cutter's own panel sets both.
    virtual bool SendsSpeedAndForce() const { return true; }
    virtual int64_t GetSpeedValue(int64_t setting) { return setting; }
    virtual int64_t GetSpeedSetting(int64_t value) { return value; }
    virtual void FormatSpeed(int64_t setting, CQV_String& out);
    virtual void FormatForce(int64_t setting, CQV_String& out);
    virtual int64_t GetForceValue(int64_t setting) { return setting; }
    virtual int64_t GetForceSetting(int64_t value) { return value; }
    // A speed value as millimetres per second and back; most cutters take mm/s as they are.
    virtual int64_t SpeedToMmPerSec(int64_t speed) { return speed; }
    virtual int64_t MmPerSecToSpeed(int64_t mmPerSec) { return mmPerSec; }
    virtual void GetScale(double* x, double* y);
    virtual int64_t SpeedToSimple(int64_t v) { return v; }
    virtual int64_t ForceToSimple(int64_t v) { return v; }
    virtual int64_t SpeedFromSimple(int64_t v) { return v; }
    virtual int64_t ForceFromSimple(int64_t v) { return v; }
    virtual double DeviceToInternalX(double x);
    virtual double DeviceToInternalY(double y);
    virtual double InternalToDeviceX(double x);
    virtual double InternalToDeviceY(double y);
    // Internal (1/96 inch) point to device units with the print-and-cut correction.
    virtual void ToDeviceCoordinates(double* outX, double* outY, double x, double y);
    virtual void ToDeviceOrientation(double* x, double* y);
    virtual bool LoadPresets(const CQV_Path& folder, bool allModels);
    virtual bool SavePresets(const CQV_Path& folder, bool allModels);
    virtual bool SavePrefsFile();
    virtual bool LoadPrefsFile();
    // Every model's settings under its model key's preference keys.
    void SaveSettingsPrefs(QV_PREFS* prefs);
    void LoadSettingsPrefs(QV_PREFS* prefs);
    virtual bool ReadModelsXml(const CQV_XmlNodeHandle& element);
    virtual bool WriteCutterXml(CQV_XmlWriter& writer);
    virtual bool Validate() { return true; }
    virtual void AddModelObject(CQV_MivoCutterSettings* settings);

    // A member marked direct keeps its one record without a model name: reset and given
    // its built-in presets as a registered record is.
    void AddSettingsDirect(CQV_MivoCutterSettings* settings);

    void GetNames(CQV_String& brand, CQV_String& model);
    void SaveModelIndex() { m_SavedModelIndex = m_ModelIndex; }
    void RestoreModelIndex() { m_ModelIndex = m_SavedModelIndex; }
    // "<brand>.dat" in the cutter preference folder.
    CQV_Path GetPrefsFilePath() const;
    int64_t GetModelIndex() const { return m_ModelIndex; }
    int64_t GetModelCount() const { return static_cast<int64_t>(m_SettingsList.size()); }

protected:
    // The member's orientation variant (QV_ORIENTATION_VARIANT) on the current record's
    // units and the cut orientation the cut controller set.
    void OrientByVariant(int variant, double* x, double* y);

public:
    int32_t m_Kind = 0;
    int64_t m_ModelIndex = 0;
    uint32_t m_Features = 0;
    uint32_t m_Features2 = 0;
    bool m_PrefsLoaded = false;
    double m_MarginLeft = 0.0, m_MarginRight = 0.0, m_MarginTop = 0.0, m_MarginBottom = 0.0;  // inches
    CQV_String m_Brand;
    CQV_String m_Key;
    int64_t m_SavedModelIndex = 0;
    std::vector<CQV_MivoCutterSettings*> m_SettingsList;  // not owned
    QV_StringPtrList m_ModelNames;
};

// The folder of the brands' "<brand>.dat" files; empty until set.
void Mivo_SetCutterPrefsFolder(const CQV_Path& folder);
CQV_Path Mivo_GetCutterPrefsFolder();

#include "app/cutting/settings/CQV_MivoCutterList.h"
