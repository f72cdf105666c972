#pragma once
// The general block of the cut settings window: cutter model, connection (kind,
// port or network address, rescan, connection test), cut mode, software speed and
// pressure, end action, cut selection, mirroring and pages. A mix-in after
// CQV_Dialog; the host owns the views and fills the hooks.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/devices/QV_DevicePort.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlGroupBox.h"

class CQV_MivoControlCutPreviewData;
class CQV_MivoDevice;
class CQV_LocalNetworkServer;
class QV_PrinterSource;
class QV_SerialPortSource;
struct CUT_JOB_LIST;

// True while a connection test of any general controls is under way; the cut
// controller refuses to send then, so that two threads never share the port.
bool Mivo_IsConnectionTestRunning();

class CQV_MivoCutSettingsGeneralControls4 : public CQV_MivoCutSettingsMaterialControls4 {
public:
    // How long a connection test may take before it is given up.
    static int64_t s_nConnectionTestTimeoutMs;

    CQV_MivoCutSettingsGeneralControls4(CQV_Dialog* pHost, CQV_MivoData* pDocument, CQV_MivoDevice* pDevice);
    // Waits for a running connection test: the driver must outlive it.
    virtual ~CQV_MivoCutSettingsGeneralControls4();

    virtual bool AttachGeneralControls();
    virtual void LoadCutMode();
    virtual void OnModelApplied() {}
    virtual CQV_MivoControlCutPreviewData* GetPreviewData() = 0;
    virtual CUT_JOB_LIST* GetJobList() = 0;
    virtual void AttachModelList();
    virtual void OnModelChanged();
    virtual void OnSettingsButton() {}
    virtual void AttachTestCutButton();
    virtual void OnTestCut() {}
    virtual void AttachCutModeList();
    virtual void OnCutModeSelected();
    virtual void SetCutMode(int32_t mode);
    virtual bool ApplyCutMode(int32_t mode);
    virtual void ResetCutMode();
    virtual void OnHolderApplied() {}
    virtual double UnitsToMm(double value, double unitsPerInch) { return value / unitsPerInch * kMivoMmPerInch; }
    virtual double MmToUnits(double value, double unitsPerInch) { return value / kMivoMmPerInch * unitsPerInch; }
    virtual void OnPortChanged();
    // A pick in the port list or a path typed into it; a typed path is kept as the
    // port of the selected connection kind.
    virtual bool SavePortSelection();
    // The label of a row of the port list (row 0: no port).
    std::string PortRowLabel(int64_t row);
    virtual void AttachPortControls();
    // Starts the test move on its own thread; false when it cannot start (another
    // test runs, no driver).
    virtual bool RunConnectionTest();
    virtual void RefreshPorts();
    virtual void AttachConnectionList();
    virtual void OnConnectionChanged();
    virtual int64_t FindConnectionIndex(int64_t kind);
    virtual void FillConnectionList();
    virtual void AttachPagesEdit();
    virtual void AttachForceCheck() {}
    virtual void SetModelIndex(int64_t) {}
    virtual void SelectCurrentModel() {}
    virtual void SaveModelSelection();
    virtual void UpdateSpeedLabel();
    virtual void UpdateSpeedPressureRanges();
    virtual void OnSoftwareSpeedCheck();
    virtual void AttachEndActionControls();
    virtual void OnEndActionChanged();
    virtual void AttachCutSelectionCheck();
    virtual void OnCutSelectionChanged() {}
    virtual void AttachMirrorChecks();
    virtual void OnMirrorHChanged() {}
    virtual void OnMirrorVChanged() {}

    bool OnCommand(uint64_t id) override;
    bool OnStepper(uint64_t id) override;
    bool OnEditChanged(QV_NATIVE_VIEW sender) override;
    bool HandleQuery() override;
    void OnEditBoxChanged(CQV_ControlEditBox* pBox) override;
    bool LoadFromSettings() override;
    bool SaveToSettings() override;
    int64_t SetUnits(int64_t kind) override;

    void ScanPorts(int64_t kind, bool force);
    void FillPortList();
    void ShowPortControls(int64_t kind);
    // The 'bTst' command: asks first, then tests.
    void StartConnectionTest();
    bool IsConnectionTestRunning() const { return m_bTestRunning.load(); }
    // Main thread: blocks until the running test has ended and its thread is joined.
    void WaitForConnectionTest();

    // The block handed to the test thread.
    CQV_MivoDevice* m_pTestDevice = nullptr;
    CQV_MivoData* m_pTestDocument = nullptr;
    std::thread m_hTestThread;
    // Gives the test up when the driver does not come back in time.
    std::thread m_hTestWatchThread;

    TQV_Event<CQV_MivoCutterSettings::CUTMODE_TYPE> m_eventCutMode;

    CQV_ControlGroupBox m_staticBoxCutter;
    CQV_ControlDropList m_comboModel;
    CQV_ControlButton m_buttonSettings;
    CQV_ControlDropList m_comboConnection;
    CQV_ControlStaticText m_staticPort;
    CQV_ControlDropList m_comboPort;
    CQV_ControlEditBox m_editPort;
    CQV_ControlButton m_buttonPortReload;
    CQV_ControlButton m_buttonTestConnection;
    CQV_ControlButton m_buttonTestCut;
    CQV_ControlDropList m_comboCutMode;
    CQV_ControlCheckBox m_checkUseSoftwareSpeedPressure;
    CQV_ControlStaticText m_staticEndAction;
    CQV_ControlDropList m_comboEndAction;
    CQV_ControlEditBox m_editEndAdvance;
    CQV_ControlCheckBox m_checkCutSelection;
    CQV_ControlCheckBox m_checkMirrorH;
    CQV_ControlCheckBox m_checkMirrorV;
    CQV_ControlStaticText m_staticPages;
    CQV_ControlEditBox m_editPages;
    // Bound only to hide the rows of features the model lacks.
    CQV_ControlStaticText m_staticModel;
    CQV_ControlStaticText m_staticConnection;
    CQV_ControlStaticText m_staticCutMode;
    CQV_ControlGroupBox m_staticBoxTool;

    CQV_MivoDevice* m_pDevice;
    // One list per connection kind, indexed by kind; the TCP/IP list stays empty.
    QV_DEVICE_PORT_LIST m_PortLists[9];
    QV_DEVICE_PORT_LIST* m_pCurrentPorts = nullptr;
    // Where the serial and printer scans ask; null means the system.
    QV_SerialPortSource* m_pSerialPortSource = nullptr;
    QV_PrinterSource* m_pPrinterSource = nullptr;
    CQV_LocalNetworkServer* m_pLocalNetworkBrowser = nullptr;  // the process's, not owned
    CQV_LocalNetworkServer* m_pAirPrintBrowser = nullptr;
    int64_t m_nModelIndex = 0;
    std::vector<int64_t> m_vecConnectionKinds;
    CQV_Dialog* m_pOwner;

protected:
    // Main thread, from the test thread's report: joins and tells the user.
    void FinishConnectionTest(bool answered, bool timedOut);

private:
    void RunConnectionTestThread();
    void JoinConnectionTest();

    std::atomic<bool> m_bTestRunning{false};
    // Cleared when the controls go, so that a report queued after that is dropped.
    std::shared_ptr<std::atomic<bool>> m_pAlive;
    // The running test's progress window; kept until the next test or the controls go.
    std::unique_ptr<CQV_MivoProgressDialog> m_pTestWindow;
    std::atomic<bool> m_bTestTimedOut{false};
    std::mutex m_TestMutex;
    std::condition_variable m_TestEnded;
    bool m_bTestThreadDone = false;
};
