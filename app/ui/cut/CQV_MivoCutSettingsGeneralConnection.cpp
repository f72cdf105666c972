// The connection group of the general cut controls: connection kinds, port lists
// and their scans, storing the port, and the connection test on its own thread.
#include <chrono>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls4.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/ui/cutter/CQV_MivoTestConnectionDialog.h"
#include "app/ui/cutter/CQV_MivoWifiManagerDialog.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/devices/QV_EnumeratePorts.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"
#include "toolkit/devices/QV_ServiceBrowser.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// Tests of all general controls in the process; the cut controller reads it.
std::atomic<int> g_nConnectionTestsRunning{0};

struct ConnectionRow {
    int64_t bit;
    const char* text;
    int32_t kind;
};
// The order in which the connection list offers the kinds.
constexpr ConnectionRow kConnectionRows[] = {
    {QV_CONN_BLUETOOTH, "Bluetooth", QV_PORT_BLUETOOTH}, {QV_CONN_BLUETOOTHLE, "Bluetooth LE", QV_PORT_BLUETOOTHLE},
    {QV_CONN_LOCALNET, "Local Network", QV_PORT_LOCALNET}, {QV_CONN_AIRPRINT, "Air Print", QV_PORT_AIRPRINT},
    {QV_CONN_PARALLEL, "Parallel (LPT)", QV_PORT_PARALLEL}, {QV_CONN_PRINTER, "Printer", QV_PORT_PRINTER},
    {QV_CONN_SERIAL, "Serial (COM)", QV_PORT_SERIAL},       {QV_CONN_TCP, "TCP/IP", QV_PORT_TCP},
    {QV_CONN_USB, "USB", QV_PORT_USB},
};

std::string ConnectionTrimmed(const char* text)
{
    std::string t = text ? text : "";
    const size_t first = t.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return t.substr(first, t.find_last_not_of(" \t") - first + 1);
}

bool ConnectionBleContinue(void*) { return true; }
void ConnectionBleFinished(void*) {}
void ConnectionBleFound(void* pOwner, const CQV_String& name, const CQV_String& address)
{
    auto* controls = static_cast<CQV_MivoCutSettingsGeneralControls4*>(pOwner);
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

// The test's progress window. It opens from the event loop, when the worker may be
// done or told to stop already: those flags outlive its opening, and a finished test
// closes it at once.
class ConnectionTestWindow : public CQV_MivoProgressDialog {
public:
    bool OnInitDialog() override
    {
        const bool canCancel = m_bCanCancel, cancelled = m_bCancelled, done = m_bDone;
        CQV_MivoProgressDialog::OnInitDialog();
        SetCanCancel(canCancel);
        if (cancelled)
            m_bCancelled = true;
        if (done || m_bDone) {
            m_bDone = true;
            OnProgressTimer();
        }
        return true;
    }
};

} // namespace

bool Mivo_IsConnectionTestRunning() { return g_nConnectionTestsRunning.load() > 0; }

int64_t CQV_MivoCutSettingsGeneralControls4::s_nConnectionTestTimeoutMs = 15000;

void CQV_MivoCutSettingsGeneralControls4::AttachConnectionList()
{
    m_nFeatures |= 0x80000;
    m_pOwner->AttachControl(QV_FourCC("mCnT"), &m_comboConnection);
    FillConnectionList();
}

void CQV_MivoCutSettingsGeneralControls4::AttachPortControls()
{
    m_nFeatures |= 0x2;
    m_pOwner->AttachControl(QV_FourCC("mPrt"), &m_comboPort);
    m_pOwner->AttachControl(QV_FourCC("sPrt"), &m_staticPort);
    m_pOwner->AttachControl(QV_FourCC("ePrt"), &m_editPort);
    m_editPort.SetNotifyDialog(m_pOwner, 0xffff);
    m_editPort.Show(false);
    m_pOwner->AttachControl(QV_FourCC("bRfh"), &m_buttonPortReload);
    m_buttonPortReload.SetImage("reload.icns", 0);
    // Bound only to be disabled while a test runs; its command arrives by tag.
    m_pOwner->AttachControl(QV_FourCC("bTst"), &m_buttonTestConnection);
}

void CQV_MivoCutSettingsGeneralControls4::FillConnectionList()
{
    m_comboConnection.ResetContent();
    m_vecConnectionKinds.clear();
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return;
    for (const ConnectionRow& row : kConnectionRows) {
        if (!(s->m_ConnectionMask & row.bit))
            continue;
        m_comboConnection.AddString(row.text);
        m_vecConnectionKinds.push_back(row.kind);
    }
}

int64_t CQV_MivoCutSettingsGeneralControls4::FindConnectionIndex(int64_t kind)
{
    for (size_t i = 0; i < m_vecConnectionKinds.size(); ++i)
        if (m_vecConnectionKinds[i] == kind)
            return int64_t(i);
    return 0;
}

void CQV_MivoCutSettingsGeneralControls4::OnConnectionChanged()
{
    const int64_t row = m_comboConnection.GetCurSel();
    CQV_MivoCutterSettings* s = Settings();
    if (!s || row < 0 || row >= int64_t(m_vecConnectionKinds.size()))
        return;
    s->m_nConnectionKind = int32_t(m_vecConnectionKinds[size_t(row)]);
    ShowPortControls(s->m_nConnectionKind);
    ScanPorts(s->m_nConnectionKind, false);
    FillPortList();
}

void CQV_MivoCutSettingsGeneralControls4::ShowPortControls(int64_t kind)
{
    if (kind == QV_PORT_TCP) {
        m_pCurrentPorts = &m_PortLists[QV_PORT_TCP];
        if (!(m_nFeatures & 0x2))
            return;
        m_staticPort.SetText("IP:", false);
        m_editPort.Show(true);
        m_comboPort.Show(false);
        return;
    }
    m_pCurrentPorts = &m_PortLists[(kind >= 0 && kind <= 8) ? kind : int64_t(QV_PORT_USB)];
    // A model without port controls keeps the row hidden whatever the connection.
    if (!(m_nFeatures & 0x2))
        return;
    m_staticPort.SetTextId(1358);
    m_editPort.Show(false);
    m_comboPort.Show(true);
}

void CQV_MivoCutSettingsGeneralControls4::RefreshPorts()
{
    if (CQV_MivoCutterSettings* s = Settings())
        ScanPorts(s->m_nConnectionKind, true);
    FillPortList();
}

void CQV_MivoCutSettingsGeneralControls4::ScanPorts(int64_t kind, bool force)
{
    if (kind < 0 || kind >= 9 || kind == QV_PORT_TCP)
        return;
    QV_DEVICE_PORT_LIST* list = &m_PortLists[kind];
    if (!list->m_Items.empty() && !force)
        return;
    QV_DevicePortListFree(list);
    switch (kind) {
    case QV_PORT_USB:
    case QV_PORT_SERIAL:
    case QV_PORT_PARALLEL:
    case QV_PORT_BLUETOOTH:
        // Paired Bluetooth cutters show up as serial devices here.
        QV_EnumerateSerialPorts(list, m_pSerialPortSource);
        for (QV_DEVICE_PORT* port : list->m_Items)
            port->nKind = int32_t(kind);
        break;
    case QV_PORT_PRINTER:
        QV_EnumeratePrinters(list, m_pPrinterSource);
        break;
    case QV_PORT_BLUETOOTHLE:
        CQV_BluetoothManager::GetInstance()->SetCallbacks(this, &ConnectionBleContinue, &ConnectionBleFound,
                                                          &ConnectionBleFinished);
        CQV_BluetoothManager::GetInstance()->Scan();
        break;
    case QV_PORT_LOCALNET:
    case QV_PORT_AIRPRINT: {
        // The cutter and printer browsers run from the first list that shows them.
        const bool local = kind == QV_PORT_LOCALNET;
        LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
        if (local)
            Mivo_StartBrowser2(browsers);
        else
            Mivo_StartBrowser3(browsers);
        CQV_LocalNetworkServer*& browser = local ? m_pLocalNetworkBrowser : m_pAirPrintBrowser;
        browser = local ? browsers->pBrowser2 : browsers->pBrowser3;
        Mivo_ListServices(browser, list, int32_t(kind));
        break;
    }
    default:
        break;
    }
}

void CQV_MivoCutSettingsGeneralControls4::FillPortList()
{
    if (!m_pCurrentPorts)
        return;
    CQV_MivoCutterSettings* s = Settings();
    // A port the user stored (or typed) that no scan finds, such as a pseudo-terminal,
    // stays listed: otherwise row 0 would be selected and saving would forget it.
    const int32_t kind = s ? s->m_nConnectionKind : -1;
    const QV_DEVICE_PORT* stored = s ? s->GetConnectionPort() : nullptr;
    if (kind >= 0 && kind < 9 && kind != QV_PORT_TCP && m_pCurrentPorts == &m_PortLists[kind] &&
        QV_DevicePortHasPath(stored) && !QV_DevicePortListFind(m_pCurrentPorts, stored, nullptr)) {
        auto* kept = new QV_DEVICE_PORT;
        QV_DevicePortCopy(kept, stored);
        QV_DevicePortListAdd(m_pCurrentPorts, kept);
    }
    m_comboPort.ResetContent();
    m_comboPort.AddStringId(1106);
    for (QV_DEVICE_PORT* port : m_pCurrentPorts->m_Items) {
        char text[128];
        QV_DevicePortFormatLabel(port, text, sizeof(text));
        m_comboPort.AddString(text);
    }
    long position = 0;
    if (!s || !QV_DevicePortListFind(m_pCurrentPorts, s->GetConnectionPort(), &position))
        position = 0;
    m_comboPort.SetCurSel(position);
}

void CQV_MivoCutSettingsGeneralControls4::OnPortChanged() { SavePortSelection(); }

bool CQV_MivoCutSettingsGeneralControls4::SavePortSelection()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return false;
    if (s->m_nConnectionKind == QV_PORT_TCP) {
        const std::string text = m_editPort.GetTextStdString();
        if (text.empty())
            return false;
        QV_DEVICE_PORT* tcp = s->GetPortOfKind(QV_PORT_TCP);
        tcp->strPath = text.c_str();
        s->SetConnectionPort(tcp);
        return true;
    }
    if (s->m_nConnectionKind == QV_PORT_LOCALNET)
        s->m_NetworkCutterAddress = CQV_MivoWifiManagerDialog::s_strNetworkAddress;
    CQV_String shown;
    int64_t row = m_comboPort.GetCurSel(&shown);
    const std::string text = ConnectionTrimmed(shown.GetString());
    // The list's text is a row's label unless the user typed a path of their own.
    if (row < 0 || text != PortRowLabel(row)) {
        row = -1;
        for (int64_t i = 0; m_pCurrentPorts && i <= int64_t(m_pCurrentPorts->m_Items.size()); ++i)
            if (text == PortRowLabel(i)) {
                row = i;
                break;
            }
    }
    if (row < 0 && !text.empty()) {
        QV_DEVICE_PORT typed;
        typed.nKind = s->m_nConnectionKind;
        typed.strPath = text.c_str();
        s->SetConnectionPort(&typed);
        return true;
    }
    const QV_DEVICE_PORT* port = nullptr;
    if (row >= 1 && m_pCurrentPorts)
        port = QV_DevicePortListGetAt(m_pCurrentPorts, long(row - 1));
    s->SetConnectionPort(port);
    return true;
}

std::string CQV_MivoCutSettingsGeneralControls4::PortRowLabel(int64_t row)
{
    if (row == 0) {
        CQV_String none;
        none.LoadString(1106);
        return none.GetString();
    }
    const QV_DEVICE_PORT* port = m_pCurrentPorts ? QV_DevicePortListGetAt(m_pCurrentPorts, long(row - 1)) : nullptr;
    if (!port)
        return std::string();
    char text[128];
    QV_DevicePortFormatLabel(port, text, sizeof(text));
    return text;
}

void CQV_MivoCutSettingsGeneralControls4::StartConnectionTest()
{
    if (m_bTestRunning.load()) {
        Mivo_MessageBox(m_pOwner, "Test Connection", "A connection test is already running.");
        return;
    }
    CQV_MivoTestConnectionDialog dialog;
    if (dialog.DoModal(QV_GetAppInstance(), CQV_MivoTestConnectionDialog::kController, nullptr,
                       CQV_MivoTestConnectionDialog::kParameter, nullptr) == int64_t(QV_FourCC("ok  ")))
        RunConnectionTest();
}

bool CQV_MivoCutSettingsGeneralControls4::RunConnectionTest()
{
    // One test at a time, and none while a cut is on its way to the cutter.
    if (m_bTestRunning.load() || !m_pDevice || m_pDevice->m_bSending)
        return false;
    JoinConnectionTest();
    if (m_nFeatures & 0x1)
        SaveModelSelection();
    if (m_nFeatures & 0x2)
        SavePortSelection();
    // Written here, on the main thread, so that the thread touches only the driver.
    if (CQV_MivoCutterSettings* s = Settings())
        s->m_NetworkCutterAddress = CQV_MivoWifiManagerDialog::s_strNetworkAddress;
    m_pTestDevice = m_pDevice;
    m_pTestDocument = m_pDocument;
    // The test's progress window: its Cancel is the driver's cancel flag.
    m_pTestWindow = std::make_unique<ConnectionTestWindow>();
    m_pTestWindow->m_bNoPause = true;
    m_pTestWindow->SetStatus(CQV_String("Testing the connection to the cutter…"));
    m_pTestWindow->SetCanCancel(true);
    m_bTestTimedOut = false;
    m_pTestDevice->SetProgress(m_pTestWindow.get());
    {
        std::lock_guard<std::mutex> lock(m_TestMutex);
        m_bTestThreadDone = false;
    }
    m_bTestRunning = true;
    ++g_nConnectionTestsRunning;
    m_buttonTestConnection.Enable(false);
    m_hTestThread = std::thread([this] { RunConnectionTestThread(); });
    const int64_t timeoutMs = s_nConnectionTestTimeoutMs;
    m_hTestWatchThread = std::thread([this, timeoutMs] {
        std::unique_lock<std::mutex> lock(m_TestMutex);
        if (m_TestEnded.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_bTestThreadDone; }))
            return;
        // Drivers look at the cancel flag between their waits and give up.
        m_bTestTimedOut = true;
        m_pTestWindow->SetCancelled(true);
    });
    // The window runs from the event loop, so that this returns at once and the
    // window's own run keeps the events coming while the driver waits.
    std::shared_ptr<std::atomic<bool>> alive = m_pAlive;
    CQV_MivoProgressDialog* window = m_pTestWindow.get();
    QV_PostToMainThread([this, alive, window] {
        if (alive->load() && m_bTestRunning.load() && m_pTestWindow.get() == window && !window->m_bDone)
            window->Run(nullptr);
    });
    return true;
}

void CQV_MivoCutSettingsGeneralControls4::RunConnectionTestThread()
{
    const bool answered = m_pTestDevice && m_pTestDevice->TestMove(m_pTestDocument);
    {
        std::lock_guard<std::mutex> lock(m_TestMutex);
        m_bTestThreadDone = true;
    }
    m_TestEnded.notify_all();
    m_pTestWindow->m_bDone = true;
    std::shared_ptr<std::atomic<bool>> alive = m_pAlive;
    QV_RunOnMainThread(
        [this, alive, answered] {
            if (alive->load())
                FinishConnectionTest(answered, m_bTestTimedOut.load());
        },
        false);
}

void CQV_MivoCutSettingsGeneralControls4::FinishConnectionTest(bool answered, bool timedOut)
{
    if (!m_bTestRunning.load())
        return;
    const bool cancelled = !timedOut && m_pTestWindow && m_pTestWindow->m_bCancelled.load();
    // The worker has ended: the window closes now and the threads are joined at once.
    if (m_pTestWindow && m_pTestWindow->IsInModal())
        m_pTestWindow->EndWithResult(int64_t(QV_FourCC(cancelled ? "not!" : "ok  ")));
    JoinConnectionTest();
    if (timedOut)
        Mivo_MessageBox(m_pOwner, "Test Connection",
                        "The cutter did not answer. Check that it is switched on and that the connection "
                        "and port are right.");
    else if (cancelled)
        Mivo_MessageBox(m_pOwner, "Test Connection", "The connection test was cancelled.");
    else if (answered)
        Mivo_MessageBox(m_pOwner, "Test Connection", "The cutter answered the test.");
    else
        Mivo_MessageBox(m_pOwner, "Test Connection", "The cutter could not be reached on the chosen connection and port.");
}

void CQV_MivoCutSettingsGeneralControls4::JoinConnectionTest()
{
    if (m_hTestThread.joinable())
        m_hTestThread.join();
    if (m_hTestWatchThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_TestMutex);
            m_bTestThreadDone = true;
        }
        m_TestEnded.notify_all();
        m_hTestWatchThread.join();
    }
    if (m_bTestRunning.exchange(false)) {
        --g_nConnectionTestsRunning;
        if (m_pTestDevice)
            m_pTestDevice->SetProgress(nullptr);
        m_buttonTestConnection.Enable(true);
    }
}

void CQV_MivoCutSettingsGeneralControls4::WaitForConnectionTest()
{
    if (m_bTestRunning.load() && m_pTestWindow)
        m_pTestWindow->SetCancelled(true);
    JoinConnectionTest();
}
