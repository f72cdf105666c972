#pragma once
// The dialogs that work an HPGL-family cutter by hand while it stays connected: a
// hint page, the jog pad, the head position, OK and Cancel, a one-second keep-alive
// tick, and one order of driver calls: open for control and begin the job before the
// first move; on closing end a begun job and always close it. Every driver call runs
// on the jog pad's device worker (progress window with Cancel after half a second),
// its answer comes back as a queued call; the window keeps drawing meanwhile.

#include <cstdint>

#include "app/ui/cut/CQV_MivoCutUI.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

class CQV_MivoControlBladeMoverHpgl;
class CQV_MivoCutterSettings;
class CQV_MivoDeviceHpgl;
class CQV_MivoJogDeviceWorker;
class CQV_MivoWorkspaceHost;

class CQV_MivoHpglControllerDialogBase : public CQV_MivoCutterWindow {
public:
    CQV_MivoHpglControllerDialogBase(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDeviceHpgl* pDevice);
    ~CQV_MivoHpglControllerDialogBase() override;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnTimer(uint64_t timerId, void* pTimer) override;
    // The close box and Escape end as Cancel does, so the cutter is let go.
    bool OnClose() override;

    // The jog pad confirmed the head position (plotter units).
    virtual void OnHeadPosition(int64_t* pX, int64_t* pY);
    // The position text: the head at (x, y) in plotter units, as inches.
    void ShowHeadPosition(int64_t x, int64_t y);
    virtual void OnCancelCommand();
    virtual void OnOkCommand();
    virtual void OnKeepAlive() {}
    // Starts the keep-alive timer once per dialog, however often asked.
    virtual bool StartKeepAliveTimer();
    virtual bool StopKeepAliveTimer();
    virtual CQV_MivoControlBladeMoverHpgl* CreateBladeMover();
    virtual bool OnInitControls() { return true; }
    virtual bool EndOk();
    virtual void EndCancel();

    void AttachHintView();
    void ShowHintPage(const char* pName);
    void ShowHintFile(const CQV_Path& path);
    // The hint folder "Hints" / family / dialog beside the application.
    void SetHintFolder(const char* pFamily, const char* pDialog);

    CQV_MivoControlBladeMoverHpgl* GetBladeMover() const { return m_pBladeMover; }
    bool IsJobStarted() const { return m_bJobStarted; }
    const CQV_Path& GetShownHint() const { return m_ShownHint; }
    CQV_MivoCutterSettings* GetSettings() const;
    CQV_MivoJogDeviceWorker* Worker() const;

protected:
    // Opens the cutter for control and begins the job on the worker; the answer
    // gets whether the cutter opened.
    void OpenCutter(std::function<void(bool opened)> answer);
    // On the worker: ends a begun job (flag), closes it; then, on the main thread,
    // ends the modal run with the result and runs `then`.
    void CloseCutter(int64_t endFlag, int64_t result, std::function<void(CQV_MivoDeviceHpgl*)> before,
                     std::function<void()> then);
    // The cutter-not-found window for an unreachable cutter.
    void ShowCutterNotFound();
    static void OnPadPosition(int64_t* pX, int64_t* pY, void* pUser);

    bool m_bTimerStarted = false;
    CQV_MivoControlBladeMoverHpgl* m_pBladeMover = nullptr;
    CQV_ControlStaticText m_textUnused;
    CQV_ControlStaticText m_textPosition;  // 'sPos'
    CQV_WebBrowserControl m_webHelp;        // 'uHlp'
    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_MivoDeviceHpgl* m_pDevice;
    CQV_Path m_pathHints;
    // Written and read only on the device worker (and by the main thread after its
    // answers), so the queue orders every access.
    bool m_bJobStarted = false;
    bool m_bClosing = false;
    CQV_Path m_ShownHint;
};

// Moves the head with the jog pad to where the next cut starts and makes it the
// cutter's origin.
class CQV_MivoHpglSetOriginDialog : public CQV_MivoHpglControllerDialogBase {
public:
    using CQV_MivoHpglControllerDialogBase::CQV_MivoHpglControllerDialogBase;

    bool OnInitControls() override;
    bool AttachControls() override;
    bool InitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnHeadPosition(int64_t* pX, int64_t* pY) override;
    bool EndOk() override;
    void EndCancel() override { Close(QV_FourCC("not!")); }

    virtual bool StartJob();
    virtual void SpareOperation() {}
    virtual void ResetOrigin();
    virtual void Close(int64_t result);
    virtual void ShowIntroPage() { ShowHintPage("intro"); }

    CQV_MivoCutUI* m_pCutUI = nullptr;
    CQV_ControlStaticText m_textX;  // 'sMvx'
    CQV_ControlStaticText m_textY;  // 'sMvy'
    CQV_ControlButton m_buttonOk;    // 'ok  '
    CQV_ControlButton m_buttonReset; // 'bRes'
};

// Guides the user through swapping the tool in its holder in two steps: take the
// tool out (the head goes to the change position), put the new one in.
class CQV_MivoHpglReplaceToolDialog : public CQV_MivoHpglControllerDialogBase {
public:
    using CQV_MivoHpglControllerDialogBase::CQV_MivoHpglControllerDialogBase;

    bool OnInitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnHeadPosition(int64_t*, int64_t*) override { EndOk(); }
    bool EndOk() override;
    void EndCancel() override { End(QV_FourCC("not!")); }

    // Shows step 0 or 1 (clamped) and sends its driver calls.
    void SetStep(int64_t step);
    int64_t GetStep() const { return m_nStep; }
    void End(int64_t result);

    CQV_MivoCutUI* m_pCutUI = nullptr;
    CQV_ControlButton m_buttonNext;  // 'ok  '
    int64_t m_ToolSide = 0;

protected:
    int64_t m_nStep = 0;
    bool m_bOpened = false;
};
