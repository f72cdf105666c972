// What the store windows ask of the workspace: its account, session, download queue,
// library ids and folders, and the windows it runs for them.
#include "app/ui/CQV_MivoWorkspaceUI.h"

#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/online/CQV_MivoMissingDesignsDialog.h"
#include "app/online/CQV_MivoPublishDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

#include <memory>
#include <string>

namespace {

constexpr unsigned long kStoreDownloadMissing = 3181;
constexpr unsigned long kAccountCheckStatus = 25900;
constexpr unsigned long kAccountCheckFailed = 25901;
constexpr unsigned long kAccountCheckWhatToDo = 25902;
constexpr unsigned long kAccountNotTaken = 25903;

constexpr unsigned long kSignInStatus = 26700;
constexpr unsigned long kSignInRefused = 26702;
constexpr unsigned long kSignInUnreachable = 26703;
constexpr unsigned long kSignInWhatToDo = 26704;
constexpr unsigned long kSignInNoAddress = 26705;
constexpr unsigned long kSignInNotKept = 26706;
constexpr unsigned long kSignInWindowMissing = 26707;

struct SignInWork {
    CQV_MivoOnlineAccountSession* pSession;
    CQV_String userName;
    const std::string* pPassword;
    bool bSignedIn = false;
    CQV_String key;
    CQV_String token;
};

void SignInOnWorker(CQV_MivoProgress& progress, void* pWork)
{
    auto* work = static_cast<SignInWork*>(pWork);
    work->bSignedIn =
        work->pSession->SignIn(work->userName, *work->pPassword, work->key, work->token, &progress.m_bCancelled);
}

struct AccountCheck {
    CQV_MivoOnlineAccountSession* pSession;
    bool bTaken = false;
};

void VerifyOnWorker(CQV_MivoProgress& progress, void* pWork)
{
    auto* check = static_cast<AccountCheck*>(pWork);
    check->bTaken = check->pSession->VerifyAccount(0, &progress.m_bCancelled);
}

void TellStoreWindowMissing(void* pParent, unsigned long textId)
{
    CQV_String title(10000UL), text(textId);
    CQV_MessageBoxOptions box(pParent, QV_MB_OK | QV_MB_WARNING, nullptr, nullptr);
    box.Show(title.GetString(), text.GetString());
}

// A refusal (the service answered, why is empty) and an unreachable service (why
// says what failed) are told apart: only the first is the account's fault.
void TellServiceAnswer(void* pParent, const std::string& why, unsigned long refusedId, unsigned long unreachableId,
                       unsigned long whatToDoId)
{
    CQV_String text(why.empty() ? refusedId : unreachableId);
    if (!why.empty()) {
        text.Append(" (");
        text.Append(why.c_str());
        text.Append("). ");
        text.Append(CQV_String(whatToDoId).GetString());
    }
    CQV_MessageBoxOptions box(pParent, QV_MB_OK | QV_MB_WARNING, nullptr, nullptr);
    box.Show(CQV_String(10000UL).GetString(), text.GetString());
}

} // namespace

bool CQV_MivoWorkspaceUI::CollectStoreFileIds(std::vector<int>& ids, unsigned long kinds)
{
    std::vector<long> found;
    const bool ok = CollectLibraryFileIds(found, int(kinds & 15));
    ids.assign(found.begin(), found.end());
    return ok;
}

void CQV_MivoWorkspaceUI::ShowDownloadWindow(int flags)
{
    m_DownloadManagerDialog.m_nShowFlags = uint64_t(flags);
    m_DownloadManagerDialog.m_pDownloadManager = &m_DownloadManager;
    if (flags & 2)
        m_DownloadManagerDialog.ResetList();
    if (m_DownloadManagerDialog.GetDialogImpl()) {
        m_DownloadManagerDialog.ShowWindow(true);
        m_DownloadManagerDialog.BringToFront();
    }
    if (!(flags & 1) || !m_DownloadManager.IsIdle())
        return;
    bool waiting = false;
    for (size_t i = 0; i < m_DownloadManager.GetItemCount(); ++i)
        if (const CQV_MivoDownloadManagerItem* item = m_DownloadManager.GetItem(i))
            waiting = waiting || item->nState == CQV_MivoDownloadManagerItem::kWaiting;
    // The queue keeps what was handed to it; the user hears that nothing downloads.
    if (waiting && !m_DownloadManagerDialog.StartQueue())
        TellStoreWindowMissing(GetParentWindow(), kStoreDownloadMissing);
}

void CQV_MivoWorkspaceUI::RunStoreLogin(TQV_Delegate1<long>* pResultDelegate)
{
    // The caller hears 0 only once the account is signed in.
    std::unique_ptr<TQV_Delegate1<long>> result(pResultDelegate);
    const long code = SignInThroughWindow() ? 0 : 1;
    if (result)
        result->Invoke(code);
}

bool CQV_MivoWorkspaceUI::SignInThroughWindow()
{
    if (Mivo_GetOnlineBaseAddress().GetLength() == 0) {
        TellStoreWindowMissing(GetParentWindow(), kSignInNoAddress);
        return false;
    }
    CQV_MivoPublishLoginDialog dialog(this);
    dialog.m_strUserName = m_Account.GetUserName();
    const int64_t code = dialog.DoModal(QV_GetAppInstance(), CQV_MivoPublishLoginDialog::kControllerClass,
                                        GetParentWindow(), CQV_MivoPublishLoginDialog::kDialogId, nullptr);
    if (code < 0) {
        TellStoreWindowMissing(GetParentWindow(), kSignInWindowMissing);
        return false;
    }
    if (code != int64_t(QV_FourCC("ok  ")))
        return false;
    SignInWork work{&m_OnlineSession, dialog.m_strUserName, &dialog.m_strPassword, false, {}, {}};
    const bool finished = RunWorkOnWorker(CQV_String(kSignInStatus), &SignInOnWorker, &work);
    dialog.ForgetPassword();
    if (!finished)
        return false;  // cancelled: nothing changed
    if (!work.bSignedIn) {
        TellServiceAnswer(GetParentWindow(), m_OnlineSession.GetLastError(), kSignInRefused, kSignInUnreachable,
                          kSignInWhatToDo);
        return false;
    }
    m_Account.SetLogin(dialog.m_strUserName, work.key, work.token);
    // The token and key are kept in the secret store only, for the next start.
    if (!Mivo_WriteAccountLogin(&Mivo_GetAppSettings(), dialog.m_strUserName.GetString(), work.token.GetString(),
                                work.key.GetString()))
        TellStoreWindowMissing(GetParentWindow(), kSignInNotKept);
    UpdateLoginMenu();
    OnAccountChanged();
    return true;
}

void CQV_MivoWorkspaceUI::RestoreKeptLogin()
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    if (!Mivo_ReadAccountLogin(&settings))
        return;
    // A sign-in kept before the key was kept with it cannot be used: the user signs in again.
    if (settings.m_strShareUsername.GetLength() == 0 || settings.m_strToken.GetLength() == 0 ||
        settings.m_strLoginKey.GetLength() == 0)
        return;
    m_Account.SetLogin(settings.m_strShareUsername, settings.m_strLoginKey, settings.m_strToken);
    UpdateLoginMenu();
}

bool CQV_MivoWorkspaceUI::CheckLogin(int64_t flags)
{
    if (!CQV_MivoDigiKey::IsValid(m_Account)) {
        if (flags & 2)
            ShowPublishLogin(nullptr);
        return false;
    }
    if (!(flags & 1))
        return true;
    AccountCheck check{&m_OnlineSession};
    if (!RunWorkOnWorker(CQV_String(kAccountCheckStatus), &VerifyOnWorker, &check))
        return false;
    if (check.bTaken)
        return true;
    TellServiceAnswer(GetParentWindow(), m_OnlineSession.GetLastError(), kAccountNotTaken, kAccountCheckFailed,
                      kAccountCheckWhatToDo);
    return false;
}

bool CQV_MivoWorkspaceUI::GetMyPatternsPath(CQV_Path* pFolder) const
{
    const CQV_Path& folder = Mivo_GetAppSettings().m_MyPatternsPath;
    if (!pFolder || folder.GetPathString().empty())
        return false;
    *pFolder = folder;
    return true;
}

bool CQV_MivoWorkspaceUI::RunMissingDesigns()
{
    RunMissingDesignsDialog(new CQV_MivoMissingDesignsDialog(this, 15));
    return true;
}

bool CQV_MivoWorkspaceUI::RunMissingDesignsDialog(CQV_Dialog* pDialog)
{
    if (!pDialog)
        return false;
    pDialog->DoModal(QV_GetAppInstance(), CQV_MivoMissingDesignsDialog::kControllerClass, GetParentWindow(),
                     CQV_MivoMissingDesignsDialog::kDialogId, nullptr);
    delete pDialog;
    return true;
}
