#pragma once
// The running program with a two-tool cutter on a fake line: the page's shapes shared
// between the two carriages with the side bar's tool list, each carriage's speed and
// force set in the cut window (its tool list picks the carriage the sliders show), Cut.
// The GPGL stream is read back word by word: after each tool change "J<n>" the force
// "FX<f>,0" and the speed "!<s>,0" are that tool's.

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

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"

namespace mivora_test {

// The GPGL words of the stream, each ended by 0x03.
inline std::vector<std::string> EtxWords(const std::string& bytes)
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
inline std::map<int, ToolWords> AfterToolChanges(const std::vector<std::string>& words)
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

// The stream with each ETX shown as '|', for a failure's message.
inline std::string ShownWithBars(const std::string& bytes)
{
    std::string shown;
    for (char ch : bytes)
        shown += ch == 0x03 ? '|' : ch;
    return shown;
}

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
inline QWidget* CutSettingsView(QWidget* w)
{
    QWidget* window = w->objectName().startsWith("CQVNS_MivoCutSettingsWindowController") ? w : nullptr;
    for (QWidget* k : w->findChildren<QWidget*>())
        if (k->objectName().startsWith("CQVNS_MivoCutSettingsWindowController"))
            window = k;
    return window;
}

// The cut window's view and its tool list, whose entries are added to `listed`.
inline void FindToolList(QWidget* w, QWidget** window, QComboBox** tools, std::vector<std::string>& listed)
{
    *window = CutSettingsView(w);
    ASSERT_NE(*window, nullptr);
    *tools = (*window)->findChild<QComboBox*>("mTol");
    ASSERT_NE(*tools, nullptr);
    for (int i = 0; i < (*tools)->count(); ++i)
        listed.push_back((*tools)->itemText(i).toStdString());
}

// What one two-tool cut sets in the cut window: each carriage's slider values; with
// `showSecond` false the user never picks the second carriage.
struct TwoToolSliders {
    const char* shotName;
    int speed[2], force[2];
    bool showSecond = true;
};

// What the cut window listed on the way.
struct TwoToolShown {
    std::vector<std::string> tools;
    std::vector<int> materialCounts;
};

// The running program with a two-tool cutter on the fake line: its presets loaded as the
// program loads every cutter's at start (no user presets yet), the first tool drawing
// with a pen, the second with its preset blade, and the second leaf and every other one
// after it on the second tool.
template <typename Line>
class TwoToolTest : public CutterOnLineTestOn<Line> {
protected:
    void StartWithTwoTools(CQV_MivoCutter* cutter)
    {
        this->StartWithDesignAndCutter(cutter);
        TempDir presets;
        ASSERT_TRUE(this->m_pCutter->LoadPresets(CQV_Path(presets.path.c_str()), true));
        CQV_MivoCutterSettings& s = *this->m_pCutter->GetSettings();
        ASSERT_EQ(s.m_nToolCount, 2);
        // The pen step sets the first tool's record whichever tool is current.
        s.SetToolIndex(1);
        UsePenOnSerialLine(*this->m_pCutter, this->m_Line.Path());
        s.SetToolIndex(0);
        ASSERT_NO_FATAL_FAILURE(PutEveryOtherLeafOnTheSecondTool(this->m_pWorkspace));
    }

    // Cutter > Cut..., each carriage picked in the window's tool list and its sliders
    // moved, then Cut; a picture of the window is left in MIVORA_TEST_SHOTS.
    bool CutWithEachToolsSliders(const TwoToolSliders& c, TwoToolShown& shown)
    {
        CQV_MivoCutterSettings& s = *this->m_pCutter->GetSettings();
        WindowSteps steps;
        steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
            QWidget* window = nullptr;
            QComboBox* tools = nullptr;
            ASSERT_NO_FATAL_FAILURE(FindToolList(w, &window, &tools, shown.tools));
            auto* materials = window->findChild<QComboBox*>("mMat");
            ASSERT_NE(materials, nullptr);
            for (int t = 0; t < (c.showSecond ? 2 : 1); ++t) {
                tools->setCurrentIndex(t);
                emit tools->activated(t);
                QApplication::processEvents();
                ASSERT_EQ(s.m_nCurrentTool, t) << "the tool list has " << tools->count() << " entries";
                // Each carriage offers its own material presets and the custom entry.
                shown.materialCounts.push_back(materials->count());
                EXPECT_FALSE(materials->currentText().isEmpty()) << "carriage " << t + 1 << " shows no material";
                w->findChild<QSlider*>("slSp")->setValue(c.speed[t]);
                w->findChild<QSlider*>("slPr")->setValue(c.force[t]);
                QApplication::processEvents();
            }
            const char* folder = std::getenv("MIVORA_TEST_SHOTS");
            window->grab().toImage().save(QString::fromStdString(std::string(folder ? folder : ".") + "/two_tool_" +
                                                                 c.shotName + ".png"));
            ClickShown(w, "bCut");
        });
        return this->CutThroughTheMenu(steps);
    }

    // Both carriages' words after their tool changes are the values set for them.
    void ExpectEachToolsWords(const TwoToolSliders& c, const std::string& bytes)
    {
        const std::map<int, ToolWords> tools = AfterToolChanges(EtxWords(bytes));
        ASSERT_EQ(tools.count(1), 1u) << ShownWithBars(bytes);
        ASSERT_EQ(tools.count(2), 1u) << ShownWithBars(bytes);
        for (int t = 0; t < 2; ++t) {
            SCOPED_TRACE(t + 1);
            EXPECT_EQ(tools.at(t + 1).speed, c.speed[t]);
            EXPECT_EQ(tools.at(t + 1).force, c.force[t]);
        }
    }
};

}  // namespace mivora_test
