// The two-tool cutters in the running program: the page's shapes shared between the
// two carriages with the side bar's tool list, each tool's speed and force set in the cut window of the real main
// window (its tool list picks the carriage the sliders show), Cut, and the GPGL stream
// read back from the fake cutter on a pseudo-terminal. After each tool change "J<n>"
// the force "FX<f>,0" and the speed "!<s>,0" are that tool's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/models/CQV_MivoCutter_SilhouetteTwoTool.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/NetworkCutterLine_p.h"
#include "tests/app/ui/TwoToolTest_p.h"

using mivora_test::VisibleCutWindow;
using mivora_test::WindowSteps;

namespace main_window_two_tool_wire {

using mivora_test::FindToolList;
using mivora_test::TwoToolTest;

struct Case {
    mivora_test::TwoToolSliders cut;
    CQV_MivoCutter* (*make)();
    const char* carriages[2];  // as the cut window's tool list names them
};

class MainWindowTwoToolWire : public TwoToolTest<FakeGpglCutter>,
                              public ::testing::WithParamInterface<Case> {};

TEST_P(MainWindowTwoToolWire, EachToolsSpeedAndForceFollowItsToolChange)
{
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithTwoTools(c.make()));
    mivora_test::TwoToolShown shown;
    ASSERT_TRUE(CutWithEachToolsSliders(c.cut, shown));
    EXPECT_EQ(shown.tools, (std::vector<std::string>{c.carriages[0], c.carriages[1]}));
    for (size_t t = 0; t < shown.materialCounts.size(); ++t)
        EXPECT_EQ(shown.materialCounts[t], 11) << "carriage " << t + 1 << ": ten presets and the custom entry";
    ExpectEachToolsWords(c.cut, m_Line.ReceivedWhenQuiet());
}

template <typename Brand>
CQV_MivoCutter* Make()
{
    return new Brand();
}

INSTANTIATE_TEST_SUITE_P(Models, MainWindowTwoToolWire,
                         ::testing::Values(Case{{"SilhouetteCameo3", {3, 8}, {12, 25}},
                                                Make<CQV_MivoCutter_SilhouetteCameo3>, {"1 (red)", "2 (blue)"}},
                                           Case{{"SilhouetteCurio", {7, 2}, {20, 6}}, Make<CQV_MivoCutter_SilhouetteCurio>,
                                                {"1 (red)", "2 (blue)"}},
                                           // "Copy Paper", the current preset of both carriages.
                                           Case{{"SilhouetteCameo3SecondNotShown", {3, 10}, {12, 10}, false},
                                                Make<CQV_MivoCutter_SilhouetteCameo3>, {"1 (red)", "2 (blue)"}},
                                           Case{{"SilhouetteCurioSecondNotShown", {7, 10}, {20, 10}, false},
                                                Make<CQV_MivoCutter_SilhouetteCurio>, {"1 (red)", "2 (blue)"}}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.cut.shotName); });

// The KNK Force: its holders "1 (left)" and "2 (right)" each get a cutting speed and a
// start and end depth from the cut window's lists. Its dialect announces a tool with
// "tool=<n>; us=<up>; ds=<cut speed>; ps=<plunge>; ls=<lift>;" and sets the blade's
// depth of each pass with "dp=<depth + surface height>;".
struct ForceTool {
    int speed = -1, depth = -1;
};
std::map<int, ForceTool> ForceToolWords(const std::string& bytes)
{
    std::map<int, ForceTool> out;
    const std::regex word("(tool|ds|dp)=(-?[0-9]+);");
    int tool = -1;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), word); it != std::sregex_iterator(); ++it) {
        const std::string key = (*it)[1].str();
        const int value = std::stoi((*it)[2].str());
        if (key == "tool") {
            tool = value;
            out.try_emplace(tool);
        } else if (tool >= 0 && key == "ds" && out[tool].speed < 0) {
            out[tool].speed = value;
        } else if (tool >= 0 && key == "dp" && out[tool].depth < 0) {
            out[tool].depth = value;
        }
    }
    return out;
}

// The Force on a line: both holders' speeds and depths picked in the cut window, Cut,
// and the words read back from what the line received.
template <typename Line>
class KnkForceTwoToolOn : public TwoToolTest<Line> {
protected:
    virtual void UseTheLine(CQV_MivoCutterSettings&) {}
    void CutWithEachHoldersSpeedAndDepth()
    {
        ASSERT_NO_FATAL_FAILURE(this->StartWithTwoTools(new CQV_MivoCutter_KnkForce()));
        CQV_MivoCutterSettings& s = *this->m_pCutter->GetSettings();
        UseTheLine(s);
        CutAndReadTheHolders(s);
    }
    void CutAndReadTheHolders(CQV_MivoCutterSettings& s)
    {
        const int speed[2] = {12, 31}, depth[2] = {40, 95};
        std::vector<std::string> listed, materialShown;
        WindowSteps steps;
        steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
            QWidget* window = nullptr;
            QComboBox* tools = nullptr;
            ASSERT_NO_FATAL_FAILURE(FindToolList(w, &window, &tools, listed));
            auto pick = [&](const char* name, int row) {
                auto* list = window->findChild<QComboBox*>(name);
                ASSERT_NE(list, nullptr) << name;
                ASSERT_TRUE(list->isVisible()) << name;
                ASSERT_LT(row, list->count()) << name;
                list->setCurrentIndex(row);
                emit list->activated(row);
                QApplication::processEvents();
            };
            for (int t = 0; t < 2; ++t) {
                tools->setCurrentIndex(t);
                emit tools->activated(t);
                QApplication::processEvents();
                ASSERT_EQ(s.m_nCurrentTool, t);
                auto* materials = window->findChild<QComboBox*>("mMat");
                ASSERT_NE(materials, nullptr);
                materialShown.push_back(materials->currentText().toStdString() + " of " +
                                        std::to_string(materials->count()));
                pick("mSpd", speed[t] - 1);
                pick("mPd1", depth[t] - 1);  // the end depth shows only for several passes
            }
            const char* folder = std::getenv("MIVORA_TEST_SHOTS");
            w->grab().toImage().save(QString::fromStdString(std::string(folder ? folder : ".") + "/two_tool_KnkForce.png"));
            mivora_test::ClickShown(w, "bCut");
        });
        ASSERT_TRUE(this->CutThroughTheMenu(steps));
        EXPECT_EQ(listed, (std::vector<std::string>{"1 (left)", "2 (right)"}));
        // Each holder offers its own list (twenty materials, the pen and the custom entry)
        // and shows the current preset of its list, "Paper".
        EXPECT_EQ(materialShown, (std::vector<std::string>{"Paper of 22", "Paper of 22"}));
        const std::string bytes = this->m_Line.ReceivedWhenQuiet();
        const std::map<int, ForceTool> tools = ForceToolWords(bytes);
        ASSERT_EQ(tools.count(0), 1u) << bytes;
        ASSERT_EQ(tools.count(1), 1u) << bytes;
        for (int t = 0; t < 2; ++t) {
            SCOPED_TRACE(t + 1);
            EXPECT_EQ(tools.at(t).speed, speed[t]);
            EXPECT_EQ(tools.at(t).depth, depth[t] + s.m_nToolSurfaceHeight);
        }
    }
};

class MainWindowKnkForceTwoToolWire : public KnkForceTwoToolOn<FakeKartoCutter> {};

TEST_F(MainWindowKnkForceTwoToolWire, EachHoldersSpeedAndDepthFollowItsToolWord) { CutWithEachHoldersSpeedAndDepth(); }

// The Force is a network cutter: the same cut reaches a cutter listening on 127.0.0.1.
class MainWindowKnkForceOverTheNetwork : public KnkForceTwoToolOn<LoopbackCutter> {
protected:
    void UseTheLine(CQV_MivoCutterSettings& s) override { mivora_test::UseLoopbackCutter(s, this->m_Line); }
};

TEST_F(MainWindowKnkForceOverTheNetwork, EachHoldersSpeedAndDepthFollowItsToolWord)
{
    CutWithEachHoldersSpeedAndDepth();
    EXPECT_GE(m_Line.Connections(), 1);
}

} // namespace main_window_two_tool_wire
