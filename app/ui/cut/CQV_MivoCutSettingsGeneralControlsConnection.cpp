// The connection group of the older general cut controls: connection kinds, port
// lists and their scans, storing the port, and the connection test on its worker.
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls.h"
#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls4.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/ui/cutter/CQV_MivoTestConnectionDialog.h"
#include "app/ui/cutter/CQV_MivoWifiManagerDialog.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/devices/QV_EnumeratePorts.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"
#include "toolkit/devices/QV_ServiceBrowser.h"
#include "toolkit/ui/CQVNS_MainThread.h"



// Lets the user pick a connection kind and a port for the cutter, and tries that connection on a
// worker thread. The kind chosen selects one list out of m_PortLists; a scan works by kind, the
// combo shows the selected list, and a choice in it goes back into the cutter's settings. A
// connection test first stores what the controls show, then fills m_TestBlock on the main thread
// and lets the worker use only that block. The completion callback re-enables the test button and
// tells the result. Feature bits set when a group of controls is created decide which later steps
// touch them.
int64_t CQV_MivoCutSettingsGeneralControls::s_nConnectionTestTimeoutMs = 15000;

void* Mivo_ConnectionTestThread(void* pBlock)
{
    // The block outlives this call, because it is a member of the controls. Without a driver
    // bAnswered keeps the value it had, and the caller reads it from the block rather than from
    // the return value, which is null either way.
    auto* block = static_cast<QV_CONNECTION_TEST_BLOCK*>(pBlock);
    // The address was handed over on the main thread: the worker touches only the driver.
    if (block && block->pDevice)
        block->bAnswered = block->pDevice->TestMove(block->pDocument);
    return nullptr;
}

void CQV_MivoCutSettingsGeneralControls::CreateConnectionList()
{
    m_nFeatures |= kConnectionList;
    m_pOwnerDialog->AttachControl(QV_FourCC("mCnT"), &m_comboConnection);
    // AirPrint is a macOS service: it is not offered here.
    Mivo_FillConnectionKinds(m_comboConnection, m_vecConnectionKinds, Settings(), false);
}

int64_t CQV_MivoCutSettingsGeneralControls::FindConnectionIndex(int64_t kind)
{
    return Mivo_FindConnectionIndex(m_vecConnectionKinds, kind);
}

void CQV_MivoCutSettingsGeneralControls::OnConnectionChanged() { Mivo_ConnectionChangedFor(this, Settings()); }

void CQV_MivoCutSettingsGeneralControls::ShowPortControls(int64_t kind)
{
    const bool tcp = kind == QV_PORT_TCP;
    // A kind outside 0 to 8 that is not TCP falls back to the USB list, so the index stays within
    // the known kinds: kind 12 shows the USB ports. The list is chosen even when there are no port
    // controls, since SavePortSelection and FillPortList read m_pCurrentPorts.
    m_pCurrentPorts = &m_PortLists[tcp || (kind >= 0 && kind <= 8) ? kind : int64_t(QV_PORT_USB)];
    // Without port controls the row stays hidden whatever the connection.
    if (!(m_nFeatures & kPorts))
        return;
    if (tcp)
        m_staticPort.SetText("IP:", false);
    else
        m_staticPort.SetTextId(1358);
    m_editAddress.Show(tcp);
    m_comboPort.Show(!tcp);
}

void CQV_MivoCutSettingsGeneralControls::CreatePortControls()
{
    // The bit tells ShowPortControls and RunConnectionTest that these controls are attached;
    // without it they leave the port row and the stored port alone.
    m_nFeatures |= kPorts;
    m_pOwnerDialog->AttachControl(QV_FourCC("mPrt"), &m_comboPort);
    m_pOwnerDialog->AttachControl(QV_FourCC("sPrt"), &m_staticPort);
    m_pOwnerDialog->AttachControl(QV_FourCC("ePrt"), &m_editAddress);
    m_pOwnerDialog->AttachControl(QV_FourCC("bRfh"), &m_buttonPortReload);
    m_pOwnerDialog->AttachControl(QV_FourCC("bTst"), &m_buttonTestConnection);
    m_buttonPortReload.SetImage("reload.icns", 0);
}

void CQV_MivoCutSettingsGeneralControls::RefreshPorts()
{
    // The scan is forced and comes first, so that the rows are filled from lists it has had the
    // chance to renew.
    ScanCurrentKind(true);
    FillPortList();
}

void CQV_MivoCutSettingsGeneralControls::ScanCurrentKind(bool force)
{
    if (CQV_MivoCutterSettings* s = Settings())
        ScanPorts(s->m_nConnectionKind, force);
}

void CQV_MivoCutSettingsGeneralControls::ScanPorts(int64_t kind, bool force)
{
    // Kind 6 is AirPrint, which this platform does not offer.
    if (kind == QV_PORT_AIRPRINT)
        return;
    Mivo_ScanPortsFor(this, kind, force);
}

void CQV_MivoCutSettingsGeneralControls::FillPortList()
{
    Mivo_FillPortRows(m_comboPort, m_PortLists, m_pCurrentPorts, Settings());
}

void CQV_MivoCutSettingsGeneralControls::OnPortChanged() { SavePortSelection(); }

bool CQV_MivoCutSettingsGeneralControls::SavePortSelection()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return false;
    // A negative result means the address did not settle the matter and the combo decides;
    // otherwise 1 is success and any other value is failure.
    if (const int stored = Mivo_SaveAddressPort(s, m_editAddress.GetTextStdString()); stored >= 0)
        return stored == 1;
    const int64_t row = m_comboPort.GetCurSel();
    const QV_DEVICE_PORT* port = nullptr;
    // Row 0 stands for no port, so rows are one ahead of the list: row 3 reads entry 2. With row
    // 0, no selection or no current list, a null port is stored.
    if (row >= 1 && m_pCurrentPorts)
        port = QV_DevicePortListGetAt(m_pCurrentPorts, long(row - 1));
    s->SetConnectionPort(port);
    return true;
}

bool CQV_MivoCutSettingsGeneralControls::StopScanning()
{
    if (m_pLocalNetworkBrowser)
        m_pLocalNetworkBrowser = nullptr;
    // The Bluetooth manager is shared, so the scan and its callbacks are dropped only when this
    // object owns them; another owner's scan goes on.
    if (CQV_BluetoothManager::GetInstance()->GetOwner() == this) {
        CQV_BluetoothManager::StopScan(CQV_BluetoothManager::GetInstance());
        CQV_BluetoothManager::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

void CQV_MivoCutSettingsGeneralControls::StartConnectionTest()
{
    if (m_TestRun.IsRunning() || Mivo_IsConnectionTestRunning()) {
        Mivo_MessageBox(m_pOwnerDialog, "Test Connection", "A connection test is already running.");
        return;
    }
    CQV_MivoTestConnectionDialog dialog;
    if (dialog.DoModal(QV_GetAppInstance(), "IDD_TEST_CONNECTION", nullptr, CQV_MivoTestConnectionDialog::kParameter,
                       nullptr) == int64_t(QV_FourCC("ok  ")))
        RunConnectionTest();
}

bool CQV_MivoCutSettingsGeneralControls::RunConnectionTest()
{
    // One test at a time in the process, and none while a cut is on its way.
    if (m_TestRun.IsRunning() || !m_pDevice || m_pDevice->m_bSending)
        return false;
    // A run that has ended may still have a thread to join, and m_TestBlock must not be refilled
    // before that thread is gone.
    m_TestRun.Join();
    if (Mivo_IsConnectionTestRunning())
        return false;
    // The controls are stored before the test starts, so that the driver tries the model and port
    // on show and not the ones saved earlier.
    if (m_nFeatures & kModelList)
        SaveModelSelection();
    if (m_nFeatures & kPorts)
        SavePortSelection();
    // Handed over here, on the main thread; the worker never writes the settings.
    m_TestBlock = QV_CONNECTION_TEST_BLOCK();
    m_TestBlock.pDevice = m_pDevice;
    m_TestBlock.pDocument = m_pDocument;
    m_TestBlock.strNetworkAddress = CQV_MivoWifiManagerDialog::s_strNetworkAddress;
    if (CQV_MivoCutterSettings* s = Settings())
        s->m_NetworkCutterAddress = m_TestBlock.strNetworkAddress;
    // The worker gets a plain pointer to the member block and the callback captures this, so the
    // controls must outlive the run; WaitForConnectionTest ends it.
    QV_CONNECTION_TEST_BLOCK* block = &m_TestBlock;
    if (!m_TestRun.Start(
            m_pDevice,
            [block] {
                Mivo_ConnectionTestThread(block);
                return block->bAnswered;
            },
            s_nConnectionTestTimeoutMs,
            [this](bool answered, bool timedOut, bool cancelled) {
                m_buttonTestConnection.Enable(true);
                Mivo_SayConnectionTestResult(m_pOwnerDialog, answered, timedOut, cancelled);
            }))
        return false;
    m_buttonTestConnection.Enable(false);
    return true;
}

void CQV_MivoCutSettingsGeneralControls::WaitForConnectionTest()
{
    // The join comes before the button is enabled, so a new test cannot be asked for while the old
    // worker still uses the block.
    m_TestRun.CancelAndJoin();
    m_buttonTestConnection.Enable(true);
}
