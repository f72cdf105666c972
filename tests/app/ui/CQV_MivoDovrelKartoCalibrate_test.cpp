/*
 * Drives the Karto calibration windows by clicking their real widgets: the editor for typed laser
 * offsets, the first generation's guided calibration, the second generation's mat origin and the
 * laser warning. A test hands over a list of steps, a timer runs them one at a time inside the
 * window's modal loop, and the test then checks the return code, the stored settings and the
 * message boxes. Once the loop has ended, the step index is moved to the end so that a late timer
 * does nothing. Windows that need no device use a bare cutter that has only settings, while the
 * guided calibration runs a real driver against a fake cutter whose head position the tests set.
 * Pointer offsets, the warning flag and the sleep scale are global to the process, so tests set
 * them before relying on them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QCoreApplication>
#include <QPointer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "tests/support/FakeKartoCutter.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoCalibrate.h"
#include "app/bridges/CQV_MivoWindowOutlets.h"
#include "tests/support/ui/MainThreadPace.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_EventPump.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

// A Karto cutter whose settings the editors read and write.
class KartoCalEditCutter : public CQV_MivoCutter {
public:
    // m_Kind belongs to the base class, so it is assigned in the body; a constructor cannot
    // initialise an inherited member in its list.
    explicit KartoCalEditCutter(int32_t kind) : m_Settings(this, "karto_test") { m_Kind = kind; }
    int GetOriginCorner() const override { return 0; }
    // This cutter makes no driver. Tests that need one build it themselves and pass it to the
    // window.
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    // Hands out the member itself, so a test sees what a window stored by reading m_Settings
    // directly.
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

// The state of one scripted run, shared by the test and the pending timers. The dialog is not
// owned: next must stand at the end of steps before the dialog is destroyed, because a timer that
// fires later would otherwise use it.
struct KartoCalEditSteps {
    CQV_Dialog* dialog = nullptr;
    std::vector<std::function<void(QWidget*)>> steps;
    size_t next = 0;
};

// Runs one step and queues the next for a later turn of the event loop, which lets the window
// handle its own queued work in between. It does not wait for a device worker, so it suits windows
// and pages without device work; the fixture below has a runner that does wait.
void KartoCalEditRunNext(std::shared_ptr<KartoCalEditSteps> s)
{
    if (s->next >= s->steps.size())
        return;
    // Counted before the step runs, so a step that starts an event loop of its own cannot be
    // entered again.
    const size_t i = s->next++;
    s->steps[i](s->dialog->GetDialogImpl() ? s->dialog->GetDialogImpl()->GetWidget() : nullptr);
    QTimer::singleShot(0, [s] { KartoCalEditRunNext(s); });
}

// Runs the steps on the dialog's window, one per turn of its modal run; the last
// step should end the run.
int64_t KartoCalEditRun(CQV_Dialog& dialog, std::vector<std::function<void(QWidget*)>> steps)
{
    auto s = std::make_shared<KartoCalEditSteps>();
    s->dialog = &dialog;
    s->steps = std::move(steps);
    // Has to be queued before DoModal, which returns only when the window has ended. The zero
    // timer fires inside that loop.
    QTimer::singleShot(0, [s] { KartoCalEditRunNext(s); });
    const int64_t code = dialog.DoModal(QV_GetAppInstance(), CQV_MivoDovrelKartoCalibrateEditDialog::kController,
                                        nullptr, 2175, nullptr);
    // Steps left over once the window has ended must not reach the next window.
    s->next = s->steps.size();
    return code;
}

// Returns null instead of asserting, because the fatal gtest asserts work only in functions that
// return void. The caller has to check, or accept a crash when the box is missing.
QLineEdit* KartoCalEditBox(QWidget* w, const char* name)
{
    return w ? w->findChild<QLineEdit*>(name) : nullptr;
}

// A failed assert leaves this helper but not the step that called it. The handler runs within
// click(), so what it changes at once can be read straight after.
void KartoCalEditClick(QWidget* w, const char* name)
{
    ASSERT_NE(w, nullptr);
    auto* button = w->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

void KartoCalEditUnit(QWidget* w, int index)
{
    ASSERT_NE(w, nullptr);
    auto* combo = w->findChild<QComboBox*>("mUni");
    ASSERT_NE(combo, nullptr);
    // Changing the index from code does not emit activated, which Qt keeps for a choice by the
    // user. The signal is therefore sent by hand, as the window converts its boxes in answer to
    // it.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

// An inch is 1016 device units and so is 25.4 mm, which makes both acceptable. Two inches are
// 2032, above the limit of 2000. The limit itself, -2000, still counts as in range.
TEST(KartoCalibrateEdit, TypedOffsetsAreCheckedAgainstTheRangeInEveryUnit)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    const struct {
        const char* name;
        int unit;
        const char* x;
        bool accepted;
        int64_t stored;
    } cases[] = {
        {"one inch", 0, "1", true, 1016},
        {"two inches", 0, "2", false, 0},
        {"HP-GL -2000", 2, "-2000", true, -2000},
        // -2000.6 rounds half away from zero to -2001, out of range.
        {"HP-GL -2000.6", 2, "-2000.6", false, 0},
        {"25.4 mm", 1, "25.4", true, 1016},
    };
    for (const auto& c : cases) {
        KartoCalEditCutter cutter(58);
        cutter.m_Settings.m_nLaserOffsetX = 0;
        cutter.m_Settings.m_nLaserOffsetY = 0;
        // 7 is a marker that none of the cases would store: if it is still there after a refusal,
        // the global offset was not touched.
        Mivo_SetPointerOffsetX(7);
        Mivo_SetPointerOffsetY(7);
        mivora_test::ScriptedMessageBoxes boxes;
        CQV_MivoDovrelKarto1CalibrateEditDialog dialog(&cutter);
        // The unit is chosen before the text is typed, because switching the unit converts what
        // the boxes hold. The final Cancel matters for the refused values, where OK leaves the
        // window open.
        const int64_t code = KartoCalEditRun(dialog, {[&](QWidget* w) { KartoCalEditUnit(w, c.unit); },
                                                      [&](QWidget* w) {
                                                          ASSERT_NE(KartoCalEditBox(w, "eOfx"), nullptr);
                                                          KartoCalEditBox(w, "eOfx")->setText(c.x);
                                                          KartoCalEditBox(w, "eOfy")->setText("0");
                                                          KartoCalEditClick(w, "bOk");
                                                      },
                                                      [&](QWidget* w) { KartoCalEditClick(w, "bCancel"); }});
        if (c.accepted) {
            EXPECT_EQ(code, int64_t(QV_FourCC("ok  "))) << c.name;
            EXPECT_EQ(boxes.GetCount(), 0u) << c.name;
            EXPECT_EQ(cutter.m_Settings.m_nLaserOffsetX, c.stored) << c.name;
            EXPECT_EQ(Mivo_GetPointerOffsetX(), c.stored) << c.name;
            EXPECT_EQ(Mivo_GetPointerOffsetY(), 0) << c.name;
        } else {
            EXPECT_EQ(code, int64_t(QV_FourCC("not!"))) << c.name;
            ASSERT_EQ(boxes.GetCount(), 1u) << c.name;
            EXPECT_EQ(boxes.GetShown()[0].title, "Value Out of Range") << c.name;
            EXPECT_EQ(boxes.GetShown()[0].text,
                      "The X value must lie between -2000 and 2000. Type a value in that range.")
                << c.name;
            // The refused value must not reach the settings either, so the 0 set at the top of the
            // case has to be there still.
            EXPECT_EQ(cutter.m_Settings.m_nLaserOffsetX, 0) << c.name;
            EXPECT_EQ(Mivo_GetPointerOffsetX(), 7) << c.name;
        }
    }
}

TEST(KartoCalibrateEdit, AWrongYIsNamedAsTheY)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    KartoCalEditCutter cutter(58);
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoDovrelKarto1CalibrateEditDialog dialog(&cutter);
    // Unit 2 is HP-GL, where typed numbers are device units. X is well inside the range and Y is
    // one above it, so a message about X would mean that the wrong box was named.
    KartoCalEditRun(dialog, {[&](QWidget* w) { KartoCalEditUnit(w, 2); },
                             [&](QWidget* w) {
                                 KartoCalEditBox(w, "eOfx")->setText("10");
                                 KartoCalEditBox(w, "eOfy")->setText("2001");
                                 KartoCalEditClick(w, "bOk");
                             },
                             [&](QWidget* w) { KartoCalEditClick(w, "bCancel"); }});
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].text, "The Y value must lie between -2000 and 2000. Type a value in that range.");
}

// Half an inch is 12.7 mm and shows as 12.700. 100.5 / 1016 is 0.0989 and shows as 0.099, while
// 100 / 1016 would show as 0.098, so the second case pins the extra half. HP-GL shows whole
// numbers without decimals.
TEST(KartoCalibrateEdit, UnitSwitchesShowThreeDecimals)
{
    QV_TestQtApp();
    const struct {
        const char* name;
        int from;
        const char* x;
        int to;
        const char* shown;
    } cases[] = {
        {"inch to mm", 0, "0.5", 1, "12.700"},
        // 100 HP-GL counts as 100.5 device units on the way: 100.5 / 1016.
        {"HP-GL to inch", 2, "100", 0, "0.099"},
        {"mm to HP-GL", 1, "25.4", 2, "1016"},
    };
    for (const auto& c : cases) {
        KartoCalEditCutter cutter(58);
        CQV_MivoDovrelKarto1CalibrateEditDialog dialog(&cutter);
        std::string shown;
        // Choosing the start unit is a step of its own, ahead of the text, so that just the second
        // switch converts the typed value.
        KartoCalEditRun(dialog, {[&](QWidget* w) { KartoCalEditUnit(w, c.from); },
                                 [&](QWidget* w) { KartoCalEditBox(w, "eOfx")->setText(c.x); },
                                 [&](QWidget* w) { KartoCalEditUnit(w, c.to); },
                                 [&](QWidget* w) {
                                     shown = KartoCalEditBox(w, "eOfx")->text().toStdString();
                                     KartoCalEditClick(w, "bCancel");
                                 }});
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST(KartoCalibrateEdit, TheSecondGenerationNamesTheBoxesTheOtherWayRound)
{
    QV_TestQtApp();
    KartoCalEditCutter cutter(60);
    cutter.m_Settings.m_nLaserOffsetX = 1016;
    cutter.m_Settings.m_nLaserOffsetY = 508;
    CQV_MivoDovrelKarto2CalibrateEditDialog dialog(&cutter);
    std::string x, y;
    KartoCalEditRun(dialog, {[&](QWidget* w) {
        // In this generation's window eOfy holds the stored X and eOfx the stored Y. With 1016 and
        // 508 the two read 1.000 and 0.500, so a swap would show at once.
        x = KartoCalEditBox(w, "eOfy")->text().toStdString();
        y = KartoCalEditBox(w, "eOfx")->text().toStdString();
        KartoCalEditClick(w, "bCancel");
    }});
    EXPECT_EQ(x, "1.000");
    EXPECT_EQ(y, "0.500");
    // Cancel stores nothing.
    EXPECT_EQ(cutter.m_Settings.m_nLaserOffsetX, 1016);
}

TEST(KartoCalibrateEdit, TheControllerBuildsTheEditorOfTheCuttersGeneration)
{
    QV_TestQtApp();
    mivora_test::TestWorkspace workspace;
    KartoCalEditCutter karto1(58), karto2(60);
    CQV_MivoCutUI controller(&workspace);
    // Each build method gets the cutter of its own generation through this member, so it is
    // changed again before the second window is made.
    controller.m_pCutter = &karto1;
    CQV_MivoCutterWindow* one = controller.CreateDovrelKarto1CalibrateEditDialog(&workspace, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoDovrelKarto1CalibrateEditDialog*>(one), nullptr);
    EXPECT_EQ(one->m_pCutUI, &controller);
    // The window belongs to the caller once the controller has made it. It was not run, so
    // deleting it is all that is needed.
    delete one;
    controller.m_pCutter = &karto2;
    CQV_MivoCutterWindow* two = controller.CreateDovrelKarto2CalibrateEditDialog(&workspace, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<CQV_MivoDovrelKarto2CalibrateEditDialog*>(two), nullptr);
    delete two;
}

TEST(KartoCalibrateEdit, ScreenshotOfTheEditor)
{
    QV_TestQtApp();
    // With the variable set the picture stays in that folder for a look; without it the file goes
    // to a temporary folder and the test just proves that it could be saved.
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    KartoCalEditCutter cutter(58);
    cutter.m_Settings.m_nLaserOffsetX = 855;
    CQV_MivoDovrelKarto1CalibrateEditDialog dialog(&cutter);
    bool saved = false;
    KartoCalEditRun(dialog, {[&](QWidget* w) {
        saved = w->grab().save(QString::fromStdString(dir + "/karto_calibrate_edit.png"));
        KartoCalEditClick(w, "bCancel");
    }});
    EXPECT_TRUE(saved);
}

// ---- the first generation's guided calibration against the fake cutter

namespace {

// Runs the first generation's driver over a serial path that ends at FakeKartoCutter. Tests steer
// the fake through its fields, such as the head position, readiness and silence, and read what the
// driver sent from its record.
class KartoCal1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        // Stops here when the fake did not come up, before a driver is pointed at its path.
        ASSERT_TRUE(m_Cutter.IsReady());
        // Leaves out the driver's real delays. The scale is shared by the whole process, so
        // TearDown sets it back to 1.
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        Mivo_SetPointerOffsetX(0);
        Mivo_SetPointerOffsetY(0);
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        // The list keeps a pointer to this fixture's member, which is why TearDown removes it
        // before the fixture is destroyed.
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        CQV_MivoCutterSettings& s = m_Model.m_Settings;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Cutter.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        s.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
        // How long the driver waits for the cutter to answer a query, in milliseconds. The test
        // with the silent cutter raises it and puts this value back.
        m_Device.m_nQueryReplyMs = 3000;
    }
    void TearDown() override
    {
        // Closed while the fake is still alive, so the driver can take leave of a cutter that
        // answers.
        m_Device.CloseJob();
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_SetPointerOffsetX(0);
        Mivo_SetPointerOffsetY(0);
    }

    // Runs the steps on the window, each once the window waits for no answer.
    int64_t Run(CQV_MivoDovrelKarto1CalibrateDialog& dialog, std::vector<std::function<void(QWidget*)>> steps)
    {
        // Uses the step list of the plain runner but adds the wait for the device, so a step finds
        // the answers to the one before it already handled.
        auto s = std::make_shared<KartoCalEditSteps>();
        s->dialog = &dialog;
        s->steps = std::move(steps);
        // The function keeps itself alive through this pointer so that it can queue its next turn;
        // it is set to null after the modal run, which breaks the cycle.
        auto next = std::make_shared<std::function<void()>>();
        *next = [s, next, &dialog] {
            if (s->next >= s->steps.size())
                return;
            // The window waits for an answer or its worker is still busy, so the step is put off
            // by 10 ms and the index stays where it is.
            if (dialog.IsWaiting() || dialog.GetDeviceWorker()->IsBusy()) {
                QTimer::singleShot(10, *next);
                return;
            }
            const size_t i = s->next++;
            s->steps[i](dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr);
            QTimer::singleShot(10, *next);
        };
        QTimer::singleShot(0, *next);
        const int64_t code = dialog.DoModal(QV_GetAppInstance(), CQV_MivoDovrelKarto1CalibrateDialog::kController,
                                            nullptr, 2155, nullptr);
        // The index goes to the end before the function is cleared. A timer still pending runs its
        // own copy, finds no step left and returns without using the dialog.
        s->next = s->steps.size();
        *next = nullptr;
        return code;
    }

    // Declared first and so destroyed last: the driver goes before its model, and both go before
    // the cutter at the other end of the line.
    FakeKartoCutter m_Cutter;
    CQV_MivoCutter_Dovrel m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoDeviceDovrelKarto m_Device{&m_Model};
    mivora_test::TestWorkspace m_Workspace;
};

} // namespace

// The travel is the head position at the finish less the one at the cross: 5040 - 5000 = 40 and
// 2990 - 3000 = -10, which turn (855, 0) into (895, -10).
TEST_F(KartoCal1Test, TheLaserTravelCorrectsTheStoredOffset)
{
    const struct {
        const char* name;
        int64_t headX, headY;
        bool stored;
        int64_t x, y;
    } cases[] = {
        {"the spot 40 right and 10 down of the cross", 5040, 2990, true, 895, -10},
        // 855 + 1245 would be 2100: out of range, nothing stored.
        {"an offset of 2100 is refused", 6245, 3000, false, 855, 0},
    };
    for (const auto& c : cases) {
        m_Model.m_Settings.m_nLaserOffsetX = 855;
        m_Model.m_Settings.m_nLaserOffsetY = 0;
        // Set to the stored value, so the refused case can show that the pointer offset stayed at
        // 855 as well.
        Mivo_SetPointerOffsetX(855);
        mivora_test::ScriptedMessageBoxes boxes;
        CQV_MivoDovrelKarto1CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
        std::vector<int64_t> steps;
        const int64_t code = Run(dialog, {[&](QWidget* w) { KartoCalEditClick(w, "bNxt"); },
                                          [&](QWidget* w) {
                                              steps.push_back(dialog.GetStep());
                                              // The window asks the cutter where its head is when
                                              // Next is pressed, so the position has to be in
                                              // place before the click. This one becomes the
                                              // reference point.
                                              m_Cutter.m_nHeadX = 5000;
                                              m_Cutter.m_nHeadY = 3000;
                                              KartoCalEditClick(w, "bNxt");
                                          },
                                          [&](QWidget* w) {
                                              steps.push_back(dialog.GetStep());
                                              m_Cutter.m_nHeadX = c.headX;
                                              m_Cutter.m_nHeadY = c.headY;
                                              KartoCalEditClick(w, "bNxt");
                                          },
                                          [&](QWidget* w) {
                                              // A stored offset ends the window by a queued call, which
                                              // a loaded machine may not have run yet.
                                              QPointer<QWidget> shown(w);
                                              // Waits until the window has been idle for 500 ms
                                              // and lets queued calls run meanwhile. Device work
                                              // starts the count again, so a slow machine
                                              // lengthens the wait and does not cut it short.
                                              QElapsedTimer calm;
                                              calm.start();
                                              while (calm.elapsed() < 500) {
                                                  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                                                  // The QPointer turns null when the widget is
                                                  // deleted. Gone or hidden both mean that the offset
                                                  // was stored and the window has ended, so there is
                                                  // nothing to record or cancel.
                                                  if (!shown || !shown->isVisible())
                                                      return;
                                                  if (dialog.IsWaiting() || dialog.GetDeviceWorker()->IsBusy())
                                                      calm.restart();
                                              }
                                              // The window is still open after the calm period, so
                                              // the value was refused. The second 2 in the list
                                              // shows that it did not change its step.
                                              steps.push_back(dialog.GetStep());
                                              KartoCalEditClick(w, "bCancel");
                                          }});
        // The reference is taken at the blade step, so it must be the cross position in both
        // cases, also when the result is refused.
        EXPECT_EQ(dialog.m_nReferenceX, 5000) << c.name;
        EXPECT_EQ(dialog.m_nReferenceY, 3000) << c.name;
        EXPECT_EQ(m_Model.m_Settings.m_nLaserOffsetX, c.x) << c.name;
        EXPECT_EQ(m_Model.m_Settings.m_nLaserOffsetY, c.y) << c.name;
        EXPECT_EQ(Mivo_GetPointerOffsetX(), c.x) << c.name;
        if (c.stored) {
            EXPECT_EQ(code, int64_t(QV_FourCC("ok  "))) << c.name;
            EXPECT_EQ(steps, (std::vector<int64_t>{1, 2})) << c.name;
            EXPECT_EQ(Mivo_GetPointerOffsetY(), c.y) << c.name;
            EXPECT_EQ(boxes.GetCount(), 0u) << c.name;
        } else {
            EXPECT_EQ(code, int64_t(QV_FourCC("not!"))) << c.name;
            EXPECT_EQ(steps, (std::vector<int64_t>{1, 2, 2})) << c.name << ": the window stays at its step";
            ASSERT_EQ(boxes.GetCount(), 1u) << c.name;
            EXPECT_EQ(boxes.GetShown()[0].text,
                      "The X value must lie between -2000 and 2000. Type a value in that range.")
                << c.name;
        }
        // The next case uses the same driver and fake, so the job is ended here. The record is
        // cleared only after the line has gone quiet; bytes still on their way would otherwise
        // turn up in the next case.
        m_Device.CloseJob();
        m_Cutter.ReceivedWhenQuiet();
        m_Cutter.ClearReceived();
    }
}

TEST_F(KartoCal1Test, PreviousFromTheLaserStepPutsTheLaserOutFirst)
{
    CQV_MivoDovrelKarto1CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
    std::string beforeBack, afterBack;
    int64_t stepAfter = -1;
    Run(dialog, {[&](QWidget* w) { KartoCalEditClick(w, "bNxt"); },
                 [&](QWidget* w) { KartoCalEditClick(w, "bNxt"); },
                 [&](QWidget* w) {
                     // Waiting for quiet here takes in the whole of the cross. Clearing the record
                     // after it leaves just the effect of Previous for the next step.
                     beforeBack = m_Cutter.ReceivedWhenQuiet();
                     m_Cutter.ClearReceived();
                     KartoCalEditClick(w, "bPrv");
                 },
                 [&](QWidget* w) {
                     stepAfter = dialog.GetStep();
                     afterBack = m_Cutter.ReceivedWhenQuiet();
                     KartoCalEditClick(w, "bCancel");
                 }});
    EXPECT_NE(beforeBack.find("!POF;"), std::string::npos) << "the cross was cut: " << beforeBack;
    // An exact match and not a search: going back sends the laser-off command and nothing else.
    EXPECT_EQ(afterBack, "!LOF;");
    EXPECT_EQ(stepAfter, 1);
}

TEST_F(KartoCal1Test, NoMatStaysAtTheIntroductionWithTheReasonInWords)
{
    // The fake reports itself as not ready, which the driver's check at the introduction takes as
    // no mat.
    m_Cutter.m_bReady = false;
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoDovrelKarto1CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
    int64_t step = -1;
    Run(dialog, {[&](QWidget* w) { KartoCalEditClick(w, "bNxt"); },
                 [&](QWidget* w) {
                     step = dialog.GetStep();
                     KartoCalEditClick(w, "bCancel");
                 }});
    EXPECT_EQ(step, 0);
    // At least one box, as the count is not the point here; the first must name the mat as the
    // reason. Step 0 above shows that the introduction is still open.
    ASSERT_GE(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, "Mat Not Loaded");
}

// The calibration's driver calls wait on the worker: the main thread's 10 ms timer
// keeps its pace while the cutter says nothing, and Cancel ends the wait within half
// a second with the window at its step.
TEST_F(KartoCal1Test, ASilentCutterKeepsTheWindowFreeAndCancelEndsTheWait)
{
    CQV_MivoDovrelKarto1CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
    mivora_test::MainThreadPace pace;
    int64_t step = -1;
    Run(dialog,
                 {[&](QWidget* w) { KartoCalEditClick(w, "bNxt"); },
                  [&](QWidget* w) {
                      // Silenced only now, because the introduction's own query has to succeed for
                      // the window to reach step 1. No device work is running when a step starts,
                      // so the fields can be changed here.
                      m_Cutter.m_bSilent = true;
                      // Far longer than the test lasts, so an end within 500 ms of the cancel
                      // cannot be the reply time running out.
                      m_Device.m_nQueryReplyMs = 20000;
                      // Begins before the click, so a block inside the click's handler counts
                      // towards the worst gap. The cancel comes 1500 ms in, late enough for the
                      // progress window to have appeared.
                      pace.Start(1500, [&] { dialog.GetDeviceWorker()->Cancel(); });
                      KartoCalEditClick(w, "bNxt");
                  },
                  [&](QWidget* w) {
                      pace.Stop();
                      step = dialog.GetStep();
                      // The cutter answers again and the reply time is short before the window is
                      // closed, so the closing and TearDown are not held up by a silent line.
                      m_Cutter.m_bSilent = false;
                      m_Device.m_nQueryReplyMs = 3000;
                      KartoCalEditClick(w, "bCancel");
                  }});
    // Shows that the cancel was really timed; a negative value would slip through the "less than
    // 500" check that follows.
    EXPECT_GE(pace.CancelTookMs(), 0);
    EXPECT_LT(pace.CancelTookMs(), 500) << "Cancel ended the driver's wait";
    EXPECT_LT(pace.WorstGapMs(), mivora_test::kMainThreadStallMs) << "the main thread kept its 10 ms timer";
    EXPECT_EQ(step, 1) << "the window stays at its step";
    EXPECT_EQ(dialog.GetDeviceWorker()->GetProgressShownCount(), 1) << "the progress window came after half a second";
}

TEST_F(KartoCal1Test, ScreenshotOfTheLaserStep)
{
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    CQV_MivoDovrelKarto1CalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
    // Set inside the third step, so it stays false and fails the test when the window does not get
    // as far as the laser step.
    bool saved = false;
    Run(dialog, {[&](QWidget* w) { KartoCalEditClick(w, "bNxt"); },
                 [&](QWidget* w) { KartoCalEditClick(w, "bNxt"); },
                 [&](QWidget* w) {
                     saved = w->grab().save(QString::fromStdString(dir + "/karto1_calibrate_laser.png"));
                     KartoCalEditClick(w, "bCancel");
                 }});
    EXPECT_TRUE(saved);
}

// ---- the second generation's mat origin

TEST(KartoMatOrigin, TheOriginIsTheTrackedHeadLessTheLaserOffset)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    const struct {
        const char* name;
        int64_t headX, headY;
        bool stored;
        int64_t x, y;
    } cases[] = {
        {"head (1500, 1000), offset (-20, 892)", 1500, 1000, true, 1520, 108},
        {"a y below the offset is stored as 0", 1500, 800, true, 1520, 0},
        // Beyond what the settings accept on loading: refused, nothing stored.
        {"an x of 5020 is refused", 5000, 1000, false, 7, 812},
    };
    for (const auto& c : cases) {
        KartoCalEditCutter cutter(60);
        cutter.m_Settings.m_nLaserOffsetX = -20;
        cutter.m_Settings.m_nLaserOffsetY = 892;
        cutter.m_Settings.m_nOriginOffsetX = 7;
        cutter.m_Settings.m_nOriginOffsetY = 812;
        mivora_test::ScriptedMessageBoxes boxes;
        // No workspace and no driver are needed, since StoreOrigin is called directly with the
        // head position and the window is never shown.
        CQV_MivoDovrelKarto2CalibrateMatOriginDialog dialog(nullptr, nullptr, &cutter);
        EXPECT_EQ(dialog.StoreOrigin(c.headX, c.headY), c.stored) << c.name;
        EXPECT_EQ(cutter.m_Settings.m_nOriginOffsetX, c.x) << c.name;
        EXPECT_EQ(cutter.m_Settings.m_nOriginOffsetY, c.y) << c.name;
        EXPECT_EQ(boxes.GetCount(), c.stored ? 0u : 1u) << c.name;
        // The count is checked again because the line above does not stop the test, and indexing
        // an empty list of boxes would be undefined.
        if (!c.stored && boxes.GetCount() == 1) {
            EXPECT_NE(boxes.GetShown()[0].text.find("between -5000 and 5000"), std::string::npos) << c.name;
        }
    }
}

// Next at the introduction only turns the page; Previous is held at the first step.
// (The device steps run against the fake cutter in the Karto 2 calibration tests.)
TEST(KartoMatOrigin, TheIntroductionTurnsThePageAndPreviousStopsAtTheFirst)
{
    QV_TestQtApp();
    CQV_MivoCutter_DovrelKarto2 model;
    KartoCalEditCutter cutter(60);
    // The driver is there for the window to hold. The test checks at the end that turning these
    // pages did not open it.
    CQV_MivoDeviceDovrelKarto2 driver(&model);
    CQV_MivoDovrelKarto2CalibrateMatOriginDialog dialog(nullptr, &driver, &cutter);
    std::vector<int64_t> steps;
    auto s = std::make_shared<KartoCalEditSteps>();
    s->dialog = &dialog;
    s->steps = {[&](QWidget* w) {
                    auto* previous = w->findChild<QPushButton*>("bPrv");
                    ASSERT_NE(previous, nullptr);
                    EXPECT_FALSE(previous->isEnabled());
                    KartoCalEditClick(w, "bNxt");
                    // Read in the same step as the click: the introduction has no device work, so
                    // the page has turned by the time click() returns.
                    steps.push_back(dialog.GetStep());
                    // Called directly, twice, because the button is disabled at the first step and
                    // a click would not get through. The first call goes from 1 to 0 and the
                    // second must stay at 0.
                    dialog.OnPrevious();
                    dialog.OnPrevious();
                    steps.push_back(dialog.GetStep());
                },
                [&](QWidget* w) { KartoCalEditClick(w, "bCancel"); }};
    QTimer::singleShot(0, [s] { KartoCalEditRunNext(s); });
    const int64_t code = dialog.DoModal(QV_GetAppInstance(), CQV_MivoDovrelKarto2CalibrateMatOriginDialog::kController,
                                        nullptr, 2958, nullptr);
    // This test starts the window itself and not through KartoCalEditRun, so it also has to retire
    // the steps left over.
    s->next = s->steps.size();
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_EQ(steps, (std::vector<int64_t>{1, 0}));
    EXPECT_FALSE(driver.m_bOpened) << "no device work at the first pages";
}

TEST(KartoMatOrigin, ScreenshotOfTheIntroduction)
{
    QV_TestQtApp();
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    KartoCalEditCutter cutter(60);
    // The introduction can be shown without a workspace or a driver, so a cutter with settings is
    // enough for the picture.
    CQV_MivoDovrelKarto2CalibrateMatOriginDialog dialog(nullptr, nullptr, &cutter);
    bool saved = false;
    auto s = std::make_shared<KartoCalEditSteps>();
    s->dialog = &dialog;
    s->steps = {[&](QWidget* w) {
        saved = w->grab().save(QString::fromStdString(dir + "/karto2_mat_origin.png"));
        KartoCalEditClick(w, "bCancel");
    }};
    QTimer::singleShot(0, [s] { KartoCalEditRunNext(s); });
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoDovrelKarto2CalibrateMatOriginDialog::kController, nullptr, 2958,
                   nullptr);
    s->next = s->steps.size();
    EXPECT_TRUE(saved);
}

// ---- the oldest line's calibration, the laser warning and the windows' outlets

// The oldest line's window works on a driver its caller opened: the introduction
// only checks the mat, the finish stores the travel and leaves the job running.
TEST_F(KartoCal1Test, TheOldestLineCalibratesOnAnOpenDriverAndLeavesItOpen)
{
    m_Model.m_Settings.m_nLaserOffsetX = 855;
    m_Model.m_Settings.m_nLaserOffsetY = 0;
    // The caller's part: the job must be open before the window starts, because this window does
    // not open one itself.
    ASSERT_TRUE(m_Device.OpenForControl(m_Workspace.GetCurrentData(), nullptr));
    // Raised first, so that finding it cleared at the end proves that the finish did it.
    g_bMivoShowLaserWarning = true;
    // Accepted by the same Run as the newer first-generation window and shown under that window's
    // controller name, so the pages and button tags are the same.
    CQV_MivoDovrelKartoCalibrateDialog dialog(&m_Workspace, &m_Device, &m_Model);
    // Starts as true, the wrong answer, so the check fails when the first step does not get to
    // read the button.
    bool editShown = true;
    std::vector<int64_t> steps;
    const int64_t code = Run(dialog, {[&](QWidget* w) {
                                          auto* edit = w->findChild<QPushButton*>("bEdt");
                                          ASSERT_NE(edit, nullptr);
                                          editShown = edit->isVisible();
                                          KartoCalEditClick(w, "bNxt");
                                      },
                                      [&](QWidget* w) {
                                          steps.push_back(dialog.GetStep());
                                          m_Cutter.m_nHeadX = 5000;
                                          m_Cutter.m_nHeadY = 3000;
                                          KartoCalEditClick(w, "bNxt");
                                      },
                                      [&](QWidget* w) {
                                          steps.push_back(dialog.GetStep());
                                          // The same travel as in the newer window's test, 40 and
                                          // -10 from the cross, so both must arrive at 895 and
                                          // -10.
                                          m_Cutter.m_nHeadX = 5040;
                                          m_Cutter.m_nHeadY = 2990;
                                          KartoCalEditClick(w, "bNxt");
                                      }});
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_FALSE(editShown) << "no offset editor to ask for";
    EXPECT_EQ(steps, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(m_Model.m_Settings.m_nLaserOffsetX, 895);
    EXPECT_EQ(m_Model.m_Settings.m_nLaserOffsetY, -10);
    EXPECT_EQ(Mivo_GetPointerOffsetX(), 895);
    // The opposite of a window that opens its own driver: closing here would end a job that the
    // caller goes on using. TearDown closes it.
    EXPECT_TRUE(m_Device.m_bOpened) << "the caller's job is left running";
    EXPECT_FALSE(g_bMivoShowLaserWarning) << "a finished calibration clears the warning";
    // The flag is global and the finish has cleared it, so it is put back for the tests that
    // follow.
    g_bMivoShowLaserWarning = true;
}

TEST(KartoLaserWarning, TheBoxDecidesWhetherTheWarningComesAgain)
{
    QV_TestQtApp();
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    // In the third case the window is cancelled with the box ticked, and the warning is still
    // switched off: the box counts on both ways out.
    const struct {
        bool check;
        const char* button;
        uint64_t code;
        bool showAgain;
    } cases[] = {
        {true, "bOk", QV_FourCC("ok  "), false},
        {false, "bOk", QV_FourCC("ok  "), true},
        {true, "bCancel", QV_FourCC("not!"), false},
    };
    bool saved = false;
    std::string label;
    for (const auto& c : cases) {
        // Set to the opposite of what the case expects, so a window that does not write the flag
        // fails in each of the three cases.
        g_bMivoShowLaserWarning = !c.showAgain;
        CQV_MivoCalibrateLaserWarningDialog dialog;
        auto s = std::make_shared<KartoCalEditSteps>();
        s->dialog = &dialog;
        s->steps = {[&](QWidget* w) {
            ASSERT_NE(w, nullptr);
            auto* box = w->findChild<QCheckBox*>("cDwm");
            ASSERT_NE(box, nullptr);
            box->setChecked(c.check);
            if (auto* text = w->findChild<QLabel*>("sWrn"))
                label = text->text().toStdString();
            // One picture is enough, so later cases skip it once the first has been saved. It is
            // taken before the click, while the window is still open.
            if (!saved)
                saved = w->grab().save(QString::fromStdString(dir + "/karto_laser_warning.png"));
            KartoCalEditClick(w, c.button);
        }};
        QTimer::singleShot(0, [s] { KartoCalEditRunNext(s); });
        const int64_t code =
            dialog.DoModal(QV_GetAppInstance(), CQV_MivoCalibrateLaserWarningDialog::kController, nullptr, 0, nullptr);
        s->next = s->steps.size();
        EXPECT_EQ(code, int64_t(c.code)) << c.button;
        EXPECT_EQ(g_bMivoShowLaserWarning, c.showAgain) << c.button << " checked " << c.check;
    }
    EXPECT_TRUE(saved);
    // A search for a single word, so the text of the warning can be reworded as long as it still
    // speaks of the laser.
    EXPECT_NE(label.find("laser"), std::string::npos) << label;
    g_bMivoShowLaserWarning = true;
}

// Each laser window's controller finds its outlets by tag.
TEST(KartoCalibrateWindows, TheControllersHoldTheirOutlets)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    CQV_MivoCutter_Dovrel model1;
    CQV_MivoCutter_DovrelKarto2 model2;
    CQV_MivoDeviceDovrelKarto driver1(&model1);
    CQV_MivoDeviceDovrelKarto2 driver2(&model2);
    KartoCalEditCutter cutter(60);
    // Workspaces are left null and the drivers are not opened: the windows are cancelled at their
    // first page, before device work begins.
    CQV_MivoDovrelKarto1CalibrateDialog cal1(nullptr, &driver1, &model1);
    CQV_MivoDovrelKarto2CalibrateDialog cal2(nullptr, &driver2, &cutter);
    CQV_MivoDovrelKarto2CalibrateMatOriginDialog origin(nullptr, &driver2, &cutter);
    const struct {
        CQV_Dialog* dialog;
        const char* controller;
        // The pairs are separated by single blanks and compared as one string, so their order
        // counts. Where a list is split over two literals, the blank at the end of the first is
        // part of the text.
        const char* outlets;
    } cases[] = {
        {&cal1, CQV_MivoDovrelKarto1CalibrateDialog::kController,
         "m_controlHelp=uHlp m_controlBladeMover=uDir m_buttonNext=bNxt m_buttonPrev=bPrv m_buttonLaserOn=bLaz "
         "m_buttonLoadMat=bMat"},
        {&cal2, CQV_MivoDovrelKarto2CalibrateDialog::kController,
         "m_controlHelp=uHlp m_controlBladeMover=uDir m_buttonNext=bNxt m_buttonPrev=bPrv m_buttonLaserOn=bLaz "
         "m_buttonLoadMat=bMat m_buttonUnloadMat=bUnm"},
        {&origin, CQV_MivoDovrelKarto2CalibrateMatOriginDialog::kController,
         "m_controlHelp=uHlp m_controlBladeMover=uDir m_buttonNext=bNxt m_buttonPrev=bPrv "
         "m_buttonCalibrateLaser=bLzr m_buttonLoadMat=bMat m_buttonUnloadMat=bUnm"},
    };
    for (const auto& c : cases) {
        std::string outlets;
        auto s = std::make_shared<KartoCalEditSteps>();
        s->dialog = c.dialog;
        s->steps = {[&](QWidget* w) {
            // Read while the window is up, since the outlets are bound to the widgets of a running
            // window. Cancel then ends the run, and the next case shows its own window.
            outlets = QV_BoundWindowOutlets(c.dialog);
            KartoCalEditClick(w, "bCancel");
        }};
        QTimer::singleShot(0, [s] { KartoCalEditRunNext(s); });
        c.dialog->DoModal(QV_GetAppInstance(), c.controller, nullptr, 0, nullptr);
        s->next = s->steps.size();
        EXPECT_EQ(outlets, c.outlets) << c.controller;
    }
}
