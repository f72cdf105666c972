/*
 * Runs device calls one after another on a thread of their own and brings their answers to the
 * main thread. Post queues an item with its progress window already made; the worker thread runs
 * it and posts the answer, while a second thread has that window opened if the call outlasts the
 * delay. The queue, the running item and the pending count live in a shared State under one mutex.
 * Cancelling only sets flags, so running work has to look at its own. The destructor cancels,
 * stops and joins both threads.
 */
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

struct JogWorkItem {
    CQV_MivoDevice* pDevice = nullptr;
    unsigned long taskTextId = 0;
    CQV_MivoJogDeviceWorker::Work work;
    CQV_MivoJogDeviceWorker::Answer answer;
    std::shared_ptr<CQV_MivoDeviceWorkWindow> window;
};

} // namespace

bool CQV_MivoDeviceWorkWindow::OnInitDialog()
{
    CQV_MivoProgressDialog::OnInitDialog();
    SetCanCancel(true);
    // The work may have ended between the request to open the window and this point; it then
    // closes at once.
    CloseIfDone(true);
    return true;
}

void CQV_MivoDeviceWorkWindow::OnTimer(uint64_t timerId, void* pTimer)
{
    // The worker thread sets only m_bWorkDone; it is passed on to m_bDone here, in the window's
    // own timer.
    if (m_bWorkDone)
        m_bDone = true;
    CQV_MivoProgressDialog::OnTimer(timerId, pTimer);
}

void CQV_MivoDeviceWorkWindow::CloseIfDone(bool opening)
{
    // A window that was never opened is left alone, as there is nothing to close; "opening" covers
    // the moment when it is being set up.
    if (m_bWorkDone && (opening || IsInModal())) {
        m_bDone = true;
        OnProgressTimer();
    }
}

// Shared, because calls queued for the main thread still lock the mutex and change pending after
// the worker object is gone.
struct CQV_MivoJogDeviceWorker::State : std::enable_shared_from_this<CQV_MivoJogDeviceWorker::State> {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<JogWorkItem> queue;
    bool stop = false;
    int64_t pending = 0;  // posted and not yet answered
    // The running call, for the watch and for Cancel.
    std::shared_ptr<CQV_MivoDeviceWorkWindow> running;
    // Numbers the calls, so the watch can tell a new call from the one whose window it has already
    // requested.
    uint64_t runningSerial = 0;
    std::chrono::steady_clock::time_point runningSince;
    int64_t delayMs = 500;
    std::atomic<int64_t> shown{0};
    std::function<void(CQV_MivoDevice*)> cancelHook;
    // Cleared on destruction: answers still queued for the main thread are dropped.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    void* owner = nullptr;
    std::thread worker;
    std::thread watch;

    void RunWorker()
    {
        for (;;) {
            JogWorkItem item;
            uint64_t serial = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stop || !queue.empty(); });
                // After a stop the queue is emptied first: the destructor has cancelled those
                // items, so their work is skipped but pending is still counted down.
                if (stop && queue.empty())
                    return;
                item = std::move(queue.front());
                queue.pop_front();
                running = item.window;
                serial = ++runningSerial;
                runningSince = std::chrono::steady_clock::now();
            }
            // Wakes the watch, which has to start timing this call.
            wake.notify_all();
            bool ok = false;
            // An item cancelled while it waited never runs its work; it still goes on to the hook
            // and the answer, with ok false.
            if (!item.window->m_bCancelled) {
                if (item.pDevice)
                    item.pDevice->SetProgress(item.window.get());
                ok = item.work ? item.work(item.window.get()) : true;
                if (item.pDevice)
                    item.pDevice->SetProgress(nullptr);
            }
            const bool cancelled = item.window->m_bCancelled;
            std::function<void(CQV_MivoDevice*)> hook;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Copied under the lock and called outside it, so a hook may itself use the
                // worker's methods without a deadlock.
                hook = cancelHook;
            }
            if (cancelled && hook)
                hook(item.pDevice);
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (runningSerial == serial)
                    running.reset();
            }
            // Set before the post below, so a window whose opening is still queued on the main
            // thread sees it and doesn't open.
            item.window->m_bWorkDone = true;
            // The window goes on the main thread, where it was made: no reference may stay
            // here, or a late drop would destroy its widgets (and their animations) on this thread.
            auto window = std::move(item.window);
            auto flag = alive;
            auto self = shared_from_this();
            // On the main thread the window closes first, then pending drops, then the answer
            // runs. So an answer can show its own messages, and IsBusy no longer counts its call.
            QV_PostToMainThread([window = std::move(window), flag, self, answer = std::move(item.answer), ok, cancelled] {
                window->CloseIfDone();
                {
                    std::lock_guard<std::mutex> lock(self->mutex);
                    --self->pending;
                }
                if (*flag && answer)
                    answer(ok && !cancelled, cancelled);
            });
        }
    }

    // Shows the progress window of a call that runs longer than the delay.
    void RunWatch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        uint64_t shownSerial = 0;
        while (!stop) {
            // With nothing running, or the window for this call already requested, the watch looks
            // again after 50 ms or on a wake.
            if (!running || runningSerial == shownSerial) {
                wake.wait_for(lock, std::chrono::milliseconds(50));
                continue;
            }
            const auto due = runningSince + std::chrono::milliseconds(delayMs);
            if (std::chrono::steady_clock::now() < due) {
                // Goes back to the top after waiting, because the call may have ended or been
                // replaced meanwhile. With a delay of 500, a call that ends after 300 ms gets no
                // window.
                wake.wait_until(lock, due);
                continue;
            }
            shownSerial = runningSerial;
            auto window = running;
            auto flag = alive;
            void* parent = owner;
            ++shown;
            QV_PostToMainThread([window = std::move(window), flag, parent] {
                // The owner pointer is used only while the worker object exists, as the owner may
                // be gone with it.
                if (*flag && !window->m_bWorkDone)
                    window->Run(parent);
            });
        }
    }
};

CQV_MivoJogDeviceWorker::CQV_MivoJogDeviceWorker(void* pOwnerWindow) : m_pState(std::make_shared<State>())
{
    m_pState->owner = pOwnerWindow;
    // A plain pointer is enough for the threads: the destructor joins both before it lets go of
    // the state.
    State* state = m_pState.get();
    state->worker = std::thread([state] { state->RunWorker(); });
    state->watch = std::thread([state] { state->RunWatch(); });
}

CQV_MivoJogDeviceWorker::~CQV_MivoJogDeviceWorker()
{
    // The order matters: cancel first, so waiting items are skipped, then drop the answers, then
    // stop. Setting stop under the mutex keeps a thread from missing the wake between its check
    // and its wait. The joins wait until running work returns.
    Cancel();
    *m_pState->alive = false;
    {
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        m_pState->stop = true;
    }
    m_pState->wake.notify_all();
    m_pState->worker.join();
    m_pState->watch.join();
}

void CQV_MivoJogDeviceWorker::Post(CQV_MivoDevice* pDevice, unsigned long taskTextId, Work work, Answer answer)
{
    JogWorkItem item;
    item.pDevice = pDevice;
    item.taskTextId = taskTextId;
    item.work = std::move(work);
    item.answer = std::move(answer);
    // Made here for the item's whole life, so Post belongs on the main thread, where the window is
    // also released.
    item.window = std::make_shared<CQV_MivoDeviceWorkWindow>();
    item.window->m_bNoPause = true;
    if (taskTextId) {
        const CQV_String task(taskTextId);
        item.window->SetStatus(CQV_String((std::string(task.GetString()) + "\u2026").c_str()));
    }
    item.window->SetCanCancel(true);
    {
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        m_pState->queue.push_back(std::move(item));
        // Counted under the same lock as the push, so the worker can't finish the item before it
        // is counted.
        ++m_pState->pending;
    }
    m_pState->wake.notify_all();
}

void CQV_MivoJogDeviceWorker::Cancel()
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    // Reaches the running call and those waiting now; items posted later are not affected.
    if (m_pState->running)
        m_pState->running->m_bCancelled = true;
    for (JogWorkItem& item : m_pState->queue)
        item.window->m_bCancelled = true;
}

bool CQV_MivoJogDeviceWorker::IsBusy() const
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    // Stays true until the answer's turn on the main thread, not just until the work ends.
    return m_pState->pending > 0;
}

void CQV_MivoJogDeviceWorker::SetCancelHook(std::function<void(CQV_MivoDevice*)> hook)
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->cancelHook = std::move(hook);
}

void CQV_MivoJogDeviceWorker::SetProgressDelayMs(int64_t ms)
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    // Doesn't wake the watch: it uses the new delay when it next works out a deadline.
    m_pState->delayMs = ms;
}

int64_t CQV_MivoJogDeviceWorker::GetProgressShownCount() const
{
    return m_pState->shown;
}
