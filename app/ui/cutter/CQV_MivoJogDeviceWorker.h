#pragma once
// The device worker of a window that drives a cutter by hand (a jog pad and the
// windows that hold one): driver calls run on one thread in the order the window
// posted them, and each answer comes back to the main thread as a queued call, so
// the window keeps drawing while the cutter answers. A call that runs longer than
// half a second shows the progress window; its Cancel is the driver's cancel flag
// (the driver's waits end on it) and runs the window's cancel hook (a held move is
// stopped, a laser switched off) after the call. The destructor cancels what still
// runs and joins the thread; answers queued by then are dropped.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/ui/cutter/CQV_MivoProgressDialog.h"

class CQV_MivoDevice;

// The progress window of one device task. It may be asked to open after the task is
// done, and its opening clears the progress flags: the task's own end is kept apart.
class CQV_MivoDeviceWorkWindow : public CQV_MivoProgressDialog {
public:
    bool OnInitDialog() override;
    void OnTimer(uint64_t timerId, void* pTimer) override;
    // Main thread: ends the window once the task is done; a window not yet open is
    // ended by its opening, one that has ended is left alone.
    void CloseIfDone(bool opening = false);
    std::atomic<bool> m_bWorkDone{false};
};

class CQV_MivoJogDeviceWorker {
public:
    // Runs on the worker with the driver's progress set; its result goes to the answer.
    using Work = std::function<bool(CQV_MivoProgress*)>;
    // Runs on the main thread: the work's result, false too after a cancel.
    using Answer = std::function<void(bool ok, bool cancelled)>;

    explicit CQV_MivoJogDeviceWorker(void* pOwnerWindow = nullptr);
    ~CQV_MivoJogDeviceWorker();
    CQV_MivoJogDeviceWorker(const CQV_MivoJogDeviceWorker&) = delete;
    CQV_MivoJogDeviceWorker& operator=(const CQV_MivoJogDeviceWorker&) = delete;

    // Queues the work; the progress window says the task (a text id) when it shows.
    void Post(CQV_MivoDevice* pDevice, unsigned long taskTextId, Work work, Answer answer = nullptr);
    // Cancels the running call and drops the queued ones.
    void Cancel();
    // True while work is queued or running or an answer is still to come.
    bool IsBusy() const;
    // What runs on the worker after a cancelled call (stop a held move).
    void SetCancelHook(std::function<void(CQV_MivoDevice*)> hook);
    // Time a call may run before the progress window shows.
    void SetProgressDelayMs(int64_t ms);
    // Tests: the progress windows shown so far.
    int64_t GetProgressShownCount() const;

    struct State;

private:
    std::shared_ptr<State> m_pState;
};
