/*
 * Hooks the dialog to the shared browser in pBrowser2 by writing a context pointer and a set of
 * callbacks into the browser's fields. The callbacks that do anything go through WifiPost, so
 * dialog state changes on the main thread. Opening runs in a fixed order: controls, browser,
 * handlers, start, list. Connect picks a service, OnConnected then sends the hello through
 * m_Buffer, and SendPending and OnSent call each other until the browser takes no more.
 * ClearHandlers undoes the hooking on cancel, close and destruction.
 */
#include "app/ui/cutter/CQV_MivoWifiConnectDialog.h"

#include <cstring>
#include <mutex>
#include <string>

#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/devices/CQV_LocalNetworkServer.h"
#include "toolkit/devices/CQV_LocalNetworkService.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

constexpr unsigned long kWifiColumnText = 1214;
constexpr int64_t kWifiColumnWidth = 400;
constexpr uint64_t kWifiColumnHasTitle = 0x10;
constexpr size_t kWifiBufferSize = 1024;
constexpr char kWifiHello[] = "cmd:con;";

// The browser's thread hands each event on; a dialog gone by then gets none.
struct WifiContext {
    // Bare pointer, used only after a lock on alive has succeeded.
    CQV_MivoWifiConnectDialog* pDialog;
    std::weak_ptr<bool> alive;
};

// Contexts stay until the program ends: a browser thread may be reading one while the
// dialog takes its handlers back.
WifiContext* NewWifiContext(CQV_MivoWifiConnectDialog* pDialog, const std::shared_ptr<bool>& alive)
{
    static std::mutex s_Mutex;
    // Holds pointers, not contexts, so growth of the vector leaves each context at the address the
    // browser was given. One entry is added per InstallHandlers call and none is removed.
    static std::vector<std::unique_ptr<WifiContext>> s_Contexts;
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Contexts.push_back(std::make_unique<WifiContext>(WifiContext{pDialog, alive}));
    return s_Contexts.back().get();
}

void WifiPost(void* user, std::function<void(CQV_MivoWifiConnectDialog*)> event)
{
    auto* context = static_cast<WifiContext*>(user);
    if (!context)
        return;
    // The posted closure carries copies of both fields. The check on alive is left to the main
    // thread, because the dialog can still go away between posting and running.
    CQV_MivoWifiConnectDialog* dialog = context->pDialog;
    std::weak_ptr<bool> alive = context->alive;
    QV_PostToMainThread([dialog, alive, event = std::move(event)] {
        if (alive.lock())
            event(dialog);
    });
}

} // namespace

CQV_MivoWifiConnectDialog::CQV_MivoWifiConnectDialog(CQV_MivoWorkspaceHost* pWorkspace)
    : m_Buffer(kWifiBufferSize), m_pWorkspace(pWorkspace), m_pAlive(std::make_shared<bool>(true))
{
}

CQV_MivoWifiConnectDialog::~CQV_MivoWifiConnectDialog()
{
    // Handlers go first, so no new event picks up this dialog; dropping the flag then silences the
    // events already queued. They hold weak pointers, and m_pAlive is the one lasting owner.
    ClearHandlers();
    m_pAlive.reset();
}

// Looked up on each call instead of cached, since SetupLocalNetwork may create the browser while
// the dialog opens. Callers must expect null.
CQV_LocalNetworkServer* CQV_MivoWifiConnectDialog::Browser() const
{
    return Mivo_GetLocalNetworkBrowsers()->pBrowser2;
}

bool CQV_MivoWifiConnectDialog::AttachControls()
{
    AttachControl(QV_FourCC("bCon"), &m_buttonConnect);
    AttachControl(QV_FourCC("bRel"), &m_buttonRefresh);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    AttachControl(QV_FourCC("lvFl"), &m_listServices);
    return true;
}

bool CQV_MivoWifiConnectDialog::InitControls()
{
    m_buttonConnect.Enable(false);
    // A second call finds the column in place and adds no other.
    if (m_listServices.GetColumnCount() == 0) {
        QV_LVCOLUMN column;
        column.mask = kWifiColumnHasTitle;
        column.title.LoadString(kWifiColumnText);
        column.width = kWifiColumnWidth;
        m_listServices.AddColumn(column, true);
    }
    m_listServices.m_OnListEvent.AddHandler(QV_NewDelegate(this, &CQV_MivoWifiConnectDialog::OnListEvent));
    return true;
}

bool CQV_MivoWifiConnectDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    // Remembered before the setup call: only a browser that was absent gets started below, and one
    // already there is left running as it is.
    const bool existed = Browser() != nullptr;
    if (!existed && m_pWorkspace)
        m_pWorkspace->SetupLocalNetwork(false);
    CQV_LocalNetworkServer* browser = Browser();
    if (!browser) {
        m_listServices.DeleteAllItems();
        m_buttonConnect.Enable(false);
        return true;
    }
    // Handlers are in place before Start, so the first services found already reach the list.
    InstallHandlers(browser);
    if (!existed)
        browser->Start(CQV_String(kMivo_CutterServiceType));
    // Services that an existing browser found earlier raise no new event, so the list is read once
    // directly.
    FillList();
    m_buttonConnect.Enable(false);
    return true;
}

void CQV_MivoWifiConnectDialog::OnListEvent(CQV_ControlListView*)
{
    CQV_LocalNetworkServer* browser = Browser();
    const int64_t row = m_listServices.GetSelectedRow();
    m_buttonConnect.Enable(browser && row >= 0 && browser->GetService(row) != nullptr);
}

void CQV_MivoWifiConnectDialog::InstallHandlers(CQV_LocalNetworkServer* browser)
{
    WifiContext* context = NewWifiContext(this, m_pAlive);
    m_pContext = context;
    // Set ahead of the callbacks, which capture nothing and reach the dialog through this pointer
    // alone. WifiPost drops an event whose user is null.
    browser->m_pUser = context;
    browser->m_OnConnected = [](void* user) { WifiPost(user, [](CQV_MivoWifiConnectDialog* d) { d->OnConnected(); }); };
    browser->m_OnDisconnected = [](void* user) {
        WifiPost(user, [](CQV_MivoWifiConnectDialog* d) { d->OnDisconnected(); });
    };
    browser->m_OnConnectFailed = [](void* user) {
        WifiPost(user, [](CQV_MivoWifiConnectDialog* d) { d->OnConnectionEnded(false); });
    };
    browser->m_OnConnectionLost = [](void* user) {
        WifiPost(user, [](CQV_MivoWifiConnectDialog* d) { d->OnConnectionEnded(true); });
    };
    // What the peer sends does nothing here.
    browser->m_OnDataReceived = [](const void*, size_t, void*) {};
    browser->m_OnNotify1 = [](void* user, int64_t) {
        WifiPost(user, [](CQV_MivoWifiConnectDialog* d) { d->OnReadyToSend(); });
    };
    browser->m_OnNotify2 = [](void* user, int64_t count) {
        WifiPost(user, [count](CQV_MivoWifiConnectDialog* d) { d->OnSent(count); });
    };
    browser->m_OnNotify3 = [](void* user, int64_t) {
        WifiPost(user, [](CQV_MivoWifiConnectDialog* d) { d->FillList(); });
    };
    // Both notifications mean the same here: read the whole list again.
    browser->m_OnNotify4 = browser->m_OnNotify3;
}

void CQV_MivoWifiConnectDialog::ClearHandlers()
{
    CQV_LocalNetworkServer* browser = Browser();
    // Clears the fields only while they still carry this dialog's context, so handlers another
    // owner has installed since are left alone. A repeated call, such as close followed by the
    // destructor, finds m_pContext null and does nothing.
    if (browser && m_pContext && browser->m_pUser == m_pContext) {
        browser->m_pUser = nullptr;
        browser->m_OnConnected = browser->m_OnDisconnected = browser->m_OnConnectFailed = nullptr;
        browser->m_OnConnectionLost = nullptr;
        browser->m_OnDataReceived = nullptr;
        browser->m_OnNotify1 = browser->m_OnNotify2 = browser->m_OnNotify3 = browser->m_OnNotify4 = nullptr;
    }
    // A browser event already under way still reads the context: it lives on, and
    // the events it posts find the dialog gone.
    m_pContext = nullptr;
}

void CQV_MivoWifiConnectDialog::FillList()
{
    // Emptied before the browser check, so without a browser no stale rows remain.
    m_listServices.DeleteAllItems();
    CQV_LocalNetworkServer* browser = Browser();
    if (!browser)
        return;
    CQV_LocalNetworkService* connected = browser->GetConnectedService();
    const int64_t count = browser->GetServiceCount();
    for (int64_t i = 0; i < count; ++i) {
        CQV_LocalNetworkService* service = browser->GetService(i);
        if (!service)
            continue;
        std::string text = service->m_strName.GetString() ? service->m_strName.GetString() : "";
        if (service == connected)
            text += " (Connected)";
        // The limit is in bytes and includes the suffix: a 250-byte name plus the 12 bytes of "
        // (Connected)" makes 262, of which the last 7 are cut.
        if (text.size() > 255)
            text.resize(255);
        m_listServices.InsertTextRow(i, text.c_str(), reinterpret_cast<uint64_t>(service));
    }
}

void CQV_MivoWifiConnectDialog::Connect()
{
    CQV_LocalNetworkServer* browser = Browser();
    const int64_t row = m_listServices.GetSelectedRow();
    m_pChosen = browser && row >= 0 ? browser->GetService(row) : nullptr;
    if (!browser || !m_pChosen)
        return;
    // The current connection is given up before the new one is asked for.
    browser->Disconnect(browser->GetConnectedService());
    m_nState = kStateConnecting;
    if (browser->Connect(m_pChosen)) {
        // Both buttons stay off while the attempt runs, so a second Connect cannot start from
        // them. OnConnected, OnDisconnected and a lost connection turn them on again.
        m_buttonConnect.Enable(false);
        m_buttonRefresh.Enable(false);
    }
}

void CQV_MivoWifiConnectDialog::OnConnected()
{
    // Redrawn so that the "(Connected)" mark appears on the new service.
    FillList();
    m_nState = kStateConnected;
    m_buttonRefresh.Enable(true);
    m_buttonConnect.Enable(true);
    // Goes out without the terminating zero: 8 bytes.
    Send(kWifiHello, std::strlen(kWifiHello));
}

void CQV_MivoWifiConnectDialog::OnDisconnected()
{
    m_buttonRefresh.Enable(true);
    m_buttonConnect.Enable(true);
    m_nState = kStateIdle;
}

void CQV_MivoWifiConnectDialog::OnConnectionEnded(bool enableButtons)
{
    m_nState = kStateIdle;
    if (enableButtons) {
        m_buttonRefresh.Enable(true);
        m_buttonConnect.Enable(true);
    }
}

void CQV_MivoWifiConnectDialog::Send(const char* pMessage, size_t length)
{
    CQV_LocalNetworkServer* browser = Browser();
    if (!browser || !pMessage)
        return;
    // The buffer only grows; messages up to 1024 bytes fit without a new allocation.
    if (length > m_Buffer.size())
        m_Buffer.resize(length);
    m_nLength = length;
    std::memcpy(m_Buffer.data(), pMessage, length);
    // From here on m_nPending + m_nRemaining equals m_nLength. A message still partly unsent is
    // replaced, not queued behind.
    m_nRemaining = length;
    m_nPending = 0;
    SendPending();
}

void CQV_MivoWifiConnectDialog::SendPending()
{
    CQV_LocalNetworkServer* browser = Browser();
    if (!browser || m_nRemaining == 0)
        return;
    // If 5 of 8 bytes are taken, OnSent(5) leaves m_nPending at 5 and m_nRemaining at 3, and the
    // last 3 are offered next. A result of zero or less stops here until OnReadyToSend or OnSent
    // calls again.
    const int64_t taken = browser->Send(m_Buffer.data() + m_nPending, m_nRemaining);
    // What the browser took at once counts as sent; the rest waits for its reports.
    if (taken > 0)
        OnSent(taken);
}

void CQV_MivoWifiConnectDialog::OnReadyToSend()
{
    SendPending();
}

void CQV_MivoWifiConnectDialog::OnSent(int64_t count)
{
    if (count < 1 || m_nRemaining == 0)
        return;
    // Capped because m_nRemaining is unsigned: a report larger than the rest would wrap it to a
    // huge length. With at least one byte taken off each round, the mutual calls with SendPending
    // come to an end.
    const size_t n = size_t(count) > m_nRemaining ? m_nRemaining : size_t(count);
    m_nRemaining -= n;
    m_nPending += n;
    SendPending();
}

bool CQV_MivoWifiConnectDialog::OnClose()
{
    ClearHandlers();
    return CQV_Dialog::OnClose();
}

int CQV_MivoWifiConnectDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    // The argument is unused by OnListEvent, so null will do.
    case QV_FourCC("lvFl"): OnListEvent(nullptr); return 1;
    case QV_FourCC("bCon"): Connect(); return 1;
    // Shows again what the browser knows now; it starts no new search.
    case QV_FourCC("bRel"): FillList(); return 1;
    case QV_FourCC("not!"):
        ClearHandlers();
        EndDialog(int64_t(command));
        return 1;
    default: return 0;
    }
}
