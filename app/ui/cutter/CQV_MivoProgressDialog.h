#pragma once
// The modal window of a long job on a worker thread: status line, bar, Cancel and
// Pause. The worker reports through the embedded progress object from any thread;
// the views are refreshed on the main thread only. The window closes on its
// 1-second timer once the worker has said it is done.

#include <atomic>
#include <memory>

#include "app/bridges/CQV_MivoProgressWindow.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlProgressBar.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutFlow;
class CQV_MivoWorkspaceHost;

class CQV_MivoProgressDialog : public CQV_Dialog, public CQV_MivoProgress {
public:
    CQV_MivoProgressDialog();
    // The window of a send: it starts the controller's worker each time it opens.
    CQV_MivoProgressDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoCutFlow* pCutUI);
    ~CQV_MivoProgressDialog() override;

    // Runs the window; 'ok  ' after a finished job, 'not!' after a cancelled one.
    int64_t Run(void* pParent);

    bool AttachControls() override;
    // Each run starts from an empty status and bar, with the buttons as the flags say.
    bool InitControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool OnClose() override;
    void OnTimer(uint64_t timerId, void* pTimer) override;
    // The tick: once the worker is done, the run ends ('not!' when cancelled).
    void OnProgressTimer();

    // Ends the run with the code.
    virtual void EndWithResult(int64_t code);
    // Starts the work behind the window: the controller's worker, else the
    // workspace's hook. Cancel is offered for the whole job.
    virtual void StartWork();
    void Reset() override;
    virtual void SetStatusText(const CQV_String& text);
    virtual void SetStatusTextId(unsigned long textId);
    void SetRange(long low, long high) override;
    // The worker's position as the progress object counts it, never the bar's.
    long GetPos() override;
    void SetPos(long pos) override;
    virtual void Step(long amount);
    void SetCanCancel(bool can) override;
    void SetCanPause(bool can) override;
    virtual void HidePause();
    // Clears the cancelled, finished and spare flags and restarts the timer.
    virtual void ResetDisplay();
    // The spare flag is the worker's pause acknowledgement.
    virtual void ClearSpareFlag();

    // The progress object's operations, forwarded to the window's own.
    void SetStatus(const CQV_String& text) override { SetStatusText(text); }
    void SetStatusId(unsigned long textId) override { SetStatusTextId(textId); }
    void Increment(long delta) override { Step(delta); }
    void DisablePause() override { HidePause(); }
    // The worker acted on the press: Pause can be pressed again.
    void OnPauseAcknowledged() override;

    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;
    CQV_MivoCutFlow* m_pCutUI = nullptr;
    CQV_ControlStaticText m_textStatus;
    CQV_ControlProgressBar m_barProgress;
    CQV_ControlButton m_buttonCancel;
    CQV_ControlButton m_buttonPause;

protected:
    // Coalesces worker reports into one refresh on the main thread.
    void RequestRefresh();
    virtual void RefreshViews();
    void Cancel();
    // Restarts the 1-second tick.
    void RestartTimer();

    // A Pause press waits for the worker's answer before the button works again.
    std::atomic<bool> m_bPausePressed{false};
    bool m_bShown = false;

private:
    struct ViewLink;
    std::shared_ptr<ViewLink> m_pLink;
};

// The progress window of a cartridge cutter: mat, cartridge and firmware status
// lines, with Refresh and Cut. The cut-ready and refresh-ready flags are the
// progress object's can-cut and can-refresh. Nothing in the cut road opens it.
class CQV_MivoProgressCricutDialog : public CQV_MivoProgressDialog {
public:
    static constexpr const char* kController = kQV_ProgressCricutWindowController;
    explicit CQV_MivoProgressCricutDialog(CQV_MivoWorkspaceHost* pWorkspace);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The three lines and their tick marks, from any thread.
    void SetMatStatus(const CQV_String& text, bool ticked);
    void SetCartridgeStatus(const CQV_String& text, bool ticked);
    void SetFirmwareStatus(const CQV_String& text, bool ticked);
    void SetCanCut(bool can) override;
    void SetCanRefresh(bool can) override;

    CQV_ControlStaticText m_textMatTick;
    CQV_ControlStaticText m_textFirmwareTick;
    CQV_ControlStaticText m_textCartridgeTick;
    CQV_ControlStaticText m_textMat;
    CQV_ControlStaticText m_textCartridge;
    CQV_ControlStaticText m_textFirmware;
    CQV_ControlButton m_buttonRefresh;
    CQV_ControlButton m_buttonCut;

protected:
    void RefreshViews() override;

private:
    // Line 0 the mat, 1 the cartridge, 2 the firmware.
    void SetLine(int line, const CQV_String& text, bool ticked);
    void ClearLines();
    std::mutex m_LinesMutex;
    CQV_String m_Lines[3];
    bool m_bTicked[3] = {false, false, false};
};
