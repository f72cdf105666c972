#pragma once
// Base of every dialog, window, panel and embedded view. Plain C++: the native
// window or view lives behind the dialog's bridge (CQVNS_Dialog_Impl), and every
// user action arrives as a call of one of the virtual handlers below.

#include <pthread.h>

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQVNS_Dialog_Impl;
class CQVNS_Control_Impl;
class CQV_ProgressHUD;

// The application's resource-instance handle, one per process.
class CQV_AppInstance {
public:
    int Init(int64_t) { return 0; }

    int64_t m_Values[2] = {0, 0};
};

// The process-wide instance; made on first use and kept for the whole run.
CQV_AppInstance* QV_GetAppInstance();

// Handed to every attached control; the first word must stay the instance.
struct QV_DIALOG_STATE {
    CQV_AppInstance* pAppInstance = nullptr;
    bool bInstanceFlag = false;
    bool bSecondFlag = false;
    bool bOneShot = false;
    bool bInModal = false;
    bool bCreated = false;
    bool bEnded = false;
    bool bChildWindowMode = false;
};

// The parameter block of dialogs that run a worker thread.
class CQV_DialogWorkerThreadParams {
public:
    CQV_DialogWorkerThreadParams() { Reset(); }
    virtual ~CQV_DialogWorkerThreadParams() = default;
    void Reset();

    void* m_pData1;
    void* m_pData2;
    uint64_t m_Flags;
    int64_t m_Value;
    class CQV_Dialog* m_pDialog;
    int64_t m_Values[3];
    CQV_ProgressHUD* m_pProgress;
    pthread_t m_Thread;
    uint64_t m_Extra;
};

typedef void* QV_NATIVE_CONTROLLER;

class CQV_Dialog {
public:
    CQV_Dialog();
    CQV_Dialog(const CQV_Dialog&) = delete;
    CQV_Dialog& operator=(const CQV_Dialog&) = delete;
    virtual ~CQV_Dialog();

    virtual bool SetController(QV_NATIVE_CONTROLLER pController);
    // The user flag of the modal state: set by the missing-image and missing-font windows.
    virtual bool GetUserFlag() { return m_State.bSecondFlag; }
    virtual bool GetSecondFlag() { return m_State.bSecondFlag; }
    // Loads the window named after the controller class, runs it modally and
    // answers the code given to EndDialog; -1 when it cannot be shown.
    virtual int64_t DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent,
                            int64_t param, TQV_Delegate1<long>* pResultDelegate);
    virtual bool Create(CQV_AppInstance* pInstance, int64_t a, int64_t b, int64_t c, int64_t d, int64_t e,
                        int64_t param);
    virtual bool CreateChild(CQV_AppInstance* pInstance, const char* pControllerClass, int64_t ignored,
                             const QV_RECT* pRect, CQV_Dialog* pParent, int64_t param, bool bAttach);
    virtual bool Create(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent, int64_t param);
    virtual bool AddChildDialog(CQV_Dialog* pChild, const QV_RECT* pRect);
    virtual bool Detach();
    virtual bool AttachControls() { return true; }
    virtual bool InitControls() { return true; }
    virtual void UpdateControls(int64_t, int64_t) {}
    virtual bool ValidateOk(int64_t, int64_t) { return true; }
    virtual bool OnInitDialog() { return true; }
    // Hides the window and ends a modal run with 0.
    virtual bool OnClose();
    virtual int OnPaint(int64_t) { return 0; }
    virtual int OnCommand(uint64_t command, int64_t* pResult);
    virtual int OnSize(int64_t width, int64_t height);
    virtual void OnDropFile(const CQV_Path& path);
    virtual void OnTimer(uint64_t timerId, void* pTimer);
    virtual int OnStepper(uint64_t controlId, int step);
    // pNew: the bridge gaining the focus (null when editing simply ended).
    virtual int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl);
    virtual CQV_AppInstance* GetAppInstance() { return m_State.pAppInstance; }
    virtual void SetAppInstance(CQV_AppInstance* pInstance, bool flag);
    virtual QV_DIALOG_STATE* GetStateRecord() { return &m_State; }
    virtual bool AddSubview(CQV_Control* pControl);

    bool LoadDialog(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent, int64_t param);
    int64_t RunModal();
    bool CreateWindow(int64_t left, int64_t top, int64_t width, int64_t height, uint64_t style, void* pParent,
                      int64_t unused = 0);
    bool EndDialog(int64_t code);
    bool AttachControl(uint64_t id, CQV_Control* pControl);
    bool ShowWindow(bool show);
    bool HideWindow();
    bool IsWindowVisible();
    // Whether the window system shows the window maximised; maximising it.
    bool IsWindowMaximized();
    void MaximizeWindow();
    bool EnableWindow(bool enable);
    bool BringToFront();
    bool SetWindowText(const char* pText);
    bool SetWindowTextId(unsigned long textId);
    void GetWindowRect(QV_RECT* pRect);
    void SetWindowRect(const QV_RECT& rect);
    void GetClientRect(QV_RECT* pRect);
    bool GetWindowSize(int64_t* pWidth, int64_t* pHeight);
    bool SetWindowSize(int64_t width, int64_t height);
    bool SetWindowPosition(int64_t left, int64_t top);
    int64_t GetX();
    int64_t GetY();
    int64_t GetWidth();
    int64_t GetHeight();
    bool SetX(int64_t v);
    bool SetY(int64_t v);
    bool SetWidth(int64_t v);
    bool SetHeight(int64_t v);
    QV_NATIVE_CONTROLLER GetController();
    bool TakeOneShotFlag();
    void SetFocusedControl(CQVNS_Control_Impl* pImpl);
    bool SetWindowOption(bool) { return true; }

    // Replaces the bridge (dialogs shown as views install a view bridge); the
    // bridge given is owned from now on.
    void SetDialogImpl(CQVNS_Dialog_Impl* pImpl);
    CQVNS_Dialog_Impl* GetDialogImpl() const { return m_pImpl; }
    int64_t GetResultCode() const { return m_ResultCode; }
    int64_t GetParam() const { return m_Param; }
    void* GetParent() const { return m_pParent; }
    bool IsEnded() const { return m_State.bEnded; }
    bool IsInModal() const { return m_State.bInModal; }
    void SetChildWindowMode(bool on) { m_State.bChildWindowMode = on; }
    bool IsChildWindowMode() const { return m_State.bChildWindowMode; }

    TQV_Event<long> m_ResultEvent;

protected:
    CQVNS_Dialog_Impl* m_pImpl = nullptr;
    uint64_t m_WindowStyle = 0;
    QV_DIALOG_STATE m_State;
    void* m_pParent = nullptr;
    int64_t m_Param = 0;
    int64_t m_ResultCode = 0;
    CQVNS_Control_Impl* m_pFocusedImpl = nullptr;

private:
    // Bridges made by controls attached to this dialog; freed with the dialog.
    std::vector<CQVNS_Control_Impl*> m_AttachedImpls;
};

// Whether the pointer is a dialog that exists now (parents are passed untyped).
bool QV_IsLiveDialog(const void* pDialog);
// Deletes a dialog; null is ignored.
void QV_DeleteDialog(CQV_Dialog* pDialog);
void QV_SleepMilliseconds(int64_t milliseconds);
