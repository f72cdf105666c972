#pragma once
// Gets back the designs bought through the online account that the library lacks: the
// store is told the ids the library indexes, its answer is listed with check boxes,
// and the checked items go to the workspace's download queue.

#include <cstdint>
#include <memory>
#include <thread>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlProgressBar.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_ProgressHUD.h"
#include "app/online/CQV_MivoDownloadManager.h"
#include "app/online/CQV_MivoOnlineAccountErrorHandler.h"

struct REQUEST_DATA;
class CQV_MivoMissingDesignsDialog;

struct MISSING_DESIGNS_THREAD_PARAMS {
    CQV_MivoMissingDesignsDialog* pDialog = nullptr;
    long nLoginStatus = 0;
    CQV_ProgressHUD* pProgress = nullptr;
    std::thread thread;
};

class CQV_MivoMissingDesignsDialog : public CQV_Dialog, public CQV_MivoOnlineAccountErrorHandler {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMissingDesignsWindowController";
    static constexpr int64_t kDialogId = 2934;

    CQV_MivoMissingDesignsDialog(CQV_MivoOnlineHost* pHost, unsigned long kinds);
    // Takes its own delegates off the session's events, so a late reply reaches nothing.
    ~CQV_MivoMissingDesignsDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    bool LoadData();
    bool SaveData();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    CQV_AppInstance* GetAppInstance() override { return CQV_Dialog::GetAppInstance(); }
    virtual void ShowLoginDialog();
    virtual void FillList();

    void* GetParentWindow() override { return this; }
    void OnLoginRequired() override { ShowLoginDialog(); }
    void OnRefresh() override { FillList(); }

    bool RequestMissingDesigns();
    void CheckAll();
    void Finish(uint64_t code);

    // The texts a row shows for an item.
    static CQV_String KindText(const CQV_String& kind);
    static CQV_String SizeText(int64_t bytes);

    MISSING_DESIGNS_THREAD_PARAMS m_ThreadParams;
    CQV_ControlListView m_lvFiles;
    CQV_ControlCheckBox m_checkCheckAll;
    CQV_ControlButton m_buttonCancel;
    CQV_ControlButton m_buttonDownload;
    std::shared_ptr<CQV_MivoDownloadManager> m_pOwnQueue;
    CQV_ControlProgressBar m_progressBar;
    CQV_ControlStaticText m_staticLoading;
    unsigned long m_nKinds;
    // Set when the user cancelled the login's please-wait window.
    bool m_bLoginCancelled = false;
    // What the sign-in window answered; -1 while it has not.
    long m_nSignInResult = -1;

private:
    void ThreadProc();
    void CheckLogin();
    void OnLoginReply(REQUEST_DATA* pRequest);
    void OnSyncReply(REQUEST_DATA* pRequest);
    void OnLoginDialogResult(long result);
    void JoinWorker();
    // The store is not being asked any more: the busy bar goes and the words say why.
    void StopAsking(const CQV_String& words);

    CQV_MivoOnlineAccountSession* m_pSession = nullptr;
    TQV_Delegate1<REQUEST_DATA*>* m_pLoginDelegate = nullptr;
    TQV_Delegate1<REQUEST_DATA*>* m_pSyncDelegate = nullptr;
};
