// The two-tool cutters in the running program: the page's shapes shared between the
// two carriages with the side bar's tool list, each tool's speed and force set in the cut window of the real main
// window (its tool list picks the carriage the sliders show), Cut, and the GPGL stream
// read back from the fake cutter on a pseudo-terminal. After each tool change "J<n>"
// the force "FX<f>,0" and the speed "!<s>,0" are that tool's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QSlider>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/models/CQV_MivoCutter_SilhouetteTwoTool.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/NetworkCutterLine_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"

using mivora_test::VisibleCutWindow;
using mivora_test::WindowSteps;

namespace main_window_two_tool_wire {

// The GPGL words of the stream, each ended by 0x03.
std::vector<std::string> Words(const std::string& bytes)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : bytes) {
        if (c == 0x03) {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// Per tool number after "J<n>": the first force and speed words that follow it.
struct ToolWords {
    int force = -1, speed = -1;
};
std::map<int, ToolWords> AfterToolChanges(const std::vector<std::string>& words)
{
    std::map<int, ToolWords> out;
    int tool = 0;
    for (const std::string& w : words) {
        if (w.size() >= 2 && w[0] == 'J' && std::isdigit(static_cast<unsigned char>(w[1]))) {
            tool = std::stoi(w.substr(1));
            out.try_emplace(tool);
        } else if (tool && w.rfind("FX", 0) == 0 && out[tool].force < 0) {
            out[tool].force = std::stoi(w.substr(2));
        } else if (tool && w.size() > 1 && w[0] == '!' && out[tool].speed < 0) {
            out[tool].speed = std::stoi(w.substr(1));
        }
    }
    return out;
}

struct Case {
    const char* name;
    CQV_MivoCutter* (*make)();
    int speed[2], force[2];
    const char* carriages[2];  // as the cut window's tool list names them
    // False: the user never picks the second carriage in the cut window; it cuts with
    // its current material preset, whose values are speed[1] and force[1].
    bool showSecond = true;
};

// The second leaf of the page and every other one after it selected and put on the
// second tool with the side bar's tool list, as the user does.
template <typename Workspace>
void PutEveryOtherLeafOnTheSecondTool(Workspace* workspace)
{
    std::vector<CQV_MivoObject*> leaves;
    std::function<void(CQV_MivoObject*)> walk = [&](CQV_MivoObject* o) {
        if (o->m_Children.empty())
            leaves.push_back(o);
        for (CQV_MivoObject* k : o->m_Children)
            walk(k);
    };
    walk(workspace->GetCurrentPage()->m_pRoot);
    ASSERT_GE(leaves.size(), 2u);
    // The second leaf and every other one after it selected and put on the second
    // carriage with the side bar's tool list, as the user does.
    workspace->OnCutterChanged(0);
    CQV_MivoSelection& selection = workspace->GetCurrentPage()->m_Selection;
    selection.Clear();
    for (size_t i = 1; i < leaves.size(); i += 2)
        selection.Add(leaves[i], false, true);
    workspace->m_SideBar.SelectSectionByCode(kMivoPropEntryStyle);
    QCoreApplication::processEvents();
    auto* style = workspace->GetPropertiesUI()->GetSection(QV_PROPERTIES_STYLE);
    ASSERT_NE(style, nullptr);
    style->UpdateControls();
    auto* styleView = static_cast<QWidget*>(QV_GetDialogView(style));
    ASSERT_NE(styleView, nullptr);
    auto* sideBarTools = styleView->findChild<QComboBox*>("mTol");
    ASSERT_NE(sideBarTools, nullptr);
    ASSERT_EQ(sideBarTools->count(), 2);
    sideBarTools->setCurrentIndex(1);
    emit sideBarTools->activated(1);
    QApplication::processEvents();
    selection.Clear();
    for (size_t i = 0; i < leaves.size(); ++i)
        EXPECT_EQ(leaves[i]->m_Tool, static_cast<int64_t>(i % 2)) << "leaf " << i;
}

// The cut window's own view (the style section of the side bar has a tool list too).
QWidget* CutSettingsView(QWidget* w)
{
    QWidget* window = w->objectName().startsWith("CQVNS_MivoCutSettingsWindowController") ? w : nullptr;
    for (QWidget* k : w->findChildren<QWidget*>())
        if (k->objectName().startsWith("CQVNS_MivoCutSettingsWindowController"))
            window = k;
    return window;
}

// The cut window's view and its tool list, whose entries are added to `listed`.
void FindToolList(QWidget* w, QWidget** window, QComboBox** tools, std::vector<std::string>& listed)
{
    *window = CutSettingsView(w);
    ASSERT_NE(*window, nullptr);
    *tools = (*window)->findChild<QComboBox*>("mTol");
    ASSERT_NE(*tools, nullptr);
    for (int i = 0; i < (*tools)->count(); ++i)
        listed.push_back((*tools)->itemText(i).toStdString());
}

// The running program with a two-tool cutter on the fake line: its presets loaded as the
// program loads every cutter's at start (no user presets yet), both tools drawing, and
// the second leaf and every other one after it on the second tool.
template <typename Line>
class TwoToolTest : public mivora_test::CutterOnLineTestOn<Line> {
protected:
    void StartWithTwoTools(CQV_MivoCutter* cutter)
    {
        this->StartWithDesignAndCutter(cutter);
        mivora_test::TempDir presets;
        ASSERT_TRUE(this->m_pCutter->LoadPresets(CQV_Path(presets.path.c_str()), true));
        CQV_MivoCutterSettings& s = *this->m_pCutter->GetSettings();
        ASSERT_EQ(s.m_nToolCount, 2);
        s.SetToolIndex(1);
        mivora_test::UsePenOnSerialLine(*this->m_pCutter, this->m_Line.Path());
        s.SetToolIndex(0);
        ASSERT_NO_FATAL_FAILURE(PutEveryOtherLeafOnTheSecondTool(this->m_pWorkspace));
    }
};

class MainWindowTwoToolWire : public TwoToolTest<FakeGpglCutter>,
                              public ::testing::WithParamInterface<Case> {};

TEST_P(MainWindowTwoToolWire, EachToolsSpeedAndForceFollowItsToolChange)
{
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithTwoTools(c.make()));
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();

    std::vector<std::string> listed;
    std::vector<int> materialCounts;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
        QWidget* window = nullptr;
        QComboBox* tools = nullptr;
        ASSERT_NO_FATAL_FAILURE(FindToolList(w, &window, &tools, listed));
        auto* materials = window->findChild<QComboBox*>("mMat");
        ASSERT_NE(materials, nullptr);
        for (int t = 0; t < (c.showSecond ? 2 : 1); ++t) {
            tools->setCurrentIndex(t);
            emit tools->activated(t);
            QApplication::processEvents();
            ASSERT_EQ(s.m_nCurrentTool, t) << "the tool list has " << tools->count() << " entries";
            // Each carriage offers its own material presets and the custom entry.
            materialCounts.push_back(materials->count());
            EXPECT_FALSE(materials->currentText().isEmpty()) << "carriage " << t + 1 << " shows no material";
            w->findChild<QSlider*>("slSp")->setValue(c.speed[t]);
            w->findChild<QSlider*>("slPr")->setValue(c.force[t]);
            QApplication::processEvents();
        }
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        window->grab().toImage().save(QString::fromStdString(std::string(folder ? folder : ".") + "/two_tool_" +
                                                             c.name + ".png"));
        mivora_test::ClickShown(w, "bCut");
    });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    EXPECT_EQ(listed, (std::vector<std::string>{c.carriages[0], c.carriages[1]}));
    for (size_t t = 0; t < materialCounts.size(); ++t)
        EXPECT_EQ(materialCounts[t], 11) << "carriage " << t + 1 << ": ten presets and the custom entry";
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    const std::map<int, ToolWords> tools = AfterToolChanges(Words(bytes));
    std::string shown;
    for (char ch : bytes)
        shown += ch == 0x03 ? '|' : ch;
    ASSERT_EQ(tools.count(1), 1u) << shown;
    ASSERT_EQ(tools.count(2), 1u) << shown;
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t + 1);
        EXPECT_EQ(tools.at(t + 1).speed, c.speed[t]);
        EXPECT_EQ(tools.at(t + 1).force, c.force[t]);
    }
}

template <typename Brand>
CQV_MivoCutter* Make()
{
    return new Brand();
}

INSTANTIATE_TEST_SUITE_P(Models, MainWindowTwoToolWire,
                         ::testing::Values(Case{"SilhouetteCameo3", Make<CQV_MivoCutter_SilhouetteCameo3>, {3, 8},
                                                {12, 25}, {"1 (red)", "2 (blue)"}},
                                           Case{"SilhouetteCurio", Make<CQV_MivoCutter_SilhouetteCurio>, {7, 2},
                                                {20, 6}, {"1 (red)", "2 (blue)"}},
                                           // "Copy Paper", the current preset of both carriages.
                                           Case{"SilhouetteCameo3SecondNotShown", Make<CQV_MivoCutter_SilhouetteCameo3>,
                                                {3, 10}, {12, 10}, {"1 (red)", "2 (blue)"}, false},
                                           Case{"SilhouetteCurioSecondNotShown", Make<CQV_MivoCutter_SilhouetteCurio>,
                                                {7, 10}, {20, 10}, {"1 (red)", "2 (blue)"}, false}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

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
