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
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_SilhouetteTwoTool.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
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
};

class MainWindowTwoToolWire : public mivora_test::CutterOnLineTestOn<FakeGpglCutter>,
                              public ::testing::WithParamInterface<Case> {};

TEST_P(MainWindowTwoToolWire, EachToolsSpeedAndForceFollowItsToolChange)
{
    const Case& c = GetParam();
    StartWithDesignAndCutter(c.make());
    // Its presets as the program loads every cutter's at start (no user presets yet).
    mivora_test::TempDir presets;
    ASSERT_TRUE(m_pCutter->LoadPresets(CQV_Path(presets.path.c_str()), true));
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    ASSERT_EQ(s.m_nToolCount, 2);
    // Both carriages draw; the second leaf and every other one after it go to tool 2.
    s.SetToolIndex(1);
    mivora_test::UsePenOnSerialLine(*m_pCutter, m_Line.Path());
    s.SetToolIndex(0);
    std::vector<CQV_MivoObject*> leaves;
    std::function<void(CQV_MivoObject*)> walk = [&](CQV_MivoObject* o) {
        if (o->m_Children.empty())
            leaves.push_back(o);
        for (CQV_MivoObject* k : o->m_Children)
            walk(k);
    };
    walk(m_pWorkspace->GetCurrentPage()->m_pRoot);
    ASSERT_GE(leaves.size(), 2u);
    // The second leaf and every other one after it selected and put on the second
    // carriage with the side bar's tool list, as the user does.
    m_pWorkspace->OnCutterChanged(0);
    CQV_MivoSelection& selection = m_pWorkspace->GetCurrentPage()->m_Selection;
    selection.Clear();
    for (size_t i = 1; i < leaves.size(); i += 2)
        selection.Add(leaves[i], false, true);
    m_pWorkspace->m_SideBar.SelectSectionByCode(kMivoPropEntryStyle);
    QCoreApplication::processEvents();
    auto* style = m_pWorkspace->GetPropertiesUI()->GetSection(QV_PROPERTIES_STYLE);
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

    std::vector<std::string> listed;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
        // The cut window's own tool list (the style section of the side bar has one too).
        QWidget* window = w->objectName().startsWith("CQVNS_MivoCutSettingsWindowController") ? w : nullptr;
        for (QWidget* k : w->findChildren<QWidget*>())
            if (k->objectName().startsWith("CQVNS_MivoCutSettingsWindowController"))
                window = k;
        ASSERT_NE(window, nullptr);
        auto* tools = window->findChild<QComboBox*>("mTol");
        ASSERT_NE(tools, nullptr);
        for (int i = 0; i < tools->count(); ++i)
            listed.push_back(tools->itemText(i).toStdString());
        for (int t = 0; t < 2; ++t) {
            tools->setCurrentIndex(t);
            emit tools->activated(t);
            QApplication::processEvents();
            ASSERT_EQ(s.m_nCurrentTool, t) << "the tool list has " << tools->count() << " entries";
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
                                                {20, 6}, {"1 (red)", "2 (blue)"}}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace main_window_two_tool_wire
