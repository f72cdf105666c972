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
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/ui/cut/CQV_MivoConnectionTestRun.h"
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
// Claims the one connection test the process may run at a time; false when one runs.
bool Mivo_TryBeginConnectionTest();
void Mivo_EndConnectionTest();
// What both generations of general controls do with connections and ports.
// The kinds the settings support, in the list's order, into the list and the kind
// vector; AirPrint (a macOS service) only when asked.
void Mivo_FillConnectionKinds(CQV_ControlDropList& list, std::vector<int64_t>& kinds,
                              const CQV_MivoCutterSettings* s, bool withAirPrint);
// The index of the kind in the vector; 0 when it is not there.
int64_t Mivo_FindConnectionIndex(const std::vector<int64_t>& kinds, int64_t kind);
// Where a scan looks and what it found before.
struct QV_CONNECTION_SCAN {
    QV_DEVICE_PORT_LIST* pLists = nullptr;  // nine, indexed by kind
    QV_SerialPortSource* pSerialSource = nullptr;
    QV_PrinterSource* pPrinterSource = nullptr;
    CQV_LocalNetworkServer** ppLocalBrowser = nullptr;
    CQV_LocalNetworkServer** ppAirPrintBrowser = nullptr;
    // Bluetooth LE finds arrive later, through the owner's callback.
    void* pBleOwner = nullptr;
    void (*pfnBleFound)(void*, const CQV_String&, const CQV_String&) = nullptr;
};
// Fills the kind's list again (only an empty one unless forced); nothing for TCP/IP.
void Mivo_ScanConnectionPorts(const QV_CONNECTION_SCAN& scan, int64_t kind, bool force);
// Row 0 (text 1106), then one row per port of the current list; the stored port of
// the settings' kind chosen (kept listed when no scan found it), else row 0.
void Mivo_FillPortRows(CQV_ControlDropList& list, QV_DEVICE_PORT_LIST* pLists, QV_DEVICE_PORT_LIST* pCurrent,
                       CQV_MivoCutterSettings* s);
// A Bluetooth LE cutter found for the controls: added once to their list, then shown.
template <class Controls>
void Mivo_ConnectionBleFound(void* pOwner, const CQV_String& name, const CQV_String& address)
{
    auto* controls = static_cast<Controls*>(pOwner);
    auto* port = new QV_DEVICE_PORT;
    port->nKind = QV_PORT_BLUETOOTHLE;
    port->strPath = address;
    port->strName = name;
    QV_DEVICE_PORT_LIST* list = &controls->m_PortLists[QV_PORT_BLUETOOTHLE];
    const size_t before = list->m_Items.size();
    QV_DevicePortListAdd(list, port);
    if (list->m_Items.size() == before)
        delete port;
    controls->FillPortList();
}

// Scans the kind's ports for general controls of either generation.
template <class Controls>
void Mivo_ScanPortsFor(Controls* pControls, int64_t kind, bool force)
{
    QV_CONNECTION_SCAN scan;
    scan.pLists = pControls->m_PortLists;
    scan.pSerialSource = pControls->m_pSerialPortSource;
    scan.pPrinterSource = pControls->m_pPrinterSource;
    scan.ppLocalBrowser = &pControls->m_pLocalNetworkBrowser;
    scan.ppAirPrintBrowser = &pControls->m_pAirPrintBrowser;
    scan.pBleOwner = pControls;
    scan.pfnBleFound = &Mivo_ConnectionBleFound<Controls>;
    Mivo_ScanConnectionPorts(scan, kind, force);
}

// Stores the typed address as the TCP/IP port (1; 0 for an empty one) when TCP/IP is
// the chosen kind; for a local network cutter takes the Wi-Fi manager's address; -1
// when the port list's choice is still to be stored.
int Mivo_SaveAddressPort(CQV_MivoCutterSettings* s, const std::string& address);
// The kind chosen in the connection list stored at once, its port row shown, its
// ports scanned when none are known yet and listed; for either generation.
template <class Controls>
void Mivo_ConnectionChangedFor(Controls* pControls, CQV_MivoCutterSettings* s)
{
    const int64_t row = pControls->m_comboConnection.GetCurSel();
    if (!s || row < 0 || row >= int64_t(pControls->m_vecConnectionKinds.size()))
        return;
    s->m_nConnectionKind = int32_t(pControls->m_vecConnectionKinds[size_t(row)]);
    pControls->ShowPortControls(s->m_nConnectionKind);
    pControls->ScanPorts(s->m_nConnectionKind, false);
    pControls->FillPortList();
}

// The result of a connection test in words.
void Mivo_SayConnectionTestResult(void* pParent, bool answered, bool timedOut, bool cancelled);
// The progress window of a connection test, with Cancel; it may be told the test is
// done or cancelled before it opens.
std::unique_ptr<CQV_MivoProgressDialog> Mivo_NewConnectionTestWindow();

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
    // Offers the speed and pressure sliders only where the model's dialect sends them.
    void UpdateSpeedForceOffer(CQV_MivoCutterSettings* s);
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
    bool IsConnectionTestRunning() const { return m_TestRun.IsRunning(); }
    // Main thread: blocks until the running test has ended and its thread is joined.
    void WaitForConnectionTest();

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
    // Main thread, once the test has ended: tells the user.
    void FinishConnectionTest(bool answered, bool timedOut, bool cancelled);

private:
    CQV_MivoConnectionTestRun m_TestRun;
};
