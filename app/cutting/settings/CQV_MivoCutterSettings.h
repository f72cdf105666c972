#pragma once
// Everything one cutter model needs to shape a cut and reach its cutter: resolution,
// placement, compensation, offsets, tools, presets, marks, connection and serial line,
// jog steps and speeds, and the job fields through which a send reaches the driver.
// Every per-model settings class derives from it.

#include <cstdint>
#include <vector>

#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/devices/QV_DevicePort.h"

class CQV_ControlDropList;
class CQV_MivoCutter;
class CQV_MivoData;
class CQV_MivoRegMarksBase;
class CQV_Path;
class CQV_XmlNodeHandle;
class CQV_XmlWriter;
struct CUT_JOB;
struct CUT_JOB_LIST;
struct QV_PREFS;

// Groups of ResetDefaults.
enum : uint64_t {
    QV_RESET_RESOLUTION = 0x1,
    QV_RESET_COMPENSATION = 0x2,
    QV_RESET_PRINT_AND_CUT = 0x4,
    QV_RESET_ORIGIN = 0x8,
    QV_RESET_LASER = 0x10,
    QV_RESET_SCORING = 0x20,
    QV_RESET_LASER_PREVIEW = 0x40,
    QV_RESET_SERIAL = 0x80,
    QV_RESET_PORTS = 0x100,
    QV_RESET_CUT_MODE = 0x200,
    QV_RESET_HOLDER = 0x400,
    QV_RESET_CURVE = 0x800,
    QV_RESET_CUT_OPTIONS = 0x1000,
    QV_RESET_COMMAND_LANGUAGE = 0x2000,
    QV_RESET_COMM_SPEED = 0x4000,
    QV_RESET_SIMPLE_SPEED = 0x8000,
    QV_RESET_JOG = 0x10000,
    QV_RESET_MOVE_SPEED = 0x20000,
    QV_RESET_TOOL_OFFSET = 0x40000,
    QV_RESET_ALL = 0xFFFFF,
    // What the settings dialog's defaults button resets.
    QV_RESET_DIALOG = 0x3486B,
};

// Enabled connection kinds.
enum : int64_t {
    QV_CONN_USB = 0x1,
    QV_CONN_SERIAL = 0x2,
    QV_CONN_PARALLEL = 0x4,
    QV_CONN_BLUETOOTH = 0x8,
    QV_CONN_LOCALNET = 0x10,
    QV_CONN_TCP = 0x20,
    QV_CONN_PRINTER = 0x40,
    QV_CONN_AIRPRINT = 0x80,
    QV_CONN_BLUETOOTHLE = 0x100,
};

class CQV_MivoCutterSettings {
public:
    enum CUTMODE_TYPE : int32_t { CUTMODE_WYSIWYG = 0, CUTMODE_ORIGIN = 1, CUTMODE_CENTER = 2 };

    // The tool records put aside around a multi-job send.
    class SAVE_STATE {
    public:
        SAVE_STATE() = default;
        SAVE_STATE(const SAVE_STATE&) = delete;
        SAVE_STATE& operator=(const SAVE_STATE&) = delete;
        virtual ~SAVE_STATE();
        virtual bool Save(CQV_MivoCutterSettings* settings);
        virtual bool Restore(CQV_MivoCutterSettings* settings);

    protected:
        std::vector<CQV_MivoCutterSettingsToolData*> m_Tools;
    };

    CQV_MivoCutterSettings(CQV_MivoCutter* owner, const char* modelKey);
    CQV_MivoCutterSettings(const CQV_MivoCutterSettings&) = delete;
    CQV_MivoCutterSettings& operator=(const CQV_MivoCutterSettings&) = delete;
    virtual ~CQV_MivoCutterSettings();

    virtual void ResetDefaults(uint64_t mask);
    // The same reset under the name the per-model tables use.
    void Reset(uint64_t mask) { ResetDefaults(mask); }
    virtual bool LoadPrefs(QV_PREFS* prefs, const char* prefix);
    virtual bool SavePrefs(QV_PREFS* prefs, const char* prefix);
    virtual void SaveToolPrefs(QV_PREFS* prefs, const char* prefix);
    virtual void LoadToolPrefs(QV_PREFS* prefs, const char* prefix);
    virtual void SetModelKey(const CQV_String& key);
    virtual int GetRegMarksReadMode() const { return 0; }
    virtual CQV_MivoRegMarksBase* GetRegMarks() { return nullptr; }
    virtual double ToDeviceX(CQV_MivoCutterUnit unit, double value) const;
    virtual double ToDeviceY(CQV_MivoCutterUnit unit, double value) const;
    virtual double FromDeviceX(CQV_MivoCutterUnit unit, double value) const;
    virtual double FromDeviceY(CQV_MivoCutterUnit unit, double value) const;
    virtual double GetBladeOffsetMm(int64_t tool);
    virtual double BladeOffsetIndexToMm(int64_t index) const;
    virtual void SetBladeOffsetMm(int64_t tool, double mm);
    virtual double GetOvercutMm(int64_t tool);
    virtual double OvercutIndexToMm(int64_t index) const;
    virtual void SetOvercutMm(int64_t tool, double mm);
    virtual int64_t GetOvercutUnits(int64_t tool);
    virtual bool HasOvercut(int64_t tool);
    virtual void GetBladeOriginOffset(double* x, double* y, CQV_MivoCutterUnit unit) const;
    virtual void SetBladeOriginOffset(CQV_MivoCutterUnit unit, double x, double y);
    virtual void SetRegMarkSet(int32_t set) { m_nRegMarkType = set; }
    virtual void GetQualityText(int64_t tool, CQV_String& out);
    virtual void QualityText(int64_t value, CQV_String& out) const;
    virtual void SetPresetFileNames(const char* key);
    virtual void SetResolution(int64_t unitsPerInch);
    void SetUnitsPerInch(int64_t unitsPerInch) { SetResolution(unitsPerInch); }
    virtual void SetConnectionPort(const QV_DEVICE_PORT* port);
    virtual bool SetToolIndex(int64_t tool);
    virtual CQV_MivoCutterSettingsToolData* GetToolData(int64_t tool);
    virtual CQV_MivoBladePresetManager* GetToolBladePresetManager(int64_t tool);
    virtual CQV_MivoBladePresetManager* GetBladePresetManager() { return m_pBladePresets; }
    virtual CQV_MivoBladePreset* GetCurrentBladePreset(int64_t* index);
    virtual CQV_MivoCutMaterialPresetManager* GetMaterialPresetManager() { return m_pMaterialPresets; }
    virtual CQV_MivoCutMaterialPresetManager* GetToolMaterialPresetManager(int64_t tool);
    virtual void FillCommandLanguageList(CQV_ControlDropList&) {}
    virtual void ShowCommandLanguage(CQV_ControlDropList&) {}
    virtual void ReadCommandLanguage(CQV_ControlDropList&) {}
    virtual void FillStepSizeList(CQV_ControlDropList&) {}
    virtual void ShowStepSize(CQV_ControlDropList&) {}
    virtual void ReadStepSize(CQV_ControlDropList&) {}
    virtual void FillMaterialPresetList(CQV_ControlDropList& list, int64_t flags);
    virtual void FillBladePresetList(CQV_ControlDropList& list);
    virtual void FillBladeOffsetList(CQV_ControlDropList&) {}
    virtual void FillQualityList(CQV_ControlDropList&) {}
    virtual void FillOvercutList(CQV_ControlDropList&) {}
    virtual void FillToolList(CQV_ControlDropList&) {}
    virtual void FillHolderList(CQV_ControlDropList&) {}
    // Lists of the models that set depths and tool speeds themselves; empty here.
    virtual void FillStartDepthList(CQV_ControlDropList&) {}
    virtual void FillEndDepthList(CQV_ControlDropList&) {}
    virtual void FillLiftSpeedList(CQV_ControlDropList&) {}
    virtual void FillPlungeSpeedList(CQV_ControlDropList&) {}
    virtual void FillCutSpeedList(CQV_ControlDropList&) {}
    virtual void FillMoveSpeedList(CQV_ControlDropList&) {}
    virtual void LoadDefaultBladePresets();
    virtual bool LoadBladePresets(const CQV_Path& folder);
    virtual bool SaveBladePresets(const CQV_Path& folder);
    virtual void LoadDefaultMaterialPresets();
    virtual bool LoadMaterialPresets(const CQV_Path& folder);
    virtual bool SaveMaterialPresets(const CQV_Path& folder);
    virtual bool WriteModelXml(CQV_XmlWriter& writer);
    virtual bool WriteSettingsExtraXml(CQV_XmlWriter&) { return true; }
    virtual bool WriteToolXml(CQV_XmlWriter& writer);
    virtual bool WriteConnectionXml(CQV_XmlWriter& writer);
    virtual bool WriteRegMarksXml(CQV_XmlWriter& writer);
    virtual bool ReadModelXml(const CQV_XmlNodeHandle& element);
    virtual bool ReadSettingsXml(const CQV_XmlNodeHandle& element);
    virtual bool ReadSettingsExtraXml(const CQV_XmlNodeHandle&, const CQV_XmlNodeHandle&) { return true; }
    virtual bool ReadToolXml(const CQV_XmlNodeHandle& element);
    virtual bool ReadConnectionXml(const CQV_XmlNodeHandle& element);
    virtual bool ReadRegMarksXml(const CQV_XmlNodeHandle& element);
    virtual bool ReadPortXml(QV_DEVICE_PORT* port, const CQV_XmlNodeHandle& element);
    virtual bool WriteSessionSettingsXml(CQV_XmlWriter& writer);
    virtual SAVE_STATE* NewSaveState() { return new SAVE_STATE(); }
    // Older names of the operations above, kept for their callers.
    int GetRegMarksMode() const { return GetRegMarksReadMode(); }
    void AddDefaultBladePresets() { LoadDefaultBladePresets(); }
    void AddDefaultMaterialPresets() { LoadDefaultMaterialPresets(); }
    CQV_MivoBladePresetManager* GetBladePresetManagerForTool(int64_t tool) { return GetToolBladePresetManager(tool); }
    CQV_MivoCutMaterialPresetManager* GetMaterialPresetManagerForTool(int64_t tool)
    {
        return GetToolMaterialPresetManager(tool);
    }
    bool SetCurrentTool(int64_t tool) { return SetToolIndex(tool); }
    SAVE_STATE* CreateSaveState() { return NewSaveState(); }
    virtual bool SaveState();
    virtual void RestoreState();
    virtual void DiscardState();
    virtual void GetQualityCommand(int64_t, CQV_String& out) { out.Empty(); }
    virtual void GetBladeOffsetCommand(int64_t, CQV_String& out) { out.Empty(); }
    virtual void GetOvercutCommand(int64_t, CQV_String& out) { out.Empty(); }
    virtual int64_t GetCurveResolutionValue() const;
    virtual int64_t GetCommSpeedValue1() const;
    virtual int64_t GetCommSpeedValue2() const;

    // The port record of the current connection kind (USB for unknown kinds).
    QV_DEVICE_PORT* GetConnectionPort();
    QV_DEVICE_PORT* GetPortOfKind(int32_t kind);
    bool HasSavedState() const { return m_pSavedState != nullptr; }
    const CQV_String& GetModelKey() const { return m_ModelKey; }
    const CQV_String& GetBladePresetFileName() const { return m_BladePresetFileName; }
    const CQV_String& GetMaterialPresetFileName() const { return m_MaterialPresetFileName; }
    CQV_MivoCutter* GetOwner() const { return m_pOwner; }

    uint64_t m_DialogOptions = 0;
    int64_t m_ExtraOptions = 0;
    SAVE_STATE* m_pSavedState = nullptr;
    CUTMODE_TYPE m_nCutMode = CUTMODE_WYSIWYG;
    int32_t m_nCommandLanguage = 0;  // 0 custom, 1 hpgl, 2 dmpl, 3 gpgl
    int32_t m_nAfterCut = 0;         // 0 rewind, 1 advance, 2 nothing
    double m_dAfterCutAdvance = 1.0;
    int64_t m_nSensorOffsetX = 0, m_nSensorOffsetY = 0;
    int64_t m_nLaserOffsetX = 0, m_nLaserOffsetY = 0;
    // The model's factory laser offset; the per-model resets copy it into the user's.
    int64_t m_nLaserOffsetDefaultX = 0, m_nLaserOffsetDefaultY = 0;
    int64_t m_nCompBladeWidth = 28;
    int64_t m_nCompMinAngle = 33;
    int64_t m_nOriginOffsetX = 0, m_nOriginOffsetY = 0;
    int64_t m_nToolOffsetX = 0, m_nToolOffsetY = 0;
    int64_t m_nToolSurfaceHeight = 300;
    // Kept beside the surface height for the KNK calibration.
    int64_t m_nCalibOffsetX = 0, m_nCalibOffsetY = 0;
    int32_t m_nCompStyle = 0;
    bool m_bUseSoftwareSpeedForce = false;
    int64_t m_nUnitsPerInch = kMivoHpglStepsPerInch;
    int64_t m_nUnitsPerInchX = kMivoHpglStepsPerInch, m_nUnitsPerInchY = kMivoHpglStepsPerInch;
    int64_t m_ConnectionMask = QV_CONN_USB;
    CQV_String m_ModelKey;
    int32_t m_nRegMarkType = 1;
    int64_t m_nScoringPressure = 5;
    int64_t m_nPreviewSpeed = 5;
    int64_t m_nMoveSpeed = 5;
    bool m_bUseMoveSpeed = false;
    int64_t m_nJogSteps[5] = {2, 10, 50, 300, 1016};
    int64_t m_nJogExtra = 8;
    int64_t m_nToolCount = 1;
    int64_t m_nCurrentTool = 0;
    int64_t m_nRepeatCount = 1;
    int64_t m_nCurrentRepeat = 1;
    bool m_bBladeListSizes = true;
    bool m_bHasLaserPointer = false;
    int64_t m_nCurveResolution = 1;  // 0 low, 1 normal, 2 high
    int64_t m_nCommSpeed = 2;        // 0 slow, 1 medium, 2 fast
    bool m_bCutSelection = false, m_bMirrorH = false, m_bMirrorV = false;
    bool m_bUseSimpleSpeedForce = false;
    int64_t m_nP2cReadOptions = 0;
    bool m_bBladeListHolders = true;
    bool m_bPassReset = false;
    bool m_bSilhouetteOption = true;
    bool m_bPrintCutSwitch = false;
    bool m_bLayerListSwitch = false;
    bool m_bJobAreaSwitch = false;
    // Set origin: the origin position shown (inches); models that reset their origin
    // when a session starts; models whose user points the origin with the laser (the
    // blade then moves by the laser offset).
    double m_dOriginPositionX = 0.0, m_dOriginPositionY = 0.0;
    bool m_bCanResetOrigin = false;
    bool m_bLaserPointedOrigin = false;
    int32_t m_nConnectionKind = QV_PORT_USB;
    // USB, serial, parallel, printer, Bluetooth, Bluetooth LE, local network, AirPrint, TCP.
    QV_DEVICE_PORT m_Ports[9];
    // The address of a network cutter chosen in the Wi-Fi manager.
    CQV_String m_NetworkCutterAddress;
    // Pages to cut; kept for the session only, never written to the settings file.
    int64_t m_nPages = 0;
    QV_SERIAL_SETTINGS m_Serial;
    CQV_MivoCutterSettingsToolData m_Tool0;
    // Job fields, written by the cut controller before each send.
    CQV_MivoData* m_pJobDocument = nullptr;
    CUT_JOB* m_pJob = nullptr;
    CUT_JOB_LIST* m_pJobList = nullptr;
    int64_t m_nJobIndex = 0;
    int64_t m_nJobCount = 0;
    void* m_pPreparedJob = nullptr;

protected:
    CQV_MivoCutter* m_pOwner;
    CQV_MivoBladePresetManager m_BladePresets;
    CQV_MivoBladePresetManager* m_pBladePresets;
    CQV_String m_BladePresetFileName;
    CQV_String m_MaterialPresetFileName;
    CQV_MivoCutMaterialPresetManager m_MaterialPresets;
    CQV_MivoCutMaterialPresetManager* m_pMaterialPresets;
};

// The settings of the current cutter, or null.
CQV_MivoCutterSettings* Mivo_GetActiveCutterSettings();
