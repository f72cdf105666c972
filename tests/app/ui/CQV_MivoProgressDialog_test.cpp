/*
 * Runs the progress window against real worker threads. The worker reports through the dialog's
 * setters while the main thread sits in Run or DoModal, and widgets are read or pressed through
 * calls handed to the main thread. A worker finishes with SetDone(true), after which the modal
 * call gives "ok  ", or "not!" if the job was cancelled. Workers are joined only after the modal
 * call returns, because their waiting calls need the main thread's event loop. The last test uses
 * the progress object alone, without a window.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/bridges/CQV_MivoProgressWindow.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_Control.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sets up the Qt application before each test body, since widgets cannot be built without it.
class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override { QV_TestQtApp(); }
};

TEST_F(ProgressWindow, WorkerReportsAndTheWindowClosesWithinASecondOfDone)
{
    CQV_MivoProgressDialog dialog;
    std::atomic<bool> sawWindow{false};
    // Written by the worker before SetDone(true) and read after Run has returned because of that
    // flag, so the value is there even though the join comes later.
    Clock::time_point done;
    std::thread worker([&] {
        dialog.SetStatus(CQV_String("Sending"));
        dialog.SetCanCancel(true);
        dialog.SetRange(0, 50);
        // Fifty steps of 1 from 0 end exactly at the top of the range, 50.
        for (int i = 0; i < 50; ++i) {
            dialog.Increment(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The bar's value is read on the main thread, where it belongs.
        QV_RunOnMainThread([&] { sawWindow = dialog.m_barProgress.GetPos() == 50; }, true);
        done = Clock::now();
        dialog.SetDone(true);
    });
    const int64_t code = dialog.Run(nullptr);
    const auto closedAfter = Clock::now() - done;
    // Joining before Run would hang: the worker waits for a call on the main thread, which would
    // itself be waiting here.
    worker.join();
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(dialog.GetPos(), 50);
    EXPECT_EQ(dialog.GetRangeHigh(), 50);
    EXPECT_EQ(std::string(dialog.GetStatus().GetString()), "Sending");
    EXPECT_TRUE(sawWindow.load());
    // The second promised in the test's name, plus 200 ms of slack.
    EXPECT_LT(closedAfter, std::chrono::milliseconds(1200));
}

TEST_F(ProgressWindow, CancelStopsTheWorker)
{
    CQV_MivoProgressDialog dialog;
    // Needs no atomic: only the worker changes it, and it is read after the join.
    long units = 0;
    std::thread worker([&] {
        dialog.SetCanCancel(true);
        dialog.SetRange(0, 1000000);
        // Cancel as the user would, on the main thread, once the job is under way.
        QV_RunOnMainThread([&] { dialog.OnCommand(QV_FourCC("not!"), nullptr); }, false);
        // The worker has to poll the flag itself, as nothing interrupts it. The upper limit ends
        // the loop even if no cancel arrives, though at 1 ms or more a step that would take over
        // 16 minutes.
        while (!dialog.m_bCancelled && units < 1000000) {
            dialog.Increment(1);
            ++units;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A cancelled worker still reports that it is done. The result stays "not!", so the cancel
        // outranks the done flag.
        dialog.SetDone(true);
    });
    const int64_t code = dialog.Run(nullptr);
    worker.join();
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_LT(units, 1000000);
    // The worker allowed cancelling at its start, so it is the cancel that has cleared the flag.
    EXPECT_FALSE(dialog.m_bCanCancel.load());
}

// The window's own views, read on the main thread.
struct ProgressViews {
    // With no window or no bar these stay at -1, which cannot be mistaken for a bar standing at 0.
    int low = -1, high = -1, value = -1;
    std::string status;
    bool cancelEnabled = false, pauseEnabled = false;
};

// May be called from a worker. The lambda fills a local by reference, so the call has to wait for
// the main thread before returning it.
ProgressViews ReadViews(CQV_MivoProgressDialog& dialog)
{
    ProgressViews views;
    QV_RunOnMainThread(
        [&] {
            QWidget* window = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            // Without a window the starting values go back to the caller unchanged.
            if (!window)
                return;
            if (auto* bar = window->findChild<QProgressBar*>()) {
                views.low = bar->minimum();
                views.high = bar->maximum();
                views.value = bar->value();
            }
            if (auto* label = window->findChild<QLabel*>("sSta"))
                views.status = label->text().toStdString();
            if (auto* cancel = window->findChild<QPushButton*>("bCancel"))
                views.cancelEnabled = cancel->isEnabled();
            if (auto* pause = window->findChild<QPushButton*>("bPau"))
                views.pauseEnabled = pause->isEnabled();
        },
        true);
    return views;
}

TEST_F(ProgressWindow, RangePositionAndStatusReachTheWindow)
{
    CQV_MivoProgressDialog dialog;
    ProgressViews seen;
    std::thread worker([&] {
        dialog.SetCanCancel(true);
        dialog.SetStatus(CQV_String("Cutting"));
        dialog.SetRange(10, 90);
        dialog.SetPos(20);
        // 15 steps of 2 on top of 20 give 50, which lies inside the range of 10 to 90 and is the
        // value expected on the bar.
        for (int i = 0; i < 15; ++i)
            dialog.Increment(2);
        // The refresh is queued behind these reports; the next look comes after it.
        QV_RunOnMainThread([] {}, true);
        seen = ReadViews(dialog);
        dialog.SetDone(true);
    });
    EXPECT_EQ(dialog.Run(nullptr), int64_t(QV_FourCC("ok  ")));
    worker.join();
    EXPECT_EQ(seen.low, 10);
    EXPECT_EQ(seen.high, 90);
    EXPECT_EQ(seen.value, 50);
    EXPECT_EQ(seen.status, "Cutting");
    EXPECT_TRUE(seen.cancelEnabled);
    // Only cancelling was allowed, and that alone must not enable Pause.
    EXPECT_FALSE(seen.pauseEnabled);
}

TEST_F(ProgressWindow, DoneAtOnceClosesAtTheFirstTick)
{
    CQV_MivoProgressDialog dialog;
    // Declared out here but started from the posted call, so that it can still be joined after Run
    // has returned.
    std::thread worker;
    std::atomic<bool> shownAtDone{false};
    Clock::time_point done;
    // The worker starts once the window runs, and ends at once.
    QV_PostToMainThread([&] {
        worker = std::thread([&] {
            done = Clock::now();
            dialog.SetDone(true);
            // Still open: only the window's timer closes it.
            QV_RunOnMainThread([&] { shownAtDone = dialog.GetDialogImpl()->GetWidget()->isVisible(); }, true);
        });
    });
    EXPECT_EQ(dialog.Run(nullptr), int64_t(QV_FourCC("ok  ")));
    const auto closedAfter = Clock::now() - done;
    worker.join();
    EXPECT_TRUE(shownAtDone.load());
    EXPECT_LT(closedAfter, std::chrono::milliseconds(1200));
}

TEST_F(ProgressWindow, PauseStartsDisabledWithoutCancel)
{
    CQV_MivoProgressDialog dialog;
    // Set before the window opens and with cancelling never allowed. The button must still show as
    // disabled.
    dialog.SetCanPause(true);
    ProgressViews seen;
    std::thread worker([&] {
        QV_RunOnMainThread([] {}, true);
        seen = ReadViews(dialog);
        dialog.SetDone(true);
    });
    dialog.Run(nullptr);
    worker.join();
    EXPECT_FALSE(seen.pauseEnabled);
    EXPECT_FALSE(seen.cancelEnabled);
}

TEST_F(ProgressWindow, CancelWhilePausedEndsCancelledWithoutResume)
{
    // Counts the acknowledgements. The count is atomic because the worker raises it inside
    // WaitWhilePaused while the user thread polls it.
    struct CountingDialog : CQV_MivoProgressDialog {
        std::atomic<int> acks{0};
        void OnPauseAcknowledged() override { ++acks; }
    } dialog;
    std::atomic<bool> cancelled{false};
    std::thread worker([&] {
        dialog.SetCanCancel(true);
        dialog.SetCanPause(true);
        // Waits for the press to be handled, so the pause is already set when the worker reaches
        // WaitWhilePaused.
        QV_RunOnMainThread([&] { dialog.OnCommand(QV_FourCC("bPau"), nullptr); }, true);
        // The user presses Cancel while the worker sits in its pause.
        std::thread user([&] {
            // The first acknowledgement proves that the worker has entered its pause, so the
            // cancel cannot come too early.
            while (dialog.acks == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            QV_RunOnMainThread([&] { dialog.OnCommand(QV_FourCC("not!"), nullptr); }, true);
        });
        // Returns true when the wait ended through a cancel, which tells the worker to stop
        // instead of carrying on.
        cancelled = dialog.WaitWhilePaused(5);
        // A std::thread must be joined before it goes out of scope, or the program is terminated.
        user.join();
        dialog.SetDone(true);
    });
    EXPECT_EQ(dialog.Run(nullptr), int64_t(QV_FourCC("not!")));
    worker.join();
    EXPECT_TRUE(cancelled.load());
    // The pause was acknowledged once; no resume came before the end.
    EXPECT_EQ(dialog.acks.load(), 1);
    // Cancelling ends the wait but does not clear the pause flag.
    EXPECT_TRUE(dialog.m_bPaused.load());
}

TEST_F(ProgressWindow, GetProgressAnswersTheWorkersPositionNotTheBars)
{
    CQV_MivoProgressDialog dialog;
    // Both answers start at -1, so a question that was never asked cannot pass for 42.
    long answered = -1;
    long afterBarMoved = -1;
    std::thread worker([&] {
        // The window must be open first: before Run shows it there is no bar to ask.
        QV_RunOnMainThread([] {}, true);
        dialog.SetRange(0, 100);
        dialog.SetPos(42);
        // At once, on the worker's thread, before any refresh could reach the bar.
        answered = QV_GetProgress(&dialog);
        // The bar shows something else: the answer stays the worker's.
        QV_RunOnMainThread(
            [&] {
                if (auto* bar = dialog.GetDialogImpl()->GetWidget()->findChild<QProgressBar*>())
                    bar->setValue(3);
            },
            true);
        afterBarMoved = QV_GetProgress(&dialog);
        dialog.SetDone(true);
    });
    dialog.Run(nullptr);
    worker.join();
    EXPECT_EQ(answered, 42);
    EXPECT_EQ(afterBarMoved, 42);
}

// The Pause button's words, read on the main thread.
std::string ProgressPauseWords(CQV_MivoProgressDialog& dialog, bool* enabled = nullptr)
{
    // If the button is missing, the words stay empty and the caller's flag keeps the value it came
    // with.
    std::string words;
    QV_RunOnMainThread(
        [&] {
            QWidget* window = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            auto* pause = window ? window->findChild<QPushButton*>("bPau") : nullptr;
            if (!pause)
                return;
            words = pause->text().toStdString();
            if (enabled)
                *enabled = pause->isEnabled();
        },
        true);
    return words;
}

// Looks the text up by its number. The string bundle has to be loaded first, which the test using
// this does at its start.
std::string ProgressTextOf(unsigned long id)
{
    CQV_String text;
    text.LoadString(id);
    return text.GetString();
}

TEST_F(ProgressWindow, PauseIsTitledWithItsTwoTextsAndWaitsForTheWorker)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    CQV_MivoProgressDialog dialog;
    std::string atStart, whilePaused, afterResume;
    // Each flag starts opposite to its expected value, so a read that never reached the button
    // fails the test.
    bool enabledAtStart = false, enabledBeforeAck = true, enabledAfterAck = false;
    std::thread worker([&] {
        dialog.SetCanCancel(true);
        dialog.SetCanPause(true);
        QV_RunOnMainThread([] {}, true);
        atStart = ProgressPauseWords(dialog, &enabledAtStart);
        QV_RunOnMainThread([&] { dialog.OnCommand(QV_FourCC("bPau"), nullptr); }, true);
        // The title has already changed, but the button stays disabled until the worker
        // acknowledges. The user cannot ask for a resume before the pause has taken hold.
        whilePaused = ProgressPauseWords(dialog, &enabledBeforeAck);
        // The worker takes the pause; the button works again.
        dialog.AcknowledgePause(true);
        // Lets the main thread enable the button before it is looked at.
        QV_RunOnMainThread([] {}, true);
        ProgressPauseWords(dialog, &enabledAfterAck);
        // The same command works as a toggle: the first press paused, and this one resumes and
        // brings the first title back.
        QV_RunOnMainThread([&] { dialog.OnCommand(QV_FourCC("bPau"), nullptr); }, true);
        afterResume = ProgressPauseWords(dialog);
        dialog.SetDone(true);
    });
    EXPECT_EQ(dialog.Run(nullptr), int64_t(QV_FourCC("ok  ")));
    worker.join();
    EXPECT_EQ(atStart, ProgressTextOf(1141));
    EXPECT_TRUE(enabledAtStart);
    EXPECT_EQ(whilePaused, ProgressTextOf(1142));
    EXPECT_FALSE(enabledBeforeAck);
    EXPECT_TRUE(enabledAfterAck);
    EXPECT_EQ(afterResume, ProgressTextOf(1141));
    EXPECT_FALSE(dialog.m_bPaused.load());
    // Pins the actual words. The comparisons above only show that the button and the bundle agree,
    // which two empty texts would do as well.
    EXPECT_EQ(ProgressTextOf(1141), "Pause");
    EXPECT_EQ(ProgressTextOf(1142), "Resume");
}

TEST_F(ProgressWindow, PauseWithCanPauseClearDoesNothing)
{
    CQV_MivoProgressDialog dialog;
    std::thread worker([&] {
        dialog.SetCanCancel(true);
        // Sends the command directly, as a disabled button would swallow a click. The handler
        // itself must therefore check whether pausing is allowed.
        QV_RunOnMainThread([&] { dialog.OnCommand(QV_FourCC("bPau"), nullptr); }, true);
        dialog.SetDone(true);
    });
    EXPECT_EQ(dialog.Run(nullptr), int64_t(QV_FourCC("ok  ")));
    worker.join();
    EXPECT_FALSE(dialog.m_bPaused.load());
}

// A send's controller whose worker a test plays: each job's worker looks at the
// window as it is when the job starts, reports, and the first one is cancelled.
class ProgressTestController : public CQV_MivoCutUI {
public:
    using CQV_MivoCutUI::CQV_MivoCutUI;
    // Destroying a thread that is still joinable terminates the program, so the last job's worker
    // is joined here.
    ~ProgressTestController() override
    {
        if (m_Worker.joinable())
            m_Worker.join();
    }
    // Runs once for each opening of the window, so one controller serves both jobs of the test.
    void StartCutThread() override
    {
        // Assigning over a joinable thread would terminate the program. The join also keeps two
        // workers from filling the lists at the same time.
        if (m_Worker.joinable())
            m_Worker.join();
        m_Worker = std::thread([this] {
            CQV_MivoProgressDialog& window = *m_pWindow;
            QV_RunOnMainThread([] {}, true);
            // Taken before this job reports anything, so whatever shows here is what the job
            // started with.
            m_AtStart.push_back(ReadViews(window));
            // True if a cancel or a done from an earlier job is still set.
            m_FlagsAtStart.push_back(window.m_bCancelled.load() || window.m_bDone.load());
            window.SetStatus(CQV_String("Sending"));
            window.SetRange(0, 10);
            // Leaves a 7 and a status text behind on purpose. The next job must find 0 and an
            // empty text instead.
            window.SetPos(7);
            // The list has just grown by one entry, so a size of 1 means the first job. Only that
            // one is cancelled.
            if (m_AtStart.size() == 1)
                QV_RunOnMainThread([&] { window.OnCommand(QV_FourCC("not!"), nullptr); }, true);
            window.SetDone(true);
        });
    }
    CQV_MivoProgressDialog* m_pWindow = nullptr;
    std::thread m_Worker;
    std::vector<ProgressViews> m_AtStart;
    std::vector<bool> m_FlagsAtStart;
};

TEST_F(ProgressWindow, EachJobOfASendStartsFromAnEmptyStatusBarAndFlagsWithCancelOn)
{
    mivora_test::TestWorkspace workspace;
    ProgressTestController controller(&workspace);
    CQV_MivoProgressDialog dialog(&workspace, &controller);
    // Has to be set before DoModal, because the worker uses this pointer as soon as it starts.
    controller.m_pWindow = &dialog;
    // The same dialog object is opened twice, so anything the first job left in it could reach the
    // second.
    const int64_t first = dialog.DoModal(QV_GetAppInstance(), kQV_ProgressWindowController, nullptr, 2116, nullptr);
    const int64_t second = dialog.DoModal(QV_GetAppInstance(), kQV_ProgressWindowController, nullptr, 2116, nullptr);
    EXPECT_EQ(first, int64_t(QV_FourCC("not!")));
    // The first job's cancel does not carry over.
    EXPECT_EQ(second, int64_t(QV_FourCC("ok  ")));
    // Stops the test before the loop could index past the end. The workers add their entries
    // before they cancel or report done, so both lists are complete by now.
    ASSERT_EQ(controller.m_AtStart.size(), 2u);
    for (size_t job = 0; job < 2; ++job) {
        // Adds the job's index to the message of a failed check.
        SCOPED_TRACE(job);
        EXPECT_EQ(controller.m_AtStart[job].status, "");
        EXPECT_EQ(controller.m_AtStart[job].value, 0);
        EXPECT_FALSE(controller.m_FlagsAtStart[job]);
        // Cancel works before the driver says a word: its first wait may be silent.
        EXPECT_TRUE(controller.m_AtStart[job].cancelEnabled);
    }
}

TEST(ProgressObject, ResetKeepsNoPauseAndCancelWhilePausedEndsCancelled)
{
    CQV_MivoProgress progress;
    progress.DisablePause();
    progress.SetCanCancel(true);
    progress.SetPos(7);
    progress.SetDone(true);
    progress.Reset();
    // The ban on pausing survives Reset, while the flags checked next and the position, 7 before,
    // are cleared.
    EXPECT_TRUE(progress.m_bNoPause.load());
    EXPECT_FALSE(progress.m_bCanCancel.load() || progress.m_bDone.load() || progress.m_bCanPause.load());
    EXPECT_EQ(progress.GetPos(), 0);

    // Paused, then cancelled: the worker ends without acknowledging a resume.
    progress.SetPaused(true);
    // Declared before the object and the thread that use it, so it outlives them both.
    std::atomic<int> acks{0};
    struct Counting : CQV_MivoProgress {
        std::atomic<int>* pAcks = nullptr;
        void OnPauseAcknowledged() override { ++*pAcks; }
    } counting;
    // Must be set before the worker starts, since the override follows this pointer without a
    // check.
    counting.pAcks = &acks;
    // Paused before the thread exists, so the worker finds the pause however early it runs.
    counting.SetPaused(true);
    std::thread worker([&] { EXPECT_TRUE(counting.WaitWhilePaused(5)); });
    // Gives the worker time to enter the wait and acknowledge the pause before the cancel arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    counting.SetCancelled(true);
    worker.join();
    // The one count is for taking the pause; leaving through the cancel adds none.
    EXPECT_EQ(acks.load(), 1);
}

} // namespace
