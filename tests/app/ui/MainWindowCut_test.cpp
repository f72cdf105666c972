// The cut road of the running program: Cutter > Cut... in the real main window opens
// the cut window over the imported design; its tabs, Cut, Cancel, cutting in tiles
// and the General pane's Test Cut button are driven as the user does, and the bytes
// a fake cutter on a pseudo-terminal receives are read back.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_Gcc.h"
#include "app/cutting/models/CQV_MivoCutter_GccICraft.h"
#include "app/cutting/models/CQV_MivoCutter_Katana.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/records/CQV_MivoBladePreset.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/shell/CQV_MivoStatusBarUI.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/Print2CutThroughTheMenu_p.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/PenPageEndToEnd_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_cut {

// The extent of the pen-down points of an HP-GL stream, in the cutter's units.
struct Extent {
    long left = LONG_MAX, top = LONG_MAX, right = LONG_MIN, bottom = LONG_MIN;
    size_t points = 0;
    bool Empty() const { return points == 0; }
};

// The numbers of an HP-GL parameter list such as "10,-20,30".
std::vector<long> Numbers(const std::string& list)
{
    std::vector<long> n;
    for (size_t at = 0; at < list.size();) {
        const size_t comma = list.find(',', at);
        n.push_back(std::stol(list.substr(at, comma - at)));
        at = comma == std::string::npos ? list.size() : comma + 1;
    }
    return n;
}

Extent PenDownExtent(const std::string& bytes)
{
    Extent e;
    const std::regex down("PD([-0-9,]+);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), down); it != std::sregex_iterator(); ++it) {
        const std::vector<long> n = Numbers((*it)[1].str());
        for (size_t i = 0; i + 1 < n.size(); i += 2) {
            e.left = std::min(e.left, n[i]);
            e.right = std::max(e.right, n[i]);
            e.top = std::min(e.top, n[i + 1]);
            e.bottom = std::max(e.bottom, n[i + 1]);
            ++e.points;
        }
    }
    return e;
}

// The lines of an HP-GL stream: each PU starts one at its point, the PD points after it
// continue it; lines of a single point draw nothing and are left out.
using Polyline = std::vector<std::pair<long, long>>;
std::vector<Polyline> PenLines(const std::string& bytes)
{
    std::vector<Polyline> lines;
    const std::regex command("P([UD])([-0-9,]*);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), command); it != std::sregex_iterator(); ++it) {
        const std::vector<long> n = Numbers((*it)[2].str());
        if ((*it)[1].str() == "U") {
            if (n.size() >= 2)
                lines.push_back({{n[n.size() - 2], n[n.size() - 1]}});
            continue;
        }
        if (lines.empty())
            continue;
        for (size_t i = 0; i + 1 < n.size(); i += 2)
            lines.back().push_back({n[i], n[i + 1]});
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const Polyline& l) { return l.size() < 2; }), lines.end());
    return lines;
}

// A box: left, top, right, bottom.
using Box = std::array<double, 4>;

Box BoxOf(const Polyline& line)
{
    Box b{1e18, 1e18, -1e18, -1e18};
    for (const auto& [x, y] : line)
        b = {std::min(b[0], double(x)), std::min(b[1], double(y)), std::max(b[2], double(x)), std::max(b[3], double(y))};
    return b;
}

// The drawing's box (96 units an inch) laid on the cutter's axes (1016 units an inch) by
// one of the eight turns and mirrors, before any shift.
Box LaidOn(const Box& drawn, int turn)
{
    const double k = 1016.0 / 96.0;
    double x0 = drawn[0] * k, y0 = drawn[1] * k, x1 = drawn[2] * k, y1 = drawn[3] * k;
    if (turn & 1)
        std::swap(x0, y0), std::swap(x1, y1);
    if (turn & 2)
        x0 = -x0, x1 = -x1;
    if (turn & 4)
        y0 = -y0, y1 = -y1;
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

class MainWindowCut : public mivora_test::CutterOnLineTest {
protected:
    // Cutter > Print and Cut... with the steps answering its windows; true once every
    // step ran and no window is left.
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

    // What a plain cut through the window sends, taken off the line again.
    Extent PlainCut()
    {
        WindowSteps plain;
        plain.Add("cut window", VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
        if (!CutThroughTheMenu(plain))
            return Extent();
        const Extent sent = PenDownExtent(m_Line.ReceivedWhenQuiet());
        m_Line.ClearReceived();
        return sent;
    }
    static std::vector<std::string> TabTexts(QWidget* w)
    {
        std::vector<std::string> texts;
        auto* tabs = w->findChild<QTabWidget*>("tbCt");
        for (int i = 0; tabs && i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                texts.push_back(tabs->tabText(i).toStdString());
        return texts;
    }
    // A cut-by-colour job's window not answered yet, marked answered; null when none.
    static QWidget* NewJobWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->findChild<QPushButton*>("bSkp") || !w->findChild<QPushButton*>("bCut") ||
                w->findChild<QTabWidget*>("tbCt") || w->property("answered").toBool())
                continue;
            w->setProperty("answered", true);
            return w;
        }
        return nullptr;
    }
    // In the cut window: Cut by Color with one job per colour (the list's texts into
    // choices), then Cut.
    static void CutOneJobPerColour(QWidget* w, std::vector<std::string>* choices = nullptr)
    {
        QWidget* page = ShowTab(w, "Cut by Color");
        ASSERT_NE(page, nullptr);
        auto* job = page->findChild<QComboBox*>("mCtC");
        ASSERT_NE(job, nullptr);
        for (int i = 0; choices && i < job->count(); ++i)
            choices->push_back(job->itemText(i).toStdString());
        job->setCurrentIndex(0);
        emit job->activated(0);
        mivora_test::ClickShown(w, "bCut");
    }
    static QWidget* ShowTab(QWidget* w, const char* text)
    {
        auto* tabs = w->findChild<QTabWidget*>("tbCt");
        for (int i = 0; tabs && i < tabs->count(); ++i)
            if (tabs->tabText(i).remove('&') == text) {
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                return tabs->widget(i);
            }
        return nullptr;
    }
};

// Cut... shows the cut window with its tabs over the design; Cut sends the design's
// lines to the cutter, Cancel sends nothing.
TEST_F(MainWindowCut, CutWindowShowsItsTabsAndCutSendsTheDesign)
{
    StartWithDesignAndCutter();
    std::vector<std::string> tabs;
    {
        WindowSteps steps;
        steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
            tabs = TabTexts(w);
            EXPECT_NE(w->findChild<QWidget*>("uPrv"), nullptr) << "the preview of the job";
            mivora_test::ClickShown(w, "bCut");
        });
        ASSERT_TRUE(CutThroughTheMenu(steps));
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Layers", "Cut by Color", "Tiles"}));
    const std::string sent = m_Line.ReceivedWhenQuiet();
    const Extent cut = PenDownExtent(sent);
    EXPECT_GT(cut.points, 8u) << sent;
    EXPECT_EQ(sent.rfind("\x1b.R99:IN;", 0), 0u) << sent;
    EXPECT_EQ(m_Boxes.GetCount(), 0u);

    m_Line.ClearReceived();
    WindowSteps cancel;
    cancel.Add("cut window", VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
    ASSERT_TRUE(CutThroughTheMenu(cancel));
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// Cutting in tiles from the Tiles tab: the window lays one tile over the whole design,
// and the lines sent cover all of it as a plain cut does, cut from the tile's corner.
TEST_F(MainWindowCut, TilesTabCutsTheWholeDesign)
{
    StartWithDesignAndCutter();
    const Extent whole = PlainCut();
    ASSERT_FALSE(whole.Empty());

    bool tileControlsShown = false;
    QRect previewShown, previewRect, tileInk;
    int rightSide = 0;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
        QWidget* page = ShowTab(w, "Tiles");
        ASSERT_NE(page, nullptr);
        auto* option = page->findChild<QCheckBox*>("cTil");
        ASSERT_NE(option, nullptr);
        ASSERT_FALSE(option->isChecked());
        option->click();
        QApplication::processEvents();
        QWidget* preview = page->findChild<QWidget*>("uTlp");
        tileControlsShown = preview && preview->isVisible();
        if (preview) {
            // The preview lies wholly inside its pane, and its tiles inside it.
            previewShown = preview->visibleRegion().boundingRect();
            previewRect = preview->rect();
            const QImage drawn = preview->grab().toImage();
            if (const char* keep = std::getenv("MIVORA_KEEP_SHOTS"))
                drawn.save(QString(keep) + "/tiles_preview.png");
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    const QColor c = drawn.pixelColor(x, y);
                    if (c.red() > 180 && c.green() < 140 && c.blue() < 140)
                        tileInk = tileInk.united(QRect(x, y, 1, 1));
                }
            for (int y = 0; !tileInk.isEmpty() && y < drawn.height(); ++y) {
                const QColor c = drawn.pixelColor(tileInk.right(), y);
                rightSide += c.red() > 180 && c.green() < 140 && c.blue() < 140 ? 1 : 0;
            }
        }
        mivora_test::ClickShown(w, "bCut");
    });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    EXPECT_TRUE(tileControlsShown);
    EXPECT_EQ(previewShown, previewRect) << "the preview is cut off by its pane";
    ASSERT_FALSE(tileInk.isEmpty()) << "no tile drawn";
    EXPECT_GT(tileInk.left(), 0);
    EXPECT_GT(tileInk.top(), 0);
    EXPECT_LT(tileInk.right(), previewRect.width() - 1) << "the tile runs past the preview's right edge";
    EXPECT_LT(tileInk.bottom(), previewRect.height() - 1);
    // Its right side is drawn, not only the lines running towards it.
    EXPECT_GE(rightSide, tileInk.height() / 2);
    EXPECT_TRUE(Mivo_GetAppSettings().m_bCuttiles);
    const std::string sent = m_Line.ReceivedWhenQuiet();
    const Extent tiled = PenDownExtent(sent);
    EXPECT_EQ(tiled.points, whole.points) << sent;
    ASSERT_FALSE(tiled.Empty());
    // The tile's job is the whole design, cut from the tile's corner at the cutter's
    // origin: the same size, moved by the tile's margin only.
    EXPECT_NEAR(tiled.right - tiled.left, whole.right - whole.left, 2);
    EXPECT_NEAR(tiled.bottom - tiled.top, whole.bottom - whole.top, 2);
    EXPECT_GE(std::min(tiled.left, tiled.top), 0) << sent;
    EXPECT_LT(std::max(tiled.left, tiled.top), 2 * 1016 / 10 + 2) << "no further than the tile's 0.1 in margin";
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// Cut by Color with a job for each colour: a window asks before each job; the colours
// skipped there are left out of what the cutter receives, the others are cut.
TEST_F(MainWindowCut, CutByColorAsksForEachColourAndLeavesTheSkippedOnesOut)
{
    StartWithDesignAndCutter();
    const Extent whole = PlainCut();
    ASSERT_FALSE(whole.Empty());

    std::vector<std::string> choices, titles, swatches;
    QTimer jobs;
    jobs.setInterval(20);
    QObject::connect(&jobs, &QTimer::timeout, [&] {
        if (QWidget* w = NewJobWindow()) {
            auto* cut = w->findChild<QPushButton*>("bCut");
            auto* title = w->findChild<QLabel*>("sJbt");
            titles.push_back(title ? title->text().toStdString() : "");
            // The swatch beside the title, as drawn: its middle pixel.
            auto* swatch = w->findChild<QWidget*>("uCol");
            if (swatch && swatch->isVisible()) {
                const QImage shown = swatch->grab().toImage();
                swatches.push_back(shown.pixelColor(shown.width() / 2, shown.height() / 2).name().toUpper().toStdString());
            } else {
                swatches.push_back("");
            }
            // Each cut job waits on the cutter's reply at its end: two are cut, the rest skipped.
            QPushButton* answer = titles.size() == 2 || titles.size() == 3 ? cut : w->findChild<QPushButton*>("bSkp");
            QTimer::singleShot(0, answer, [answer] { answer->click(); });
        }
    });
    jobs.start();
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) { CutOneJobPerColour(w, &choices); });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    jobs.stop();
    ASSERT_GE(choices.size(), 2u);
    std::string listed;
    for (const std::string& t : titles)
        listed += " '" + t + "'";
    // The drawing's seven fill and outline colours, red first.
    EXPECT_EQ(titles.size(), 7u) << "a window for each colour's job:" << listed;
    EXPECT_NE(listed.find("Color #FF0000"), std::string::npos) << listed;
    EXPECT_EQ(choices[0], "One job per colour, with a stop to change the material");
    // Each colour's window shows its colour beside its name, the unfilled outlines' too.
    ASSERT_EQ(swatches.size(), titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        const size_t hash = titles[i].find("Color #");
        if (hash != std::string::npos) {
            EXPECT_EQ(swatches[i], titles[i].substr(hash + 6, 7)) << titles[i];
        }
    }
    const Extent cut = PenDownExtent(m_Line.ReceivedWhenQuiet());
    EXPECT_GT(cut.points, 0u);
    EXPECT_LT(cut.points, whole.points) << "the skipped colours' lines are left out";
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// A page of every kind of cut colour group: two red fills, an unfilled blue outline, a
// pattern fill and a gradient fill, with a picture beside them. Cut by Color makes a job
// for each group, in the list's order, and each job the fake cutter receives, read back
// as lines, is the outlines of its group's shapes, one line for each, where the drawing
// has them. The picture is printed, not cut: no job holds it.
TEST_F(MainWindowCut, CutByColorSendsEachColourGroupAsItsOwnJob)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_GccICraft(), "tests/app/files/data/svg/cut_colour_kinds.svg");
    struct Group {
        const char* name;
        const char* title;
        std::vector<Box> shapes;  // in the drawing's units
    };
    const std::vector<Group> groups = {
        {"red fills", " Color #FF0000", {{10, 10, 90, 70}, {460, 100, 500, 140}}},
        {"blue outline", " Color #0000FF", {{110, 20, 160, 120}}},
        {"pattern", " Color #000000", {{180, 10, 270, 50}}},
        {"gradient", " Color #000000", {{290, 30, 350, 100}}},
    };
    const Box picture = {380, 10, 444, 58};
    std::function<bool(const CQV_MivoObject*)> holdsImage = [&](const CQV_MivoObject* o) {
        if (o->m_Type == kMivoTypeImage)
            return true;
        for (const CQV_MivoObject* child : o->m_Children)
            if (holdsImage(child))
                return true;
        return false;
    };
    ASSERT_TRUE(holdsImage(m_pWorkspace->GetCurrentPage()->m_pRoot)) << "the picture is on the page";
    // Each job's window comes once the job before it is sent: what arrived since the last
    // window is that job.
    std::vector<std::string> titles, jobs;
    size_t taken = 0;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* w = NewJobWindow();
        if (!w)
            return;
        const std::string sent = m_Line.ReceivedWhenQuiet();
        if (!titles.empty())
            jobs.push_back(sent.substr(taken));
        taken = sent.size();
        auto* title = w->findChild<QLabel*>("sJbt");
        titles.push_back(title ? title->text().toStdString() : "");
        auto* cut = w->findChild<QPushButton*>("bCut");
        QTimer::singleShot(0, cut, [cut] { cut->click(); });
    });
    answer.start();
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) { CutOneJobPerColour(w); });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    answer.stop();
    if (!titles.empty())
        jobs.push_back(m_Line.ReceivedWhenQuiet().substr(taken));
    std::string listed;
    for (size_t i = 0; i < titles.size(); ++i)
        listed += "\n'" + titles[i] + "': " + (i < jobs.size() ? jobs[i] : std::string());
    ASSERT_EQ(titles.size(), groups.size()) << listed;
    ASSERT_EQ(jobs.size(), groups.size()) << listed;
    std::vector<std::vector<Polyline>> lines;
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_NE(titles[i].find(groups[i].title), std::string::npos) << groups[i].name << ": " << titles[i];
        lines.push_back(PenLines(jobs[i]));
        EXPECT_EQ(lines[i].size(), groups[i].shapes.size()) << groups[i].name << ": " << jobs[i];
    }
    // The one turn and shift that lays every shape on a line of its own group's job, and
    // the picture on none.
    auto matches = [&](int turn, std::string* why) {
        // The shift: the first red fill on the first job's lines, whichever it is.
        for (const Polyline& first : lines[0]) {
            const Box at = BoxOf(first), laid = LaidOn(groups[0].shapes[0], turn);
            const double dx = at[0] - laid[0], dy = at[1] - laid[1];
            bool all = true;
            for (size_t g = 0; g < groups.size() && all; ++g) {
                std::vector<bool> used(lines[g].size(), false);
                for (const Box& shape : groups[g].shapes) {
                    Box want = LaidOn(shape, turn);
                    want = {want[0] + dx, want[1] + dy, want[2] + dx, want[3] + dy};
                    bool found = false;
                    for (size_t l = 0; l < lines[g].size() && !found; ++l) {
                        const Box got = BoxOf(lines[g][l]);
                        bool near = true;
                        for (int c = 0; c < 4; ++c)
                            near = near && std::abs(got[c] - want[c]) <= 3;
                        if (!used[l] && near)
                            used[l] = found = true;
                    }
                    if (!found && why)
                        *why += std::string(" ") + groups[g].name + " not on its job's lines;";
                    all = all && found;
                }
            }
            Box image = LaidOn(picture, turn);
            image = {image[0] + dx, image[1] + dy, image[2] + dx, image[3] + dy};
            for (const std::vector<Polyline>& job : lines)
                for (const Polyline& line : job) {
                    const Box got = BoxOf(line);
                    const bool inside = got[0] >= image[0] - 3 && got[1] >= image[1] - 3 && got[2] <= image[2] + 3 &&
                                        got[3] <= image[3] + 3;
                    if (inside && why)
                        *why += " a line where the picture is;";
                    all = all && !inside;
                }
            if (all)
                return true;
        }
        return false;
    };
    int turns = 0;
    std::string why;
    for (int turn = 0; turn < 8; ++turn)
        turns += matches(turn, &why) ? 1 : 0;
    EXPECT_GE(turns, 1) << "the jobs are not the groups' shapes:" << why;
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// The General pane's Test Cut button opens the test-cut window; its Cut sends the
// square-and-cross pattern, OK brings the cut window back and Cancel there sends no job.
TEST_F(MainWindowCut, TestCutButtonSendsThePatternAndReturnsToTheCutWindow)
{
    StartWithDesignAndCutter();
    int cutWindows = 0;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
        ++cutWindows;
        mivora_test::ClickShown(w, "bTct");
    });
    steps.Add("test-cut window", [] { return VisibleWindowNamed("CQVNS_MivoCutterTestCutWindowController"); },
              [&](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    steps.Add("pattern sent", [this]() -> QWidget* {
        if (m_Line.Received().find("PG;") == std::string::npos)
            return nullptr;
        QWidget* w = VisibleWindowNamed("CQVNS_MivoCutterTestCutWindowController");
        auto* ok = w ? w->findChild<QPushButton*>("bOk") : nullptr;
        return ok && ok->isEnabled() ? w : nullptr;
    }, [](QWidget* w) { mivora_test::ClickShown(w, "bOk"); });
    steps.Add("cut window again", mivora_test::CutWindowInFront, [&](QWidget* w) {
        ++cutWindows;
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    EXPECT_EQ(cutWindows, 2);
    const std::string sent = m_Line.ReceivedWhenQuiet();
    const std::string pattern =
        "PU86,200;PD314,200;PU200,86;PD200,314;PU0,0;PD0,400;PD400,400;PD400,0;PD0,0;PU;PG;";
    ASSERT_GE(sent.size(), pattern.size()) << sent;
    EXPECT_EQ(sent.substr(sent.size() - pattern.size()), pattern) << sent;
    EXPECT_EQ(sent.find("PG;"), sent.size() - 3) << "the pattern alone, no job: " << sent;
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// The plain GCC models' cut window hid its Test Cut button, though their driver has the
// test cut. The button shows; the test-cut window's Cut sends the driver's pattern, and
// OK brings the cut window back.
TEST_F(MainWindowCut, PlainGccTestCutButtonSendsItsPattern)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Gcc());
    bool shown = false;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
        auto* button = w->findChild<QPushButton*>("bTct");
        shown = button && button->isVisible();
        mivora_test::ClickShown(w, "bTct");
    });
    steps.Add("test-cut window", [] { return VisibleWindowNamed("CQVNS_MivoCutterTestCutWindowController"); },
              [&](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    steps.Add("pattern sent", [this]() -> QWidget* {
        if (m_Line.Received().find("PD") == std::string::npos)
            return nullptr;
        QWidget* w = VisibleWindowNamed("CQVNS_MivoCutterTestCutWindowController");
        auto* ok = w ? w->findChild<QPushButton*>("bOk") : nullptr;
        return ok && ok->isEnabled() ? w : nullptr;
    }, [](QWidget* w) { mivora_test::ClickShown(w, "bOk"); });
    steps.Add("cut window again", mivora_test::CutWindowInFront, [&](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    EXPECT_TRUE(shown);
    const std::string sent = m_Line.ReceivedWhenQuiet();
    EXPECT_NE(sent.find("IN;PA;SP0;"), std::string::npos) << sent;
    EXPECT_NE(sent.find("PD"), std::string::npos) << sent;
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// A page of draw lines sent with a blade said "There is nothing to cut". The cut window
// says the tool does not match the lines, stays open for another holder, and sends
// nothing; Cancel closes it.
TEST_F(MainWindowCut, DrawLinesCutWithABladeSayTheToolDoesNotMatch)
{
    StartWithDesignAndCutter();
    CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    std::vector<CQV_MivoObject*> objects;
    page->CollectDrawable(objects);
    ASSERT_FALSE(objects.empty());
    for (CQV_MivoObject* o : objects)
        o->SetCutDrawType(1);
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    steps.Add("cut window after the message", [this]() -> QWidget* {
        return m_Boxes.GetCount() > 0 ? VisibleCutWindow() : nullptr;
    }, [](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    CQV_String words;
    words.LoadString(CQV_MivoWorkspaceUI::CutterErrorTextId(MIVO_DEVICE_ERR_NOTHING_FOR_TOOL));
    EXPECT_EQ(m_Boxes.GetShown()[0].text, std::string(words.GetString()));
}

// A cut of one job said nothing once it was sent. It says so: in the status bar, or in
// the sent box when the setting asks for that box.
TEST_F(MainWindowCut, OneJobSentIsToldInTheStatusBarOrTheSentBox)
{
    StartWithDesignAndCutter();
    CQV_String words;
    words.LoadString(3081);
    for (const bool box : {false, true}) {
        SCOPED_TRACE(box ? "sent box" : "status bar");
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = box;
        m_Line.ClearReceived();
        WindowSteps steps;
        steps.Add("cut window", VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
        ASSERT_TRUE(CutThroughTheMenu(steps));
        EXPECT_NE(m_Line.ReceivedWhenQuiet().find("PD"), std::string::npos);
        if (box) {
            ASSERT_EQ(m_Boxes.GetCount(), 1u);
            EXPECT_EQ(m_Boxes.GetShown()[0].text, std::string(words.GetString()));
            continue;
        }
        EXPECT_EQ(m_Boxes.GetCount(), 0u);
        CQV_MivoStatusBarUI* bar = m_pWorkspace->GetStatusBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(std::string(bar->GetStatusText(0).GetString()), std::string(words.GetString()));
        bool seen = false;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QLabel* label : top->findChildren<QLabel*>())
                seen = seen || (label->isVisible() && label->text().toStdString() == words.GetString());
        EXPECT_TRUE(seen) << "the words stand in a label the user sees";
    }
    Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
}

// The Katana's cut window showed no connection controls, though its cutter-not-found
// message sends the user to them: its General pane shows the port to cut to.
TEST_F(MainWindowCut, KatanaCutWindowShowsItsConnectionControls)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Katana());
    bool portShown = false;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
        for (const char* name : {"mPrt", "ePrt"})
            if (QWidget* port = w->findChild<QWidget*>(name))
                portShown = portShown || port->isVisible();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    EXPECT_TRUE(portShown);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// Cutter > Print and Cut... for a first Karto opens its mark-reading window at its
// first step; Cancel there sends no job.
TEST_F(MainWindowCut, PrintAndCutOpensTheMarkReadingWindowAndCancelSendsNothing)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Dovrel());
    std::string title;
    std::vector<std::string> buttons;
    WindowSteps steps;
    const char* window = "CQVNS_MivoDovrelKarto1Print2CutWindowController";
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        for (const char* name : {"bPrn", "bMat", "bNxt", "bCancel"})
            if (auto* b = w->findChild<QAbstractButton*>(name); b && b->isVisible())
                buttons.push_back(b->text().toStdString());
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    EXPECT_EQ(title, "Read the Registration Marks");
    EXPECT_EQ(buttons, (std::vector<std::string>{"Print…", "Load Mat", "Next", "Cancel"}));
    EXPECT_EQ(m_Line.ReceivedWhenQuiet(), "");
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// A whole print and cut on a first Karto: the laser aims at each designed mark, the
// head is confirmed there, and the cut that follows cuts the design where a plain cut
// of it goes, with no fewer points.
TEST_F(MainWindowCut, PrintAndCutReadsTheMarksAndCutsTheDesign)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Dovrel());
    const Extent plain = PlainCut();
    ASSERT_FALSE(plain.Empty());
    int reads = 0;
    WindowSteps steps;
    const char* window = "CQVNS_MivoDovrelKarto1Print2CutWindowController";
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        mivora_test::ClickShown(w, "bNxt");
        const std::regex aim("!SBP(-?[0-9]+),(-?[0-9]+);!LON;");
        size_t seen = 0;
        for (int i = 0; i < 4 && w->isVisible(); ++i) {
            // The user moves the head until the laser spot, where the program aimed it,
            // stands on the mark.
            std::smatch m;
            std::string sent;
            if (!mivora_test::WaitForNewMatch(m_Line, aim, &seen, &sent, &m))
                break;
            m_Line.m_nHeadX = std::stol(m[1].str());
            m_Line.m_nHeadY = std::stol(m[2].str());
            PumpUntil([&] { return false; }, 300);
            mivora_test::ClickShown(w, "bNxt");
            ++reads;
            PumpUntil([&] { return !w->isVisible(); }, 1500);
        }
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    PumpUntil([&] { return m_Line.Received().find("PD") != std::string::npos; }, 8000);
    const std::string sent = m_Line.ReceivedWhenQuiet();
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
    EXPECT_GE(reads, 2);
    const Extent cut = PenDownExtent(sent);
    ASSERT_FALSE(cut.Empty()) << "the print and cut sent no cut: " << sent;
    EXPECT_GE(cut.points, plain.points) << sent;
    // Marks read where they were printed correct nothing: the design lands where a
    // plain cut puts it, within the units the rounding may move.
    EXPECT_NEAR(cut.left, plain.left, 2) << sent;
    EXPECT_NEAR(cut.top, plain.top, 2) << sent;
    EXPECT_NEAR(cut.right, plain.right, 2) << sent;
    EXPECT_NEAR(cut.bottom, plain.bottom, 2) << sent;
}

// The reading window's position text follows the head: an arrow on its jog pad moves
// the head, and once the move stops the text shows where the cutter says it is.
TEST_F(MainWindowCut, TheReadingWindowShowsTheHeadWhereTheArrowsMovedIt)
{
    StartWithDesignAndCutter(new CQV_MivoCutter_Dovrel());
    std::string before, after, sent;
    bool padShown = false;
    WindowSteps steps;
    const char* window = "CQVNS_MivoDovrelKarto1Print2CutWindowController";
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        mivora_test::ClickShown(w, "bNxt");
        QWidget* pad = w->findChild<QWidget*>("uDir");
        auto* position = w->findChild<QLabel*>("sPos");
        ASSERT_NE(pad, nullptr);
        ASSERT_NE(position, nullptr);
        padShown = PumpUntil([&] { return pad->isVisible() && pad->isEnabled(); }, 5000);
        PumpUntil([&] { return false; }, 300);
        before = position->text().toStdString();
        m_Line.m_nHeadX = 2032;
        m_Line.m_nHeadY = 3048;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(pad, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(pad, &release);
        PumpUntil([&] { return position->text().toStdString() == "(2.00, 3.00)"; }, 5000);
        after = position->text().toStdString();
        sent = m_Line.Received();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PrintAndCutThroughTheMenu(steps));
    ASSERT_TRUE(padShown);
    EXPECT_NE(before, "(2.00, 3.00)");
    EXPECT_EQ(after, "(2.00, 3.00)") << sent;
    EXPECT_NE(sent.find("!ML;"), std::string::npos) << sent;
    EXPECT_NE(sent.find("!MST;"), std::string::npos) << sent;
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
}

// Cutter > Cutter Manager...: a brand and model chosen and added become the current
// cutter when Done is pressed, and the Cutter > Cutter menu lists it ticked.
TEST_F(MainWindowCut, CutterManagerAddsTheChosenCutterAndTheMenuTicksIt)
{
    StartRunningApp();
    std::string title, brand;
    WindowSteps steps;
    const char* window = "CQVNS_MivoCutterManagerWindowController";
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        auto* brands = w->findChild<QComboBox*>("mCmp");
        ASSERT_NE(brands, nullptr);
        const int gcc = brands->findText("GCC");
        ASSERT_GE(gcc, 0) << brands->count() << " brands";
        brand = brands->itemText(gcc).toStdString();
        brands->setCurrentIndex(gcc);
        emit brands->activated(gcc);
        auto* models = w->findChild<QComboBox*>("mMod");
        ASSERT_NE(models, nullptr);
        ASSERT_GT(models->count(), 0);
        models->setCurrentIndex(0);
        emit models->activated(0);
        mivora_test::ClickShown(w, "bAdd");
        mivora_test::ClickShown(w, "bDone");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mMgC"), steps));
    EXPECT_EQ(title, "Cutter Manager");
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->m_pCurrent, nullptr);
    EXPECT_EQ(std::string(list->m_pCurrent->m_Brand.GetString()), brand);
    QMenu* cutters = nullptr;
    for (QMenu* menu : m_pWindow->menuBar()->findChildren<QMenu*>())
        if (menu->title().remove('&') == "Cutter" && menu->parent() != m_pWindow->menuBar())
            cutters = menu;
    ASSERT_NE(cutters, nullptr);
    emit cutters->aboutToShow();
    std::string ticked;
    for (QAction* item : cutters->actions())
        if (item->isChecked())
            ticked += item->text().remove('&').toStdString() + ";";
    EXPECT_NE(ticked.find(brand), std::string::npos) << ticked;
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}


// The cut window's cut-order button opens the cut order window over the document's
// record: a new document reads mode 0, 3.0, compound off and the two others on;
// Cancel after changing every control keeps the record, and 0 typed as the distance
// shows 0.010 and is stored as 0.01 on OK.
TEST_F(MainWindowCut, CutOrderWindowEditsTheDocumentsRecordAndCancelKeepsIt)
{
    StartWithDesignAndCutter();
    const CQV_MivoCutPathSorterSettings fresh = m_pWorkspace->GetCurrentData()->m_CutOrderSettings;
    EXPECT_EQ(fresh.m_Mode, 0);
    EXPECT_DOUBLE_EQ(fresh.m_Distance, 3.0);
    EXPECT_FALSE(fresh.m_Switch1);
    EXPECT_TRUE(fresh.m_Switch2);
    EXPECT_TRUE(fresh.m_Switch3);
    constexpr const char* kOrderWindow = "CQVNS_MivoCutOrderWindowController";
    const auto click = [](QWidget* w, const char* name) {
        auto* box = w->findChild<QAbstractButton*>(name);
        ASSERT_NE(box, nullptr) << name;
        box->click();
    };
    std::string opening, sorts, zero;
    bool distanceEnabled = true;
    WindowSteps steps;
    steps.Add("cut window", VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bPrv"); });
    steps.Add("cut order window", [=] { return VisibleWindowNamed(kOrderWindow); }, [&](QWidget* w) {
        auto* sort = w->findChild<QComboBox*>("mSrt");
        ASSERT_NE(sort, nullptr);
        opening = std::to_string(sort->currentIndex()) + ' ' + w->findChild<QLineEdit*>("eRmv")->text().toStdString() +
                  ' ' + std::to_string(w->findChild<QCheckBox*>("cCmp")->isChecked()) +
                  std::to_string(w->findChild<QCheckBox*>("cInp")->isChecked()) +
                  std::to_string(w->findChild<QCheckBox*>("cRmv")->isChecked());
        for (int i = 0; i < sort->count(); ++i)
            sorts += sort->itemText(i).toStdString() + '|';
        sort->setCurrentIndex(2);
        emit sort->activated(2);
        for (const char* box : {"cCmp", "cInp", "cRmv"})
            click(w, box);
        distanceEnabled = w->findChild<QLineEdit*>("eRmv")->isEnabled();
        click(w, "cRmv");
        mivora_test::TypeInto(w, "eRmv", "1.5");
        mivora_test::ClickShown(w, "bCancel");
    });
    CQV_MivoCutPathSorterSettings afterCancel;
    steps.Add("cut window again", mivora_test::CutWindowInFront, [&](QWidget* w) {
        afterCancel = m_pWorkspace->GetCurrentData()->m_CutOrderSettings;
        mivora_test::ClickShown(w, "bPrv");
    });
    steps.Add("cut order window again", [=] { return VisibleWindowNamed(kOrderWindow); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eRmv", "0");
        zero = w->findChild<QLineEdit*>("eRmv")->text().toStdString();
        mivora_test::ClickShown(w, "bOk");
    });
    steps.Add("cut window last", mivora_test::CutWindowInFront, [](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
    ASSERT_TRUE(CutThroughTheMenu(steps));
    const CQV_MivoCutPathSorterSettings& now = m_pWorkspace->GetCurrentData()->m_CutOrderSettings;
    EXPECT_EQ(opening.substr(0, 7), "0 3.000") << opening;
    EXPECT_EQ(opening.substr(opening.size() - 3), "011") << opening;
    EXPECT_EQ(sorts, "Start closest to origin|Start farthest from origin|Layer order (Back to Front)|"
                     "Layer order (Front to Back)|");
    EXPECT_FALSE(distanceEnabled) << "the distance box follows its check box";
    EXPECT_EQ(zero.substr(0, 5), "0.010");
    EXPECT_NEAR(now.m_Distance, 0.01, 1e-12);
    const CQV_MivoCutPathSorterSettings& kept = afterCancel;
    for (const CQV_MivoCutPathSorterSettings* s : {&kept, &now}) {
        EXPECT_EQ(s->m_Mode, fresh.m_Mode) << "Cancel kept the record";
        EXPECT_EQ(s->m_Switch1, fresh.m_Switch1);
        EXPECT_EQ(s->m_Switch2, fresh.m_Switch2);
        EXPECT_EQ(s->m_Switch3, fresh.m_Switch3);
    }
    EXPECT_DOUBLE_EQ(afterCancel.m_Distance, fresh.m_Distance);
    EXPECT_EQ(m_Line.ReceivedWhenQuiet().find("PD"), std::string::npos) << "nothing was cut";
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

}  // namespace main_window_cut
