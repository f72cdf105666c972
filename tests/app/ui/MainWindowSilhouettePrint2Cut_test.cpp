// Print and Cut in the running program for a Silhouette cutter on a fake GPGL cutter:
// Cutter > Print and Cut... opens the family's reading window, the cutter's sensor
// search is answered, Cut sends the job, and the mark area the job gives the cutter is
// the one the printed marks stand on.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoObject.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/FakeGpglCutter.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace {

constexpr double kGpglStepsPerInch = 508.0;

// One blade path as the cutter reads it: the points in steps, across (A) and down (B)
// from the cutter's origin.
struct GpglPath {
    std::vector<std::pair<long, long>> points;
    double MinA() const { return Extreme(true, false); }
    double MaxA() const { return Extreme(true, true); }
    double MinB() const { return Extreme(false, false); }
    double MaxB() const { return Extreme(false, true); }
    double Extreme(bool a, bool max) const
    {
        double v = max ? -1e18 : 1e18;
        for (const auto& p : points)
            v = max ? std::max<double>(v, a ? p.first : p.second) : std::min<double>(v, a ? p.first : p.second);
        return v;
    }
};

// The blade paths of a GPGL stream, read by the dialect's rules: commands end with ETX;
// ESC and the byte after it are queries with no motion; a pair is written down first,
// then across; "M" lifts the blade and moves, "D" puts it down and cuts to each pair
// after it, and a run of "D" pairs ends where the next command ("L0") begins.
std::vector<GpglPath> ReadGpglPaths(const std::string& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1b') {
            ++i;
            continue;
        }
        text += bytes[i];
    }
    std::vector<GpglPath> paths;
    std::pair<long, long> at{0, 0};
    bool down = false;
    std::string command;
    std::istringstream commands(text);
    const std::regex number("-?[0-9]+");
    while (std::getline(commands, command, '\x03')) {
        const char kind = command.empty() ? 0 : command[0];
        if (kind != 'M' && kind != 'D') {
            down = false;
            continue;
        }
        std::string pairs = command.substr(1);
        const size_t l0 = pairs.find("L0");
        if (l0 != std::string::npos)
            pairs.resize(l0);
        std::vector<long> values;
        for (auto it = std::sregex_iterator(pairs.begin(), pairs.end(), number); it != std::sregex_iterator(); ++it)
            values.push_back(std::stol(it->str()));
        for (size_t i = 0; i + 1 < values.size(); i += 2) {
            const std::pair<long, long> next{values[i + 1], values[i]};
            if (kind == 'D') {
                if (!down)
                    paths.push_back(GpglPath{{at}});
                paths.back().points.push_back(next);
                down = true;
            }
            at = next;
        }
        if (kind == 'M' || l0 != std::string::npos)
            down = false;
    }
    return paths;
}

class MainWindowSilhouettePrint2Cut : public mivora_test::RunningAppTest {
protected:
    void SetUp() override
    {
        RunningAppTest::SetUp();
        ASSERT_TRUE(m_Line.IsReady());
        CQV_MivoDevice::s_nSleepScale = 0;
    }
    void TearDown() override
    {
        if (m_pList && m_pCutter)
            m_pList->Remove(m_pCutter, true);
        RunningAppTest::TearDown();
        CQV_MivoDevice::s_nSleepScale = 1;
    }
    void Start()
    {
        StartRunningApp();
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
        QV_SendMainMenuCommand(QV_FourCC("mDsl"));
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        ASSERT_NE(m_pList, nullptr);
        m_pCutter = new CQV_MivoCutter_Silhouette();
        m_pList->Add(m_pCutter);
        ASSERT_TRUE(m_pList->SetCurrent(m_pCutter));
        CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        mivora_test::UsePenOnSerialLine(*m_pCutter, m_Line.Path());
        mivora_test::UseStandardBlade(s);
        s.m_Tool0.m_nHolder = QV_HOLDER_BLADE;
    }
    bool PrintAndCutThroughTheMenu(WindowSteps& steps)
    {
        QV_SendMainMenuCommand(QV_FourCC("mP2c"));
        const bool done = PumpUntil([&] {
            return steps.AllDone() && !QApplication::activeModalWidget() &&
                   !(m_pWorkspace->m_pCutUI && m_pWorkspace->m_pCutUI->IsBusy());
        });
        steps.Stop();
        std::string shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown += " " + w->objectName().toStdString();
        EXPECT_TRUE(done) << steps.Waiting() << "; windows:" << shown;
        return done;
    }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
    FakeGpglCutter m_Line;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutter* m_pCutter = nullptr;  // owned by the list
};

} // namespace

// Print and Cut opens the Silhouette reading; Next asks the cutter's sensor, which
// finds the marks; Cut sends the job, whose mark area is the printed marks' rectangle
// and whose blade paths cut every shape of the design from the marks' corner.
TEST_F(MainWindowSilhouettePrint2Cut, PrintAndCutReadsTheMarksWithTheSensorAndSendsTheMarkArea)
{
    Start();
    const char* window = "CQVNS_MivoSilhouettePrint2CutWindowController";
    std::string title, detecting, next, passes;
    size_t jobObjects = 0;
    std::vector<CQV_Rect<double>> designInches;
    WindowSteps steps;
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        if (auto* list = w->findChild<QComboBox*>("mMul"))
            passes = list->isVisible() ? list->currentText().toStdString() : "hidden";
        PumpUntil([&] { return false; }, 300);
        m_Line.Script({" 0,0\x03"});
        mivora_test::ClickShown(w, "bNxt");
        PumpUntil([&] { return w->findChild<QAbstractButton*>("bNxt")->text() == "Cut"; }, 8000);
        detecting = w->findChild<QLabel*>("sDet")->text().toStdString();
        next = w->findChild<QAbstractButton*>("bNxt")->text().toStdString();
        mivora_test::ClickShown(w, "bNxt");
        jobObjects = m_pWorkspace->m_pCutUI->m_JobList.m_Jobs.empty()
                         ? 0
                         : m_pWorkspace->m_pCutUI->m_JobList.m_Jobs[0]->m_Objects.size();
        if (jobObjects)
            for (CQV_MivoObject* o : m_pWorkspace->m_pCutUI->m_JobList.m_Jobs[0]->m_Objects) {
                // The document's own measure of each shape, 96 units an inch.
                if (o)
                    designInches.emplace_back(o->m_Bounds.left / 96.0, o->m_Bounds.top / 96.0,
                                              o->m_Bounds.right / 96.0, o->m_Bounds.bottom / 96.0);
            }
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(title, "Print and Cut");
    EXPECT_EQ(detecting, "The registration marks were found.");
    EXPECT_EQ(next, "Cut");
    EXPECT_EQ(passes, "1 pass") << "the window shows the passes the job will cut";
    PumpUntil([&] { return m_Line.Received().find("TB23", m_Line.Received().find("TB23") + 4) != std::string::npos; },
              8000);
    const std::string sent = m_Line.ReceivedWhenQuiet();
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");

    // The printed marks' rectangle, in the cutter's steps, against what was sent.
    CQV_MivoRegMarksBase* marks = m_pCutter->GetSettings()->GetRegMarks();
    ASSERT_NE(marks, nullptr);
    double left = 0, top = 0, right = 0, bottom = 0;
    marks->GetMarkArea(&left, &top, &right, &bottom);
    ASSERT_GT(right - left, 1.0);
    ASSERT_GT(bottom - top, 1.0);
    std::smatch m;
    const std::regex search("TB23,([0-9]+),([0-9]+)");
    ASSERT_TRUE(std::regex_search(sent, m, search)) << sent;
    const long sentB = std::stol(m[1].str()), sentA = std::stol(m[2].str());
    // A vertical document: A runs along the width, B along the height; turned otherwise.
    const bool vertical = m_pWorkspace->GetCurrentData()->m_Orientation == 1;
    const double across = kGpglStepsPerInch * (right - left), down = kGpglStepsPerInch * (bottom - top);
    EXPECT_NEAR(sentA, vertical ? across : down, 1.0) << sent;
    EXPECT_NEAR(sentB, vertical ? down : across, 1.0) << sent;
    const std::regex area("\\\\0,0\x03Z([0-9]+),([0-9]+)");
    ASSERT_TRUE(std::regex_search(sent, m, area)) << "the job's cut area is the mark area: " << sent;
    EXPECT_EQ(std::stol(m[1].str()), sentB);
    EXPECT_EQ(std::stol(m[2].str()), sentA);
    EXPECT_NE(sent.find("FO"), std::string::npos) << "the job header went out: " << sent;
    EXPECT_EQ(jobObjects, 7u) << "the reading rebuilt one cut job of the design's seven shapes";

    // Every shape of the design is cut, where it stands on the page measured from the
    // printed marks' top left corner (the cutter's origin once it has read them).
    ASSERT_TRUE(vertical) << "a new project's page stands upright";
    const std::vector<GpglPath> paths = ReadGpglPaths(sent);
    ASSERT_EQ(paths.size(), designInches.size()) << sent;
    for (const CQV_Rect<double>& shape : designInches) {
        const double a0 = kGpglStepsPerInch * (shape.left - left), a1 = kGpglStepsPerInch * (shape.right - left);
        const double b0 = kGpglStepsPerInch * (shape.top - top), b1 = kGpglStepsPerInch * (shape.bottom - top);
        const auto near = [&](const GpglPath& p) {
            // Whole steps: each end may lose a step to truncation, curves one more to flattening.
            return std::fabs(p.MinA() - a0) <= 2.0 && std::fabs(p.MaxA() - a1) <= 2.0 &&
                   std::fabs(p.MinB() - b0) <= 2.0 && std::fabs(p.MaxB() - b1) <= 2.0;
        };
        EXPECT_EQ(std::count_if(paths.begin(), paths.end(), near), 1)
            << "the shape at " << a0 << "," << b0 << " to " << a1 << "," << b1 << " steps from the marks: " << sent;
    }
}

// A sensor that finds nothing is told in words; the window stays for another scan and
// Cancel sends no job.
TEST_F(MainWindowSilhouettePrint2Cut, MarksNotFoundAreToldAndCancelSendsNoJob)
{
    Start();
    const char* window = "CQVNS_MivoSilhouettePrint2CutWindowController";
    bool stayed = false;
    WindowSteps steps;
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        PumpUntil([&] { return false; }, 300);
        m_Line.Script({" 1\x03"});
        mivora_test::ClickShown(w, "bNxt");
        PumpUntil([&] { return m_Boxes.GetCount() > 0 && w->findChild<QAbstractButton*>("bNxt")->isEnabled(); },
                  8000);
        stayed = w->isVisible();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("did not find the registration marks"), std::string::npos);
    const std::string sent = m_Line.ReceivedWhenQuiet();
    EXPECT_EQ(sent.find("FO"), std::string::npos) << "no job header was sent: " << sent;
}
