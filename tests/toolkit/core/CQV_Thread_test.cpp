/*
 * Exercises the QV_MUTEX functions and the hand-over between a worker thread and a modal
 * please-wait window, with a fake window supplied through the factory. The main thread builds the
 * parameters, starts the worker and blocks in ShowPleaseWait. The worker waits for the window,
 * does its job, closes the window and deletes the parameters. Counters in the fake and fields in
 * Job record what happened, and the main thread reads them after the job has reported its end.
 */
#include "toolkit/core/CQV_Thread.h"
#include "toolkit/core/QV_Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace {

// A stand-in for the modal please-wait window: DoModal blocks like a modal run
// until EndFromWorker (or a simulated cancel) ends it.
class FakeWindow : public CQV_PleaseWaitWindow
{
public:
    explicit FakeWindow(CQV_ThreadPleaseWaitUI* owner) : m_pOwner(owner) { ++s_Created; }
    ~FakeWindow() override { ++s_Destroyed; }

    // SignalShown must come before the wait: the worker holds back in WaitForPleaseWait, and it is
    // the worker that later ends this window. Signalling afterwards would leave both threads
    // waiting for each other.
    long DoModal(const char* controllerName, void* parentWindow, long parameter) override
    {
        s_Controller = controllerName;
        s_Parent = parentWindow;
        s_Parameter = parameter;
        // The result is set before the signal, so the worker already finds 1 in m_nResult when it
        // goes on.
        if (s_CancelAtOnce) {
            // The user cancels as soon as the window is up.
            m_pOwner->SetResult(1);
            m_pOwner->SignalShown();
            return 0x6E6F7421;
        }
        m_pOwner->SignalShown();
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The condition also covers an end that was requested before the wait began; without it
        // that notification would be lost.
        m_Changed.wait(lock, [this] { return m_bEnded; });
        return 0x6F6B2020;
    }
    void EndFromWorker() override
    {
        // Notifying under the lock keeps DoModal from returning, and the window from being
        // destroyed, while notify_all still uses the condition variable.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bEnded = true;
        m_Changed.notify_all();
    }
    void StepProgress() override { ++s_Steps; }
    void SetMessage(long) override { ++s_Messages; }

    // The values are static because the code under test creates and destroys the window, so a test
    // has no object left to ask afterwards.
    static inline std::atomic<int> s_Created{0};
    static inline std::atomic<int> s_Destroyed{0};
    static inline std::atomic<int> s_Steps{0};
    static inline std::atomic<int> s_Messages{0};
    static inline std::string s_Controller;
    static inline void* s_Parent = nullptr;
    static inline long s_Parameter = 0;
    static inline bool s_CancelAtOnce = false;

private:
    CQV_ThreadPleaseWaitUI* m_pOwner;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bEnded = false;
};

CQV_PleaseWaitWindow* MakeFakeWindow(CQV_ThreadPleaseWaitUI* owner)
{
    return new FakeWindow(owner);
}

// Lives on the test's stack while the worker uses it, so the test must not return before
// WaitFinished. A resultSeen of -1 means the worker never stored a result.
struct Job
{
    std::atomic<int> steps{0};
    std::atomic<int64_t> resultSeen{-1};
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;

    void Finish()
    {
        // The notification is sent under the lock because the waiting test destroys this object as
        // soon as it can go on.
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        changed.notify_all();
    }
    // The worker may still be freeing the controller after Show returned.
    void WaitFinished()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return finished; });
    }
};

// The order matters: the window is closed while the parameters still exist, and the result is read
// before they are deleted. Finish comes last and uses only the job pointer fetched earlier.
void* Worker(void* argument)
{
    auto* params = static_cast<CQV_ThreadParams*>(argument);
    params->WaitForPleaseWait();
    auto* job = static_cast<Job*>(params->m_pData);
    if (params->m_pPleaseWait != nullptr) {
        params->m_pPleaseWait->SetProgress();
        params->m_pPleaseWait->SetMessage(12);
    }
    job->steps++;
    job->resultSeen = params->m_nResult.load();
    params->ClosePleaseWait();
    delete params;
    job->Finish();
    return nullptr;
}

class ThreadTest : public ::testing::Test
{
protected:
    // The counters are static and keep their values from one test to the next, so they are reset
    // here.
    void SetUp() override
    {
        FakeWindow::s_Created = 0;
        FakeWindow::s_Destroyed = 0;
        FakeWindow::s_CancelAtOnce = false;
        QV_SetPleaseWaitWindowFactory(&MakeFakeWindow);
    }
    void TearDown() override { QV_SetPleaseWaitWindowFactory(nullptr); }

    // The main thread's side of a please-wait job.
    void RunJob(Job& job)
    {
        // The worker deletes the parameters, so they must be on the heap and must not be touched
        // here once ShowPleaseWait has returned.
        auto* params = new CQV_ThreadParams;
        params->m_pData = &job;
        params->m_pPleaseWait = new CQV_ThreadPleaseWaitUI(params);
        auto* request = new QV_PLEASE_WAIT_REQUEST;
        request->pParentWindow = &m_Parent;
        CQV_Thread thread;
        ASSERT_TRUE(thread.Start(&Worker, params));
        EXPECT_TRUE(thread.ShowPleaseWait(request));
        thread.Wait();
        job.WaitFinished();
    }

    int m_Parent = 0;
};

} // namespace

TEST(MutexTest, CreateLockDestroy)
{
    QV_MUTEX mutex;
    // Init only clears the handle; Create makes the mutex.
    QV_MutexInit(&mutex);
    EXPECT_EQ(mutex.pMutex, nullptr);
    ASSERT_TRUE(QV_MutexCreate(&mutex));
    EXPECT_NE(mutex.pMutex, nullptr);
    EXPECT_TRUE(QV_MutexLock(&mutex));
    EXPECT_TRUE(QV_MutexUnlock(&mutex));
    EXPECT_TRUE(QV_MutexDestroy(&mutex));
    EXPECT_EQ(mutex.pMutex, nullptr);
    // Destroying again is allowed: the handle is null by now and the call still returns true.
    EXPECT_TRUE(QV_MutexDestroy(&mutex));
}

TEST_F(ThreadTest, PleaseWaitJobRunsAndClosesTheWindow)
{
    Job job;
    RunJob(job);
    EXPECT_EQ(job.steps, 1);
    EXPECT_EQ(job.resultSeen, 0);
    EXPECT_EQ(FakeWindow::s_Created, 1);
    EXPECT_EQ(FakeWindow::s_Destroyed, 1);
    EXPECT_EQ(FakeWindow::s_Controller, "CQVNS_PleaseWaitWindowController");
    EXPECT_EQ(FakeWindow::s_Parent, &m_Parent);
    EXPECT_EQ(FakeWindow::s_Parameter, 2219);
}

TEST_F(ThreadTest, ManyJobsInARow)
{
    for (int i = 0; i < 20; ++i) {
        Job job;
        RunJob(job);
        EXPECT_EQ(job.steps, 1);
    }
    EXPECT_EQ(FakeWindow::s_Destroyed, 20);
}

TEST_F(ThreadTest, CancelSetsTheResultAndTheWorkerStillCleansUp)
{
    FakeWindow::s_CancelAtOnce = true;
    Job job;
    RunJob(job);
    // The window ended before the worker finished; the worker still closed it.
    EXPECT_EQ(FakeWindow::s_Destroyed, 1);
    // The worker read the 1 that the window had stored, so a job can learn of the cancel through
    // m_nResult.
    EXPECT_EQ(job.resultSeen, 1);
}

// Regression: without a window the worker used to wait forever for it to appear.
TEST_F(ThreadTest, WithoutAWindowTheJobStillCompletes)
{
    // Without a factory no window can be made. ShowPleaseWait must still return true and release
    // the waiting worker, as RunJob checks.
    QV_SetPleaseWaitWindowFactory(nullptr);
    Job job;
    RunJob(job);
    EXPECT_EQ(job.steps, 1);
    EXPECT_EQ(FakeWindow::s_Created, 0);
}

TEST_F(ThreadTest, ParamsWithoutPleaseWait)
{
    auto* params = new CQV_ThreadParams;
    Job job;
    params->m_pData = &job;
    // With no please-wait object both calls must return at once; this thread would otherwise wait
    // for itself.
    params->WaitForPleaseWait();
    params->ClosePleaseWait();
    EXPECT_EQ(params->m_pPleaseWait, nullptr);
    CQV_Thread thread;
    // The thread is never started. The parameters are attached by hand to reach ShowPleaseWait,
    // and are deleted here because no worker does it.
    thread.m_pParams = params;
    EXPECT_TRUE(thread.ShowPleaseWait(nullptr));
    delete params;
}

TEST_F(ThreadTest, StartWithoutFunctionFails)
{
    // The parameters are on the stack, so a refused Start must not try to free them.
    CQV_ThreadParams params;
    CQV_Thread thread;
    EXPECT_FALSE(thread.Start(nullptr, &params));
}
