// Print and Cut in the running program for a KNK Force, on a fake Force on a
// pseudo-terminal whose camera serves a picture made by ImageMagick on loopback: each
// mark is read with the head, then refined by the corner the camera's picture shows;
// a camera that never finishes its picture leaves the picture area empty.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTextBrowser>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceKnkForce.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/JogPadKeys_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/Print2CutMapCheck_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace main_window_knk_force_print2cut {

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kKnkWindow = "CQVNS_MivoKnkForcePrint2CutWindowController";
// The camera picture: 200 x 150 pixels, white, with a black block whose top-left
// corner is 20 pixels right of and 15 below the centre.
constexpr int kKnkCornerDx = 20, kKnkCornerDy = 15;

class MainWindowKnkForcePrint2Cut : public mivora_test::RunningAppTest {
protected:
    void SetUp() override
    {
        RunningAppTest::SetUp();
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_ResetRegMarksTransform();
        int status = -1;
        m_Picture = m_Dir.path + "/corner.jpg";
        mivora_test::RunCommand("convert -size 200x150 xc:white -fill black -draw 'rectangle 120,90 199,149' "
                                "-quality 95 '" + m_Picture + "'",
                                &status);
        ASSERT_EQ(status, 0);
    }
    void TearDown() override
    {
        if (m_pList && m_pCutter)
            m_pList->Remove(m_pCutter, true);
        RunningAppTest::TearDown();
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_ResetRegMarksTransform();
    }
    void Start(const char* statuses)
    {
        m_pLine = std::make_unique<mivora_test::PythonPtyFake>(std::vector<std::string>{
            MivoraTestPath("tests/app/cutting/fake_knkforce.py"), "serve", m_Dir.path + "/received.bin", statuses});
        ASSERT_TRUE(m_pLine->IsReady());
        m_pCamera = std::make_unique<mivora_test::PythonPtyFake>(
            std::vector<std::string>{MivoraTestPath("tests/app/cutting/fake_knkforce.py"), "http", m_Picture});
        ASSERT_TRUE(m_pCamera->IsReady());
        StartRunningApp();
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels,
                                                      MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
        QV_SendMainMenuCommand(QV_FourCC("mDsl"));
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        ASSERT_NE(m_pList, nullptr);
        m_pCutter = new CQV_MivoCutter_KnkForce();
        m_pList->Add(m_pCutter);
        ASSERT_TRUE(m_pList->SetCurrent(m_pCutter));
        CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        mivora_test::UsePenOnSerialLine(*m_pCutter, m_pLine->Path());
        mivora_test::UseStandardBlade(s);
        s.m_Tool0.m_nHolder = QV_HOLDER_BLADE;
        s.m_Serial.nFlowControl = 0;
        // Short reads, so that a silent cutter's 31 polls pass in a few seconds.
        s.m_Serial.nReadTimeout = 20;
        s.GetPortOfKind(QV_PORT_TCP)->strPath = "127.0.0.1";
        s.m_nLaserOffsetX = s.m_nLaserOffsetY = 0;
        s.m_nSensorOffsetX = s.m_nSensorOffsetY = 0;
        ASSERT_NE(dynamic_cast<CQV_MivoRegMarkPositions*>(m_pCutter->GetRegMarks()), nullptr);
    }
    // The Force's driver, once the cut controller made it: short waits, the camera's port.
    void TuneDriver()
    {
        auto* knk = m_pWorkspace->m_pCutUI ? dynamic_cast<CQV_MivoDeviceKnkForce*>(m_pWorkspace->m_pCutUI->m_pDevice)
                                           : nullptr;
        ASSERT_NE(knk, nullptr);
        // A silent cutter's 31 polls then pass in a few seconds.
        knk->m_nReplyWaitMs = 100;
        knk->m_nCameraPort = std::stoi(m_pCamera->Path());
        knk->m_nCameraTimeoutSeconds = 2;
    }
    bool PrintAndCutThroughTheMenu(WindowSteps& steps)
    {
        QV_SendMainMenuCommand(QV_FourCC("mP2c"));
        const bool done = PumpUntil([&] {
            return steps.AllDone() && !QApplication::activeModalWidget() &&
                   !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
        });
        steps.Stop();
        EXPECT_TRUE(done) << steps.Waiting() << "; messages: " << m_Boxes.GetCount()
                          << (m_Boxes.GetCount() ? " " + m_Boxes.GetShown()[0].text : std::string());
        return done;
    }
    static std::string Next(QWidget* w)
    {
        auto* b = w->findChild<QAbstractButton*>("bNxt");
        return b ? b->text().toStdString() : "";
    }
    static bool Ready(QWidget* w)
    {
        auto* next = w->findChild<QAbstractButton*>("bNxt");
        return QApplication::activeModalWidget() == w && next && next->isEnabled();
    }
    // Next once the window takes presses again, and the wait for its answer.
    static void ClickNext(QWidget* w)
    {
        PumpUntil([&] { return Ready(w); }, 8000);
        mivora_test::ClickShown(w, "bNxt");
        PumpUntil([&] { return false; }, 200);
        PumpUntil([&] { return !w->isVisible() || Ready(w); }, 8000);
    }
    static std::string Hint(QWidget* w)
    {
        auto* hint = w->findChild<QTextBrowser*>("uHlp");
        return hint ? hint->source().fileName().toStdString() : "";
    }
    // True when the camera view shows one colour only: no picture, no cross-hair.
    static bool CameraIsEmpty(QWidget* w)
    {
        QWidget* camera = w->findChild<QWidget*>("uCam");
        if (!camera)
            return false;
        const QImage shot = camera->grab().toImage();
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                if (shot.pixel(x, y) != shot.pixel(0, 0))
                    return false;
        return true;
    }

    void ExpectNoPicture(const char* statuses);

    mivora_test::TempDir m_Dir;
    std::string m_Picture;
    std::unique_ptr<mivora_test::PythonPtyFake> m_pLine, m_pCamera;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutter* m_pCutter = nullptr;  // owned by the list
};

// Every mark: Next keeps the head's position, the camera's picture shows the corner
// 20 and 15 pixels off its centre, Next adds that offset (20/7 device units a pixel),
// and the correction is computed from the marks so read.
TEST_F(MainWindowKnkForcePrint2Cut, EachMarkIsRefinedByTheCornerInTheCameraPicture)
{
    Start("4");
    std::string introHint, cameraHint, lastNext;
    bool pictureShown = false;
    const std::string shot = ::testing::TempDir() + "knk_force_camera_reading.png";
    WindowSteps steps;
    steps.Add(kKnkWindow, [&] { return VisibleWindowNamed(kKnkWindow); }, [&](QWidget* w) {
        TuneDriver();
        introHint = Hint(w);
        ClickNext(w);  // introduction -> top left, head
        ClickNext(w);  // head kept -> camera over it, picture
        cameraHint = Hint(w);
        pictureShown = !CameraIsEmpty(w);
        w->grab().save(QString::fromStdString(shot));
        for (int i = 0; i < 8 && w->isVisible() && Next(w) != "Cut"; ++i)
            ClickNext(w);
        lastNext = Next(w);
        if (w->isVisible())
            ClickNext(w);
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(introHint, "intro.html");
    EXPECT_EQ(cameraHint, "regmarkTL2.html");
    EXPECT_TRUE(pictureShown) << "the camera's picture with its cross-hair";
    EXPECT_EQ(lastNext, "Cut");
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    // The measured corners, as handed to the mark set, against the designed ones (read
    // positions: 1 top left, 2 top right, 3 bottom right).
    auto* marks = dynamic_cast<CQV_MivoRegMarkPositions*>(m_pCutter->GetRegMarks());
    ASSERT_NE(marks, nullptr);
    const double unitsPerPixel = 20.0 / 7.0;
    const double off[3][2] = {{marks->m_fReadX[0] - marks->m_fTopLeftX, marks->m_fReadY[0] - marks->m_fTopLeftY},
                              {marks->m_fReadX[1] - marks->m_fTopRightX, marks->m_fReadY[1] - marks->m_fTopRightY},
                              {marks->m_fReadX[2] - marks->m_fBottomRightX,
                               marks->m_fReadY[2] - marks->m_fBottomRightY}};
    // The first mark: where the window predicts it on the mat, plus the picture's corner
    // (found within two picture pixels of where ImageMagick drew it).
    double wm = 0, hm = 0;
    m_pWorkspace->GetCurrentData()->GetMatSizeInches(&wm, &hm);
    const double predictedX = m_pCutter->InternalToDeviceX(hm * 96.0) - marks->m_fBottomRightX;
    const double predictedY = m_pCutter->InternalToDeviceY(wm * 96.0) - marks->m_fBottomRightY;
    const double cx = off[0][0] - predictedX, cy = off[0][1] - predictedY;
    EXPECT_NEAR(cx, kKnkCornerDx * unitsPerPixel, 2 * unitsPerPixel);
    EXPECT_NEAR(cy, kKnkCornerDy * unitsPerPixel, 2 * unitsPerPixel);
    // Each later mark is predicted from the one read before it, and its picture adds the
    // same corner again (the head's moves are whole units).
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(off[i][0] - off[i - 1][0], cx, 3.0);
        EXPECT_NEAR(off[i][1] - off[i - 1][1], cy, 3.0);
    }
    EXPECT_TRUE(std::isfinite(g_MivoRegMarksTransform.scaleX) && g_MivoRegMarksTransform.scaleX != 1.0)
        << "the correction was computed from the marks read";
    EXPECT_TRUE(m_pCutter->GetRegMarks()->GetShow());
}

// The camera step of a reading whose camera gives no picture: the picture area stays
// empty, the user is told in words, and no correction is kept when the user cancels.
void MainWindowKnkForcePrint2Cut::ExpectNoPicture(const char* statuses)
{
    Start(statuses);
    bool empty = false;
    std::string cameraHint;
    WindowSteps steps;
    steps.Add(kKnkWindow, [&] { return VisibleWindowNamed(kKnkWindow); }, [&](QWidget* w) {
        TuneDriver();
        ClickNext(w);
        ClickNext(w);
        PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 8000);
        cameraHint = Hint(w);
        empty = CameraIsEmpty(w);
        w->grab().save(QString::fromStdString(::testing::TempDir() + "knk_force_camera_not_ready.png"));
        PumpUntil([&] { return Ready(w); }, 4000);
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(cameraHint, "regmarkTL2.html");
    EXPECT_TRUE(empty) << "no picture and no cross-hair";
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("camera did not finish"), std::string::npos)
        << m_Boxes.GetShown()[0].text;
    EXPECT_EQ(g_MivoRegMarksTransform.offsetX, 0.0);
    EXPECT_EQ(g_MivoRegMarksTransform.offsetY, 0.0);
    EXPECT_FALSE(m_pCutter->GetRegMarks()->GetShow());
    // The camera was polled its 31 times.
    std::ifstream in(m_Dir.path + "/received.bin", std::ios::binary);
    const std::string received((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t polls = 0;
    for (size_t at = received.find("eye_progress;"); at != std::string::npos; at = received.find("eye_progress;", at + 1))
        ++polls;
    EXPECT_EQ(polls, 31u) << received;
}

// The cutter falls silent once the camera is told to take its picture: no poll is answered.
TEST_F(MainWindowKnkForcePrint2Cut, ACutterSilentMidReadingStopsInWordsAndKeepsNoCorrection)
{
    ExpectNoPicture("4,mute_at_eye");
}

// The camera says 50 per cent on every one of its 31 polls.
TEST_F(MainWindowKnkForcePrint2Cut, ACameraNotReadyInItsPollsShowsNoPicture)
{
    ExpectNoPicture("4,eye=50");
}

}  // namespace main_window_knk_force_print2cut

namespace main_window_knk_force_print2cut {

constexpr double kKnkTurn = 1.0, kKnkScale = 1.003, kKnkShiftX = 30.0, kKnkShiftY = -20.0;  // device units

// The user puts the head on each printed mark, the sheet lying moved by a known shift,
// turned by 1 degree and printed 0.3 per cent large, and the camera refines each mark
// by the same picture: the cut then sent, decoded from its bytes, is the plain cut of
// the design under that map within 0.05 mm.
TEST_F(MainWindowKnkForcePrint2Cut, TheCutFollowsTheTurnedScaledAndShiftedMarks)
{
    Start("4");
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    s.m_nJogSteps[2] = 1;
    s.m_nJogSteps[3] = 16;
    // No blade-offset swivels, so that both cuts hold the design's own points.
    s.m_Tool0.m_dBladeOffset = 0;
    s.m_Tool0.m_nBladeOffsetIndex = 0;
    if (CQV_MivoBladePreset* blade = s.m_Tool0.GetBladePreset())
        blade->m_nBladeOffset = blade->m_nBladeOffsetIndex = 0;
    auto* marks = dynamic_cast<CQV_MivoRegMarkPositions*>(m_pCutter->GetRegMarks());
    ASSERT_NE(marks, nullptr);
    int headSteps = 0;
    double worstLanding = 0;
    WindowSteps steps;
    steps.Add(kKnkWindow, [&] { return VisibleWindowNamed(kKnkWindow); }, [&](QWidget* w) {
        TuneDriver();
        auto* knk = dynamic_cast<CQV_MivoDeviceKnkForce*>(m_pWorkspace->m_pCutUI->m_pDevice);
        ClickNext(w);  // introduction -> top left, head
        const double cx = (marks->m_fTopLeftX + marks->m_fBottomRightX) / 2;
        const double cy = (marks->m_fTopLeftY + marks->m_fBottomRightY) / 2;
        const double r = kKnkTurn * M_PI / 180.0;
        // Head to design for an upright page: counted back from the cut area's far corner.
        const double farX = m_pCutter->InternalToDeviceX(g_MivoCutOrientation.areaHeight * 96.0);
        const double farY = m_pCutter->InternalToDeviceY(g_MivoCutOrientation.areaWidth * 96.0);
        for (int i = 0; i < 12 && w->isVisible(); ++i) {
            PumpUntil([&] { return Ready(w); }, 8000);
            const std::string page = Hint(w);
            const bool head = page.find('2') == std::string::npos && page != "intro.html";
            if (head) {
                // The mark of this step, where the sheet put it.
                const std::string corner = page.substr(7, 2);
                const double dx = corner == "TL" ? marks->m_fTopLeftX
                                  : corner == "TR" ? marks->m_fTopRightX
                                  : corner == "BL" ? marks->m_fBottomLeftX
                                                   : marks->m_fBottomRightX;
                const double dy = corner == "TL" ? marks->m_fTopLeftY
                                  : corner == "TR" ? marks->m_fTopRightY
                                  : corner == "BL" ? marks->m_fBottomLeftY
                                                   : marks->m_fBottomRightY;
                const double mx = cx + kKnkScale * (std::cos(r) * (dx - cx) - std::sin(r) * (dy - cy)) + kKnkShiftX;
                const double my = cy + kKnkScale * (std::sin(r) * (dx - cx) + std::cos(r) * (dy - cy)) + kKnkShiftY;
                mivora_test::JogPadBy(w, std::lround(farX - mx - double(knk->m_nHeadX)),
                                      std::lround(farY - my - double(knk->m_nHeadY)));
                PumpUntil([&] { return false; }, 400);
                PumpUntil([&] { return Ready(w); }, 8000);
                worstLanding = std::max({worstLanding, std::fabs(farX - double(knk->m_nHeadX) - mx),
                                         std::fabs(farY - double(knk->m_nHeadY) - my)});
                ++headSteps;
            }
            ClickNext(w);
        }
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    EXPECT_GE(headSteps, 3);
    EXPECT_LE(worstLanding, 0.5) << "the head stood on each moved mark";
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, kKnkScale, 3e-4);
    EXPECT_NEAR(std::fabs(std::remainder(g_MivoRegMarksTransform.rotation, 360.0)), kKnkTurn, 0.02);
    std::ifstream in(m_Dir.path + "/received.bin", std::ios::binary);
    const std::string corrected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // Then the plain cut of the same design (the correction ends with its job).
    WindowSteps plain;
    plain.Add("cut window", mivora_test::VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    QV_SendMainMenuCommand(QV_FourCC("mCut"));
    ASSERT_TRUE(PumpUntil([&] {
        return plain.AllDone() && !QApplication::activeModalWidget() &&
               !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
    }));
    plain.Stop();
    PumpUntil([] { return false; }, 500);
    std::ifstream again(m_Dir.path + "/received.bin", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    ASSERT_GT(all.size(), corrected.size());
    // The Force leaves out steps of two units or less, which the turn moves, and may
    // start a closed path elsewhere: each corrected point is compared with its plain
    // path, not with a point of it.
    mivora_test::ExpectCutPathsFollowMap(all.substr(corrected.size()), corrected, kKnkScale, kKnkTurn,
                                         0.05 / 25.4 * 1016.0, m_Dir.path);
}

}  // namespace main_window_knk_force_print2cut
