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

// Ties a bit of the settings' connection mask to its label and port kind. Bit and kind are
// separate numbers: the bit is tested against m_ConnectionMask, the kind is stored and used as an
// index into the port lists.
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

// Strips spaces and tabs from both ends; null gives an empty string. For "  COM3 " the first kept
// character is at 2 and the last at 5, so substr takes 4 characters.
std::string ConnectionTrimmed(const char* text)
{
    std::string t = text ? text : "";
    const size_t first = t.find_first_not_of(" \t");
    // An all-blank text must leave here, because substr throws when its start is npos.
    if (first == std::string::npos)
        return std::string();
    return t.substr(first, t.find_last_not_of(" \t") - first + 1);
}

// The scan's continue callback never asks for a stop, and nothing is done at its end. Devices are
// reported through the caller's pfnBleFound instead.
bool ConnectionBleContinue(void*) { return true; }
void ConnectionBleFinished(void*) {}
// The test's progress window. It opens from the event loop, when the worker may be
// done or told to stop already: those flags outlive its opening, and a finished test
// closes it at once.
class ConnectionTestWindow : public CQV_MivoProgressDialog {
public:
    bool OnInitDialog() override
    {
        // Copied before the base call, which may overwrite them, and put back after it. A cancel
        // arriving during the base call is kept as well, because m_bCancelled is only ever set to
        // true here.
        const bool canCancel = m_bCanCancel, cancelled = m_bCancelled, done = m_bDone;
        CQV_MivoProgressDialog::OnInitDialog();
        SetCanCancel(canCancel);
        if (cancelled)
            m_bCancelled = true;
        // The second test catches a worker that finished while the base call was running, after
        // the copy was taken.
        if (done || m_bDone) {
            m_bDone = true;
            OnProgressTimer();
        }
        return true;
    }
};

} // namespace

bool Mivo_IsConnectionTestRunning() { return g_nConnectionTestsRunning.load() > 0; }

// Fills the list and kinds in step, so that kinds[i] is the kind of row i. A mask with only the
// serial and USB bits gives row 0 "Serial (COM)" and row 1 "USB". Null settings leave both empty.
void Mivo_FillConnectionKinds(CQV_ControlDropList& list, std::vector<int64_t>& kinds,
                              const CQV_MivoCutterSettings* s, bool withAirPrint)
{
    list.ResetContent();
    kinds.clear();
    if (!s)
        return;
    for (const ConnectionRow& row : kConnectionRows) {
        if (!(s->m_ConnectionMask & row.bit) || (row.kind == QV_PORT_AIRPRINT && !withAirPrint))
            continue;
        list.AddString(row.text);
        kinds.push_back(row.kind);
    }
}

// A kind that is not offered also gives 0, so the result cannot tell a missing kind from the first
// row.
int64_t Mivo_FindConnectionIndex(const std::vector<int64_t>& kinds, int64_t kind)
{
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == kind)
            return int64_t(i);
    return 0;
}

// Fills the list of one kind. A list that already has entries is kept unless force is set, while
// an empty one is scanned again on each call. TCP has nothing to scan, as its address is typed.
// The kind is the index into pLists, so values outside 0 to 8 are turned away.
void Mivo_ScanConnectionPorts(const QV_CONNECTION_SCAN& scan, int64_t kind, bool force)
{
    if (!scan.pLists || kind < 0 || kind >= 9 || kind == QV_PORT_TCP)
        return;
    QV_DEVICE_PORT_LIST* list = &scan.pLists[kind];
    if (!list->m_Items.empty() && !force)
        return;
    // Emptied first, so that a forced scan replaces the old entries instead of adding to them.
    // Pointers to those entries must not be used after this.
    QV_DevicePortListFree(list);
    switch (kind) {
    case QV_PORT_USB:
    case QV_PORT_SERIAL:
    case QV_PORT_PARALLEL:
    case QV_PORT_BLUETOOTH:
        // Paired Bluetooth cutters show up as serial devices here.
        QV_EnumerateSerialPorts(list, scan.pSerialSource);
        // These four kinds share one enumeration, so each port found is stamped with the kind that
        // was asked for. The same device can therefore stand in several lists under different
        // kinds.
        for (QV_DEVICE_PORT* port : list->m_Items)
            port->nKind = int32_t(kind);
        break;
    case QV_PORT_PRINTER:
        QV_EnumeratePrinters(list, scan.pPrinterSource);
        break;
    case QV_PORT_BLUETOOTHLE:
        // The callbacks are set before the scan begins, so that no early find is missed. Nothing
        // is added to the list here; that is left to pfnBleFound.
        CQV_BluetoothManager::GetInstance()->SetCallbacks(scan.pBleOwner, &ConnectionBleContinue, scan.pfnBleFound,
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
        CQV_LocalNetworkServer* browser = local ? browsers->pBrowser2 : browsers->pBrowser3;
        // The caller may pass a place in which to keep the browser; a null one is skipped.
        if (CQV_LocalNetworkServer** kept = local ? scan.ppLocalBrowser : scan.ppAirPrintBrowser)
            *kept = browser;
        Mivo_ListServices(browser, list, int32_t(kind));
        break;
    }
    default:
        break;
    }
}

// Rebuilds the port rows. Row 0 is the text of string 1106, and the port at index i stands in row
// i + 1, an offset that SavePortSelection and PortRowLabel undo with row - 1.
void Mivo_FillPortRows(CQV_ControlDropList& combo, QV_DEVICE_PORT_LIST* pLists, QV_DEVICE_PORT_LIST* pCurrent,
                       CQV_MivoCutterSettings* s)
{
    if (!pCurrent || !pLists)
        return;
    // A port the user stored (or typed) that no scan finds, such as a pseudo-terminal,
    // stays listed: otherwise row 0 would be selected and saving would forget it.
    const int32_t kind = s ? s->m_nConnectionKind : -1;
    const QV_DEVICE_PORT* stored = s ? s->GetConnectionPort() : nullptr;
    // The stored port is added only when the shown list is the one of its own kind; otherwise a
    // serial path could turn up among printers, for instance. The range check must come before
    // pLists is indexed.
    if (kind >= 0 && kind < 9 && kind != QV_PORT_TCP && pCurrent == &pLists[kind] && QV_DevicePortHasPath(stored) &&
        !QV_DevicePortListFind(pCurrent, stored, nullptr)) {
        // The list gets a new copy, so that emptying it later does not touch the port held by the
        // settings.
        auto* kept = new QV_DEVICE_PORT;
        QV_DevicePortCopy(kept, stored);
        QV_DevicePortListAdd(pCurrent, kept);
    }
    combo.ResetContent();
    combo.AddStringId(1106);
    for (QV_DEVICE_PORT* port : pCurrent->m_Items) {
        char text[128];
        QV_DevicePortFormatLabel(port, text, sizeof(text));
        combo.AddString(text);
    }
    long position = 0;
    // Without settings, or when the port is not found, row 0 is selected whatever the search left
    // in position.
    if (!s || !QV_DevicePortListFind(pCurrent, s->GetConnectionPort(), &position))
        position = 0;
    combo.SetCurSel(position);
}

// The caller owns the window and opens it later. The cancel setting made here is one of the flags
// that ConnectionTestWindow carries over its opening.
std::unique_ptr<CQV_MivoProgressDialog> Mivo_NewConnectionTestWindow()
{
    auto window = std::make_unique<ConnectionTestWindow>();
    window->m_bNoPause = true;
    window->SetStatus(CQV_String("Testing the connection to the cutter…"));
    window->SetCanCancel(true);
    return window;
}

// Returns 1 when a TCP address was stored, 0 when it was empty and nothing changed, and -1 when
// the caller has to store the chosen list row itself. Local network also gives -1: its address is
// noted, but the row still counts. The settings must not be null.
int Mivo_SaveAddressPort(CQV_MivoCutterSettings* s, const std::string& address)
{
    if (s->m_nConnectionKind == QV_PORT_TCP) {
        if (address.empty())
            return 0;
        QV_DEVICE_PORT* tcp = s->GetPortOfKind(QV_PORT_TCP);
        tcp->strPath = address.c_str();
        s->SetConnectionPort(tcp);
        return 1;
    }
    if (s->m_nConnectionKind == QV_PORT_LOCALNET)
        s->m_NetworkCutterAddress = CQV_MivoWifiManagerDialog::s_strNetworkAddress;
    return -1;
}

void Mivo_SayConnectionTestResult(void* pParent, bool answered, bool timedOut, bool cancelled)
{
    // The order decides when several flags are set: a timeout wins over a cancel, and a cancel
    // over an answer. With timedOut and cancelled both true, the user reads that the cutter did
    // not answer.
    const char* words = timedOut ? "The cutter did not answer. Check that it is switched on and that the connection "
                                   "and port are right."
                        : cancelled ? "The connection test was cancelled."
                        : answered  ? "The cutter answered the test."
                                    : "The cutter could not be reached on the chosen connection and port.";
    Mivo_MessageBox(pParent, "Test Connection", "%s", words);
}

// Moves the counter from 0 to 1 in one atomic step, so that two callers cannot both begin, as they
// could with a separate check and increment. After true, Mivo_EndConnectionTest must follow, or
// later tests and cuts stay refused.
bool Mivo_TryBeginConnectionTest()
{
    int idle = 0;
    return g_nConnectionTestsRunning.compare_exchange_strong(idle, 1);
}

void Mivo_EndConnectionTest()
{
    // An extra call at zero changes nothing. A negative count would make
    // Mivo_TryBeginConnectionTest, which expects exactly 0, refuse later tests.
    if (g_nConnectionTestsRunning.load() > 0)
        --g_nConnectionTestsRunning;
}

// In milliseconds, so 15 seconds. It is read when a test starts; a change applies from the next
// one.
int64_t CQV_MivoCutSettingsGeneralControls4::s_nConnectionTestTimeoutMs = 15000;

void CQV_MivoCutSettingsGeneralControls4::AttachConnectionList()
{
    m_nFeatures |= 0x80000;
    m_pOwner->AttachControl(QV_FourCC("mCnT"), &m_comboConnection);
    FillConnectionList();
}

void CQV_MivoCutSettingsGeneralControls4::AttachPortControls()
{
    // Marks the port controls as present. ShowPortControls leaves them alone without this bit, and
    // RunConnectionTest then stores no port.
    m_nFeatures |= 0x2;
    m_pOwner->AttachControl(QV_FourCC("mPrt"), &m_comboPort);
    m_pOwner->AttachControl(QV_FourCC("sPrt"), &m_staticPort);
    m_pOwner->AttachControl(QV_FourCC("ePrt"), &m_editPort);
    m_editPort.SetNotifyDialog(m_pOwner, 0xffff);
    // The address field and the port list take turns in the row; the field stays hidden until
    // ShowPortControls meets TCP.
    m_editPort.Show(false);
    m_pOwner->AttachControl(QV_FourCC("bRfh"), &m_buttonPortReload);
    m_buttonPortReload.SetImage("reload.icns", 0);
    // Bound only to be disabled while a test runs; its command arrives by tag.
    m_pOwner->AttachControl(QV_FourCC("bTst"), &m_buttonTestConnection);
}

void CQV_MivoCutSettingsGeneralControls4::FillConnectionList()
{
    Mivo_FillConnectionKinds(m_comboConnection, m_vecConnectionKinds, Settings(), true);
}

int64_t CQV_MivoCutSettingsGeneralControls4::FindConnectionIndex(int64_t kind)
{
    return Mivo_FindConnectionIndex(m_vecConnectionKinds, kind);
}

void CQV_MivoCutSettingsGeneralControls4::OnConnectionChanged() { Mivo_ConnectionChangedFor(this, Settings()); }

// Points m_pCurrentPorts at the kind's list before testing the feature bit, so that the list is
// right for scans and saves even without controls. A kind outside 0 to 8, such as -1, falls back
// to the USB list.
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
    // Forced, because a plain scan would keep a list that already has entries. Without settings
    // the rows are only filled again.
    if (CQV_MivoCutterSettings* s = Settings())
        ScanPorts(s->m_nConnectionKind, true);
    FillPortList();
}

void CQV_MivoCutSettingsGeneralControls4::ScanPorts(int64_t kind, bool force)
{
    Mivo_ScanPortsFor(this, kind, force);
}

void CQV_MivoCutSettingsGeneralControls4::FillPortList()
{
    Mivo_FillPortRows(m_comboPort, m_PortLists, m_pCurrentPorts, Settings());
}

void CQV_MivoCutSettingsGeneralControls4::OnPortChanged() { SavePortSelection(); }

// Stores the address or port now shown and returns whether something was stored. An empty TCP
// address or missing settings give false.
bool CQV_MivoCutSettingsGeneralControls4::SavePortSelection()
{
    CQV_MivoCutterSettings* s = Settings();
    if (!s)
        return false;
    // The address text counts only for TCP. A result of -1 falls through to the port list.
    if (const int stored = Mivo_SaveAddressPort(s, m_editPort.GetTextStdString()); stored >= 0)
        return stored == 1;
    CQV_String shown;
    int64_t row = m_comboPort.GetCurSel(&shown);
    const std::string text = ConnectionTrimmed(shown.GetString());
    // The list's text is a row's label unless the user typed a path of their own.
    if (row < 0 || text != PortRowLabel(row)) {
        row = -1;
        // Looks for a row whose label equals the typed text. The bound is inclusive because row 0
        // comes before the ports: three ports make rows 0 to 3.
        for (int64_t i = 0; m_pCurrentPorts && i <= int64_t(m_pCurrentPorts->m_Items.size()); ++i)
            if (text == PortRowLabel(i)) {
                row = i;
                break;
            }
    }
    // A text that matches no row is taken as a path, under the connection kind now set.
    if (row < 0 && !text.empty()) {
        QV_DEVICE_PORT typed;
        typed.nKind = s->m_nConnectionKind;
        typed.strPath = text.c_str();
        s->SetConnectionPort(&typed);
        return true;
    }
    // Row 0 and a blank text both end with a null port, meaning that none is chosen.
    const QV_DEVICE_PORT* port = nullptr;
    if (row >= 1 && m_pCurrentPorts)
        port = QV_DevicePortListGetAt(m_pCurrentPorts, long(row - 1));
    s->SetConnectionPort(port);
    return true;
}

// Gives the text that Mivo_FillPortRows put in the row, or an empty string when the row has no
// port.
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
    // Covers a test of this window as well as one begun elsewhere in the process, since the
    // counter is shared.
    if (m_TestRun.IsRunning() || Mivo_IsConnectionTestRunning()) {
        Mivo_MessageBox(m_pOwner, "Test Connection", "A connection test is already running.");
        return;
    }
    CQV_MivoTestConnectionDialog dialog;
    if (dialog.DoModal(QV_GetAppInstance(), CQV_MivoTestConnectionDialog::kController, nullptr,
                       CQV_MivoTestConnectionDialog::kParameter, nullptr) == int64_t(QV_FourCC("ok  ")))
        RunConnectionTest();
}

// Returns true only when the worker has started. The selections on screen are stored first, so
// that the test uses them and not the values stored earlier.
bool CQV_MivoCutSettingsGeneralControls4::RunConnectionTest()
{
    // One test at a time, and none while a cut is on its way to the cutter.
    if (m_TestRun.IsRunning() || !m_pDevice || m_pDevice->m_bSending)
        return false;
    // Finishes off the thread of an earlier test before a new one starts; IsRunning has already
    // ruled out one still at work.
    m_TestRun.Join();
    if (m_nFeatures & 0x1)
        SaveModelSelection();
    if (m_nFeatures & 0x2)
        SavePortSelection();
    // Written here, on the main thread, so that the thread touches only the driver.
    if (CQV_MivoCutterSettings* s = Settings())
        s->m_NetworkCutterAddress = CQV_MivoWifiManagerDialog::s_strNetworkAddress;
    // Copied to locals so that the worker captures these two pointers and not this object. The
    // finish callback does capture it, so the object must live until the test is over.
    CQV_MivoDevice* device = m_pDevice;
    CQV_MivoData* document = m_pDocument;
    if (!m_TestRun.Start(
            device, [device, document] { return device->TestMove(document); }, s_nConnectionTestTimeoutMs,
            [this](bool answered, bool timedOut, bool cancelled) { FinishConnectionTest(answered, timedOut, cancelled); }))
        return false;
    m_buttonTestConnection.Enable(false);
    return true;
}

// Undoes the disabling done by RunConnectionTest, then tells the result.
void CQV_MivoCutSettingsGeneralControls4::FinishConnectionTest(bool answered, bool timedOut, bool cancelled)
{
    m_buttonTestConnection.Enable(true);
    Mivo_SayConnectionTestResult(m_pOwner, answered, timedOut, cancelled);
}

// Must be called before the object goes away, because the finish callback still points to it. It
// blocks until the worker has ended, and enables the button itself instead of relying on that
// callback.
void CQV_MivoCutSettingsGeneralControls4::WaitForConnectionTest()
{
    m_TestRun.CancelAndJoin();
    m_buttonTestConnection.Enable(true);
}
