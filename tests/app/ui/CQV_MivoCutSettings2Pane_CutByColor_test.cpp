// The Cut-by-colour tab of the cut window, used through its controls as the user
// would: the grouping, the job choice, the check-all box and the refusal of a cut
// without colours, and its two choices kept across a restart.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_CutByColor.h"
#include "tests/app/cutting/TestCutter_p.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/app/ui/ModalScript_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/core/QV_Resources.h"

namespace cut_by_colour_pane_test {

// Fetches the label from the loaded string bundle, so the tests compare with whatever text the
// program shows. The result is a copy, made before the temporary string goes.
std::string Text(unsigned long id)
{
    return CQV_String(id).GetString();
}

// Forty squares of forty fill colours whose outlines come in twenty colours, so that
// the two groupings give lists of different lengths, both longer than the list's view.
class CutByColourPane : public mivora_test::AppHomeTest {
protected:
    void SetUp() override
    {
        AppHomeTest::SetUp();
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        // The settings are shared by the whole program, so the two values changed here are kept
        // and put back in TearDown().
        m_nSavedJobs = Mivo_GetAppSettings().m_nCutcolorJ;
        m_nSavedSource = Mivo_GetAppSettings().m_nCutcolorC;
        std::vector<CQV_MivoObject*> objects;
        m_Device.BindCutter(&m_Cutter);
        for (int i = 0; i < kSquares; ++i) {
            // Squares 50 wide stand 60 apart, so they don't overlap.
            auto shape = std::unique_ptr<CQV_MivoObjectShape>(Mivo_TestSquare(60 * i, 0, 60 * i + 50, 50));
            shape->UpdateBounds();
            shape->SetFillType(1);
            // The red part is i / 40, which differs for each square, so grouping by fill gives 40
            // groups.
            shape->SetFillColor(CQV_Color(i / double(kSquares), 0.2, 1.0 - i / double(kSquares)));
            shape->SetStrokeType(1);
            // i / 2 is an integer division: squares 0 and 1 share an outline colour, 2 and 3 the
            // next, which makes 20 groups for 40 squares.
            shape->SetStrokeColor(CQV_Color((i / 2) / double(kSquares), 0.8, 0.0));
            // The job list gets plain pointers, while m_Objects owns the shapes and has to keep
            // them for as long as the groups exist.
            objects.push_back(shape.get());
            m_Objects.push_back(std::move(shape));
        }
        m_Jobs.m_CutByColor.SetObjects(objects);
    }
    void TearDown() override
    {
        Mivo_GetAppSettings().m_nCutcolorJ = m_nSavedJobs;
        Mivo_GetAppSettings().m_nCutcolorC = m_nSavedSource;
        m_Jobs.m_CutByColor.Clear();
        AppHomeTest::TearDown();
    }

    // Opens the cut window on the Cut-by-colour tab and runs the steps in it, one per
    // turn of its modal run; the window is closed after the last.
    int64_t Open(std::vector<std::function<void()>> steps)
    {
        CQV_MivoCutSettings2Dialog dialog(nullptr, nullptr, &m_Jobs, &m_Device);
        m_pDialog = &dialog;
        std::vector<std::function<void(QWidget*)>> script;
        // The first step selects the tab and fixes the window size; the test's own steps depend on
        // m_pPane and m_pWindow being set here.
        script.push_back([this](QWidget* w) {
            m_pWindow = w;
            auto* tabs = w ? w->findChild<QTabWidget*>("tbCt") : nullptr;
            ASSERT_NE(tabs, nullptr);
            ASSERT_NE(m_pDialog->m_pPaneCutByColor, nullptr);
            m_pPane = m_pDialog->m_pPaneCutByColor;
            QWidget* page = m_pPane->GetDialogImpl()->GetWidget();
            ASSERT_GE(tabs->indexOf(page), 0);
            tabs->setCurrentWidget(page);
            m_pWindow->resize(900, 600);
        });
        // Pending layout and paint work from the step before is done first, so that a step sees
        // the window settled.
        for (auto& step : steps)
            script.push_back([step](QWidget*) {
                QApplication::processEvents();
                step();
            });
        // Closes with 0 unless a step has ended the window already. A test that gets 0 back
        // therefore knows that no step ended it with another result.
        script.push_back([&dialog](QWidget*) {
            if (!dialog.IsEnded())
                dialog.EndWithResult(0);
        });
        const int64_t code = mivora_test::RunModalScript(dialog, CQV_MivoCutSettings2Dialog::kController,
                                                         CQV_MivoCutSettings2Dialog::kDialogNumber, script);
        // These pointed into the dialog, which is destroyed on return.
        m_pDialog = nullptr;
        m_pPane = nullptr;
        m_pWindow = nullptr;
        return code;
    }

    // Controls are looked up inside this page, because another tab can have one of the same name.
    QWidget* Page() const { return m_pPane->GetDialogImpl()->GetWidget(); }
    QComboBox* Combo(const char* name) const { return Page()->findChild<QComboBox*>(name); }
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice made by the user, so
    // it is emitted by hand. It is also emitted when the index stays the same, as it is when a
    // user picks the current entry again.
    void Choose(const char* name, int index) const
    {
        QComboBox* combo = Combo(name);
        ASSERT_NE(combo, nullptr) << name;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // The first row the colour list shows, after it was drawn.
    int64_t FirstShownRow() const
    {
        QApplication::processEvents();
        // repaint() draws at once instead of queueing, so the position read below is the one the
        // list has after drawing.
        auto* view = static_cast<QWidget*>(m_pPane->m_controlCutColorsView.GetNativeView());
        view->repaint();
        int64_t x = 0, row = 0;
        m_pPane->m_controlCutColorsScrollView.GetScrollPos(&x, &row);
        return row;
    }
    // Returns a copy of the pointers, so a list taken before an action can be compared with the
    // one after it.
    std::vector<CQV_MivoCutByColor::CUT_COLOR*> GroupsNow() const { return m_Jobs.m_CutByColor.m_ColorGroups.m_Groups; }

    static constexpr int kSquares = 40;
    TestCutter m_Cutter;
    CQV_MivoDevice m_Device;
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> m_Objects;
    CUT_JOB_LIST m_Jobs;
    CQV_MivoCutSettings2Dialog* m_pDialog = nullptr;
    CQV_MivoCutSettings2Pane_CutByColor* m_pPane = nullptr;
    QWidget* m_pWindow = nullptr;
    int64_t m_nSavedJobs = 0;
    int64_t m_nSavedSource = 0;
};

TEST_F(CutByColourPane, OpensWithTheStoredJobChoiceAndTheCutsGrouping)
{
    const struct {
        // The stored job value and the list index run opposite ways: 1 is shown as entry 0 and 0
        // as entry 1. The grouping shown comes from the job list's own mode; the stored
        // m_nCutcolorC is not set for these cases.
        int64_t jobs;
        bool byStroke;
        int jobsIndex;
        int groupingIndex;
    } cases[] = {{0, false, 1, 0}, {1, false, 0, 0}, {1, true, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.jobs) + (c.byStroke ? " by outline" : " by fill"));
        Mivo_GetAppSettings().m_nCutcolorJ = c.jobs;
        m_Jobs.m_CutByColor.SetGroupMode(c.byStroke);
        Open({[&] {
            EXPECT_EQ(Combo("mCtC")->currentIndex(), c.jobsIndex);
            ASSERT_EQ(Combo("mCtC")->count(), 2);
            EXPECT_EQ(Combo("mCtC")->itemText(0).toStdString(), Text(1297));
            EXPECT_EQ(Combo("mCtC")->itemText(1).toStdString(), Text(1296));
            EXPECT_EQ(Combo("mCtU")->currentIndex(), c.groupingIndex);
            EXPECT_EQ(Combo("mCtU")->itemText(0).toStdString(), Text(4028));
            EXPECT_EQ(Combo("mCtU")->itemText(1).toStdString(), Text(4027));
            // The same address shows that the view works on the job list's groups and not on a
            // copy.
            EXPECT_EQ(m_pPane->m_controlCutColorsView.GetColorGroups(), &m_Jobs.m_CutByColor.m_ColorGroups);
        }});
    }
}

TEST_F(CutByColourPane, RegroupingByOutlineAndBackStartsTheListAtTheTopEachTime)
{
    Open({[&] {
              ASSERT_EQ(GroupsNow().size(), size_t(kSquares));
              m_pPane->m_controlCutColorsView.ScrollTo(0, 4);
              // Confirms that the list really scrolled; without this the later check for row 0
              // would pass even if regrouping left the position alone.
              ASSERT_EQ(FirstShownRow(), 4);
              Choose("mCtU", 1);
              EXPECT_TRUE(m_Jobs.m_CutByColor.m_bByStroke);
              EXPECT_EQ(Mivo_GetAppSettings().m_nCutcolorC, 1);
              // Forty squares in pairs of equal outlines leave 20 groups.
              EXPECT_EQ(GroupsNow().size(), size_t(kSquares / 2));
              EXPECT_EQ(FirstShownRow(), 0);
          },
          [&] {
              // The way back is tested from a scrolled position again, since the list was left at
              // the top by the first regrouping.
              m_pPane->m_controlCutColorsView.ScrollTo(0, 1);
              ASSERT_EQ(FirstShownRow(), 1);
              Choose("mCtU", 0);
              EXPECT_FALSE(m_Jobs.m_CutByColor.m_bByStroke);
              EXPECT_EQ(Mivo_GetAppSettings().m_nCutcolorC, 0);
              EXPECT_EQ(GroupsNow().size(), size_t(kSquares));
              EXPECT_EQ(FirstShownRow(), 0);
              // The window's preview shows the new groups' objects.
              EXPECT_EQ(m_pDialog->GetPreviewData()->GetObjects().size(), size_t(kSquares));
          }});
}

TEST_F(CutByColourPane, ChoosingTheSameGroupingAgainChangesNothing)
{
    Open({[&] {
        m_pPane->m_controlCutColorsView.ScrollTo(0, 3);
        ASSERT_EQ(FirstShownRow(), 3);
        // A press on the second shown row highlights that colour.
        m_pPane->m_controlCutColorsView.OnMouseDown(200, 40, 0);
        m_pPane->m_controlCutColorsView.OnMouseUp(200, 40, 0);
        const CQV_MivoCutByColor::CUT_COLOR* hit = m_pPane->m_controlCutColorsView.GetHitRow();
        // The list starts at row 3, so the second shown row is group 4.
        ASSERT_EQ(hit, GroupsNow()[4]);
        const std::vector<CQV_MivoCutByColor::CUT_COLOR*> before = GroupsNow();
        // Entry 0 is already current, so the index doesn't change but activated() still fires. The
        // pane has to notice by itself that there is nothing to do.
        Choose("mCtU", 0);
        EXPECT_EQ(GroupsNow(), before) << "no new groups";
        EXPECT_EQ(m_pPane->m_controlCutColorsView.GetHitRow(), hit) << "the list was not refreshed";
        EXPECT_EQ(FirstShownRow(), 3);
    }});
}

TEST_F(CutByColourPane, TheJobChoiceIsStoredAtOnce)
{
    Open({[&] {
        // Entry 0 stores 1 and entry 1 stores 0, without the window being closed or a cut being
        // sent.
        Choose("mCtC", 0);
        EXPECT_EQ(Mivo_GetAppSettings().m_nCutcolorJ, 1);
        Choose("mCtC", 1);
        EXPECT_EQ(Mivo_GetAppSettings().m_nCutcolorJ, 0);
    }});
}

TEST_F(CutByColourPane, CuttingWithEveryColourLeftOutIsRefusedAndTheWindowStaysOpen)
{
    // Takes the message boxes and keeps their texts; a real one would wait for a user.
    mivora_test::ScriptedMessageBoxes boxes;
    Mivo_GetAppSettings().m_nCutcolorJ = 1;
    // Starts as true, so the test fails if the step never gets as far as reading it.
    bool endedAfterRefusal = true;
    const int64_t code = Open({[&] {
        // The Layers tab has a check-all box of its own.
        auto* all = Page()->findChild<QCheckBox*>("cCha");
        ASSERT_NE(all, nullptr);
        ASSERT_TRUE(all->isChecked());
        all->click();
        EXPECT_EQ(m_Jobs.m_CutByColor.m_ColorGroups.CountIncluded(), 0);
        EXPECT_TRUE(m_pDialog->GetPreviewData()->GetObjects().empty());
        // The job choice changes on screen only; the refusal keeps the stored one.
        Combo("mCtC")->setCurrentIndex(1);
        // The list above was changed without activated(), so the pane wasn't told. The stored 1
        // must survive this click, which shows that a refused cut doesn't write the choice either.
        m_pWindow->findChild<QPushButton*>("bCut")->click();
        // Read inside the run, because the script closes the window after this step whatever
        // happened.
        endedAfterRefusal = m_pDialog->IsEnded();
        ASSERT_EQ(boxes.GetCount(), 1u);
        EXPECT_EQ(boxes.GetShown()[0].title, Text(10000));
        EXPECT_EQ(boxes.GetShown()[0].text, Text(3093));
        EXPECT_EQ(Mivo_GetAppSettings().m_nCutcolorJ, 1);
    }});
    EXPECT_FALSE(endedAfterRefusal);
    EXPECT_EQ(code, 0);
}

TEST_F(CutByColourPane, TheTwoChoicesSurviveARestart)
{
    Open({[&] {
        Choose("mCtC", 0);
        Choose("mCtU", 1);
    }});
    // The window only changes the settings in memory; writing them to the store is a separate
    // step.
    ASSERT_TRUE(Mivo_SaveSettings(&Mivo_GetAppSettings()));
    // What the store holds, as the next start reads it.
    QV_PREFS prefs;
    ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
    CQV_String jobs, source;
    EXPECT_TRUE(QV_PrefsGetString(&prefs, "cutcolor_j", jobs));
    EXPECT_TRUE(QV_PrefsGetString(&prefs, "cutcolor_c", source));
    QV_PrefsClose(&prefs);
    // The store holds letters and not numbers: job choice 1 is "m" and grouping 1 is "s".
    EXPECT_STREQ(jobs.GetString(), "m");
    EXPECT_STREQ(source.GetString(), "s");

    // Loaded into a separate object, so the values can't be left over from the settings in memory.
    CQV_MivoAppSettings restarted;
    ASSERT_TRUE(Mivo_LoadSettings(&restarted));
    EXPECT_EQ(restarted.m_nCutcolorJ, 1);
    EXPECT_EQ(restarted.m_nCutcolorC, 1);
    // The next send groups as the store says, and the tab shows both choices.
    Mivo_GetAppSettings().m_nCutcolorJ = restarted.m_nCutcolorJ;
    Mivo_GetAppSettings().m_nCutcolorC = restarted.m_nCutcolorC;
    // The stored number has to be turned into the group mode by hand: 1 means by outline.
    m_Jobs.m_CutByColor.SetGroupMode(restarted.m_nCutcolorC == 1);
    Open({[&] {
        EXPECT_EQ(Combo("mCtC")->currentIndex(), 0);
        EXPECT_EQ(Combo("mCtU")->currentIndex(), 1);
    }});
}

} // namespace cut_by_colour_pane_test
