#pragma once
// The older block of general cut controls: model, connection and port, cut mode,
// holder, blade offset and overcut, passes, end action, cut selection, and through
// its base the material preset, speed and pressure. A mix-in after CQV_Dialog; a
// 64-bit feature word decides which controls exist, and every control is bound to
// the host's view of the same four-character tag.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/ui/cut/CQV_MivoConnectionTestRun.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/devices/QV_DevicePort.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlGroupBox.h"

class CQV_LocalNetworkServer;
class CQV_MivoControlCutPreviewData;
class CQV_MivoDevice;
class QV_PrinterSource;
class QV_SerialPortSource;
struct CUT_JOB_LIST;

// What the connection test's worker is handed; written before it starts.
struct QV_CONNECTION_TEST_BLOCK {
    CQV_MivoDevice* pDevice = nullptr;
    CQV_MivoData* pDocument = nullptr;
    CQV_String strNetworkAddress;
    bool bAnswered = false;
};

// The worker of a connection test: the driver's test move; answers null.
void* Mivo_ConnectionTestThread(void* pBlock);

class CQV_MivoCutSettingsGeneralControls : public CQV_MivoCutSettingsMaterialControls {
public:
    enum : uint64_t {
        kModelList = 0x1,
        kPorts = 0x2,
        kCutMode = 0x8,
        kHolder = 0x10,
        kMultiCut = 0x20,
        kMaterial = 0x40,
        kHelp = 0x80,
        kPreview = 0x100,
        kForce = 0x200,
        kBladeOffset = 0x400,
        kOvercut = 0x800,
        kSoftSpeed = 0x1000,
        kPrintAndCut = 0x2000,
        kThirdCutMode = 0x8000,
        kEndAction = 0x10000,
        kCutSelection = 0x20000,
        kConnectionList = 0x80000,
    };
    // How long a connection test may take before it is given up.
    static int64_t s_nConnectionTestTimeoutMs;

    CQV_MivoCutSettingsGeneralControls(CQV_Dialog* pOwner, CQV_MivoData* pDocument, CQV_MivoDevice* pDevice);
    CQV_MivoCutSettingsGeneralControls(const CQV_MivoCutSettingsGeneralControls&) = delete;
    CQV_MivoCutSettingsGeneralControls& operator=(const CQV_MivoCutSettingsGeneralControls&) = delete;

    bool OnCommand(uint64_t id) override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    void OnMaterialSelected() override;

    virtual bool StopScanning();
    virtual bool InitGeneralControls();
    virtual void LoadCutMode();
    virtual void RefreshPreview() = 0;
    virtual CQV_MivoControlCutPreviewData* GetPreviewData() = 0;
    virtual CUT_JOB_LIST* GetJobList() = 0;
    virtual void FillModelList();
    virtual void OnModelChanged();
    virtual void OnSettingsButton() {}
    virtual void OnTestCut() {}
    virtual void LoadSerialSpeed();
    virtual void CreateCutModeList();
    virtual void OnCutModeChanged();
    virtual void SetCutMode(int32_t mode);
    virtual bool ApplyCutMode(int32_t mode);
    virtual void ResetCutMode();
    virtual void CreateHolderList();
    virtual void OnHolderChanged();
    virtual void OnHolderApplied(int32_t) {}
    virtual double UnitsToMm(double value, double unitsPerInch) { return value / unitsPerInch * 25.4; }
    virtual double MmToUnits(double value, double unitsPerInch) { return value / 25.4 * unitsPerInch; }
    virtual void CreateBladeOffsetEdit();
    virtual void ShowBladeOffset(bool show);
    virtual void CreateOvercutControls();
    virtual void ShowOvercut(bool show);
    virtual void OnOvercutCheck();
    virtual void OnPortChanged();
    virtual bool SavePortSelection();
    virtual void CreatePortControls();
    // Starts the test move on its worker; false when it cannot start (another test
    // runs, a cut is being sent, no driver).
    virtual bool RunConnectionTest();
    virtual void RefreshPorts();
    virtual void CreateConnectionList();
    virtual void OnConnectionChanged();
    virtual int64_t FindConnectionIndex(int64_t kind);
    virtual void CreateMultiCutList();
    virtual void CreateForceCheck();
    virtual void SetModelIndex(int64_t) {}
    virtual void SelectCurrentModel() {}
    virtual void SaveModelSelection();
    virtual void UpdateSpeedLabel();
    virtual void UpdateSpeedPressureRanges(int64_t model);
    virtual void OnSoftwareSpeedCheck();
    virtual void CreateEndActionControls();
    virtual void OnEndActionChanged();
    virtual void CreateCutSelectionCheck();
    virtual void OnCutSelectionChanged() {}

    void ScanPorts(int64_t kind, bool force);
    void FillPortList();
    void ShowPortControls(int64_t kind);
    void ScanCurrentKind(bool force);
    // The 'bTst' command: asks first, then tests.
    void StartConnectionTest();
    bool IsConnectionTestRunning() const { return m_TestRun.IsRunning(); }
    // Main thread: cancels a running test and joins its worker.
    void WaitForConnectionTest();

    // The holder rule: which of blade offset, overcut and force the holder shows.
    void ApplyHolderRule(int32_t holder);
    // Tool 0's blade offset and overcut in the settings' display unit (millimetres).
    double GetBladeOffset(int64_t tool);
    void SetBladeOffset(int64_t tool, double value);
    double GetOvercut(int64_t tool);
    void SetOvercut(int64_t tool, double value);
    bool IsOvercutOn(int64_t tool) { return GetOvercut(tool) > 0.0; }
    // The cutter's speed and pressure range of the current model.
    void GetSpeedRange(int64_t* min, int64_t* max);
    void GetPressureRange(int64_t* min, int64_t* max);
    CQV_MivoCutterSettings* Settings() const;
    // The rows of features the flags leave out are hidden: their controls are bound
    // only to be hidden, and their labels with them.
    void HideAbsentRows();
    // Binds the view of the tag to hide it; a null control is a label of the row.
    void HideRow(std::initializer_list<std::pair<uint64_t, CQV_Control*>> views);

    QV_CONNECTION_TEST_BLOCK m_TestBlock;
    TQV_Event<CQV_MivoCutterSettings::CUTMODE_TYPE> m_eventCutMode;
    uint64_t m_nFeatures = 0;
    CQV_ControlGroupBox m_groupBox;
    CQV_ControlDropList m_comboPort;            // 'mPrt'
    CQV_ControlButton m_buttonPortReload;       // 'bRfh'
    CQV_ControlButton m_buttonTestConnection;   // 'bTst'
    CQV_ControlStaticText m_staticPort;         // 'sPrt'
    CQV_ControlEditBox m_editAddress;           // 'ePrt'
    CQV_ControlButton m_buttonPortSpare;
    CQV_ControlDropList m_comboConnection;      // 'mCnT'
    CQV_ControlDropList m_comboSerialSpeed;
    CQV_ControlDropList m_comboCutMode;         // 'mCmd'
    CQV_ControlDropList m_comboHolder;          // 'mHol'
    CQV_ControlStaticText m_staticBladeOffset;  // 'sBof'
    CQV_ControlEditBox m_editBladeOffset;       // 'eBof'
    CQV_ControlStaticText m_staticOvercut;      // 'sOvr'
    CQV_ControlCheckBox m_checkOvercut;         // 'cOvr'
    CQV_ControlEditBox m_editOvercut;           // 'eOvr'
    CQV_ControlStaticText m_staticOvercutValue; // 'sOvv'
    CQV_ControlCheckBox m_checkForce;           // 'cFrc'
    CQV_ControlStaticText m_staticSpare;
    CQV_ControlDropList m_comboMultiCut;        // 'mMul'
    CQV_ControlDropList m_comboModel;           // 'mMod'
    CQV_ControlButton m_buttonSpare;
    CQV_ControlCheckBox m_checkSoftSpeed;       // 'cFSp'
    CQV_ControlDropList m_comboEndAction;       // 'mAft'
    CQV_ControlEditBox m_editAdvance;           // 'eAft'
    CQV_ControlStaticText m_staticAdvance;      // 'sAft'
    CQV_ControlStaticText m_staticEndSpare;
    CQV_ControlCheckBox m_checkCutSelection;    // 'cSel'
    CQV_MivoDevice* m_pDevice;
    // One list per connection kind, indexed by kind; the TCP/IP list stays empty.
    QV_DEVICE_PORT_LIST m_PortLists[9];
    QV_DEVICE_PORT_LIST* m_pCurrentPorts = nullptr;
    std::vector<int64_t> m_vecConnectionKinds;
    // Where the serial and printer scans ask; null means the system.
    QV_SerialPortSource* m_pSerialPortSource = nullptr;
    QV_PrinterSource* m_pPrinterSource = nullptr;
    CQV_LocalNetworkServer* m_pLocalNetworkBrowser = nullptr;  // the process's, not owned
    CQV_LocalNetworkServer* m_pAirPrintBrowser = nullptr;
    int64_t m_nLastModel = 0;
    CQV_Dialog* m_pOwnerDialog;
    std::vector<std::unique_ptr<CQV_ControlStaticText>> m_HiddenLabels;

protected:
    // Waits for a running test: the driver must outlive its worker.
    ~CQV_MivoCutSettingsGeneralControls();

private:
    CQV_MivoConnectionTestRun m_TestRun;
};
