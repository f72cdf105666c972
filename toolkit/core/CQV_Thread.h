#pragma once
// A thin worker-thread wrapper and the please-wait job built on it: the main
// thread runs a modal please-wait window while a worker does device work.

#include "toolkit/core/QV_Mutex.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>

class CQV_ThreadPleaseWaitUI;

// The window side of a please-wait job. The user-interface toolkit supplies it
// through QV_SetPleaseWaitWindowFactory; the core only drives it.
class CQV_PleaseWaitWindow
{
public:
    virtual ~CQV_PleaseWaitWindow() = default;
    // Runs the window modally and returns its result code when it has ended. The
    // window calls SignalShown on its owner once its controls are up, and on
    // cancel calls SetResult(1) and ends itself.
    virtual long DoModal(const char* controllerName, void* parentWindow, long parameter) = 0;
    // Callable from any thread: ends the modal run and returns once it has ended.
    virtual void EndFromWorker() = 0;
    virtual void StepProgress() = 0;
    virtual void SetMessage(long textId) = 0;
};

using QV_PleaseWaitWindowFactory = CQV_PleaseWaitWindow* (*)(CQV_ThreadPleaseWaitUI* owner);

// Installed once by the user-interface layer at start-up; null leaves jobs without a window.
void QV_SetPleaseWaitWindowFactory(QV_PleaseWaitWindowFactory factory);
QV_PleaseWaitWindowFactory QV_GetPleaseWaitWindowFactory();

// The show request handed to the please-wait controller (owned by it once shown).
struct QV_PLEASE_WAIT_REQUEST
{
    void* pReserved = nullptr;
    void* pParentWindow = nullptr;
};

class CQV_ThreadParams
{
public:
    CQV_ThreadParams() = default;
    virtual ~CQV_ThreadParams() = default;

    void WaitForPleaseWait();
    void ClosePleaseWait();

    void* m_pData = nullptr;
    CQV_ThreadPleaseWaitUI* m_pPleaseWait = nullptr;
    // Written by the window on cancel (main thread), read by the worker.
    std::atomic<int64_t> m_nResult{0};

private:
    CQV_ThreadParams(const CQV_ThreadParams&) = delete;
    CQV_ThreadParams& operator=(const CQV_ThreadParams&) = delete;
};

class CQV_Thread
{
public:
    using ThreadFunction = void* (*)(void*);

    CQV_Thread() = default;
    virtual ~CQV_Thread() = default;

    bool Start(ThreadFunction function, CQV_ThreadParams* params);
    // The request goes to the job's please-wait controller, which owns it from then on.
    bool ShowPleaseWait(QV_PLEASE_WAIT_REQUEST* request);
    void Wait() {}

    CQV_ThreadParams* m_pParams = nullptr;
    pthread_t m_Thread{};

private:
    CQV_Thread(const CQV_Thread&) = delete;
    CQV_Thread& operator=(const CQV_Thread&) = delete;
};

class CQV_ThreadPleaseWaitUI
{
public:
    explicit CQV_ThreadPleaseWaitUI(CQV_ThreadParams* params);
    virtual ~CQV_ThreadPleaseWaitUI();

    // Takes ownership of the request; returns once the window has been closed.
    virtual bool Show(QV_PLEASE_WAIT_REQUEST* request);
    virtual bool Close();
    virtual void SetProgress();
    virtual void SetMessage(long textId);
    virtual void SetResult(int64_t value);

    void SignalShown();
    void WaitUntilShown();

    bool m_bShown = false;
    QV_MUTEX m_Mutex;
    CQV_ThreadParams* m_pParams = nullptr;
    QV_PLEASE_WAIT_REQUEST* m_pRequest = nullptr;
    CQV_PleaseWaitWindow* m_pDialog = nullptr;

private:
    CQV_ThreadPleaseWaitUI(const CQV_ThreadPleaseWaitUI&) = delete;
    CQV_ThreadPleaseWaitUI& operator=(const CQV_ThreadPleaseWaitUI&) = delete;

    // Guarded by m_Mutex, signalled through m_Changed.
    pthread_cond_t m_Changed;
    bool m_bShowEntered = false;
    bool m_bEndRequested = false;
    bool m_bModalDone = false;
};
