// The jog pads: presses, double clicks, releases and keys on the pad's own view,
// checked against the bytes a first-generation Karto on a pseudo-terminal receives
// and the calls recording drivers of the step pads see; the device worker keeping
// the main thread free while the cutter is silent; and pictures of the pad.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/bridges/CQV_MivoControlBladeMoverView.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cut/CQV_MivoCutSettings2DovrelKarto.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "tests/support/ui/MainThreadPace.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_EventPump.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

// Points of a 160-pixel pad (the pictures are 256 square, buttons 84 out from the centre).
struct JogPadPoint {
    // In pixels of the pad's view, not of its pictures.
    int x, y;
};
// The 84 picture pixels shrink to 84 * 160 / 256 = 52.5 on this pad. From the centre at 80 that
// gives 28 and 132.
constexpr JogPadPoint kPadUp{80, 28}, kPadDown{80, 132}, kPadLeft{28, 80}, kPadRight{132, 80}, kPadCentre{80, 80};
// Between the up and left buttons: transparent on every button layer.
constexpr JogPadPoint kPadGap{40, 40};

// Qt reports a double click as press, release, double click, release; Double stands for the third
// of these, in place of a second press.
enum class JogPadAct { Press, Release, Double, KeyDown, KeyUp };
// One scripted input. The point counts for the mouse acts and the key for the key acts;
// SendPadEvent ignores the other one.
struct JogPadEvent {
    JogPadAct act;
    JogPadPoint at;
    int key;
    Qt::KeyboardModifiers mods;
};

JogPadEvent PadPress(JogPadPoint p) { return {JogPadAct::Press, p, 0, Qt::NoModifier}; }
JogPadEvent PadRelease(JogPadPoint p) { return {JogPadAct::Release, p, 0, Qt::NoModifier}; }
JogPadEvent PadDouble(JogPadPoint p) { return {JogPadAct::Double, p, 0, Qt::NoModifier}; }
JogPadEvent PadKey(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { return {JogPadAct::KeyDown, {}, key, mods}; }
JogPadEvent PadKeyUp(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { return {JogPadAct::KeyUp, {}, key, mods}; }

// Delivers the event synchronously, so the pad's handler has run on return. The call to the cutter
// may still be under way on the pad's worker, so tests wait with WaitForPadWorker before they look
// at the result.
void SendPadEvent(QWidget* view, const JogPadEvent& e)
{
    const QPointF local(e.at.x, e.at.y);
    const QPointF global = view->mapToGlobal(local);
    switch (e.act) {
    case JogPadAct::Press: {
        QMouseEvent ev(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, e.mods);
        QApplication::sendEvent(view, &ev);
        break;
    }
    case JogPadAct::Release: {
        // The changed button is the left one, but none is down any more after the release.
        QMouseEvent ev(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, e.mods);
        QApplication::sendEvent(view, &ev);
        break;
    }
    case JogPadAct::Double: {
        QMouseEvent ev(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, e.mods);
        QApplication::sendEvent(view, &ev);
        break;
    }
    case JogPadAct::KeyDown: {
        QKeyEvent ev(QEvent::KeyPress, e.key, e.mods);
        QApplication::sendEvent(view, &ev);
        break;
    }
    case JogPadAct::KeyUp: {
        QKeyEvent ev(QEvent::KeyRelease, e.key, e.mods);
        QApplication::sendEvent(view, &ev);
        break;
    }
    }
}

// Qt keeps the modifiers of the last key event as the keyboard's state: a test that
// ended on Option left later tests (the workspace's start-up) seeing Option held.
void ReleasePadModifiers(QWidget* view)
{
    // A key event without modifiers resets what Qt remembers. Escape serves because the pads make
    // no move of it. It goes through the view, so this must run before the view is deleted.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

// Keeps the main thread's events running while the worker is busy. The 500 rounds are a limit: a
// worker that never finishes fails the test's checks instead of hanging it.
void WaitForPadWorker(CQV_MivoControlBladeMoverPictures& pad)
{
    for (int i = 0; i < 500 && pad.GetDeviceWorker()->IsBusy(); ++i)
        CQVNS_ProcessPendingEvents(10);
    // One more round handles whatever was queued just as the worker fell idle.
    CQVNS_ProcessPendingEvents(10);
}

// A pad on a view of its own, as an owner binds it.
template <class Pad>
QWidget* AttachPadToView(Pad& pad, int side = 160)
{
    // The view has no parent, so it belongs to the caller, who deletes it. The pad is still
    // disabled here; tests that want input call SetEnabled(true).
    auto* view = static_cast<QWidget*>(QV_CreateJogPadView(nullptr, side));
    view->resize(side, side);
    pad.Attach(view);
    // No dialog holds the bridge here.
    pad.SetOwnsImpl();
    pad.OnCreate(0, 0, 0);
    return view;
}

// Collects what a pad's callbacks tell. The callbacks are plain functions, so the tests pass a
// pointer to this as their user argument, and it must live as long as the pad may call.
struct JogPadPositions {
    std::vector<std::pair<int64_t, int64_t>> reports;
    std::vector<int64_t> arrows;
    std::vector<int64_t> errors;
};

void JogPadNotePosition(int64_t* x, int64_t* y, void* user)
{
    // The pad passes pointers; the values are copied at once, so later changes behind them do not
    // alter the record.
    static_cast<JogPadPositions*>(user)->reports.emplace_back(*x, *y);
}
void JogPadNoteArrow(int64_t direction, int64_t, void* user)
{
    static_cast<JogPadPositions*>(user)->arrows.push_back(direction);
}
void JogPadNoteError(int64_t error, void* user)
{
    static_cast<JogPadPositions*>(user)->errors.push_back(error);
}

// Watches the main thread's 10 ms timer while a worker's call runs, and cancels the
// call after 1.5 seconds.
class JogPadMainThreadWatch {
public:
    // Both timers start here, so a watch is made directly before the call it is to observe. The
    // 1.5 seconds until Cancel run from this point.
    explicit JogPadMainThreadWatch(CQV_MivoJogDeviceWorker& worker) : m_Worker(worker)
    {
        m_Clock.start();
        QObject::connect(&m_Tick, &QTimer::timeout, [this] {
            const int64_t now = m_Clock.elapsed();
            // A timer can fire only when the main thread gets back to its event loop. If the
            // thread were blocked for two seconds, the next tick would record a gap of about 2000
            // ms instead of 10.
            m_nWorstGapMs = std::max(m_nWorstGapMs, now - m_nLast);
            m_nLast = now;
        });
        m_Tick.start(10);
        m_CancelAfter.setSingleShot(true);
        // Comes well after the half second at which the progress window is due, so the tests can
        // check for that window too. The clock is started before Cancel, so the time includes the
        // call itself.
        QObject::connect(&m_CancelAfter, &QTimer::timeout, [this] {
            m_bCancelled = true;
            m_CancelClock.start();
            m_Worker.Cancel();
        });
        m_CancelAfter.start(1500);
    }
    // Runs events until the cancel has gone out and the worker is idle, or until the limit. Asking
    // for both keeps the loop from ending early while the worker has not yet been cancelled.
    void RunUntilCancelledAndIdle(int64_t limitMs)
    {
        while (m_Clock.elapsed() < limitMs && (!m_bCancelled || m_Worker.IsBusy()))
            CQVNS_ProcessPendingEvents(5);
        // The time from Cancel to an idle worker, which the tests hold below 500 ms.
        m_nCancelTookMs = m_CancelClock.elapsed();
        m_nElapsedMs = m_Clock.elapsed();
        m_Tick.stop();
    }

    CQV_MivoJogDeviceWorker& m_Worker;
    QElapsedTimer m_Clock, m_CancelClock;
    QTimer m_Tick, m_CancelAfter;
    // Times in milliseconds: the last tick, the longest gap between two ticks, and the results
    // taken when the run ends.
    int64_t m_nLast = 0, m_nWorstGapMs = 0, m_nCancelTookMs = 0, m_nElapsedMs = 0;
    bool m_bCancelled = false;
};

// Connects a real Karto driver to a simulated cutter on a pseudo-terminal, so the tests compare
// the bytes that arrive at the far end.
class KartoPadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(m_Cutter.IsReady());
        // A scale of 0 takes the driver's fixed pauses out of the tests. It is static and so
        // shared by other drivers, which is why TearDown sets it back to 1.
        CQV_MivoDevice::s_nSleepScale = 0;
        // The offsets are kept outside the fixture, so values left by an earlier test would
        // otherwise carry over into this one.
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        // The user list may already exist from another test; it is created only when missing.
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        CQV_MivoCutterSettings& s = m_Model.m_Settings;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        // The serial port's path is the pseudo-terminal of the simulated cutter.
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Cutter.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        m_Device.m_nQueryReplyMs = 3000;
        ASSERT_TRUE(m_Device.OpenForControl(nullptr, nullptr)) << m_Device.GetError();
        // Opening the line sends bytes of its own. Waiting for quiet and clearing them lets a test
        // see just what it caused itself.
        m_Cutter.ReceivedWhenQuiet();
        m_Cutter.ClearReceived();
    }
    void TearDown() override
    {
        m_Device.CloseJob();
        // The model is a member of the fixture and the list lives on, so the model has to leave
        // the list before the fixture is destroyed.
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
    }

    // The order matters for construction and destruction: the driver is given the model's address,
    // so it comes after the model and is destroyed before the model and the cutter.
    FakeKartoCutter m_Cutter;
    CQV_MivoCutter_Dovrel m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoDeviceDovrelKarto m_Device{&m_Model};
};

// The first partner pads against the cutter's bytes.
TEST_F(KartoPadTest, PressesDoubleClicksReleasesAndKeysBecomeTheCuttersMoves)
{
    struct Case {
        const char* name;
        int centreMode;
        std::vector<JogPadEvent> events;
        std::string bytes;
    };
    // In the expected bytes !ASP sets the speed, 0 for slow and 150 for fast, then comes the move,
    // and !MST stops it. The double click shows both: its first press moves slowly and stops, then
    // the double click starts the fast move, which the last release stops.
    const Case cases[] = {
        {"a plain press of up, then its release", 0, {PadPress(kPadUp), PadRelease(kPadUp)}, "!ASP0,0;!MD;!MST;"},
        {"down is the cutter's up", 0, {PadPress(kPadDown), PadRelease(kPadDown)}, "!ASP0,0;!MU;!MST;"},
        {"left and right", 0, {PadPress(kPadLeft), PadRelease(kPadLeft), PadPress(kPadRight), PadRelease(kPadRight)},
         "!ASP0,0;!ML;!MST;!ASP0,0;!MR;!MST;"},
        {"a double click on up moves fast until released", 0,
         {PadPress(kPadUp), PadRelease(kPadUp), PadDouble(kPadUp), PadRelease(kPadUp)},
         "!ASP0,0;!MD;!MST;!ASP150,0;!MD;!MST;"},
        {"the release is sent wherever the pointer is", 0, {PadPress(kPadLeft), PadRelease(kPadGap)},
         "!ASP0,0;!ML;!MST;"},
        {"a press between the buttons does nothing", 0, {PadPress(kPadGap), PadRelease(kPadGap)}, ""},
        {"the centre in mode 0 does nothing", 0, {PadPress(kPadCentre), PadRelease(kPadCentre)}, ""},
        {"an arrow key moves until released", 0, {PadKey(Qt::Key_Up), PadKeyUp(Qt::Key_Up)}, "!ASP0,0;!MD;!MST;"},
        {"Shift on a key moves fast", 0, {PadKey(Qt::Key_Right, Qt::ShiftModifier), PadKeyUp(Qt::Key_Right)},
         "!ASP150,0;!MR;!MST;"},
        {"Control (Meta here) on a key moves fast", 0, {PadKey(Qt::Key_Down, Qt::MetaModifier), PadKeyUp(Qt::Key_Down)},
         "!ASP150,0;!MU;!MST;"},
        {"Command (Ctrl here) does not", 0, {PadKey(Qt::Key_Left, Qt::ControlModifier), PadKeyUp(Qt::Key_Left)},
         "!ASP0,0;!ML;!MST;"},
        {"other keys do nothing", 0, {PadKey(Qt::Key_A), PadKeyUp(Qt::Key_A)}, ""},
        {"the centre in mode 1 asks the head on release", 1, {PadPress(kPadCentre), PadRelease(kPadCentre)},
         "!GBX;!GBY;"},
        {"released off the centre, no question", 2, {PadPress(kPadCentre), PadRelease(kPadGap)}, ""},
    };
    for (const Case& c : cases) {
        // A new pad for each case, so that no pressed button or centre mode is carried over.
        CQV_MivoControlBladeMoverDovrelKarto pad(nullptr, &m_Device, 160);
        QWidget* view = AttachPadToView(pad);
        pad.SetEnabled(true);
        pad.SetCenterMode(c.centreMode);
        for (const JogPadEvent& e : c.events)
            SendPadEvent(view, e);
        // The worker must be idle first: until then more commands could follow, and a quiet line
        // would prove nothing.
        WaitForPadWorker(pad);
        EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), c.bytes) << c.name;
        // After its events a pad must hold no button, also where the release came outside of it.
        EXPECT_EQ(pad.GetPressed(), 0) << c.name;
        m_Cutter.ClearReceived();
        ReleasePadModifiers(view);
        delete view;
    }
}

TEST_F(KartoPadTest, TheCentreReportsTheHeadTheCutterGives)
{
    // The two values differ, so an exchange of x and y would show in the report.
    m_Cutter.m_nHeadX = 1234;
    m_Cutter.m_nHeadY = 567;
    CQV_MivoControlBladeMoverDovrelKarto1 pad(nullptr, &m_Device, 160);
    QWidget* view = AttachPadToView(pad);
    JogPadPositions seen;
    pad.SetPositionCallback(&JogPadNotePosition, &seen);
    pad.SetEnabled(true);
    pad.SetCenterMode(2);
    SendPadEvent(view, PadPress(kPadCentre));
    // The press sets the state before the question is sent, which waits for the release.
    EXPECT_EQ(pad.GetPressed(), CQV_MivoControlBladeMover::kCentre) << "the pressed picture shows at once";
    SendPadEvent(view, PadRelease(kPadCentre));
    WaitForPadWorker(pad);
    ASSERT_EQ(seen.reports.size(), 1u);
    // The values arrive unscaled, just as the cutter gave them.
    EXPECT_EQ(seen.reports[0], std::make_pair(int64_t(1234), int64_t(567)));
    // A silent cutter answers no question: no position is reported, the failure is told.
    mivora_test::ScriptedMessageBoxes boxes;
    m_Cutter.m_bSilent = true;
    // Shortens the driver's wait, as this time the answer never comes.
    m_Device.m_nQueryReplyMs = 300;
    pad.NotifyMove();
    WaitForPadWorker(pad);
    // Still the one report from before: the failed question added none.
    EXPECT_EQ(seen.reports.size(), 1u);
    EXPECT_EQ(boxes.GetCount(), 1u);
    delete view;
}

// A move the cutter did not take stops the pad's press and tells the driver's error in
// words; the pads sent their moves unchecked.
TEST_F(KartoPadTest, AFailedMoveStopsThePressAndTellsTheErrorInWords)
{
    // The message and its title come from the string resources, which must be loaded for the text
    // to be there.
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    // With the line closed, the next move is bound to fail in the driver.
    m_Device.CloseJob();
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoControlBladeMoverDovrelKarto pad(nullptr, &m_Device, 160);
    QWidget* view = AttachPadToView(pad);
    pad.SetEnabled(true);
    SendPadEvent(view, PadPress(kPadUp));
    WaitForPadWorker(pad);
    // The button has not been released yet, so it is the failure that cleared the press.
    EXPECT_EQ(pad.GetPressed(), 0) << "the press stopped";
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(3282UL).GetString());
    EXPECT_FALSE(boxes.GetShown()[0].text.empty());
    // The release finds no press to end. A stop sent to the closed line would fail as well and
    // bring up a second box.
    SendPadEvent(view, PadRelease(kPadUp));
    WaitForPadWorker(pad);
    EXPECT_EQ(boxes.GetCount(), 1u) << "nothing was moving, so nothing is stopped";

    JogPadPositions seen;
    // Once an owner has set an error callback, the failure goes there and the count of boxes stays
    // at 1.
    pad.SetErrorCallback(&JogPadNoteError, &seen);
    SendPadEvent(view, PadKey(Qt::Key_Left));
    WaitForPadWorker(pad);
    EXPECT_EQ(seen.errors.size(), 1u) << "an owner that takes the error gets it instead";
    EXPECT_EQ(boxes.GetCount(), 1u);
    delete view;
}

TEST_F(KartoPadTest, ADisabledPadIgnoresClicksAndKeys)
{
    CQV_MivoControlBladeMoverDovrelKarto pad(nullptr, &m_Device, 160);
    QWidget* view = AttachPadToView(pad);
    // Never enabled: the view passes nothing on.
    SendPadEvent(view, PadPress(kPadUp));
    SendPadEvent(view, PadRelease(kPadUp));
    pad.SetEnabled(true);
    // Going through enabled first shows that switching off really takes the input away again, not
    // just that a new pad starts without it.
    pad.SetEnabled(false);
    SendPadEvent(view, PadPress(kPadLeft));
    SendPadEvent(view, PadKey(Qt::Key_Left));
    // Called directly, the pad itself still refuses.
    pad.OnMouseDown(kPadLeft.x, kPadLeft.y);
    EXPECT_TRUE(pad.OnKeyDown(kQV_KeyLeftArrow, 0)) << "a disabled pad answers the key as handled";
    WaitForPadWorker(pad);
    // Covers the three attempts together: input before enabling, input after disabling, and the
    // direct calls to the pad.
    EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), "");
    EXPECT_EQ(pad.GetPressed(), 0);
    delete view;
}

// The pad's calls wait on the cutter on the worker: the main thread's 10 ms timer keeps
// its pace while the cutter says nothing, the progress window comes after half a second,
// and Cancel ends the driver's wait within half a second.
TEST_F(KartoPadTest, ASilentCutterKeepsTheMainThreadFreeAndCancelEndsTheWait)
{
    m_Cutter.m_bSilent = true;
    // Far beyond the 4 seconds the watch allows, so a worker that is idle in time was ended by the
    // cancel, not by the driver's own limit.
    m_Device.m_nQueryReplyMs = 20000;
    CQV_MivoControlBladeMoverDovrelKarto pad(nullptr, &m_Device, 160);
    QWidget* view = AttachPadToView(pad);
    JogPadPositions seen;
    pad.SetPositionCallback(&JogPadNotePosition, &seen);
    pad.SetEnabled(true);
    pad.SetCenterMode(1);

    // Made before NotifyMove, so that the start of the call is watched as well.
    JogPadMainThreadWatch watch(*pad.GetDeviceWorker());
    pad.NotifyMove();
    watch.RunUntilCancelledAndIdle(4000);
    EXPECT_TRUE(watch.m_bCancelled);
    EXPECT_FALSE(pad.GetDeviceWorker()->IsBusy());
    EXPECT_LT(watch.m_nCancelTookMs, 500) << "Cancel ended the driver's wait";
    EXPECT_LT(watch.m_nWorstGapMs, mivora_test::kMainThreadStallMs) << "the main thread kept its 10 ms timer";
    EXPECT_EQ(pad.GetDeviceWorker()->GetProgressShownCount(), 1) << "the progress window came after half a second";
    // A cancelled question must not report a position, not even a partial one.
    EXPECT_TRUE(seen.reports.empty());
    const std::string sent = m_Cutter.ReceivedWhenQuiet();
    // The question's own bytes come first, so just the last five characters are compared with the
    // stop.
    EXPECT_EQ(sent.substr(sent.size() - 5), "!MST;") << "after the cancel no move is left running";
    delete view;
}

// Load Mat waits the driver's real 3.5 seconds on the window's worker: the main
// thread keeps its 10 ms timer, the progress window shows, and Cancel ends the wait
// within half a second with the window still open.
TEST_F(KartoPadTest, LoadMatWaitsOnTheWorkerAndCancelEndsTheWait)
{
    // The mat wait is one of the pauses that SetUp scales to 0; without this line there would be
    // nothing to cancel.
    CQV_MivoDevice::s_nSleepScale = 1;
    CQV_MivoDovrelKartoControllerDialog dialog(nullptr, &m_Device);
    JogPadMainThreadWatch watch(dialog.GetWorker());
    int64_t result = 0;
    // The command is answered as handled straight away, while the wait goes on in the worker.
    EXPECT_EQ(dialog.OnCommand(QV_FourCC("bMat"), &result), 1);
    watch.RunUntilCancelledAndIdle(5000);
    EXPECT_TRUE(watch.m_bCancelled);
    EXPECT_LT(watch.m_nCancelTookMs, 500) << "Cancel ended the mat wait";
    // The cancel comes at 1.5 s and may take half a second, so about 2 s is expected, clearly less
    // than the full 3.5 s.
    EXPECT_LT(watch.m_nElapsedMs, 3000) << "the 3.5 s wait did not run out";
    EXPECT_LT(watch.m_nWorstGapMs, mivora_test::kMainThreadStallMs) << "the main thread kept its 10 ms timer";
    EXPECT_EQ(dialog.GetWorker().GetProgressShownCount(), 1);
    EXPECT_FALSE(dialog.IsEnded()) << "the window stays";
    // The load command itself went out before the wait began.
    EXPECT_NE(m_Cutter.ReceivedWhenQuiet().find("!L;"), std::string::npos);
}

// The serial line kept the cancel flag of the progress window it was opened under; the
// window went, and the next write (a jog, a cut) read the freed flag.
TEST_F(KartoPadTest, ALineOpenedUnderAProgressThatWentStillWrites)
{
    // SetUp opened the driver over the serial port; it has to close before the kind of connection
    // can change.
    m_Device.CloseJob();
    // Over USB the line is the connection's own serial device.
    m_Model.m_Settings.m_nConnectionKind = QV_PORT_USB;
    m_Model.m_Settings.GetPortOfKind(QV_PORT_USB)->strPath = m_Cutter.Path().c_str();
    {
        // The inner block ends the progress object's life while the line it was opened under stays
        // open. The driver's own pointer to it is cleared first, so the writes below must manage
        // without it.
        auto progress = std::make_unique<CQV_MivoProgress>();
        m_Device.SetProgress(progress.get());
        ASSERT_TRUE(m_Device.OpenForControl(nullptr, progress.get()));
        m_Device.SetProgress(nullptr);
    }
    EXPECT_TRUE(m_Device.JogDown(false));
    EXPECT_TRUE(m_Device.StopMove());
    EXPECT_EQ(m_Cutter.ReceivedWhenQuiet().substr(m_Cutter.ReceivedWhenQuiet().size() - 17), "!ASP0,0;!MD;!MST;");
}

// The Karto 1 General pane: the cut mode switches the laser with the head's
// compensating moves, and WYSIWYG does not touch the cutter.
TEST_F(KartoPadTest, TheKarto1PaneSwitchesTheLaserOnceAndBackWithTheCompensatingMove)
{
    // With the head at (1000, 800) the offset (300, -200) gives the moves expected below. Laser on
    // goes to 1000 + 300 = 1300 and 800 - 200 = 600; laser off goes back by the same amount, to
    // 700 and 1000. The simulated head answers (1000, 800) each time, so the steps do not add up.
    Mivo_SetPointerOffsetX(300);
    Mivo_SetPointerOffsetY(-200);
    m_Cutter.m_nHeadX = 1000;
    m_Cutter.m_nHeadY = 800;
    CQV_MivoData data(nullptr);
    CQV_MivoCutSettings2Pane_General4_DovrelKarto1 pane(nullptr, &data, &m_Device);
    EXPECT_EQ(pane.m_jogPad.m_nSide, 128);
    struct Step {
        int mode;
        std::string bytes;
        bool padOn;
    };
    // The second change to mode 2 sends nothing because the laser is already on, and from mode 1
    // to 0 there is no laser to switch off. The order counts too: the laser goes on after the head
    // has moved and off before it moves back.
    const Step steps[] = {
        {2, "!GBX;!GBY;!ASP150,0;!SBP1300,600;!LON;", true},
        {2, "", true},
        {1, "!LOF;!GBX;!GBY;!ASP150,0;!SBP700,1000;", true},
        {0, "", false},
        {2, "!GBX;!GBY;!ASP150,0;!SBP1300,600;!LON;", true},
        {0, "!LOF;!GBX;!GBY;!ASP150,0;!SBP700,1000;", false},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(pane.OnCutModeChanged(step.mode)) << step.mode;
        EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), step.bytes) << "to mode " << step.mode;
        // In mode 0 the jog pad is both disabled and hidden, in the other modes it is back.
        EXPECT_EQ(pane.m_jogPad.IsPadEnabled(), step.padOn) << step.mode;
        EXPECT_EQ(pane.m_jogPad.IsVisible(), step.padOn) << step.mode;
        m_Cutter.ClearReceived();
    }
    // The pointer offsets outlast the pane and would shift the moves of later tests.
    Mivo_SetPointerOffsetX(0);
    Mivo_SetPointerOffsetY(0);

    // A driver not yet open stays closed in WYSIWYG, and one that cannot open refuses
    // the other modes.
    CQV_MivoDeviceDovrelKarto closed(&m_Model);
    CQV_MivoCutSettings2Pane_General4_DovrelKarto1 wysiwyg(nullptr, &data, &closed);
    EXPECT_TRUE(wysiwyg.OnCutModeChanged(0));
    EXPECT_FALSE(closed.m_bOpened);
    EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), "");
    // No device has this path, so opening fails when mode 2 needs the cutter. The change is
    // refused, and the remembered mode stays at 0 so that pane and cutter agree.
    m_Model.m_Settings.GetPortOfKind(QV_PORT_SERIAL)->strPath = "/nonexistent/karto";
    EXPECT_FALSE(wysiwyg.OnCutModeChanged(2));
    EXPECT_EQ(wysiwyg.m_nRememberedCutMode, 0);
}

// A driver of the step pads that notes each jog as direction and step index.
class JogRecordingKarto2 : public CQV_MivoDeviceDovrelKarto2 {
public:
    // Writes a jog as sign, axis and step index, such as "+Y2". The directions are those of the
    // driver's functions; which button calls which is what the tests find out.
    void JogUp(int64_t step) override { m_Calls.push_back("+Y" + std::to_string(step)); }
    void JogDown(int64_t step) override { m_Calls.push_back("-Y" + std::to_string(step)); }
    void JogRight(int64_t step) override { m_Calls.push_back("+X" + std::to_string(step)); }
    void JogLeft(int64_t step) override { m_Calls.push_back("-X" + std::to_string(step)); }
    // Opening can be made to fail through m_bCanOpen. The error is then set as well, since the pad
    // takes from the driver what it reports.
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override
    {
        m_Calls.push_back("open");
        if (!m_bCanOpen)
            SetError(MIVO_DEVICE_ERR_OPEN);
        return m_bCanOpen;
    }
    bool BeginJob() override
    {
        m_Calls.push_back("begin");
        return true;
    }
    // The flags are part of the entry, so a session ended with 0 reads "end0".
    bool EndJob(int64_t flags) override
    {
        m_Calls.push_back("end" + std::to_string(flags));
        return true;
    }
    void SetLaserMode(bool on) override { m_Calls.push_back(on ? "laser on" : "laser off"); }
    std::vector<std::string> m_Calls;
    bool m_bCanOpen = true;
};

// Notes the moves alone, so the lists expected from this driver hold no opening entries.
class JogRecordingHpgl : public CQV_MivoDeviceHpgl {
public:
    void JogUp(int64_t step) override { m_Calls.push_back("+Y" + std::to_string(step)); }
    void JogDown(int64_t step) override { m_Calls.push_back("-Y" + std::to_string(step)); }
    void JogRight(int64_t step) override { m_Calls.push_back("+X" + std::to_string(step)); }
    void JogLeft(int64_t step) override { m_Calls.push_back("-X" + std::to_string(step)); }
    std::vector<std::string> m_Calls;
};

TEST(JogPadSteps, ArrowKeysTakeTheirStepFromTheModifiers)
{
    QV_TestQtApp();
    // Qt's names of the keys: Command is Ctrl, Control is Meta, Option is Alt.
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        const char* karto2;
        const char* hpgl;
    };
    // The pads are turned against the cutter's axes: up is +X, down -X, left +Y and right -Y. The
    // last digit is the step index: 0 for Command with Shift, 1 for Command, 2 for no modifier, 3
    // for Shift. Option alone gives 4 on the Karto 2 pad and leaves the HPGL pad at 2.
    const Case cases[] = {
        {"Command and Shift", Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, "+X0", "+X0"},
        {"Command", Qt::Key_Up, Qt::ControlModifier, "+X1", "+X1"},
        {"Command and Option", Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier, "-X1", "-X1"},
        {"nothing held", Qt::Key_Left, Qt::NoModifier, "+Y2", "+Y2"},
        {"Control plays no part", Qt::Key_Left, Qt::MetaModifier, "+Y2", "+Y2"},
        {"Shift", Qt::Key_Right, Qt::ShiftModifier, "-Y3", "-Y3"},
        {"Shift and Option", Qt::Key_Right, Qt::ShiftModifier | Qt::AltModifier, "-Y3", "-Y3"},
        {"Option: the Karto 2 pad only", Qt::Key_Down, Qt::AltModifier, "-X4", "-X2"},
    };
    for (const Case& c : cases) {
        JogRecordingKarto2 karto;
        CQV_MivoControlBladeMoverDovrelKarto2 pad2(nullptr, &karto, nullptr, 160);
        QWidget* view2 = AttachPadToView(pad2);
        pad2.SetEnabled(true);
        SendPadEvent(view2, PadKey(c.key, c.mods));
        // Letting the key go must add nothing, as these pads move by steps and have no motion to
        // stop.
        SendPadEvent(view2, PadKeyUp(c.key, c.mods));
        WaitForPadWorker(pad2);
        // The first key of a session opens the cutter and begins a job before its step is made.
        EXPECT_EQ(karto.m_Calls, (std::vector<std::string>{"open", "begin", c.karto2})) << c.name;

        JogRecordingHpgl hpgl;
        CQV_MivoControlBladeMoverHpgl pad(nullptr, &hpgl, 160);
        QWidget* view = AttachPadToView(pad);
        pad.SetEnabled(true);
        SendPadEvent(view, PadKey(c.key, c.mods));
        WaitForPadWorker(pad);
        EXPECT_EQ(hpgl.m_Calls, (std::vector<std::string>{c.hpgl})) << c.name;
        // Clears the modifiers of this case before the view goes, or the next case and later tests
        // would see them held.
        ReleasePadModifiers(view);
        delete view;
        delete view2;
    }
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier) << "no key is left held for later tests";
}

TEST(JogPadSteps, MousePressesStepInTheHpglAxes)
{
    QV_TestQtApp();
    struct Case {
        const char* name;
        JogPadPoint at;
        uint64_t flags;
        const char* call;
    };
    const Case cases[] = {
        {"left is +Y", kPadLeft, 0, "+Y2"},
        {"up is +X", kPadUp, 0, "+X2"},
        {"right is -Y", kPadRight, 0, "-Y2"},
        {"down is -X", kPadDown, 0, "-X2"},
        {"the held Option of the press", kPadDown, kQV_ModOption, "-X4"},
        {"the held Command and Shift of the press", kPadUp, kQV_ModCommand | kQV_ModShift, "+X0"},
    };
    for (const Case& c : cases) {
        JogRecordingKarto2 karto;
        CQV_MivoControlBladeMoverDovrelKarto2 pad(nullptr, &karto, nullptr, 160);
        QWidget* view = AttachPadToView(pad);
        pad.SetEnabled(true);
        // Called on the pad itself because the modifiers are given here as the toolkit's flags
        // rather than Qt's.
        pad.OnMouseDownWithFlags(c.at.x, c.at.y, c.flags);
        EXPECT_EQ(pad.GetPressCount(), 1) << c.name;
        pad.OnMouseUp(c.at.x, c.at.y, 0);
        WaitForPadWorker(pad);
        // The list holds the step alone: unlike the first key, a mouse press is expected to bring
        // no "open" and "begin".
        EXPECT_EQ(karto.m_Calls, (std::vector<std::string>{c.call})) << c.name;
        delete view;
    }
}

TEST(JogPadSteps, ModeThreeOfTheHpglPadReportsArrowsAndMovesNothing)
{
    QV_TestQtApp();
    JogRecordingHpgl hpgl;
    hpgl.m_nHeadX = 40;
    hpgl.m_nHeadY = 30;
    CQV_MivoControlBladeMoverHpgl pad(nullptr, &hpgl, 160);
    QWidget* view = AttachPadToView(pad);
    JogPadPositions seen;
    pad.SetArrowCallback(&JogPadNoteArrow, &seen);
    pad.SetPositionCallback(&JogPadNotePosition, &seen);
    pad.SetEnabled(true);
    pad.SetCenterMode(3);
    // Goes over the four arrows, the centre and the gap. Left, up, right and down report 1 to 4 in
    // this order, the other two report nothing.
    for (JogPadPoint p : {kPadLeft, kPadUp, kPadRight, kPadDown, kPadCentre, kPadGap}) {
        SendPadEvent(view, PadPress(p));
        SendPadEvent(view, PadRelease(p));
    }
    // The Return key asks for the position even in this mode, where the centre button does not.
    SendPadEvent(view, PadKey(Qt::Key_Return));
    WaitForPadWorker(pad);
    EXPECT_EQ(seen.arrows, (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_TRUE(hpgl.m_Calls.empty());
    ASSERT_EQ(seen.reports.size(), 1u) << "Return still reports the position";
    EXPECT_EQ(seen.reports[0], std::make_pair(int64_t(40), int64_t(30)));
    delete view;
}

TEST(JogPadSteps, TheFirstKeyAfterASessionEndsOpensTheCutterAndAFailedOpenMovesNothing)
{
    QV_TestQtApp();
    JogRecordingKarto2 karto;
    CQV_MivoControlBladeMoverDovrelKarto2 pad(nullptr, &karto, nullptr, 160);
    QWidget* view = AttachPadToView(pad);
    JogPadPositions seen;
    pad.SetErrorCallback(&JogPadNoteError, &seen);
    pad.SetEnabled(true);
    SendPadEvent(view, PadKey(Qt::Key_Up));
    // The second key finds the session open, so "open" and "begin" appear just once while the
    // press count reaches 2.
    SendPadEvent(view, PadKey(Qt::Key_Up));
    WaitForPadWorker(pad);
    EXPECT_EQ(karto.m_Calls, (std::vector<std::string>{"open", "begin", "+X2", "+X2"}));
    EXPECT_EQ(pad.GetPressCount(), 2);
    // Ends the job on the driver, seen as "end0", and puts the count back to 0. That count is what
    // makes the next key open the cutter again.
    pad.EndJogSession(true);
    EXPECT_EQ(pad.GetPressCount(), 0);
    SendPadEvent(view, PadKey(Qt::Key_Left));
    WaitForPadWorker(pad);
    EXPECT_EQ(karto.m_Calls, (std::vector<std::string>{"open", "begin", "+X2", "+X2", "end0", "open", "begin", "+Y2"}));

    // The cutter does not open: nothing moves, the counter stays at 0 and the next key
    // tries again; the failure is told.
    karto.m_Calls.clear();
    karto.m_bCanOpen = false;
    // With false the count is reset without ending a job on the driver: the list checked below
    // begins with "open" and has no "end" entry.
    pad.EndJogSession(false);
    SendPadEvent(view, PadKey(Qt::Key_Down));
    WaitForPadWorker(pad);
    // The failed opening stops the sequence: neither the job nor the step follows.
    EXPECT_EQ(karto.m_Calls, (std::vector<std::string>{"open"}));
    EXPECT_EQ(pad.GetPressCount(), 0);
    EXPECT_EQ(pad.GetPressed(), 0);
    EXPECT_EQ(seen.errors, (std::vector<int64_t>{MIVO_DEVICE_ERR_OPEN}));
    delete view;
}

TEST(JogPadSteps, TheKarto2CentreSwitchesTheLaserModeOffAndReportsTheJobPosition)
{
    QV_TestQtApp();
    JogRecordingKarto2 karto;
    karto.m_nHeadPosX = 300;
    karto.m_nHeadPosY = 200;
    CQV_MivoControlBladeMoverDovrelKarto2 pad(nullptr, &karto, nullptr, 160);
    QWidget* view = AttachPadToView(pad);
    JogPadPositions seen;
    pad.SetPositionCallback(&JogPadNotePosition, &seen);
    pad.SetEnabled(true);
    // First in mode 0, where a press on the centre must leave the driver alone.
    SendPadEvent(view, PadPress(kPadCentre));
    WaitForPadWorker(pad);
    EXPECT_TRUE(karto.m_Calls.empty()) << "mode 0: the centre is inactive";
    pad.SetCenterMode(2);
    // No release is sent: on this pad the press itself does the work, whereas the first Karto's
    // pad waits for the release.
    SendPadEvent(view, PadPress(kPadCentre));
    WaitForPadWorker(pad);
    EXPECT_EQ(karto.m_Calls, (std::vector<std::string>{"laser off"}));
    ASSERT_EQ(seen.reports.size(), 1u);
    int64_t x = 0, y = 0;
    // The expected value is asked from the driver, so the test does not depend on how a head
    // position of (300, 200) becomes a job position.
    karto.GetJobPosition(&x, &y);
    EXPECT_EQ(seen.reports[0], std::make_pair(x, y));
    delete view;
}

// Notes the held moves and the stop. Its functions return true, so the pad takes each move as
// accepted by the cutter.
class JogRecordingSilhouette : public CQV_MivoDeviceSilhouette {
public:
    bool JogLeft() override { return Note("left"); }
    bool JogRight() override { return Note("right"); }
    bool JogUp() override { return Note("up"); }
    bool JogDown() override { return Note("down"); }
    bool JogStop() override { return Note("stop"); }
    bool Note(const char* call)
    {
        m_Calls.push_back(call);
        return true;
    }
    std::vector<std::string> m_Calls;
};

TEST(JogPadHeld, TheSilhouettePadMovesFromPressToRelease)
{
    QV_TestQtApp();
    struct Case {
        const char* name;
        std::vector<JogPadEvent> events;
        std::vector<std::string> calls;
    };
    // This pad moves from press to release, so a case ends in "stop" once a move has begun. Up is
    // the cutter's up here, without the exchange seen on the Karto pad, and a double click starts
    // no second move.
    const Case cases[] = {
        {"press and hold right, released anywhere", {PadPress(kPadRight), PadRelease(kPadGap)}, {"right", "stop"}},
        {"up is the cutter's up", {PadPress(kPadUp), PadRelease(kPadUp)}, {"up", "stop"}},
        {"a key moves until released", {PadKey(Qt::Key_Left), PadKeyUp(Qt::Key_Left)}, {"left", "stop"}},
        {"a double click does nothing more", {PadPress(kPadDown), PadRelease(kPadDown), PadDouble(kPadDown)},
         {"down", "stop"}},
        {"between the buttons nothing", {PadPress(kPadGap), PadRelease(kPadGap)}, {}},
    };
    for (const Case& c : cases) {
        JogRecordingSilhouette driver;
        CQV_MivoControlBladeMoverSilhouette pad(nullptr, &driver, 160);
        QWidget* view = AttachPadToView(pad);
        pad.SetEnabled(true);
        for (const JogPadEvent& e : c.events)
            SendPadEvent(view, e);
        WaitForPadWorker(pad);
        EXPECT_EQ(driver.m_Calls, c.calls) << c.name;
        delete view;
    }
}

// The Black Cat pad shows nothing and takes only the arrow keys: Control steps 1,
// Shift 3, else 2.
TEST(JogPadHeld, TheBlackCatPadStepsByItsKeysOnly)
{
    QV_TestQtApp();
    JogRecordingHpgl hpgl;
    CQV_MivoControlBladeMoverBlackCat pad(nullptr, &hpgl, 160);
    QWidget* view = AttachPadToView(pad);
    pad.SetEnabled(true);
    // The press lands where other pads have their up button. It must leave no entry, which the
    // list at the end shows by starting with a key's step.
    SendPadEvent(view, PadPress(kPadUp));
    SendPadEvent(view, PadRelease(kPadUp));
    // Qt's Meta is the Control key here and gives step 1; Shift gives 3 and no modifier 2.
    SendPadEvent(view, PadKey(Qt::Key_Up, Qt::MetaModifier));
    SendPadEvent(view, PadKey(Qt::Key_Left, Qt::ShiftModifier));
    SendPadEvent(view, PadKey(Qt::Key_Down));
    SendPadEvent(view, PadKeyUp(Qt::Key_Down));
    // Sends an Escape through the view before the check, so the list below also shows that this
    // key makes no step.
    ReleasePadModifiers(view);
    WaitForPadWorker(pad);
    EXPECT_EQ(hpgl.m_Calls, (std::vector<std::string>{"+X1", "+Y3", "-X2"}));
    EXPECT_EQ(pad.HitTest(kPadUp.x, kPadUp.y), 0) << "no picture, no button";
    EXPECT_EQ(pad.GetPressed(), 0);
    delete view;
}

// Pictures of the pad in modes 0, 1 and 2, with a button held in each.
TEST(JogPadPictures, ThePadShowsEachModeAndThePressedButton)
{
    QV_TestQtApp();
    // With the variable set the pictures are kept in that folder, otherwise they go to a temporary
    // one.
    const char* out = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string folder = out ? out : temp.path;
    JogRecordingKarto2 karto;
    CQV_MivoControlBladeMoverDovrelKarto2 pad(nullptr, &karto, nullptr, 160);
    QWidget* view = AttachPadToView(pad);
    pad.SetEnabled(true);
    // One point for each mode. In mode 0 the centre takes no press, so the up button is held there
    // instead.
    const JogPadPoint held[] = {kPadUp, kPadCentre, kPadCentre};
    for (int mode = 0; mode < 3; ++mode) {
        pad.SetCenterMode(mode);
        const QImage idle = view->grab().toImage();
        pad.OnMouseDown(held[mode].x, held[mode].y);
        const QImage pressed = view->grab().toImage();
        // The release position does not matter; the point (0, 0) lies on no button.
        pad.OnMouseUp(0, 0, 0);
        WaitForPadWorker(pad);
        ASSERT_FALSE(idle.isNull());
        EXPECT_TRUE(idle.save(QString::fromStdString(folder + "/jogpad_mode" + std::to_string(mode) + ".png")));
        EXPECT_TRUE(pressed.save(QString::fromStdString(folder + "/jogpad_mode" + std::to_string(mode) + "_pressed.png")));
        // The background colour shows in a corner, the pad's face in the middle.
        EXPECT_EQ(idle.pixelColor(2, 2), QColor(218, 216, 197)) << mode;
        // The held button must change the picture; an unchanged one would mean the pressed state
        // is not drawn.
        EXPECT_NE(idle, pressed) << mode;
        if (mode == 0) {
            pad.OnMouseDown(kPadCentre.x, kPadCentre.y);
            // Compared with the idle picture pixel by pixel, so the slightest sign of a pressed
            // centre fails.
            EXPECT_EQ(view->grab().toImage(), idle) << "mode 0: the centre shows no pressed picture";
            pad.OnMouseUp(0, 0, 0);
        }
    }
    delete view;
}

// The test window run modally from its .ui: the step runs once the window shows,
// then the window is ended.
void RunKartoTestWindow(CQV_MivoDovrelKartoControllerTestDialog& dialog, std::function<void(QWidget*)> step)
{
    // DoModal does not return until the window has ended, so the step is queued first and runs
    // inside the modal loop. The captured references stay good because this function waits in
    // DoModal for all that time.
    QTimer::singleShot(0, [&] {
        QWidget* w = nullptr;
        for (int tries = 0; tries < 500 && !(w && w->isVisible()); ++tries) {
            CQVNS_ProcessPendingEvents(10);
            // The dialog has no native part until DoModal has built it, so null is expected in the
            // first rounds.
            w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
        }
        // If the window never showed, the step is left out, but the dialog is still ended below.
        if (w)
            step(w);
        // Without this the modal loop would go on for ever. A dialog the step has already closed
        // is not ended twice.
        if (!dialog.IsEnded())
            dialog.EndDialog(0);
    });
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoDovrelKartoControllerTestDialog::kController, nullptr, 0, nullptr);
}

// Lets the main thread's events run until the worker is idle, for at most 600 rounds, so a stuck
// worker cannot hold the test.
void KartoTestWaitIdle(CQV_MivoJogDeviceWorker& worker)
{
    for (int i = 0; i < 600 && worker.IsBusy(); ++i)
        CQVNS_ProcessPendingEvents(5);
}

// The test window's moves reach the cutter as the typed point with its pen, the
// cutter's reply and the head it reports show, and the laser goes on.
TEST_F(KartoPadTest, TheTestWindowSendsTypedMovesAndShowsTheReply)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    // The window shows 1016 cutter units as 1.00, so this head position is expected as "(1.00,
    // 2.00)".
    m_Cutter.m_nHeadX = 1016;
    m_Cutter.m_nHeadY = 2032;
    CQV_MivoDovrelKartoControllerTestDialog dialog(nullptr, &m_Device);
    // Filled inside the modal step and compared after the window has closed.
    std::string upBytes, downBytes, askBytes, laserBytes, reply, position, startX, startY;
    bool saved = false;
    const char* out = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string folder = out ? out : temp.path;
    RunKartoTestWindow(dialog, [&](QWidget* w) {
        auto* ex = w->findChild<QLineEdit*>("ePnx");
        auto* ey = w->findChild<QLineEdit*>("ePny");
        // A failed ASSERT leaves just this lambda, so RunKartoTestWindow still ends the window.
        ASSERT_TRUE(ex && ey);
        // The window asks the cutter something as it opens. That has to be over, and its bytes
        // cleared, before the bytes of a click can be told apart.
        KartoTestWaitIdle(dialog.GetWorker());
        startX = ex->text().toStdString();
        startY = ey->text().toStdString();
        m_Cutter.ReceivedWhenQuiet();
        m_Cutter.ClearReceived();
        ex->setText("1200");
        ey->setText("-300");
        w->findChild<QAbstractButton*>("bPuu")->click();
        // A click just starts the call on the worker, so bytes and labels are read after it is
        // idle.
        KartoTestWaitIdle(dialog.GetWorker());
        upBytes = m_Cutter.ReceivedWhenQuiet();
        m_Cutter.ClearReceived();
        reply = w->findChild<QLabel*>("sRep")->text().toStdString();
        position = w->findChild<QLabel*>("sPos")->text().toStdString();
        saved = w->grab().save(QString::fromStdString(folder + "/karto_controller_test.png"));
        w->findChild<QAbstractButton*>("bPdd")->click();
        KartoTestWaitIdle(dialog.GetWorker());
        downBytes = m_Cutter.ReceivedWhenQuiet();
        m_Cutter.ClearReceived();
        w->findChild<QAbstractButton*>("bPos")->click();
        KartoTestWaitIdle(dialog.GetWorker());
        askBytes = m_Cutter.ReceivedWhenQuiet();
        m_Cutter.ClearReceived();
        w->findChild<QAbstractButton*>("bLaz")->click();
        KartoTestWaitIdle(dialog.GetWorker());
        laserBytes = m_Cutter.ReceivedWhenQuiet();
    });
    EXPECT_EQ(startX, "0");
    EXPECT_EQ(startY, "0");
    // PU moves with the pen up and PD with it down, to the point typed. After the page end PG the
    // window asks for the head, which supplies the position label.
    EXPECT_EQ(upBytes, "IN;SP1;PU1200,-300;PG;!GBX;!GBY;");
    EXPECT_EQ(downBytes, "IN;SP1;PD1200,-300;PG;!GBX;!GBY;");
    EXPECT_EQ(askBytes, "!GBX;!GBY;");
    // Looks for the laser command anywhere in the bytes, so other commands around it are allowed.
    EXPECT_NE(laserBytes.find("!LON;"), std::string::npos) << laserBytes;
    EXPECT_EQ(reply, "!1");
    EXPECT_EQ(position, "(1.00, 2.00)");
    EXPECT_TRUE(saved);
}

// A cutter that never answers the page end: the main thread keeps its timer, the
// progress window shows, Cancel ends the wait within half a second and the window stays.
TEST_F(KartoPadTest, TheTestWindowsWaitForASilentCutterEndsThroughCancel)
{
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    mivora_test::ScriptedMessageBoxes boxes;
    m_Device.m_nQueryReplyMs = 20000;
    CQV_MivoDovrelKartoControllerTestDialog dialog(nullptr, &m_Device);
    // cancelled and ended start with the failing values, so a step that never ran cannot pass for
    // a success.
    bool cancelled = false, ended = true;
    int64_t took = 0, worst = 0, shown = 0;
    std::string sent;
    RunKartoTestWindow(dialog, [&](QWidget* w) {
        KartoTestWaitIdle(dialog.GetWorker());
        m_Cutter.ReceivedWhenQuiet();
        m_Cutter.ClearReceived();
        // Silent from the page end on: the opening's question was answered.
        m_Cutter.m_bSilent = true;
        JogPadMainThreadWatch watch(dialog.GetWorker());
        w->findChild<QAbstractButton*>("bPuu")->click();
        watch.RunUntilCancelledAndIdle(5000);
        cancelled = watch.m_bCancelled;
        took = watch.m_nCancelTookMs;
        worst = watch.m_nWorstGapMs;
        shown = dialog.GetWorker().GetProgressShownCount();
        ended = dialog.IsEnded();
        sent = m_Cutter.ReceivedWhenQuiet();
    });
    // The wait was the page end's: nothing after it but the stop of the cancel.
    EXPECT_EQ(sent, "IN;SP1;PU0,0;PG;!MST;");
    EXPECT_TRUE(cancelled);
    EXPECT_LT(took, 500) << "Cancel ended the reply wait";
    EXPECT_LT(worst, 100) << "the main thread kept its 10 ms timer";
    EXPECT_GE(shown, 1) << "the progress window came after half a second";
    EXPECT_FALSE(ended) << "the window stays";
    // The worker does come back without a reply, but as the user asked for that, no message box
    // may appear.
    EXPECT_EQ(boxes.GetCount(), 0u) << "a cancel is not reported as a fault";
}

// Each hint page the partner windows name is installed, and a page that is not
// there empties the view rather than leave the last one showing.
TEST(KartoHintPages, EveryNamedPageIsInstalledAndAMissingOneShowsNothing)
{
    QV_TestQtApp();
    struct Folder {
        const char* family;
        const char* dialog;
        std::vector<const char*> pages;
    };
    // The two families share the page names for Calibrate and Print2Cut; the other two folders are
    // checked for one family each.
    const Folder folders[] = {
        {"karto", "Calibrate", {"intro", "moveblade", "movelaser"}},
        {"karto2", "Calibrate", {"intro", "moveblade", "movelaser"}},
        {"karto", "Print2Cut", {"intro", "regmarkTL", "regmarkTR", "regmarkBL", "regmarkBR"}},
        {"karto2", "Print2Cut", {"intro", "regmarkTL", "regmarkTR", "regmarkBL", "regmarkBR"}},
        {"karto2", "CalibrateOrigin", {"intro", "calibrate_laser", "unloadmat", "loadmat", "movelaser"}},
        {"karto", "CalibrateEdit", {"intro"}},
    };
    for (const Folder& f : folders) {
        CQV_Path folder;
        Mivo_GetKartoHintFolder(f.family, f.dialog, &folder);
        for (const char* name : f.pages) {
            CQV_Path page;
            // The names carry no ending; it is added here, as the pages are files ending in .html.
            page.SetPathInFolder(folder, (std::string(name) + ".html").c_str());
            EXPECT_TRUE(page.FileExists()) << f.family << "/" << f.dialog << "/" << name;
        }
    }
    CQV_MivoCutter_DovrelKarto2 model;
    CQV_MivoDeviceDovrelKarto2 driver(&model);
    CQV_MivoDovrelKarto2ControllerDialogBase dialog(nullptr, &driver);
    QTextBrowser view;
    // The dialog is never run: a plain text browser stands in for its hint area, and its text
    // shows what ShowHint loaded.
    ASSERT_TRUE(dialog.m_hintView.Attach(&view));
    dialog.m_hintView.SetOwnsImpl();
    Mivo_GetKartoHintFolder("karto2", "Calibrate", &dialog.m_HintFolder);
    dialog.ShowHint("moveblade");
    // First a page that exists, so that the view holds text which the missing page then has to
    // clear.
    EXPECT_TRUE(view.toPlainText().contains("blade")) << view.toPlainText().toStdString();
    dialog.ShowHint("no_such_page");
    EXPECT_TRUE(view.toPlainText().isEmpty());
}

} // namespace
