#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/ui/CQV_MivoProgressDialog.h"
#include "tests/support/TestQtApp.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_Control.h"

namespace {

using Clock = std::chrono::steady_clock;

class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override { QV_TestQtApp(); }
};

TEST_F(ProgressWindow, WorkerReportsAndTheWindowClosesWithinASecondOfDone)
{
    CQV_MivoProgressDialog dialog;
    std::atomic<bool> sawWindow{false};
    Clock::time_point done;
    std::thread worker([&] {
        dialog.SetStatus(CQV_String("Sending"));
        dialog.SetCanCancel(true);
        dialog.SetRange(0, 50);
        for (int i = 0; i < 50; ++i) {
            dialog.Increment(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The bar's value is read on the main thread, where it belongs.
        QV_RunOnMainThread([&] { sawWindow = dialog.m_Bar.GetPos() == 50; }, true);
        done = Clock::now();
        dialog.SetDone(true);
    });
    const int64_t code = dialog.Run(nullptr);
    const auto closedAfter = Clock::now() - done;
    worker.join();
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(dialog.GetPos(), 50);
    EXPECT_EQ(dialog.GetRangeHigh(), 50);
    EXPECT_EQ(std::string(dialog.GetStatus().GetString()), "Sending");
    EXPECT_TRUE(sawWindow.load());
    EXPECT_LT(closedAfter, std::chrono::milliseconds(1200));
}

TEST_F(ProgressWindow, CancelStopsTheWorker)
{
    CQV_MivoProgressDialog dialog;
    long units = 0;
    std::thread worker([&] {
        dialog.SetCanCancel(true);
        dialog.SetRange(0, 1000000);
        // Cancel as the user would, on the main thread, once the job is under way.
        QV_RunOnMainThread([&] { dialog.OnCommand(QV_FourCC("not!"), nullptr); }, false);
        while (!dialog.m_bCancelled && units < 1000000) {
            dialog.Increment(1);
            ++units;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        dialog.SetDone(true);
    });
    const int64_t code = dialog.Run(nullptr);
    worker.join();
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_LT(units, 1000000);
    EXPECT_FALSE(dialog.m_bCanCancel.load());
}

TEST(ProgressObject, ResetKeepsNoPauseAndCancelWhilePausedEndsCancelled)
{
    CQV_MivoProgress progress;
    progress.DisablePause();
    progress.SetCanCancel(true);
    progress.SetPos(7);
    progress.SetDone(true);
    progress.Reset();
    EXPECT_TRUE(progress.m_bNoPause.load());
    EXPECT_FALSE(progress.m_bCanCancel.load() || progress.m_bDone.load() || progress.m_bCanPause.load());
    EXPECT_EQ(progress.GetPos(), 0);

    // Paused, then cancelled: the worker ends without acknowledging a resume.
    progress.SetPaused(true);
    std::atomic<int> acks{0};
    struct Counting : CQV_MivoProgress {
        std::atomic<int>* pAcks = nullptr;
        void OnPauseAcknowledged() override { ++*pAcks; }
    } counting;
    counting.pAcks = &acks;
    counting.SetPaused(true);
    std::thread worker([&] { EXPECT_TRUE(counting.WaitWhilePaused(5)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    counting.SetCancelled(true);
    worker.join();
    EXPECT_EQ(acks.load(), 1);
}

} // namespace
