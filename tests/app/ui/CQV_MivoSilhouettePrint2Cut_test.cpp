// The Silhouette print-and-cut reading against a fake GPGL cutter on a pseudo-terminal:
// the cutter's own sensor searches the marks, a failed search is told in words and the
// next press scans again with the later-scan mode, a found set ends with OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoWindowOutlets.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/printcut/CQV_MivoSilhouettePrint2Cut.h"
#include "tests/app/ui/TestWorkspace.h"
#include "tests/support/FakeGpglCutter.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// The ASSERTs return from this helper only, so after a missing window or button the calling step
// carries on and the test is already marked failed.
void SilClick(QWidget* w, const char* name)
{
    ASSERT_NE(w, nullptr);
    auto* button = w->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Puts the real Silhouette driver on the fake cutter's pseudo-terminal, so a test can script the
// cutter's replies and read back the bytes the driver sent. The window, its worker and the driver
// all run for real. Run feeds a test's steps into the modal window.
class SilhouetteReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        ASSERT_TRUE(m_Line.IsReady());
        // The scale is static and so outlives this fixture; TearDown sets it back to 1 for the
        // tests that follow.
        CQV_MivoDevice::s_nSleepScale = 0;
        // An earlier test in the same process may have left the user list behind, so it is created
        // only when it is missing.
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        // The list gets the address of a fixture member, so TearDown has to take it out again
        // before the fixture is destroyed.
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        CQV_MivoCutterSettings& s = *m_Model.GetSettings();
        // The serial bit is added to the mask without clearing the connection kinds the model
        // already has.
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Line.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        m_Data.m_MatWidth = m_Data.m_MatHeight = 12000;
        // The downcast holds because m_Model is the Silhouette model. The fixture owns the device;
        // the dialogs get only a raw pointer to it.
        m_pDevice.reset(static_cast<CQV_MivoDeviceSilhouette*>(m_Model.CreateDevice()));
        // Both values are set before any search starts, because the silent-cutter test has to sit
        // out the whole wait.
        m_pDevice->m_nSearchMarginMs = 1500;
        m_pDevice->m_nScanUnitsPerSecond = 1000000;
        // One colour group gives the finished reading one cut job, the count the first test
        // expects.
        m_Jobs.m_CutByColor.m_ColorGroups.m_Groups.push_back(new CQV_MivoCutByColor::CUT_COLOR);
    }
    void TearDown() override
    {
        if (m_pDevice)
            m_pDevice->CloseJob();
        // The device goes while its model is still alive and listed; only then does the model
        // leave the list.
        m_pDevice.reset();
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
    }

    // Runs the steps on the window, each once no driver call is waiting.
    int64_t Run(CQV_MivoSilhouettePrint2CutDialog& dialog, std::vector<std::function<void(QWidget*)>> steps)
    {
        // The step list and the position are shared, because each timer holds its own copy of the
        // function and all copies must advance the same position.
        auto list = std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(steps));
        auto at = std::make_shared<size_t>(0);
        // The function captures the pointer to itself so that it can schedule itself again. That
        // is a reference cycle, broken by clearing *next once the window has closed.
        auto next = std::make_shared<std::function<void()>>();
        *next = [list, at, next, &dialog] {
            // A timer can still be pending when the window ends. Run then sets the position to the
            // end, so a late call returns here before it touches the dialog reference, which may
            // be gone.
            if (*at >= list->size())
                return;
            // While a driver call is under way the step is not used up; the same one is tried
            // again 10 ms later. A step can therefore read the result of the press made in the
            // step before it.
            if (dialog.IsWaiting() || dialog.GetDeviceWorker()->IsBusy()) {
                QTimer::singleShot(10, *next);
                return;
            }
            const size_t i = (*at)++;
            (*list)[i](dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr);
            // The next turn is scheduled after the step has returned, so two steps never overlap.
            QTimer::singleShot(10, *next);
        };
        // Set before DoModal, which does not return until the window closes; the steps run from
        // inside its event loop.
        QTimer::singleShot(0, *next);
        const int64_t code =
            dialog.DoModal(QV_GetAppInstance(), CQV_MivoSilhouettePrint2CutDialog::kController, nullptr, 2152, nullptr);
        *at = list->size();
        *next = nullptr;
        return code;
    }
    // The mark searches the cutter received: each "TB23" command with whether a move
    // near the first mark came before it.
    std::vector<bool> SearchesWithMove(const std::string& bytes)
    {
        // Each "TB55,1" opens a stretch that ends at the next "TB23". For example "TB55,1", \x03,
        // "M10,10", \x03, "TB23" gives {true}, and without the M command it gives {false}. Going
        // on at + 6 skips the six characters just matched. An opening with no search after it ends
        // the count.
        std::vector<bool> out;
        for (size_t at = bytes.find("TB55,1"); at != std::string::npos; at = bytes.find("TB55,1", at + 6)) {
            const size_t search = bytes.find("TB23", at);
            if (search == std::string::npos)
                break;
            // The \x03 ends the command before, so this finds an M only at the start of a command.
            // M is no hex digit, so the escape stops after 03.
            out.push_back(bytes.substr(at, search - at).find("\x03M") != std::string::npos);
        }
        return out;
    }

    // Declared before the model and the device, so it is destroyed after them.
    FakeGpglCutter m_Line;
    CQV_MivoCutter_Silhouette m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    std::unique_ptr<CQV_MivoDeviceSilhouette> m_pDevice;
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoData m_Data{nullptr};
    CUT_JOB_LIST m_Jobs;
    PRINT2CUT_PASS_STATE m_Reading;
};

} // namespace

// A failed search says so in words and leaves the window usable; the next press scans
// again with the later-scan mode; after a found set the same press ends with OK and
// the material controls are stored.
TEST_F(SilhouetteReadTest, AFailedScanIsToldAndTheNextPressScansAgainThenEndsWithOk)
{
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoSilhouettePrint2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, m_pDevice.get(), &m_Reading);
    std::vector<int> modes;
    std::vector<bool> found;
    std::string detecting, nextTitle;
    bool usableAfterFailure = false;
    const int64_t code = Run(dialog, {[&](QWidget* w) {
                                          // The mode is read before the press, since the outcome
                                          // of the scan changes it: 2 at first, 6 after the failed
                                          // one.
                                          modes.push_back(dialog.NextScanMode());
                                          // The reply is scripted before the click that starts the
                                          // search. This one makes the search fail; " 0,0" in the
                                          // next step makes it succeed.
                                          m_Line.Script({" 1\x03"});
                                          SilClick(w, "bNxt");
                                      },
                                      [&](QWidget* w) {
                                          // Run has waited for the driver, so this is the result
                                          // of the first search.
                                          found.push_back(dialog.MarksFound());
                                          usableAfterFailure = w->findChild<QPushButton*>("bNxt")->isEnabled();
                                          modes.push_back(dialog.NextScanMode());
                                          m_Line.Script({" 0,0\x03"});
                                          SilClick(w, "bNxt");
                                      },
                                      [&](QWidget* w) {
                                          found.push_back(dialog.MarksFound());
                                          detecting = w->findChild<QLabel*>("sDet")->text().toStdString();
                                          nextTitle = w->findChild<QPushButton*>("bNxt")->text().toStdString();
                                          // The same button as before, but with the marks found it
                                          // ends the window instead of scanning.
                                          SilClick(w, "bNxt");
                                      }});
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(modes, (std::vector<int>{2, 6}));
    EXPECT_EQ(found, (std::vector<bool>{false, true}));
    EXPECT_TRUE(usableAfterFailure);
    EXPECT_EQ(dialog.GetScanCount(), 2);
    EXPECT_EQ(detecting, "The registration marks were found.");
    EXPECT_EQ(nextTitle, "Cut");
    // An ASSERT, because the next line reads the first box.
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("did not find the registration marks"), std::string::npos)
        << boxes.GetShown()[0].text;
    const std::string sent = m_Line.ReceivedWhenQuiet();
    EXPECT_EQ(SearchesWithMove(sent), (std::vector<bool>{true, true})) << "modes 2 and 6 move near the first mark";
    EXPECT_EQ(m_Jobs.m_Jobs.size(), 1u) << "one cut job of the included objects";
}

// A jog of the pad makes the next search start where the blade stands (mode 1, no
// move); Calibrate ends the reading without storing the material controls.
TEST_F(SilhouetteReadTest, AJoggedHeadScansWhereItStandsAndCalibrateEndsWithoutSaving)
{
    CQV_MivoSilhouettePrint2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, m_pDevice.get(), &m_Reading);
    // Starts at a value the test does not expect, so a step that never ran shows up as a failure.
    int mode = 0;
    size_t before = 0;
    const int64_t jobsBefore = int64_t(m_Jobs.m_Jobs.size());
    const int64_t code = Run(dialog, {[&](QWidget*) {
                                          // The jog goes straight to the device, and the window
                                          // still has to notice that the head was moved.
                                          m_pDevice->JogLeft();
                                          m_pDevice->JogStop();
                                          mode = dialog.NextScanMode();
                                          // Counted after the jog and before the scan, so that
                                          // cutting the received bytes here leaves out what the
                                          // jog itself sent.
                                          before = m_Line.Received().size();
                                          m_Line.Script({" 0,0\x03"});
                                          dialog.Scan();
                                      },
                                      [&](QWidget*) { dialog.OnCommand(QV_FourCC("bCal"), nullptr); }});
    EXPECT_EQ(code, int64_t(QV_FourCC("bCal")));
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(SearchesWithMove(m_Line.ReceivedWhenQuiet().substr(before)), (std::vector<bool>{false}));
    EXPECT_EQ(int64_t(m_Jobs.m_Jobs.size()), jobsBefore) << "Calibrate stores nothing";
}

// A cutter that says nothing mid-search: the bounded wait ends, the window says so in
// words, no marks count as found and Cancel ends the reading.
TEST_F(SilhouetteReadTest, ASilentCutterMidSearchIsToldAndKeepsNoMarks)
{
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoSilhouettePrint2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, m_pDevice.get(), &m_Reading);
    // Starts as true, so the check for false also proves that the second step ran.
    bool found = true;
    const int64_t code = Run(dialog, {[&](QWidget* w) {
                                          // Silenced before the press, so the search gets no
                                          // answer. The next step runs only once the driver has
                                          // given up waiting.
                                          m_Line.m_bSilent = true;
                                          SilClick(w, "bNxt");
                                      },
                                      [&](QWidget* w) {
                                          found = dialog.MarksFound();
                                          // The cutter answers again before Cancel, so closing the
                                          // window does not meet the same silence.
                                          m_Line.m_bSilent = false;
                                          SilClick(w, "bCancel");
                                      }});
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_FALSE(found);
    EXPECT_EQ(boxes.GetCount(), 1u);
}

TEST_F(SilhouetteReadTest, TheWindowHoldsItsOutletsAndItsScreenshotIsWords)
{
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    CQV_MivoSilhouettePrint2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, m_pDevice.get(), &m_Reading);
    std::string outlets;
    // The two visibility flags start as true, so that false can only come from the window.
    bool saved = false, scanShown = true, detectShown = true;
    Run(dialog, {[&](QWidget* w) {
                     // Everything is read inside the step, while the window is still open.
                     outlets = QV_BoundWindowOutlets(&dialog);
                     scanShown = w->findChild<QPushButton*>("bScn")->isVisible();
                     detectShown = w->findChild<QLabel*>("sDet")->isVisible();
                     saved = w->grab().save(QString::fromStdString(dir + "/silhouette_print2cut.png"));
                     SilClick(w, "bCancel");
                 }});
    // The whole string is compared, so order counts too. Cancel is bound by its command "not!",
    // although its widget is found as "bCancel".
    EXPECT_EQ(outlets, "m_controlHelp=uHlp m_controlBladeMover=uDir m_staticDetectingMarks=sDet m_buttonScan=bScn "
                       "m_buttonCancel=not! m_buttonPrint=bPrn m_buttonNext=bNxt");
    EXPECT_FALSE(scanShown) << "Scan shows once the marks were found";
    EXPECT_FALSE(detectShown);
    EXPECT_TRUE(saved);
}
