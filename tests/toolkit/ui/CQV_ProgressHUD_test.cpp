/*
 * Checks the progress window from both sides: the wait until it is visible, and worker threads
 * that report to it while the main thread shows it. Show holds the main thread until the run ends
 * by Cancel or Hide, so the tests queue their click with QV_WhenModal beforehand. The last part
 * sends a job through CQV_Thread and its please-wait window, with the worker freeing the shared
 * parameters. Values that both threads touch while running are atomic.
 */
#include "toolkit/ui/CQV_ProgressHUD.h"

#include <QAbstractButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "UiTestEnv_p.h"
#include "toolkit/core/CQV_Thread.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_EventPump.h"

TEST(CQV_ProgressHUD, SettingsStartCleared)
{
    CQV_ProgressHUDSettings settings;
    EXPECT_EQ(settings.m_Value, 0);
    EXPECT_EQ(settings.m_pAppInstance, nullptr);
    EXPECT_EQ(settings.m_pParentWindow, nullptr);
}

TEST(CQV_ProgressHUD, WorkerWithoutProgressWindowDoesNotWait)
{
    CQV_DialogWorkerThreadParams params;
    params.m_pProgress = nullptr;
    // These calls return nothing; the test passes by getting past them, once with parameters that
    // have no window and once with no parameters.
    Mivo_WaitUntilProgressVisible(&params);
    Mivo_WaitUntilProgressVisible(nullptr);
    EXPECT_FALSE(QV_WaitUntilProgressVisible(nullptr, 1000));
}

TEST(CQV_ProgressHUD, VisibleWindowPassesAtOnce)
{
    QV_TestApp();
    CQV_ProgressHUD hud;
    EXPECT_FALSE(hud.IsVisible()); // no native window yet
    ASSERT_TRUE(hud.m_PleaseWait.CreateWindow(0, 0, 200, 80, 1, nullptr));
    hud.m_PleaseWait.ShowWindow(true);
    EXPECT_TRUE(hud.IsVisible());
    CQV_DialogWorkerThreadParams params;
    params.m_pProgress = &hud;
    Mivo_WaitUntilProgressVisible(&params);
    // A limit of 0 is enough, because visibility is checked before any time has to pass.
    EXPECT_TRUE(QV_WaitUntilProgressVisible(&hud, 0));
}

// Pins the fault where the wait checked in a tight loop without serving events,
// so a window shown by a later event could never appear and the program hung.
TEST(CQV_ProgressHUD, WaitServesEventsUntilTheWindowShows)
{
    QV_TestApp();
    CQV_ProgressHUD hud;
    ASSERT_TRUE(hud.m_PleaseWait.CreateWindow(0, 0, 200, 80, 1, nullptr));
    ASSERT_FALSE(hud.IsVisible());
    // The timer can fire only if the wait below serves events on this thread.
    QTimer::singleShot(30, [&hud] { hud.m_PleaseWait.ShowWindow(true); });
    EXPECT_TRUE(QV_WaitUntilProgressVisible(&hud, 10000));
}

TEST(CQV_ProgressHUD, WindowThatNeverShowsEndsTheWait)
{
    QV_TestApp();
    CQV_ProgressHUD hud;
    // No native window is ever created, so the wait has to give up at its limit and answer false.
    EXPECT_FALSE(QV_WaitUntilProgressVisible(&hud, 50));
}

namespace {
QAbstractButton* CancelButton(QWidget* pWindow)
{
    // Finds the button by its tag, not its caption; null if the window has none.
    return qobject_cast<QAbstractButton*>(QV_FindTaggedWidget(pWindow, QV_FourCC("not!")));
}
} // namespace

// A worker reporting after Cancel used to block on a main thread that had
// stopped serving events (here: joining the worker), a deadlock.
TEST(CQV_PleaseWaitDialog, CancelEndsTheRunAndLaterReportsAreDropped)
{
    QV_TestApp();
    CQV_ProgressHUD hud;
    hud.m_PleaseWait.SetCanCancel(true);
    std::atomic<bool> stop{false};
    std::atomic<int> reports{0};
    // Starts reporting before the window is shown and goes on after Cancel, so reports arrive
    // before, during and after the run.
    std::thread worker([&] {
        while (!stop) {
            hud.m_PleaseWait.SetStatus(CQV_String("working"));
            ++reports;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    QV_WhenModal([](QWidget* modal) {
        ASSERT_NE(CancelButton(modal), nullptr);
        EXPECT_TRUE(CancelButton(modal)->isEnabled());
        CancelButton(modal)->click();
    });
    EXPECT_TRUE(hud.Show(CQV_ProgressHUDSettings()));
    EXPECT_EQ(hud.m_PleaseWait.GetResultCode(), int64_t(QV_FourCC("not!")));
    const int before = reports;
    // Nothing serves events here. Three more reports must still get through, or this loop would
    // never end.
    while (reports < before + 3)
        std::this_thread::yield();
    // Set before the join, since the worker leaves its loop only on this flag.
    stop = true;
    worker.join();
}

TEST(CQV_PleaseWaitDialog, CancelStaysDisabledWhenTheJobCannotStop)
{
    QV_TestApp();
    CQV_ProgressHUD hud;
    hud.m_PleaseWait.SetCanCancel(false);
    // Starts as true, so the test also fails if the callback never runs.
    bool enabled = true;
    QV_WhenModal([&](QWidget* modal) {
        ASSERT_NE(CancelButton(modal), nullptr);
        enabled = CancelButton(modal)->isEnabled();
        // Cancel is unavailable, so Hide ends the run, and the result is "ok  " instead of "not!".
        hud.Hide();
    });
    EXPECT_TRUE(hud.Show(CQV_ProgressHUDSettings()));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(hud.m_PleaseWait.GetResultCode(), int64_t(QV_FourCC("ok  ")));
}

namespace {
struct CoreJob {
    std::atomic<bool> done{false};
    std::atomic<int64_t> result{0};
    // Not atomic: it is set before the thread starts and only read afterwards.
    bool waitForCancel = false;
};

void* CoreWorker(void* pArgument)
{
    auto* params = static_cast<CQV_ThreadParams*>(pArgument);
    auto* job = static_cast<CoreJob*>(params->m_pData);
    // The window must be up before progress and messages are sent to it.
    params->WaitForPleaseWait();
    params->m_pPleaseWait->SetProgress();
    params->m_pPleaseWait->SetMessage(1);
    while (job->waitForCancel && params->m_nResult.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Copied out before params is deleted.
    job->result = params->m_nResult.load();
    params->ClosePleaseWait();
    delete params;
    // Comes last, so the main thread sees it only after the parameters are gone.
    job->done = true;
    return nullptr;
}

void RunCoreJob(CoreJob& job)
{
    // Belongs to the worker once the thread has started, and is deleted there.
    auto* params = new CQV_ThreadParams;
    params->m_pData = &job;
    params->m_pPleaseWait = new CQV_ThreadPleaseWaitUI(params);
    CQV_Thread thread;
    ASSERT_TRUE(thread.Start(&CoreWorker, params));
    EXPECT_TRUE(thread.ShowPleaseWait(new QV_PLEASE_WAIT_REQUEST));
    // The worker deletes the window's holder; the window itself goes on this thread.
    for (int i = 0; i < 2000 && !job.done; ++i)
        CQVNS_ProcessPendingEvents(2);
    // The loop above gives up after 2000 rounds, so a stuck worker shows up as a failed check on
    // done. This last round serves what was still queued when the worker finished.
    CQVNS_ProcessPendingEvents(5);
}
} // namespace

TEST(CQV_PleaseWaitDialog, JobsOfTheCoreRunBehindTheWindow)
{
    QV_TestApp();
    QV_InstallPleaseWaitWindow();
    CoreJob plain;
    RunCoreJob(plain);
    EXPECT_TRUE(plain.done);
    EXPECT_EQ(plain.result, 0);

    CoreJob cancelled;
    // Keeps the worker running until Cancel changes its result; otherwise it could finish before
    // the click.
    cancelled.waitForCancel = true;
    QV_WhenModal([](QWidget* modal) {
        ASSERT_NE(CancelButton(modal), nullptr);
        CancelButton(modal)->click();
    });
    RunCoreJob(cancelled);
    EXPECT_TRUE(cancelled.done);
    EXPECT_EQ(cancelled.result, 1) << "the worker learns of the Cancel through its result";
    // The factory is process-wide, so it is taken out again for the tests that follow.
    QV_SetPleaseWaitWindowFactory(nullptr);
}
