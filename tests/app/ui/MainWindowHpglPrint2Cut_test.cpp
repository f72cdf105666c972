// Print and Cut in the running program for a Foison cutter (an HPGL cutter with a
// laser pointer) on a fake cutter on a pseudo-terminal: Cutter > Print and Cut...
// opens the manual reading, Next takes the pointer to each mark and reads it, the
// last mark computes the correction and the job is cut; Cancel sends no job.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBrowser>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <utility>
#include <vector>
#include <string>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/JogPadKeys_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/Print2CutMapCheck_p.h"
#include "tests/app/ui/Print2CutThroughTheMenu_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/FakeGpglCutter.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace main_window_hpgl_print2cut {

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

constexpr const char* kWindow = "CQVNS_MivoHpglPrint2CutWindowController";

class MainWindowHpglPrint2Cut : public mivora_test::CutterOnLineTestOn<FakeGpglCutter> {
protected:
    void SetUp() override
    {
        CutterOnLineTestOn::SetUp();
        Mivo_ResetRegMarksTransform();
    }
    void TearDown() override
    {
        CutterOnLineTestOn::TearDown();
        Mivo_ResetRegMarksTransform();
    }
    void Start()
    {
        StartWithDesignAndCutter(new CQV_MivoCutter_Foison());
        m_pCutter->GetSettings()->m_Tool0.m_nHolder = QV_HOLDER_BLADE;
    }
    bool PrintAndCutThroughTheMenu(WindowSteps& steps)
    {
        QV_SendMainMenuCommand(QV_FourCC("mP2c"));
        const bool done = PumpUntil([&] {
            return steps.AllDone() && !QApplication::activeModalWidget() &&
                   !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
        });
        steps.Stop();
        EXPECT_TRUE(done) << steps.Waiting();
        return done;
    }
    static std::string Text(QWidget* w, const char* name)
    {
        if (auto* label = w->findChild<QLabel*>(name))
            return label->text().toStdString();
        if (auto* button = w->findChild<QAbstractButton*>(name))
            return button->text().toStdString();
        return "(no " + std::string(name) + ")";
    }
    // Next, then waits until the device worker has answered (the button is usable).
    static void ClickNextAndWait(QWidget* w, size_t* pSent, FakeGpglCutter& line)
    {
        const size_t before = line.Received().size();
        mivora_test::ClickShown(w, "bNxt");
        PumpUntil([&] { return line.Received().size() > before; }, 4000);
        PumpUntil([&] { return false; }, 300);
        if (pSent)
            *pSent = line.Received().size();
    }

};

// Next leaves the introduction (the cutter opens, the pointer goes to the first mark),
// each Next reads the mark under the pointer and shows it in inches, the last one is
// Cut: the correction is computed from the marks read and the job goes to the cutter.
TEST_F(MainWindowHpglPrint2Cut, NextReadsEachMarkAndCutSendsTheCorrectedJob)
{
    Start();
    std::string title, introNext, firstReading, lastNext, lastReading, lastHint;
    const std::string shot = ::testing::TempDir() + "hpgl_print2cut_reading.png";
    WindowSteps steps;
    steps.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        introNext = Text(w, "bNxt");
        firstReading = Text(w, "sRg1");
        ClickNextAndWait(w, nullptr, m_Line);  // introduction → first mark
        for (int i = 0; i < 6 && Text(w, "bNxt") != "Cut"; ++i)
            ClickNextAndWait(w, nullptr, m_Line);
        lastNext = Text(w, "bNxt");
        if (auto* hint = w->findChild<QTextBrowser*>("uHlp"))
            lastHint = hint->toPlainText().toStdString() + " @ " + hint->source().toString().toStdString();
        lastReading = Text(w, "sRg2");
        w->grab().save(QString::fromStdString(shot));
        mivora_test::ClickShown(w, "bNxt");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(title, "Print and Cut");
    EXPECT_EQ(introNext, "Next");
    EXPECT_EQ(firstReading, "None");
    EXPECT_EQ(lastNext, "Cut");
    EXPECT_NE(lastHint.find("bottom right"), std::string::npos) << lastHint;
    EXPECT_NE(lastReading, "None") << "the second reading is shown in inches";
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    // With the pointer left where the window put it, the marks read are the designed
    // ones moved as a whole: no scale, no turn.
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, 1.0, 1e-3);
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleY, 1.0, 1e-3);
    EXPECT_NEAR(g_MivoRegMarksTransform.rotation, 0.0, 0.05);
    const std::string sent = m_Line.ReceivedWhenQuiet();

    // The pointer moves of the reading, decoded from the bytes: the first mark where the
    // sheet's marks put it, then each mark by its designed distance from the first.
    auto* marks = dynamic_cast<CQV_MivoRegMarkPositions*>(m_pCutter->GetSettings()->GetRegMarks());
    ASSERT_NE(marks, nullptr);
    const size_t cut = sent.find(":H", 2);
    ASSERT_NE(cut, std::string::npos) << sent;
    std::vector<std::pair<long, long>> moves;
    const std::string reading = sent.substr(0, cut);
    const std::regex move("U(-?[0-9]+),(-?[0-9]+);");
    for (auto it = std::sregex_iterator(reading.begin(), reading.end(), move); it != std::sregex_iterator(); ++it)
        moves.emplace_back(std::stol((*it)[1].str()), std::stol((*it)[2].str()));
    ASSERT_EQ(moves.size(), 3u) << "the three marks of the set, each once: " << reading;
    const double tlx = marks->m_fTopLeftX, tly = marks->m_fTopLeftY;
    const double firstX = marks->m_fBottomRightY - tly, firstY = marks->m_fBottomRightX - tlx;
    EXPECT_NEAR(moves[0].first, firstX, 1.0);
    EXPECT_NEAR(moves[0].second, firstY, 1.0);
    EXPECT_NEAR(moves[1].first, firstX - (marks->m_fTopRightY - tly), 1.0);
    EXPECT_NEAR(moves[1].second, firstY - (marks->m_fTopRightX - tlx), 1.0);
    EXPECT_NEAR(moves[2].first, firstX - (marks->m_fBottomRightY - tly), 1.0);
    EXPECT_NEAR(moves[2].second, firstY - (marks->m_fBottomRightX - tlx), 1.0);

    // The marks read are the designed ones moved as a whole: no scale, no turn, and the
    // offset is the move of the marks' middle.
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, 1.0, 1e-3);
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleY, 1.0, 1e-3);
    EXPECT_NEAR(g_MivoRegMarksTransform.rotation, 0.0, 0.05);
    EXPECT_NEAR(g_MivoRegMarksTransform.originX, (marks->m_fTopLeftX + marks->m_fBottomRightX) / 2 / 1016.0, 1e-3);
    EXPECT_NEAR(g_MivoRegMarksTransform.originY, (marks->m_fTopLeftY + marks->m_fBottomRightY) / 2 / 1016.0, 1e-3);
    EXPECT_TRUE(std::isfinite(g_MivoRegMarksTransform.offsetX) && std::isfinite(g_MivoRegMarksTransform.offsetY));
    // Then the job went out with the blade down.
    EXPECT_NE(sent.find(";D", cut), std::string::npos) << "the job was cut: " << sent;
}

// Cancel in the reading lets the cutter go and cuts nothing.
TEST_F(MainWindowHpglPrint2Cut, CancelSendsNoJob)
{
    Start();
    bool shown = false;
    WindowSteps steps;
    steps.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        shown = true;
        ClickNextAndWait(w, nullptr, m_Line);
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_TRUE(shown);
    const std::string sent = m_Line.ReceivedWhenQuiet();
    EXPECT_EQ(sent.find(";D"), std::string::npos) << "no job was cut: " << sent;
    CQV_MivoRegMarksBase* marks = m_pCutter->GetSettings()->GetRegMarks();
    ASSERT_NE(marks, nullptr);
    EXPECT_FALSE(marks->m_bShow) << "Cancel hides the marks again";
}

} // namespace main_window_hpgl_print2cut

namespace main_window_hpgl_print2cut {

// A cutter that cannot be reached: Next on the introduction says so in its window, the
// reading stays on the introduction with nothing read, and no correction is kept.
TEST_F(MainWindowHpglPrint2Cut, AnUnreachableCutterIsToldAndNothingIsRead)
{
    Start();
    mivora_test::UsePenOnSerialLine(*m_pCutter, "/nonexistent/mivora-no-such-port");
    const char* notFound = "CQVNS_MivoCutterNotFoundWindowController";
    std::string notFoundTitle, nextAfter, readingAfter;
    bool clicked = false;
    WindowSteps steps;
    steps.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        clicked = true;
        mivora_test::ClickShown(w, "bNxt");
    });
    steps.Add(notFound, [&] { return VisibleWindowNamed(notFound); }, [&](QWidget* w) {
        notFoundTitle = w->windowTitle().toStdString();
        if (auto* ok = w->findChild<QAbstractButton*>("bOk"))
            ok->click();
        else
            w->close();
    });
    steps.Add("reading again", [&]() -> QWidget* {
        QWidget* w = VisibleWindowNamed(kWindow);
        return w && QApplication::activeModalWidget() == w ? w : nullptr;
    }, [&](QWidget* w) {
        nextAfter = Text(w, "bNxt");
        readingAfter = Text(w, "sRg1");
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(notFoundTitle.empty()) << "the cutter-not-found window was shown";
    EXPECT_EQ(nextAfter, "Next") << "the reading stays on its introduction";
    EXPECT_EQ(readingAfter, "None");
    EXPECT_EQ(g_MivoRegMarksTransform.offsetX, 0.0);
    EXPECT_EQ(g_MivoRegMarksTransform.offsetY, 0.0);
    EXPECT_EQ(g_MivoRegMarksTransform.rotation, 0.0);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "") << "nothing went to the cutter of the line";
}

} // namespace main_window_hpgl_print2cut

namespace main_window_hpgl_print2cut {

// The last pointer position a stretch of Foison bytes left the head at.
std::pair<double, double> LastHeadPosition(const std::string& bytes)
{
    std::pair<double, double> at{0, 0};
    const std::regex move("U(-?[0-9]+),(-?[0-9]+);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), move); it != std::sregex_iterator(); ++it)
        at = {std::stod((*it)[1].str()), std::stod((*it)[2].str())};
    return at;
}

// The user jogs the pointer off the predicted spot at the first two marks: the marks
// read are where the head stood by the bytes sent, and the correction is the one those
// three marks give against the designed ones (distances for the scale, the turn of the
// top edge, the move of the middle).
TEST_F(MainWindowHpglPrint2Cut, JoggedMarksGiveTheCorrectionOfTheHeadPositionsSent)
{
    Start();
    std::string confirmed[3];
    WindowSteps steps;
    steps.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        ClickNextAndWait(w, nullptr, m_Line);  // introduction → first mark
        for (int i = 0; i < 3; ++i)
            mivora_test::PressJogPadKey(w, Qt::Key_Left);
        PumpUntil([&] { return false; }, 400);
        confirmed[0] = m_Line.Received();
        ClickNextAndWait(w, nullptr, m_Line);  // → top right
        for (int i = 0; i < 2; ++i)
            mivora_test::PressJogPadKey(w, Qt::Key_Up);
        PumpUntil([&] { return false; }, 400);
        confirmed[1] = m_Line.Received();
        ClickNextAndWait(w, nullptr, m_Line);  // → bottom right
        confirmed[2] = m_Line.Received();
        mivora_test::ClickShown(w, "bNxt");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    auto* marks = dynamic_cast<CQV_MivoRegMarkPositions*>(m_pCutter->GetSettings()->GetRegMarks());
    ASSERT_NE(marks, nullptr);
    ASSERT_EQ(m_pWorkspace->GetCurrentData()->m_Orientation, 1) << "a new project's page stands upright";

    // Head to design for an upright page: across from the far corner of the cut area.
    const double u = 1016.0;
    const double W = g_MivoCutOrientation.areaWidth * u, H = g_MivoCutOrientation.areaHeight * u;
    struct P { double x, y; };
    P read[3];
    for (int i = 0; i < 3; ++i) {
        const auto head = LastHeadPosition(confirmed[i]);
        read[i] = {H - head.second, W - head.first};
    }
    const auto head0 = LastHeadPosition(confirmed[0]);
    ASSERT_NE(head0.second, 0.0);
    const P D1{marks->m_fTopLeftX, marks->m_fTopLeftY}, D2{marks->m_fTopRightX, marks->m_fTopRightY},
        D3{marks->m_fBottomRightX, marks->m_fBottomRightY};
    auto dist = [](P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); };
    const double sx = dist(read[0], read[1]) / dist(D1, D2), sy = dist(read[1], read[2]) / dist(D2, D3);
    const double turn = (std::atan2(D1.y - D2.y, D1.x - D2.x) - std::atan2(read[0].y - read[1].y, read[0].x - read[1].x)) *
                        180.0 / M_PI;
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, sx, 1e-6);
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleY, sy, 1e-6);
    EXPECT_NEAR(g_MivoRegMarksTransform.rotation, turn, 1e-6);
    EXPECT_GT(std::fabs(turn), 0.001) << "the jog turned the top edge";
    EXPECT_NEAR(g_MivoRegMarksTransform.offsetX, ((read[0].x + read[2].x) - (D1.x + D3.x)) / 2 / u, 1e-6);
    EXPECT_NEAR(g_MivoRegMarksTransform.offsetY, ((read[0].y + read[2].y) - (D1.y + D3.y)) / 2 / u, 1e-6);
}

} // namespace main_window_hpgl_print2cut

namespace main_window_hpgl_print2cut {

// A sensor-fake line that hangs up once the second pointer move has arrived.
class HangingUpLine {
public:
    HangingUpLine()
    {
        std::ofstream(m_Dir.path + "/script.json") << "{\"mode\": \"answer\", \"hang_up_after_moves\": 2}";
        m_pFake = std::make_unique<mivora_test::PythonPtyFake>(
            std::vector<std::string>{MivoraTestPath("tests/support/fake_mark_sensor.py"), "serve",
                                     m_Dir.path + "/script.json", m_Dir.path + "/received.bin"});
    }
    bool IsReady() const { return m_pFake && m_pFake->IsReady(); }
    std::string Path() const { return m_pFake->Path(); }
    std::string Received() const
    {
        std::ifstream in(m_Dir.path + "/received.bin", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    mivora_test::TempDir m_Dir;
    std::unique_ptr<mivora_test::PythonPtyFake> m_pFake;
};

using MainWindowHpglPrint2CutHangUp = mivora_test::CutterOnLineTestOn<HangingUpLine>;

// The cutter goes away in the middle of the reading: the pointer move that no longer
// reaches it stops the reading in words, nothing read is kept as a correction and the
// job is not cut.
TEST_F(MainWindowHpglPrint2CutHangUp, AHeadMoveThatFailsMidReadingStopsItInWords)
{
    Mivo_ResetRegMarksTransform();
    StartWithDesignAndCutter(new CQV_MivoCutter_Foison());
    m_pCutter->GetSettings()->m_Tool0.m_nHolder = QV_HOLDER_BLADE;
    m_pCutter->GetSettings()->m_Serial.nFlowControl = 0;
    bool stillOpen = false;
    WindowSteps steps;
    steps.Add(kWindow, [&] { return mivora_test::ReadingOnTop(kWindow); }, [&](QWidget* w) {
        for (int i = 0; i < 4 && m_Boxes.GetCount() == 0; ++i) {
            mivora_test::ClickShown(w, "bNxt");
            PumpUntil([&] { return m_Boxes.GetCount() > 0 || mivora_test::ReadingOnTop(kWindow); }, 8000);
            PumpUntil([&] { return false; }, 300);
        }
        stillOpen = VisibleWindowNamed(kWindow) != nullptr;
        w->grab().save(QString::fromStdString(::testing::TempDir() + "hpgl_print2cut_hang_up.png"));
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::RunPrint2CutThroughTheMenu(*m_pWorkspace, steps, m_Boxes));
    ASSERT_GE(m_Boxes.GetCount(), 1u) << "the failed move was told";
    const std::string told = m_Boxes.GetShown()[0].title + ": " + m_Boxes.GetShown()[0].text;
    EXPECT_NE(m_Boxes.GetShown()[0].text.find(' '), std::string::npos) << told;
    EXPECT_TRUE(stillOpen) << "the reading stayed open for the user";
    EXPECT_EQ(g_MivoRegMarksTransform.offsetX, 0.0) << told;
    EXPECT_EQ(g_MivoRegMarksTransform.scaleX == 0.0 || g_MivoRegMarksTransform.scaleX == 1.0, true);
    EXPECT_EQ(g_MivoRegMarksTransform.rotation, 0.0);
    EXPECT_EQ(m_Line.Received().find(";D"), std::string::npos) << "no job was cut";
    Mivo_ResetRegMarksTransform();
}

} // namespace main_window_hpgl_print2cut

namespace main_window_hpgl_print2cut {

constexpr double kMapTurn = 1.0, kMapScale = 1.003, kMapShiftX = 30.0, kMapShiftY = -20.0;  // device units

// The user puts the pointer on each printed mark, the sheet lying moved by a known
// shift, turned by 1 degree and printed 0.3 per cent large: the cut then sent, decoded
// from its bytes, is the plain cut of the design under that map within 0.05 mm.
TEST_F(MainWindowHpglPrint2Cut, TheCutFollowsTheTurnedScaledAndShiftedMarksThePointerRead)
{
    Start();
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    s.m_nJogSteps[2] = 1;
    s.m_nJogSteps[3] = 16;
    // No blade-offset swivels, so that both cuts hold the design's own points.
    s.m_Tool0.m_dBladeOffset = 0;
    s.m_Tool0.m_nBladeOffsetIndex = 0;
    if (CQV_MivoBladePreset* blade = s.m_Tool0.GetBladePreset())
        blade->m_nBladeOffset = blade->m_nBladeOffsetIndex = 0;
    auto* marks = dynamic_cast<CQV_MivoRegMarkPositions*>(s.GetRegMarks());
    ASSERT_NE(marks, nullptr);
    double landed[3][2] = {};
    WindowSteps steps;
    steps.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        ClickNextAndWait(w, nullptr, m_Line);  // introduction → first mark
        // The designed marks in the order read, and where the sheet put them.
        const double designed[3][2] = {{marks->m_fTopLeftX, marks->m_fTopLeftY},
                                       {marks->m_fTopRightX, marks->m_fTopRightY},
                                       {marks->m_fBottomRightX, marks->m_fBottomRightY}};
        const double cx = (designed[0][0] + designed[2][0]) / 2, cy = (designed[0][1] + designed[2][1]) / 2;
        const double r = kMapTurn * M_PI / 180.0;
        // Head to design, read off the first move (which stands on the designed first mark).
        const auto first = LastHeadPosition(m_Line.Received());
        const double W = first.first + designed[0][1], H = first.second + designed[0][0];
        for (int i = 0; i < 3; ++i) {
            const double px = designed[i][0] - cx, py = designed[i][1] - cy;
            const double mx = cx + kMapScale * (std::cos(r) * px - std::sin(r) * py) + kMapShiftX;
            const double my = cy + kMapScale * (std::sin(r) * px + std::cos(r) * py) + kMapShiftY;
            const auto head = LastHeadPosition(m_Line.Received());
            mivora_test::JogPadBy(w, std::lround(W - my - head.first), std::lround(H - mx - head.second));
            PumpUntil([&] { return false; }, 500);
            const auto now = LastHeadPosition(m_Line.Received());
            landed[i][0] = (W - now.first) - my;
            landed[i][1] = (H - now.second) - mx;
            if (i < 2)
                ClickNextAndWait(w, nullptr, m_Line);
        }
        mivora_test::ClickShown(w, "bNxt");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    for (const auto& l : landed) {
        EXPECT_LE(std::fabs(l[0]), 0.5) << "the pointer stood on the moved mark";
        EXPECT_LE(std::fabs(l[1]), 0.5);
    }
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, kMapScale, 3e-4);
    // The turn may be told as its whole-circle equivalent (359 degrees for -1).
    EXPECT_NEAR(std::fabs(std::remainder(g_MivoRegMarksTransform.rotation, 360.0)), kMapTurn, 0.02);
    const std::string corrected = m_Line.ReceivedWhenQuiet();
    const size_t cutAt = corrected.find(":H", 2);
    ASSERT_NE(cutAt, std::string::npos) << corrected;
    const std::vector<mivora_test::CutPoint> cut = mivora_test::PenDownPointsOf(corrected.substr(cutAt));

    // Then the plain cut of the same design (the correction ends with its job).
    WindowSteps plain;
    plain.Add("cut window", mivora_test::VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    ASSERT_TRUE(mivora_test::RunPrint2CutThroughTheMenu(*m_pWorkspace, plain, m_Boxes, QV_FourCC("mCut")));
    const std::string all = m_Line.ReceivedWhenQuiet();
    ASSERT_GT(all.size(), corrected.size());
    const std::vector<mivora_test::CutPoint> designedCut = mivora_test::PenDownPointsOf(all.substr(corrected.size()));
    mivora_test::TempDir dir;
    mivora_test::ExpectCutFollowsMap(designedCut, cut, kMapScale, kMapTurn, 0.05 / 25.4 * 1016.0, dir.path);
}

} // namespace main_window_hpgl_print2cut
