// Long work of the workspace (reading an import, writing an export) on a worker
// thread while the progress window is up. The worker reaches the window only
// through its progress object and one queued call at its end; the caller waits
// until it is done with the job, and the next job's worker joins it first.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// Work that ends within this opens no window, so a small file does not flash one.
// The main thread waits out this spell without drawing, so it stays within the
// pause a user does not notice.
constexpr auto kWorkerQuietSpell = std::chrono::milliseconds(50);

// Shared by the caller, the worker and the queued call that ends the window's run,
// which may run after the caller has returned.
struct WorkspaceWorkerJob {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool noEventLoop = false;  // no application: nothing can be queued to the main thread
    bool finished = false;
    bool released = false;  // the worker touches nothing of the caller's any more
    bool workAfter = false;  // and has what the job left to do
    CQV_MivoProgressDialog* pWindow = nullptr;  // main thread only
};

// What the job left to its worker thread for after its end.
thread_local std::vector<std::function<void()>> t_WorkerAfterJob;

// The worker of the last job, still freeing what that job left: joined by the next
// job's worker and at exit.
struct WorkspaceTrailingWorker {
    std::thread thread;
    ~WorkspaceTrailingWorker() { Join(); }
    void Join()
    {
        if (thread.joinable())
            thread.join();
    }
};
WorkspaceTrailingWorker g_TrailingWorker;

bool WorkspaceWorkerFinished(WorkspaceWorkerJob& job)
{
    std::lock_guard<std::mutex> lock(job.mutex);
    return job.finished;
}

// Main thread: ends the window's run at once instead of on its next timer tick.
void EndWorkspaceWorkerWindow(const std::shared_ptr<WorkspaceWorkerJob>& job)
{
    if (job->pWindow)
        job->pWindow->OnProgressTimer();
}

// The window clears the done flag when it opens; a worker that finished before
// that is told to it again.
class WorkspaceWorkerWindow : public CQV_MivoProgressDialog {
public:
    explicit WorkspaceWorkerWindow(std::shared_ptr<WorkspaceWorkerJob> job) : m_pJob(std::move(job)) {}

    bool OnInitDialog() override
    {
        const bool canCancel = m_bCanCancel;
        CQV_MivoProgressDialog::OnInitDialog();
        SetCanCancel(canCancel);
        if (WorkspaceWorkerFinished(*m_pJob)) {
            SetDone(true);
            OnProgressTimer();
        }
        return true;
    }

private:
    std::shared_ptr<WorkspaceWorkerJob> m_pJob;
};

} // namespace

void CQV_MivoWorkspaceUI::RunAfterWorkerJob(std::function<void()> work)
{
    if (work)
        t_WorkerAfterJob.push_back(std::move(work));
}

bool CQV_MivoWorkspaceUI::RunWorkOnWorker(const CQV_String& statusText, void (*pfnWork)(CQV_MivoProgress&, void*),
                                          void* pWork)
{
    m_bWorkerCancelled = false;
    // The pause a user does not notice is counted from the command, not from here.
    const auto askedAt = m_WorkerAskedAt;
    m_WorkerAskedAt = {};
    const auto quietUntil =
        askedAt == std::chrono::steady_clock::time_point{} ? std::chrono::steady_clock::now() + kWorkerQuietSpell
                                                           : askedAt + kWorkerQuietSpell;
    if (!pfnWork)
        return true;
    // The last job's thread may still be freeing what that job left; the new worker
    // waits for it, so that the window never does.
    auto trailing = std::make_shared<std::thread>(std::move(g_TrailingWorker.thread));
    auto job = std::make_shared<WorkspaceWorkerJob>();
    WorkspaceWorkerWindow window(job);
    window.SetStatus(statusText);
    window.SetCanCancel(true);

    std::thread worker;
    try {
        worker = std::thread([job, &window, pfnWork, pWork, trailing] {
            {
                std::lock_guard<std::mutex> lock(job->mutex);
                job->started = true;
                // Without an application every thread counts as the main one.
                job->noEventLoop = QV_IsMainThread();
            }
            job->changed.notify_all();
            if (trailing->joinable())
                trailing->join();
            pfnWork(window, pWork);
            {
                std::lock_guard<std::mutex> lock(job->mutex);
                job->finished = true;
            }
            job->changed.notify_all();
            window.SetDone(true);
            if (!job->noEventLoop)
                QV_RunOnMainThread([job] { EndWorkspaceWorkerWindow(job); }, false);
            std::vector<std::function<void()>> after = std::move(t_WorkerAfterJob);
            t_WorkerAfterJob.clear();
            {
                std::lock_guard<std::mutex> lock(job->mutex);
                job->released = true;
                job->workAfter = !after.empty();
            }
            job->changed.notify_all();
            for (std::function<void()>& work : after)
                work();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the work runs here, without a window.
        if (trailing->joinable())
            trailing->join();
        pfnWork(window, pWork);
        std::vector<std::function<void()>> after = std::move(t_WorkerAfterJob);
        t_WorkerAfterJob.clear();
        for (std::function<void()>& work : after)
            work();
        return true;
    }

    bool showWindow = false;
    {
        std::unique_lock<std::mutex> lock(job->mutex);
        job->changed.wait_until(lock, quietUntil, [&] { return job->finished; });
        job->changed.wait(lock, [&] { return job->started; });
        showWindow = !job->finished && !job->noEventLoop;
    }
    if (showWindow) {
        job->pWindow = &window;
        m_pWorkerProgress = &window;
        // Returns once the worker is done; a window that cannot be shown returns at
        // once and the wait below waits instead.
        window.Run(GetParentWindow());
        m_pWorkerProgress = nullptr;
        job->pWindow = nullptr;
    }
    bool workAfter = false;
    {
        std::unique_lock<std::mutex> lock(job->mutex);
        job->changed.wait(lock, [&] { return job->released; });
        workAfter = job->workAfter;
    }
    if (workAfter) {
        // What the job left for its thread (freeing a parsed file, say) goes on while
        // the caller uses the result.
        g_TrailingWorker.Join();
        g_TrailingWorker.thread = std::move(worker);
    } else {
        worker.join();
    }
    m_bWorkerCancelled = window.m_bCancelled;
    return !m_bWorkerCancelled;
}
