// Effects > Pierce... in the real main window on a mixed selection: the window shows
// the first object's spacing, Preview and OK give every selected object the typed
// spacing, Cancel after Preview puts them all back, 0 keeps the window open, OK is
// one undo step, and the pierce holes a fake cutter then receives lie that far apart.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/effects/CQV_MivoPierceDialog.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowDesign_p.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_pierce {

// The pierce holes of an HP-GL stream: a pen-down at the very point the pen was lifted
// to, in the cutter's units.
std::vector<std::pair<long, long>> PierceHoles(const std::string& bytes)
{
    std::vector<std::pair<long, long>> holes;
    const std::regex hole("PU(-?[0-9]+),(-?[0-9]+);PD(-?[0-9]+),(-?[0-9]+);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), hole); it != std::sregex_iterator(); ++it)
        if ((*it)[1] == (*it)[3] && (*it)[2] == (*it)[4])
            holes.emplace_back(std::stol((*it)[1]), std::stol((*it)[2]));
    return holes;
}

double MedianStep(const std::vector<std::pair<long, long>>& holes)
{
    std::vector<double> steps;
    for (size_t i = 1; i < holes.size(); ++i)
        steps.push_back(std::hypot(double(holes[i].first - holes[i - 1].first),
                                   double(holes[i].second - holes[i - 1].second)));
    if (steps.empty())
        return 0.0;
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

class MainWindowPierce : public mivora_test::CutterOnLineTest {
protected:
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    CQV_MivoObject* At(size_t i) const { return Page()->m_pRoot->m_Children.at(i); }
    static double Spacing(const CQV_MivoObject* o) { return o->GetPierce() ? o->GetPierce()->fSpacing : -1.0; }
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    bool PierceThroughTheMenu(WindowSteps& steps)
    {
        QV_SendMainMenuCommand(QV_FourCC("mOpc"));
        const bool done = PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 10000);
        steps.Stop();
        EXPECT_TRUE(done) << steps.Waiting();
        return done;
    }
};

TEST_F(MainWindowPierce, MixedSelectionPreviewCancelZeroAndOkReachTheCutter)
{
    StartWithDesignAndCutter();
    mivora_test::UnfoldLayerFolders(*m_pWorkspace);
    ASSERT_GE(Page()->m_pRoot->m_Children.size(), 2u);
    QV_PIERCE_SETTINGS first;
    first.fSpacing = 0.1;
    At(0)->SetPierce(&first, true);
    Page()->m_Selection.Clear();
    Page()->m_Selection.Add(At(0), false, true);
    Page()->m_Selection.Add(At(1), false, true);
    const int64_t steps = UndoSteps();
    const char* window = CQV_MivoPierceDialog::kControllerClass;

    // Preview shows the typed spacing on both; Cancel puts both back.
    std::string shown, title;
    double previewed[2] = {0, 0};
    WindowSteps cancel;
    cancel.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        shown = w->findChild<QLineEdit*>("eSpc")->text().toStdString();
        if (const char* out = std::getenv("MIVORA_SCREENSHOT_DIR"); out && *out)
            w->grab().save(QString(out) + "/pierce.png");
        mivora_test::TypeInto(w, "eSpc", "0.25");
        mivora_test::ClickShown(w, "bPrv");
        previewed[0] = Spacing(At(0)), previewed[1] = Spacing(At(1));
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PierceThroughTheMenu(cancel));
    EXPECT_EQ(title, "Pierce");
    EXPECT_EQ(shown, "0.100 in") << "the first object's spacing";
    EXPECT_DOUBLE_EQ(previewed[0], 0.25);
    EXPECT_DOUBLE_EQ(previewed[1], 0.25);
    EXPECT_DOUBLE_EQ(Spacing(At(0)), 0.1);
    EXPECT_EQ(At(1)->GetPierce(), nullptr);
    EXPECT_EQ(UndoSteps(), steps);

    // 0 is refused in words and keeps the window open; the typed spacing then goes to both as one step.
    bool openAfterZero = false;
    WindowSteps ok;
    ok.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eSpc", "0");
        mivora_test::ClickShown(w, "bOk");
        QApplication::processEvents();
        openAfterZero = w->isVisible();
        mivora_test::TypeInto(w, "eSpc", "0.25");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(PierceThroughTheMenu(ok));
    EXPECT_TRUE(openAfterZero);
    EXPECT_DOUBLE_EQ(Spacing(At(0)), 0.25);
    EXPECT_DOUBLE_EQ(Spacing(At(1)), 0.25);
    EXPECT_EQ(UndoSteps(), steps + 1);

    // The holes the cutter is sent lie the typed spacing apart along the outlines.
    WindowSteps cut;
    cut.Add("cut window", VisibleCutWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bCut"); });
    ASSERT_TRUE(CutThroughTheMenu(cut));
    const std::string sent = m_Line.ReceivedWhenQuiet();
    const auto holes = PierceHoles(sent);
    ASSERT_GT(holes.size(), 8u) << sent;
    const double unitsPerInch = double(m_pCutter->GetSettings()->m_nUnitsPerInch);
    EXPECT_NEAR(MedianStep(holes), 0.25 * unitsPerInch, 0.02 * unitsPerInch) << sent;
    // The one message is the refusal of 0, in words.
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_FALSE(m_Boxes.GetShown()[0].text.empty());
}

}  // namespace main_window_pierce
