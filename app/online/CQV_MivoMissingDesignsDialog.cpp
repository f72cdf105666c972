#include "app/online/CQV_MivoMissingDesignsDialog.h"

#include <cstring>
#include <vector>

#include "toolkit/ui/CQVNS_MainThread.h"
#include "app/online/CQV_MivoOnlineAccount.h"

namespace {

enum : int64_t { kMissingColCheck = 0, kMissingColTitle, kMissingColKind, kMissingColSize };
constexpr const char* kSignInCancelled = "Cancelled: the store was not asked for your designs.";
constexpr const char* kStoreNotAsked = "The store could not be asked for your designs.";

QV_LVCOLUMN MissingDesignsColumn(unsigned long textId, int64_t width)
{
    QV_LVCOLUMN column;
    column.mask = 0x10;  // the title is the header's
    column.width = width;
    if (textId)
        column.title = CQV_String(textId);
    return column;
}

} // namespace

CQV_MivoMissingDesignsDialog::CQV_MivoMissingDesignsDialog(CQV_MivoOnlineHost* pHost, unsigned long kinds)
    : CQV_MivoOnlineAccountErrorHandler(pHost),
      m_pOwnQueue(std::make_shared<CQV_MivoDownloadManager>(pHost ? pHost->GetOnlineAccount() : nullptr, nullptr)),
      m_nKinds(kinds), m_pSession(pHost ? pHost->GetOnlineSession() : nullptr)
{
}

CQV_MivoMissingDesignsDialog::~CQV_MivoMissingDesignsDialog()
{
    if (m_pSession) {
        if (m_pSyncDelegate)
            m_pSession->RemoveSyncReplyHandler(m_pSyncDelegate);
        if (m_pLoginDelegate)
            m_pSession->RemoveLoginReplyHandler(m_pLoginDelegate);
    }
    if (m_ThreadParams.thread.joinable()) {
        if (m_pSession)
            m_pSession->CancelRequests();
        m_ThreadParams.thread.join();
    }
}

bool CQV_MivoMissingDesignsDialog::AttachControls()
{
    AttachControl(QV_FourCC("bDwn"), &m_buttonDownload);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    AttachControl(QV_FourCC("cCka"), &m_checkCheckAll);
    AttachControl(QV_FourCC("lvFl"), &m_lvFiles);
    AttachControl(QV_FourCC("pLod"), &m_progressBar);
    AttachControl(QV_FourCC("sLod"), &m_staticLoading);
    return true;
}

bool CQV_MivoMissingDesignsDialog::InitControls()
{
    m_checkCheckAll.SetCheck(true);
    m_checkCheckAll.Enable(false);
    m_buttonDownload.Enable(false);
    return true;
}

bool CQV_MivoMissingDesignsDialog::OnInitDialog()
{
    AttachControls();
    m_lvFiles.InsertColumn(kMissingColCheck, MissingDesignsColumn(0, 40));
    m_lvFiles.InsertColumn(kMissingColTitle, MissingDesignsColumn(1216, 280));
    m_lvFiles.InsertColumn(kMissingColKind, MissingDesignsColumn(1224, 150));
    m_lvFiles.InsertColumn(kMissingColSize, MissingDesignsColumn(1225, 150));
    m_lvFiles.DeleteAllItems();
    m_lvFiles.Show(false);
    InitControls();
    // The window is on screen before the please-wait window comes over it.
    QV_PostToMainThread([this, life = GetLifeToken()] {
        if (!life.expired())
            LoadData();
    });
    return true;
}

bool CQV_MivoMissingDesignsDialog::LoadData()
{
    auto progress = std::make_unique<CQV_ProgressHUD>();
    progress->m_PleaseWait.SetCanCancel(true);
    m_ThreadParams.pDialog = this;
    m_ThreadParams.pProgress = progress.get();
    m_ThreadParams.nLoginStatus = 0;
    try {
        m_ThreadParams.thread = std::thread([this] { ThreadProc(); });
    } catch (const std::system_error&) {
        m_ThreadParams.pProgress = nullptr;
        StopAsking(CQV_String(kStoreNotAsked));
        return false;
    }
    CQV_ProgressHUDSettings settings;
    settings.m_pAppInstance = GetAppInstance();
    settings.m_pParentWindow = this;
    progress->Show(settings);
    m_bLoginCancelled = progress->m_PleaseWait.GetResultCode() == int64_t(QV_FourCC("not!"));
    if (m_bLoginCancelled && m_pSession)
        m_pSession->CancelRequests();  // the worker ends within a second
    JoinWorker();
    m_ThreadParams.pProgress = nullptr;
    if (m_bLoginCancelled) {
        // Left empty: only Cancel is of use.
        StopAsking(CQV_String(kSignInCancelled));
        return false;
    }
    if (m_ThreadParams.nLoginStatus != 0) {
        m_nSignInResult = -1;
        RequestLogin(false);
        // No sign-in came of the window (or there was none to show).
        if (m_nSignInResult == -1)
            StopAsking(StatusText(m_ThreadParams.nLoginStatus));
        return false;
    }
    if (!RequestMissingDesigns()) {
        StopAsking(CQV_String(kStoreNotAsked));
        return false;
    }
    return true;
}

void CQV_MivoMissingDesignsDialog::StopAsking(const CQV_String& words)
{
    m_progressBar.Show(false);
    m_staticLoading.SetTextString(words, false);
    m_staticLoading.Show(true);
}

void CQV_MivoMissingDesignsDialog::JoinWorker()
{
    if (m_ThreadParams.thread.joinable())
        m_ThreadParams.thread.join();
}

void CQV_MivoMissingDesignsDialog::ThreadProc()
{
    CheckLogin();
    // The main thread closes the please-wait window; this thread only tells it.
    QV_PostToMainThread([this, life = GetLifeToken()] {
        if (!life.expired() && m_ThreadParams.pProgress)
            m_ThreadParams.pProgress->Hide();
    });
}

void CQV_MivoMissingDesignsDialog::CheckLogin()
{
    if (!m_pSession) {
        m_ThreadParams.nLoginStatus = 7;
        return;
    }
    auto* delegate = QV_NewDelegate(this, &CQV_MivoMissingDesignsDialog::OnLoginReply);
    m_pSession->AddLoginReplyHandler(delegate);
    REQUEST_DATA request;
    request.nKind = 1;
    request.nOptions = 0;
    request.bAsync = 0;
    m_ThreadParams.nLoginStatus = m_pSession->Login(&request) ? request.nStatus : 7;
    m_pSession->RemoveLoginReplyHandler(delegate);
}

void CQV_MivoMissingDesignsDialog::OnLoginReply(REQUEST_DATA*)
{
    // The request ran on the worker, which reads its status itself.
}

void CQV_MivoMissingDesignsDialog::ShowLoginDialog()
{
    if (m_pHost)
        m_pHost->RunLoginDialog(QV_NewDelegate(this, &CQV_MivoMissingDesignsDialog::OnLoginDialogResult));
}

void CQV_MivoMissingDesignsDialog::OnLoginDialogResult(long result)
{
    m_nSignInResult = result;
    if (result != 0)
        StopAsking(StatusText(7));
    else if (!RequestMissingDesigns())
        StopAsking(CQV_String(kStoreNotAsked));
}

bool CQV_MivoMissingDesignsDialog::RequestMissingDesigns()
{
    if (!m_pHost || !m_pSession)
        return false;
    std::vector<int> ids;
    m_pHost->GetLibraryFileIds(ids, m_nKinds);
    if (m_pSyncDelegate)
        m_pSession->RemoveSyncReplyHandler(m_pSyncDelegate);
    m_pSyncDelegate = QV_NewDelegate(this, &CQV_MivoMissingDesignsDialog::OnSyncReply);
    m_pSession->AddSyncReplyHandler(m_pSyncDelegate);
    auto* request = new REQUEST_DATA;
    request->nKind = 1;
    request->nOptions = 0;
    request->bAsync = 1;
    if (!m_pSession->SendSyncCheck(ids, m_pOwnQueue, request)) {
        m_pSession->RemoveSyncReplyHandler(m_pSyncDelegate);
        m_pSyncDelegate = nullptr;
        return false;
    }
    return true;
}

void CQV_MivoMissingDesignsDialog::OnSyncReply(REQUEST_DATA* pRequest)
{
    // On the request thread: only the status is read here, the rest goes to the main thread.
    const long status = pRequest->nStatus;
    QV_PostToMainThread([this, life = GetLifeToken(), status] {
        if (life.expired())
            return;
        if (m_pSyncDelegate && m_pSession) {
            m_pSession->RemoveSyncReplyHandler(m_pSyncDelegate);
            m_pSyncDelegate = nullptr;
        }
        if (status == 18 || status == 100) {
            // 18: not signed in; 100: no answer. Said so rather than listing nothing.
            const long shown = status == 18 ? 7 : status;
            StopAsking(StatusText(shown));
            ShowStatus(shown);
        } else
            FillList();
    });
}

CQV_String CQV_MivoMissingDesignsDialog::KindText(const CQV_String& kind)
{
    const char* p = kind.GetString() ? kind.GetString() : "";
    if (std::strcmp(p, "mivo") == 0)
        return CQV_String("Cut");
    if (std::strcmp(p, "mivofont") == 0)
        return CQV_String("Font");
    if (std::strcmp(p, "mivopat") == 0)
        return CQV_String("Pattern");
    return CQV_String("NA");
}

CQV_String CQV_MivoMissingDesignsDialog::SizeText(int64_t bytes)
{
    CQV_String text;
    if (bytes <= 0)
        text = "NA";
    else if (bytes < 1024000)
        text.Format("%.2f kb", double(bytes) / 1024.0);
    else
        text.Format("%.2f MB", double(bytes) / 1024000.0);
    return text;
}

void CQV_MivoMissingDesignsDialog::FillList()
{
    m_progressBar.Show(false);
    m_staticLoading.Show(false);
    m_lvFiles.Show(true);
    m_lvFiles.DeleteAllItems();
    const size_t count = m_pOwnQueue->GetItemCount();
    m_buttonDownload.Enable(count > 0);
    m_checkCheckAll.Enable(count > 0);
    for (size_t i = 0; i < count; ++i) {
        CQV_MivoDownloadManagerItem* item = m_pOwnQueue->GetItem(i);
        QV_LVITEM row;
        row.mask = QV_LVIF_CHECK | QV_LVIF_PARAM;
        row.row = int64_t(i);
        row.check = true;
        row.data = uint64_t(reinterpret_cast<uintptr_t>(item));
        const int64_t at = m_lvFiles.InsertItem(row);
        m_lvFiles.SetItemText(at, kMissingColTitle, item->strTitle.GetString() ? item->strTitle.GetString() : "");
        m_lvFiles.SetItemText(at, kMissingColKind, KindText(item->strKind).GetString());
        m_lvFiles.SetItemText(at, kMissingColSize, SizeText(item->nByteSize).GetString());
    }
    m_lvFiles.Reload();
}

void CQV_MivoMissingDesignsDialog::CheckAll()
{
    const bool on = m_checkCheckAll.GetCheck();
    for (int64_t r = 0; r < m_lvFiles.GetRowCount(); ++r) {
        QV_LVITEM cell;
        cell.mask = QV_LVIF_CHECK;
        cell.row = r;
        cell.check = on;
        m_lvFiles.SetItem(cell);
    }
    m_lvFiles.Reload();
}

bool CQV_MivoMissingDesignsDialog::SaveData()
{
    std::vector<CQV_MivoDownloadManagerItem*> unchecked;
    for (int64_t r = 0; r < m_lvFiles.GetRowCount(); ++r) {
        QV_LVITEM cell;
        cell.mask = QV_LVIF_CHECK | QV_LVIF_PARAM;
        cell.row = r;
        if (m_lvFiles.GetItem(&cell) && !cell.check)
            unchecked.push_back(reinterpret_cast<CQV_MivoDownloadManagerItem*>(uintptr_t(cell.data)));
    }
    for (CQV_MivoDownloadManagerItem* item : unchecked)
        m_pOwnQueue->RemoveItem(item);
    return true;
}

void CQV_MivoMissingDesignsDialog::Finish(uint64_t code)
{
    if (code == QV_FourCC("ok  ")) {
        if (m_pHost && m_pHost->GetDownloadManager())
            m_pHost->GetDownloadManager()->MoveItemsFrom(*m_pOwnQueue);
        m_lvFiles.DeleteAllItems();  // the rows pointed at items now handed over
        EndDialog(int64_t(code));
        if (m_pHost) {
            m_pHost->OnModalDialogEnd(int64_t(code));
            m_pHost->ShowDownloadManager(3);
        }
        return;
    }
    EndDialog(int64_t(code));
    if (m_pHost)
        m_pHost->OnModalDialogEnd(int64_t(code));
}

int CQV_MivoMissingDesignsDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bDwn"):
        if (SaveData())
            Finish(QV_FourCC("ok  "));
        return 1;
    case QV_FourCC("not!"):
        Finish(QV_FourCC("not!"));
        return 1;
    case QV_FourCC("cCka"):
        CheckAll();
        return 1;
    default:
        return 0;
    }
}
