// The Karto 2's laser and mat-origin calibrations against a fake cutter on a
// pseudo-terminal (Python), which keeps every byte the driver sent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoCalibrate.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/support/ui/MainThreadPace.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace karto2_calibrate_test {

// Reads the file in binary, so the bytes compare one for one with what the fake wrote. A file that
// cannot be opened gives an empty string, not an error, so a caller cannot tell "nothing sent"
// from "no file".
std::string Karto2CalReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The asserts return from this helper alone: after a missing window or button the failure is
// recorded and the calling step goes on. click() runs the button's handler before it returns, but
// work the handler posts to the device worker is still under way, which is why its results are
// read in a later step.
void Karto2CalClick(QWidget* w, const char* name)
{
    ASSERT_NE(w, nullptr);
    auto* button = w->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Puts a real Karto 2 driver and model on the fake's line and makes the model the current cutter.
// Tests hand their steps to RunLaser or RunOrigin and read the traffic through Sent(). Sleep
// scale, pointer offsets and the driver's shared state are global to the process, so SetUp sets
// them and TearDown puts them back.
class Karto2CalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        m_pFake = std::make_unique<mivora_test::PythonPtyFake>(
            std::vector<std::string>{MivoraTestPath("tests/app/ui/fake_karto2_line.py"), Received()});
        ASSERT_TRUE(m_pFake->IsReady());
        // Scale 0 takes the driver's real waits out of the tests. The value is static and would
        // reach other tests in the same process, hence the 1 in TearDown.
        CQV_MivoDevice::s_nSleepScale = 0;
        // The shared state, which includes whether a mat is loaded, outlives a single driver
        // object. Without the reset, a mat loaded by an earlier test would suppress the mat
        // question here.
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        Mivo_SetPointerOffsetX(0);
        Mivo_SetPointerOffsetY(0);
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        // The user list belongs to the process and may already exist from an earlier test, so it
        // is created only when the lookup finds none.
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        // The list gets a pointer to a member of this fixture. TearDown has to take it out again,
        // or the list would point at a destroyed model.
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        mivora_test::UsePenOnSerialLine(m_Model, m_pFake->Path());
        CQV_MivoCutterSettings& s = *m_Model.GetSettings();
        // The starting offset the laser tests calculate from: a travel of 40 gives 855 + 40 = 895.
        s.m_nLaserOffsetX = 855;
        s.m_nLaserOffsetY = 0;
        ASSERT_NE(mivora_test::AddCurrentDocument(m_Workspace), nullptr);
    }
    void TearDown() override
    {
        // The job is closed first, while the model and, in the usual case, the fake's line still
        // exist; both are members and go only after TearDown.
        m_Device.CloseJob();
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        Mivo_SetPointerOffsetX(0);
        Mivo_SetPointerOffsetY(0);
    }
    std::string Received() const { return m_Dir.path + "/received.bin"; }
    // What the fake has kept since the last call, once nothing more came for 200 ms.
    std::string Sent()
    {
        // Compares two readings 200 ms apart and stops when they agree, so a call takes at least
        // 200 ms. After 50 rounds, about ten seconds, it gives up waiting and returns what has
        // come so far.
        std::string last = Karto2CalReadFile(Received());
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::string now = Karto2CalReadFile(Received());
            if (now == last)
                break;
            last = now;
        }
        // min keeps the start within the string, since substr throws when the position lies beyond
        // the end. With 120 bytes seen before and 150 now, the result is the last 30.
        std::string fresh = last.substr(std::min(m_nSeen, last.size()));
        // Moving the mark is a side effect the tests rely on: a bare Sent() whose result is
        // dropped discards the traffic so far, so that the next call shows just what the following
        // action sent.
        m_nSeen = last.size();
        return fresh;
    }
    // A head move on the window's worker, as the pad makes them.
    void Jog(CQV_MivoDovrelKarto2StepWindow& dialog, int64_t x, int64_t y)
    {
        // The lambda runs on the worker after Jog may have returned, so it takes the driver's
        // address and the coordinates by value; a reference to a local would dangle.
        CQV_MivoDeviceDovrelKarto2* karto = &m_Device;
        dialog.GetDeviceWorker()->Post(karto, 0, [karto, x, y](CQV_MivoProgress*) {
            // A move needs a begun job. The first jog after the driver was opened may be the one
            // that begins it, later ones find it running.
            if (!karto->m_bJobBegun)
                karto->BeginJob();
            karto->HeadMove(x, y);
            // The windows calculate from the driver's tracked position, so it has to follow the
            // move; otherwise Next would measure from where the head was before.
            karto->m_nCurrentX = x;
            karto->m_nCurrentY = y;
            return true;
        });
    }

    // Runs the steps on the window, each once the window waits for no answer.
    int64_t Run(CQV_MivoDovrelKarto2StepWindow& dialog, const char* controller, uint32_t id,
                std::vector<std::function<void(QWidget*)>> steps)
    {
        // Steps, index and the closure itself live on the heap because timer callbacks can still
        // be pending when this function returns.
        auto list = std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(steps));
        auto index = std::make_shared<size_t>(0);
        // The closure holds a shared pointer to itself so that it can queue its own next turn.
        // That is a cycle, and setting the function to null after DoModal breaks it.
        auto next = std::make_shared<std::function<void()>>();
        *next = [list, index, next, &dialog] {
            if (*index >= list->size())
                return;
            // Polls every 10 ms while the window waits for an answer or the worker is busy. A step
            // can therefore rely on the device work of the step before it being finished.
            if (dialog.IsWaiting() || dialog.GetDeviceWorker()->IsBusy()) {
                QTimer::singleShot(10, *next);
                return;
            }
            // The index moves on before the step runs, so a step is not started twice whatever it
            // does to the window.
            const size_t i = (*index)++;
            (*list)[i](dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr);
            QTimer::singleShot(10, *next);
        };
        // Queued before DoModal, which blocks: the timer fires inside the modal event loop, when
        // the window is up.
        QTimer::singleShot(0, *next);
        // Once the window has ended, the index is set to the list's end first. A timer still
        // pending holds its own copy of the closure and captures the dialog by reference; with the
        // index at the end it returns before it touches a dialog that may be gone.
        const int64_t code = dialog.DoModal(QV_GetAppInstance(), controller, nullptr, id, nullptr);
        *index = list->size();
        *next = nullptr;
        return code;
    }
    int64_t RunLaser(CQV_MivoDovrelKarto2CalibrateDialog& dialog, std::vector<std::function<void(QWidget*)>> steps)
    {
        return Run(dialog, CQV_MivoDovrelKarto2CalibrateDialog::kController, 2155, std::move(steps));
    }
    int64_t RunOrigin(CQV_MivoDovrelKarto2CalibrateMatOriginDialog& dialog,
                      std::vector<std::function<void(QWidget*)>> steps)
    {
        return Run(dialog, CQV_MivoDovrelKarto2CalibrateMatOriginDialog::kController, 2958, std::move(steps));
    }
    // Returns the path when the picture was saved and an empty string otherwise, including for a
    // null window, so callers need only check for empty. MIVORA_SCREENSHOT_DIR picks a folder to
    // keep the pictures in; without it they go to the fixture's temporary folder.
    std::string Screenshot(QWidget* w, const char* name)
    {
        const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
        const std::string path = (folder ? std::string(folder) : m_Dir.path) + "/" + name;
        return w && w->grab().save(QString::fromStdString(path)) ? path : std::string();
    }

    // Declaration order matters here, as members are destroyed in reverse: the driver goes before
    // the model it points to, the model before the fake, and the folder last because the fake
    // writes its record into it.
    mivora_test::TempDir m_Dir;
    std::unique_ptr<mivora_test::PythonPtyFake> m_pFake;
    CQV_MivoCutter_DovrelKarto2 m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoDeviceDovrelKarto2 m_Device{&m_Model};
    mivora_test::TestWorkspace m_Workspace;
    // Length of received.bin that Sent() has already handed out.
    size_t m_nSeen = 0;
};

} // namespace karto2_calibrate_test

using karto2_calibrate_test::Karto2CalClick;
using karto2_calibrate_test::Karto2CalTest;

// The spot's travel from where the cross left it corrects the stored offset; a
// measurement that would put the offset out of the drivers' range is refused.
TEST_F(Karto2CalTest, TheSpotsTravelCorrectsTheStoredOffset)
{
    // Expected values are the stored offset plus the travel: 855 + 40 = 895 and 0 - 10 = -10. In
    // the second case 855 + 1245 = 2100 lies above the limit of 2000, so the old 855 and 0 must
    // survive.
    const struct {
        const char* name;
        int64_t travelX, travelY;
        bool stored;
        int64_t x, y;
    } cases[] = {
        {"40 one way, 10 the other", 40, -10, true, 895, -10},
        {"an offset of 2100 is refused", 1245, 0, false, 855, 0},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole loop, so each case brings shared state, settings and
        // pointer offsets back to the same start. The mat is marked as loaded to keep the mat
        // question out of this test.
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        m_Device.SetMatLoaded(true);
        m_Model.GetSettings()->m_nLaserOffsetX = 855;
        m_Model.GetSettings()->m_nLaserOffsetY = 0;
        Mivo_SetPointerOffsetX(855);
        Mivo_SetPointerOffsetY(0);
        mivora_test::ScriptedMessageBoxes boxes;
        CQV_MivoDovrelKarto2CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
        std::vector<int64_t> steps;
        std::string cross;
        const int64_t code = RunLaser(dialog, {[&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                                               [&](QWidget* w) {
                                                   // Recorded before anything is clicked in this step:
                                                   // Next on the introduction must have led to step 1.
                                                   steps.push_back(dialog.GetStep());
                                                   // The blade over a free spot.
                                                   Jog(dialog, 1000, 1000);
                                                   // Discards the traffic up to and including the jog,
                                                   // so that the text captured in the next step begins
                                                   // with the cross.
                                                   Sent();
                                                   Karto2CalClick(w, "bNxt");
                                               },
                                               [&](QWidget*) {
                                                   steps.push_back(dialog.GetStep());
                                                   cross = Sent();
                                                   // The target is the travel itself: after the cross
                                                   // the tracked position counts from the cross and no
                                                   // longer from the mat, or (40, -10) could not add
                                                   // just 40 and -10 to the offset.
                                                   Jog(dialog, c.travelX, c.travelY);
                                               },
                                               [&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                                               [&](QWidget* w) {
                                                   // A stored offset ends the window by itself; on a
                                                   // busy machine this step may come before it has.
                                                   if (c.stored)
                                                       return;
                                                   // Reached in the refused case. The second Next
                                                   // should have left the window at step 2, which gives
                                                   // 1, 2, 2 in the list; Cancel then ends the run.
                                                   steps.push_back(dialog.GetStep());
                                                   Karto2CalClick(w, "bCancel");
                                               }});
        // A horizontal and a vertical stroke, each from 900 to 1100 through the head position
        // (1000, 1000), then a move with the blade up back to the centre. The spot's travel is
        // measured from that point.
        EXPECT_NE(cross.find("PU900,1000;PD1100,1000;PU1000,900;PD1000,1100;PU1000,1000;"), std::string::npos)
            << c.name << ": " << cross;
        // The session's end at the cross puts the laser out; the laser step lights it again.
        EXPECT_NE(cross.rfind("!LON;"), std::string::npos) << c.name << ": " << cross;
        // Comparing the last occurrences allows for the laser going out earlier in the same
        // traffic; what counts is that no !LOF; follows the last !LON;.
        EXPECT_TRUE(cross.rfind("!LOF;") == std::string::npos || cross.rfind("!LOF;") < cross.rfind("!LON;"))
            << c.name << ": the spot shows in the laser step: " << cross;
        EXPECT_EQ(m_Model.GetSettings()->m_nLaserOffsetX, c.x) << c.name;
        EXPECT_EQ(m_Model.GetSettings()->m_nLaserOffsetY, c.y) << c.name;
        // The offset is held twice, in the cutter's settings and in the global pointer offset.
        // Both must change together, and both must stay at 855 when the value is refused.
        EXPECT_EQ(Mivo_GetPointerOffsetX(), c.x) << c.name;
        EXPECT_EQ(Mivo_GetPointerOffsetY(), c.y) << c.name;
        if (c.stored) {
            EXPECT_EQ(code, int64_t(QV_FourCC("ok  "))) << c.name;
            EXPECT_EQ(steps, (std::vector<int64_t>{1, 2})) << c.name;
            EXPECT_EQ(boxes.GetCount(), 0u) << c.name;
        } else {
            EXPECT_EQ(code, int64_t(QV_FourCC("not!"))) << c.name;
            EXPECT_EQ(steps, (std::vector<int64_t>{1, 2, 2})) << c.name << ": the window stays at its step";
            ASSERT_EQ(boxes.GetCount(), 1u) << c.name;
            EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(10001).GetString()) << c.name;
            EXPECT_EQ(boxes.GetShown()[0].text,
                      "The X value must lie between -2000 and 2000. Type a value in that range.")
                << c.name;
        }
        // Every way out puts the laser out and closes the port.
        EXPECT_NE(Sent().find("!LOF;"), std::string::npos) << c.name;
        // The fixture's driver is reused by the next case, so a port left open would also spoil
        // the start of that one.
        EXPECT_FALSE(m_Device.m_bOpened) << c.name;
    }
}

// The ways out of the laser step: Cancel and the offset editor store nothing, the pad's
// centre finishes as Next does; each puts the laser out and closes the port.
TEST_F(Karto2CalTest, TheWaysOutOfTheLaserStep)
{
    // The jog in the laser step is 20 to the right. A way out that stores gives 855 + 20 = 875,
    // and one that does not leaves 855, so x tells the two apart.
    const struct {
        const char* name;
        const char* button;  // null: the pad's centre
        uint64_t code;
        int64_t x;
    } cases[] = {
        {"Cancel", "bCancel", QV_FourCC("not!"), 855},
        {"type the offset", "bEdt", QV_FourCC("bEdt"), 855},
        {"the pad's centre", nullptr, QV_FourCC("ok  "), 875},
    };
    for (const auto& c : cases) {
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        m_Device.SetMatLoaded(true);
        m_Model.GetSettings()->m_nLaserOffsetX = 855;
        CQV_MivoDovrelKarto2CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
        const int64_t code = RunLaser(dialog, {[&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                                               [&](QWidget* w) {
                                                   Jog(dialog, 1000, 1000);
                                                   Karto2CalClick(w, "bNxt");
                                               },
                                               [&](QWidget*) {
                                                   // The end of the cutting session at the cross can
                                                   // itself send !LOF;. Dropping the traffic here makes
                                                   // sure that the one found after the run came from
                                                   // the way out.
                                                   Sent();
                                                   Jog(dialog, 20, 0);
                                               },
                                               [&](QWidget* w) {
                                                   // The pad's centre has no push button to click, so
                                                   // its handler is called directly. The Cancel step
                                                   // that follows ends a window that the way out under
                                                   // test left open; otherwise DoModal would not return
                                                   // and the test would hang.
                                                   if (c.button)
                                                       Karto2CalClick(w, c.button);
                                                   else
                                                       dialog.OnHeadPosition(0, 0);
                                               },
                                               [&](QWidget* w) { Karto2CalClick(w, "bCancel"); }});
        EXPECT_EQ(code, int64_t(c.code)) << c.name;
        EXPECT_EQ(m_Model.GetSettings()->m_nLaserOffsetX, c.x) << c.name;
        EXPECT_NE(Sent().find("!LOF;"), std::string::npos) << c.name;
        EXPECT_FALSE(m_Device.m_bOpened) << c.name;
    }
}

// No mat: the question, and its answers: go on as it is, load it now, or neither.
TEST_F(Karto2CalTest, TheMatQuestionAndItsAnswers)
{
    // step is where the window must stand after the answer: 1 when it goes on, with or without
    // loading, and 0 when the user gives neither answer.
    const struct {
        const char* name;
        uint64_t answer;
        int64_t step;
        bool loadSent;
    } cases[] = {
        {"the mat is in", QV_FourCC("ok  "), 1, false},
        {"load it now", QV_FourCC("No!!"), 1, true},
        {"neither", QV_FourCC("not!"), 0, false},
    };
    for (const auto& c : cases) {
        // Leaves the shared state without a loaded mat, which is what brings the question up.
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        mivora_test::ScriptedMessageBoxes boxes;
        // The answer has to be queued before Next is clicked, because the box is asked for while
        // the window handles that click.
        boxes.Queue({c.answer});
        CQV_MivoDovrelKarto2CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
        int64_t step = -1;
        std::string sent;
        RunLaser(dialog, {[&](QWidget* w) {
                              Sent();
                              Karto2CalClick(w, "bNxt");
                          },
                          [&](QWidget* w) {
                              step = dialog.GetStep();
                              // Read in the step after the click, when the worker is idle again,
                              // so a load that was started has been sent in full.
                              sent = Sent();
                              Karto2CalClick(w, "bCancel");
                          }});
        ASSERT_EQ(boxes.GetCount(), 1u) << c.name;
        EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(3159).GetString()) << c.name;
        EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3160).GetString()) << c.name;
        EXPECT_EQ(step, c.step) << c.name;
        // Comparing the search result with loadSent checks both directions: the load moves must
        // appear for "load it now" and must be absent for the other two answers.
        EXPECT_EQ(sent.find("US5;PU1344,0;") != std::string::npos, c.loadSent) << c.name << ": " << sent;
        // Both answers that go on leave the mat marked as loaded, also the one where the user
        // merely says so and nothing is sent to the cutter.
        EXPECT_EQ(CQV_MivoDeviceDovrelKarto2::GetShared().matLoaded, c.answer != QV_FourCC("not!")) << c.name;
        // Waits out and drops what closing the window sent, so that it is not counted in the next
        // case.
        Sent();
    }
}

// With the head too close to the mat's lower edge the cutter refuses the cross: the
// reason in words, and the window stays at the blade step.
TEST_F(Karto2CalTest, ACrossTooLowIsRefusedInWords)
{
    m_Device.SetMatLoaded(true);
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoDovrelKarto2CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
    int64_t step = -1;
    RunLaser(dialog, {[&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                      [&](QWidget* w) {
                          // The cross reaches 100 below the head, which would be y 49 here. The
                          // same x with y 1000 is accepted in the other tests, so the refusal
                          // comes from y alone.
                          Jog(dialog, 1000, 149);
                          Karto2CalClick(w, "bNxt");
                      },
                      [&](QWidget* w) {
                          step = dialog.GetStep();
                          Karto2CalClick(w, "bCancel");
                      }});
    // Step 1 is the blade step: the user can move the head and press Next again.
    EXPECT_EQ(step, 1);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(10000).GetString());
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3171).GetString());
}

// Back from the laser step puts the laser out before the blade step shows.
TEST_F(Karto2CalTest, PreviousFromTheLaserStepPutsTheLaserOutFirst)
{
    m_Device.SetMatLoaded(true);
    CQV_MivoDovrelKarto2CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
    std::string afterBack;
    int64_t stepAfter = -1;
    RunLaser(dialog, {[&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                      [&](QWidget* w) {
                          Jog(dialog, 1000, 1000);
                          Karto2CalClick(w, "bNxt");
                      },
                      [&](QWidget* w) {
                          EXPECT_EQ(dialog.GetStep(), 2);
                          // Drops the !LON; and the rest of the cross, so that afterBack starts
                          // with the first byte that Previous caused.
                          Sent();
                          Karto2CalClick(w, "bPrv");
                      },
                      [&](QWidget* w) {
                          stepAfter = dialog.GetStep();
                          afterBack = Sent();
                          Karto2CalClick(w, "bCancel");
                      }});
    EXPECT_EQ(stepAfter, 1);
    // Looks at the first five bytes and not just for a match somewhere, because the order is the
    // point: nothing may be sent ahead of the laser going out.
    EXPECT_EQ(afterBack.substr(0, 5), "!LOF;") << afterBack;
}

// Load Mat waits for the cutter to draw the mat in (the driver's real waits): the main
// thread's 10 ms timer keeps its pace, the progress window shows, and Cancel ends the
// wait within half a second with the window at its step.
TEST_F(Karto2CalTest, LoadMatKeepsTheWindowFreeAndCancelEndsTheWait)
{
    // The test needs a wait long enough to be cancelled, so the real delays that SetUp switched
    // off come back before the window is made.
    CQV_MivoDevice::s_nSleepScale = 1;
    m_Device.SetMatLoaded(true);
    CQV_MivoDovrelKarto2CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
    mivora_test::MainThreadPace pace;
    int64_t cancelTook = -1, step = -1, shownBefore = -1;
    bool buttonBack = false;
    RunLaser(dialog, {[&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                      [&](QWidget* w) {
                          // Started before the click so that a stall in the click's own handler is
                          // measured as well. The cancel is called from the main thread 2500 ms
                          // later, while the load is still waiting.
                          pace.Start(2500, [&] { dialog.GetDeviceWorker()->Cancel(); });
                          // With real waits the earlier steps may already have shown the progress
                          // window, so the count is compared with this value and not with zero.
                          shownBefore = dialog.GetDeviceWorker()->GetProgressShownCount();
                          Karto2CalClick(w, "bMat");
                      },
                      [&](QWidget* w) {
                          pace.Stop();
                          cancelTook = pace.CancelTookMs();
                          step = dialog.GetStep();
                          buttonBack = w->findChild<QPushButton*>("bMat")->isEnabled();
                          Karto2CalClick(w, "bCancel");
                      }});
    // cancelTook starts at -1. Without this check a step that never ran would pass the "less than
    // 500" test below.
    EXPECT_GE(cancelTook, 0);
    EXPECT_LT(cancelTook, 500) << "Cancel ended the driver's wait";
    EXPECT_LT(pace.WorstGapMs(), mivora_test::kMainThreadStallMs) << "the main thread kept its 10 ms timer";
    EXPECT_EQ(step, 1) << "the window stays at its step";
    EXPECT_TRUE(buttonBack) << "Load Mat can be pressed again";
    EXPECT_GE(dialog.GetDeviceWorker()->GetProgressShownCount(), shownBefore + 1) << "the progress window showed";
}

// The two pictures show the introduction, before anything has moved, and the laser step after the
// cross. The checks cover just that the files could be saved; the look is for a person to judge.
TEST_F(Karto2CalTest, ScreenshotsOfTheLaserSteps)
{
    m_Device.SetMatLoaded(true);
    CQV_MivoDovrelKarto2CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
    std::string intro, laser;
    RunLaser(dialog, {[&](QWidget* w) {
                          intro = Screenshot(w, "karto2_calibrate_intro.png");
                          Karto2CalClick(w, "bNxt");
                      },
                      [&](QWidget* w) {
                          Jog(dialog, 1000, 1000);
                          Karto2CalClick(w, "bNxt");
                      },
                      [&](QWidget* w) {
                          laser = Screenshot(w, "karto2_calibrate_laser.png");
                          Karto2CalClick(w, "bCancel");
                      }});
    EXPECT_FALSE(intro.empty());
    EXPECT_FALSE(laser.empty());
}

TEST_F(Karto2CalTest, TheControllerBuildsTheWindow)
{
    CQV_MivoCutUI controller(&m_Workspace);
    // The controller takes the cutter from this member, so it has to be set before the window is
    // asked for.
    controller.m_pCutter = &m_Model;
    CQV_MivoCutterWindow* window = controller.CreateDovrelKarto2CalibrateDialog(&m_Workspace, nullptr, nullptr, &m_Device);
    EXPECT_NE(dynamic_cast<CQV_MivoDovrelKarto2CalibrateDialog*>(window), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_pCutUI, &controller);
    // The controller hands the window over, and the caller has to delete it.
    delete window;
}

// ---- the mat origin's device steps

TEST_F(Karto2CalTest, TheMatOriginThroughItsDeviceSteps)
{
    // The origin is the head less the laser offset: 1500 - (-20) = 1520 and 1000 - 892 = 108. In
    // the second case 800 - 892 = -92, which is stored as 0.
    const struct {
        const char* name;
        int64_t headX, headY;
        int64_t x, y;
    } cases[] = {
        {"head (1500, 1000), offset (-20, 892)", 1500, 1000, 1520, 108},
        {"a y below the offset is stored as 0", 1500, 800, 1520, 0},
    };
    for (const auto& c : cases) {
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        CQV_MivoCutterSettings& s = *m_Model.GetSettings();
        s.m_nLaserOffsetX = -20;
        s.m_nLaserOffsetY = 892;
        s.m_nOriginOffsetX = 0;
        s.m_nOriginOffsetY = 812;
        mivora_test::ScriptedMessageBoxes boxes;
        CQV_MivoDovrelKarto2CalibrateMatOriginDialog dialog(&m_Workspace, &m_Device, &m_Model);
        std::vector<int64_t> steps;
        std::string unload, load, pointed;
        bool opened = false;
        const int64_t code =
            RunOrigin(dialog, {[&](QWidget* w) {
                                   Sent();
                                   Karto2CalClick(w, "bNxt");
                               },
                               [&](QWidget* w) {
                                   steps.push_back(dialog.GetStep());
                                   Karto2CalClick(w, "bNxt");
                               },
                               [&](QWidget* w) {
                                   steps.push_back(dialog.GetStep());
                                   // Taken while the window is at step 2, because the driver is
                                   // closed again by the time the run returns.
                                   opened = m_Device.m_bOpened;
                                   Karto2CalClick(w, "bUnm");
                               },
                               [&](QWidget* w) {
                                   // Unload leaves the window at its step, so a step of its own
                                   // reads the traffic once the worker is idle, and only then goes
                                   // on with Next.
                                   unload = Sent();
                                   Karto2CalClick(w, "bNxt");
                               },
                               [&](QWidget* w) {
                                   steps.push_back(dialog.GetStep());
                                   Sent();
                                   Karto2CalClick(w, "bMat");
                               },
                               [&](QWidget* w) {
                                   load = Sent();
                                   Karto2CalClick(w, "bNxt");
                               },
                               [&](QWidget*) {
                                   steps.push_back(dialog.GetStep());
                                   pointed = Sent();
                                   Jog(dialog, c.headX, c.headY);
                               },
                               [&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                               [&](QWidget* w) { Karto2CalClick(w, "bCancel"); }});
        EXPECT_EQ(code, int64_t(QV_FourCC("ok  "))) << c.name;
        EXPECT_EQ(steps, (std::vector<int64_t>{1, 2, 3, 4})) << c.name;
        EXPECT_TRUE(opened) << c.name << ": leaving step 1 opens the driver";
        // Checks the start of the unload move and its negative direction; the distance is left
        // open.
        EXPECT_NE(unload.find("US10;PU-"), std::string::npos) << c.name << ": " << unload;
        EXPECT_NE(load.find("US5;PU1344,0;US6;PU2368,0;PU320,0;"), std::string::npos) << c.name << ": " << load;
        // The laser on, then the spot over the stored origin: laser offset plus origin.
        const size_t on = pointed.find("!LON;");
        // The numbers are -20 + 0 and 892 + 812 = 1704. The leading semicolon ties the match to
        // the start of a command.
        const size_t origin = pointed.find(";PU-20,1704;");
        EXPECT_NE(on, std::string::npos) << c.name << ": " << pointed;
        EXPECT_NE(origin, std::string::npos) << c.name << ": " << pointed;
        EXPECT_LT(on, origin) << c.name;
        EXPECT_EQ(s.m_nOriginOffsetX, c.x) << c.name;
        EXPECT_EQ(s.m_nOriginOffsetY, c.y) << c.name;
        EXPECT_EQ(boxes.GetCount(), 0u) << c.name;
        EXPECT_NE(Sent().find("!LOF;"), std::string::npos) << c.name << ": the way out puts the laser out";
        EXPECT_FALSE(m_Device.m_bOpened) << c.name;
    }
}

// A head move that failed leaves the tracked position unknown: Next says so in words,
// stores nothing and the window stays at its step.
TEST_F(Karto2CalTest, AFailedMoveStopsTheOriginStepInWords)
{
    CQV_MivoCutterSettings& s = *m_Model.GetSettings();
    // Values that the calculation would not give: with the laser offset (855, 0) a head at (1500,
    // 1000) would store 645 and 1000, so a wrong store shows in both.
    s.m_nOriginOffsetX = 7;
    s.m_nOriginOffsetY = 812;
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoDovrelKarto2CalibrateMatOriginDialog dialog(&m_Workspace, &m_Device, &m_Model);
    int64_t step = -1;
    RunOrigin(dialog, {[&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                       [&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                       [&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                       [&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                       [&](QWidget*) {
                           EXPECT_EQ(dialog.GetStep(), 4);
                           // The cutter goes away: the next move cannot be written.
                           m_pFake.reset();
                           Jog(dialog, 1500, 1000);
                       },
                       [&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                       [&](QWidget* w) {
                           step = dialog.GetStep();
                           Karto2CalClick(w, "bCancel");
                       }});
    EXPECT_EQ(step, 4);
    EXPECT_EQ(s.m_nOriginOffsetX, 7);
    EXPECT_EQ(s.m_nOriginOffsetY, 812);
    // The number of boxes is left open, as the failed move may raise one before Next does. The
    // last one must carry some text; which text is not fixed here.
    ASSERT_GE(boxes.GetCount(), 1u);
    EXPECT_FALSE(boxes.GetShown().back().text.empty());
}

// Four clicks on Next lead from the introduction to step 4, the laser step, without pressing the
// unload or load buttons on the way.
TEST_F(Karto2CalTest, ScreenshotOfTheMatOriginLaserStep)
{
    CQV_MivoDovrelKarto2CalibrateMatOriginDialog dialog(&m_Workspace, &m_Device, &m_Model);
    std::string shot;
    RunOrigin(dialog, {[&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                       [&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                       [&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                       [&](QWidget* w) { Karto2CalClick(w, "bNxt"); },
                       [&](QWidget* w) {
                           shot = Screenshot(w, "karto2_mat_origin_laser.png");
                           Karto2CalClick(w, "bCancel");
                       }});
    EXPECT_FALSE(shot.empty());
}
