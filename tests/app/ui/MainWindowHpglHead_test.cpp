// The HPGL drivers keep the head's place as they move it: in the running program, Cutter >
// Cut..., Set Origin... with a KNK Groove-E on a fake cutter on a pseudo-terminal, the jog
// pad's arrows move the head and the window's position text shows the place of the last
// move the cutter was sent, not (0, 0).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <cstdio>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/JogPadKeys_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_hpgl_head {

// The last pen-up move "U<x>,<y>;" of the KNK stream; false when there is none.
bool LastMove(const std::string& bytes, std::pair<long, long>& at)
{
    const std::regex move("U(-?[0-9]+),(-?[0-9]+);");
    bool found = false;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), move); it != std::sregex_iterator(); ++it) {
        at = {std::stol((*it)[1].str()), std::stol((*it)[2].str())};
        found = true;
    }
    return found;
}

// A head place in the KNK's units as the window shows it: "(x, y)" in inches.
std::string Inches(const std::pair<long, long>& at)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", at.first / 1016.0, at.second / 1016.0);
    return text;
}

class MainWindowHpglHead : public mivora_test::CutterOnLineTest {};

TEST_F(MainWindowHpglHead, TheSetOriginWindowShowsWhereTheArrowsMovedTheHead)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Knk());
    const char* window = "CQVNS_MivoHpglSetOriginWindowController";
    std::string shown, sent;
    std::vector<std::string> texts;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) { mivora_test::ClickShown(w, "bOrg"); });
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        auto* ok = w->findChild<QAbstractButton*>("bOk");
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return ok->isEnabled(); })) << "the cutter did not open";
        auto* position = w->findChild<QLabel*>("sPos");
        ASSERT_NE(position, nullptr);
        // Two steps one way, one the other: each moves the head from where it stands.
        for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Up}) {
            const std::string before = position->text().toStdString();
            mivora_test::PressJogPadKey(w, key);
            PumpUntil([&] { return position->text().toStdString() != before; });
            texts.push_back(position->text().toStdString());
        }
        // The fake reads the line on its own thread: the last move may arrive after the text.
        PumpUntil([&] {
            shown = position->text().toStdString();
            sent = m_Line.Received();
            std::pair<long, long> last{0, 0};
            return LastMove(sent, last) && shown == Inches(last);
        });
        mivora_test::ClickShown(w, "bCancel");
    });
    steps.Add("cut window again", mivora_test::CutWindowInFront, [&](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    std::pair<long, long> at{0, 0};
    ASSERT_TRUE(LastMove(sent, at)) << sent;
    EXPECT_NE(at, (std::pair<long, long>{0, 0})) << sent;
    EXPECT_EQ(shown, Inches(at)) << sent;
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0], texts[1]) << "each step moves the head on from where it stands";
}

} // namespace main_window_hpgl_head
