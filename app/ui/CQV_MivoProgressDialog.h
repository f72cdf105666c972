#pragma once
// The modal window of a long job on a worker thread: status line, bar, Cancel and
// Pause. The worker reports through the embedded progress object from any thread;
// the views are refreshed on the main thread only. The window closes on its
// 1-second timer once the worker has said it is done.

#include <memory>

#include "app/cutting/CQV_MivoProgress.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlProgressBar.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutUI;
class CQV_MivoWorkspaceUI;

class CQV_MivoProgressDialog : public CQV_Dialog, public CQV_MivoProgress {
public:
    CQV_MivoProgressDialog();
    // The window of a send: it starts the controller's worker each time it opens.
    CQV_MivoProgressDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoCutUI* pCutUI);
    ~CQV_MivoProgressDialog() override;

    // Runs the window; 'ok  ' after a finished job, 'not!' after a cancelled one.
    int64_t Run(void* pParent);

    bool AttachControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool OnClose() override;
    void OnTimer(uint64_t timerId, void* pTimer) override;
    void OnProgressTimer();
    // Starts the work behind the window: the controller's worker, else the
    // workspace's hook. Each run of a send's window starts from an empty status and bar.
    virtual void StartWork();
    // Ends the run with the code.
    virtual void EndWithResult(int64_t code);

    void Reset() override;
    void SetStatus(const CQV_String& text) override;
    void SetRange(long low, long high) override;
    void SetPos(long pos) override;
    void Increment(long delta) override;
    void SetCanCancel(bool can) override;
    void SetCanPause(bool can) override;

    CQV_ControlStaticText m_Status;
    CQV_ControlProgressBar m_Bar;
    CQV_ControlButton m_Cancel;
    CQV_ControlButton m_Pause;
    CQV_MivoWorkspaceUI* m_pWorkspace = nullptr;
    CQV_MivoCutUI* m_pCutUI = nullptr;

private:
    struct ViewLink;
    // Coalesces worker reports into one refresh on the main thread.
    void RequestRefresh();
    void RefreshViews();
    void Cancel();

    std::shared_ptr<ViewLink> m_pLink;
    bool m_bShown = false;
};
