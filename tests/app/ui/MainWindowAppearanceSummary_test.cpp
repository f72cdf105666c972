// The side bar's Appearance section after Edit > Select All of a large page in the real
// main window: it shows what the selection's own queries give, whether every object
// agrees or only one near the end of the page does not (the section reads the selection
// in one walk that fetches the objects ahead of reading them).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSelectionSummary.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace main_window_appearance_summary {

// Checks the side bar against the selection in one running window, over a table of cases that
// reuse the same squares. The fixture builds the page and keeps pointers to the squares, so a case
// can alter one directly. Each pass sets the squares alike, applies the case's change, sends
// Select All, then compares widgets with the selection's queries, and those queries with a summary
// built from the same selection. The order matters: the change must be in place before Select All.
constexpr int kObjects = 3000;

class MainWindowAppearanceSummary : public mivora_test::RunningAppTest {
protected:
    // A new project of that many alike squares: red fill, black outline 2.5 wide.
    void StartWithSquares(int count)
    {
        // The ASSERT below ends only this helper when it fails, so a caller has to check for a
        // fatal failure itself before using the page.
        StartRunningApp();
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(300);
        ASSERT_NE(Page(), nullptr);
        for (int i = 0; i < count; ++i) {
            auto* square = new CQV_MivoObjectShape();
            // Sixty squares to a row at a pitch of 18, each 12 wide, which leaves gaps of 6.
            // Square 61 lands at (18, 18), and 3000 squares fill 50 rows.
            const double x = (i % 60) * 18.0, y = (i / 60) * 18.0;
            square->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 12, y + 12));
            // The path is filled directly through m_PathList, so the bounds are recomputed before
            // the page receives the shape.
            square->RecomputeBounds();
            Page()->AddObject(square, 0, nullptr);
            m_Squares.push_back(square);
        }
        MakeAlike();
    }
    // Puts back each property that a case changes: fill type and colour, outline type, width and
    // opacity. A case that changes anything else needs it reset here too, or the change leaks into
    // the cases after it.
    void MakeAlike()
    {
        for (CQV_MivoObjectShape* square : m_Squares) {
            square->SetFillType(1);
            square->SetFillColor(CQV_Color(0x3030E0u));
            square->SetStrokeType(1);
            square->SetStrokeColor(CQV_Color(0x000000u));
            square->SetStrokeWidth(2.5);
            square->SetStrokeAlpha(1.0);
        }
        m_pWorkspace->UpdateMatView(0);
        Pump(100);
    }
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    // Finds a widget of the Appearance section by its tag, or gives null when the section has no
    // view.
    QWidget* Shown(const char* tag)
    {
        auto* root = static_cast<QWidget*>(
            QV_GetDialogView(m_pWorkspace->GetPropertiesUI()->GetSection(QV_PROPERTIES_APPEARANCE)));
        return root ? QV_FindTaggedWidget(root, QV_NameToTag(QString::fromLatin1(tag))) : nullptr;
    }
    // In the order the squares were added, so back() is the last one put on the page. The fixture
    // never deletes them.
    std::vector<CQV_MivoObjectShape*> m_Squares;
};

// Each case changes some squares, then Select All: the fill and outline lists, the
// width and the opacities shown are the selection's own answers, and every answer of
// the side bar's summary is the query's of the same name.
TEST_F(MainWindowAppearanceSummary, SelectAllOfALargePageShowsWhatTheSelectionsQueriesGive)
{
    // The three flags are the expected answers. Cases that differ only in colour or opacity keep
    // the flags of the alike page; their difference is covered by the summary comparisons further
    // down.
    const struct Case {
        const char* name;
        std::function<void(std::vector<CQV_MivoObjectShape*>&)> change;
        bool fillMixed, strokeMixed, widthCommon;
    } cases[] = {
        {"every square alike", [](auto&) {}, false, false, true},
        {"the last square's fill colour differs",
         [](auto& s) { s.back()->SetFillColor(CQV_Color(0x20C020u)); }, false, false, true},
        {"the last square has no fill", [](auto& s) { s.back()->SetFillType(0); }, true, false, true},
        {"a square near the end has a wider outline",
         [](auto& s) { s[s.size() - 3]->SetStrokeWidth(6.0); }, false, false, false},
        {"the last square's outline is see-through",
         [](auto& s) { s.back()->SetStrokeAlpha(0.4); }, false, false, true},
        {"the last square has no outline", [](auto& s) { s.back()->SetStrokeType(0); }, false, true, true},
    };
    ASSERT_NO_FATAL_FAILURE(StartWithSquares(kObjects));
    m_pWorkspace->m_SideBar.SelectSectionByCode(kMivoPropEntryAppearance);
    Pump(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_SendMainMenuCommand(QV_FourCC("mDsl"));
        Pump(100);
        // The squares are shared by all cases, so the previous case's change is removed before the
        // next one is made.
        MakeAlike();
        c.change(m_Squares);
        QV_SendMainMenuCommand(QV_FourCC("sall"));
        Pump(300);
        CQV_MivoSelection& selection = Page()->m_Selection;
        ASSERT_EQ(selection.GetCount(), kObjects);

        // qobject_cast gives null for a missing widget as well as for one of another class, so the
        // ASSERTs below catch both.
        auto* fills = qobject_cast<QComboBox*>(Shown("mFil"));
        auto* strokes = qobject_cast<QComboBox*>(Shown("mSil"));
        auto* width = qobject_cast<QLineEdit*>(Shown("eStw"));
        ASSERT_NE(fills, nullptr);
        ASSERT_NE(strokes, nullptr);
        ASSERT_NE(width, nullptr);
        int32_t fillType = 1, strokeType = 1;
        // An answer of 2 means the objects differ; the type written to the argument is used only
        // for other answers.
        const bool fillMixed = selection.GetCommonFillType(fillType) == 2;
        const bool strokeMixed = selection.GetCommonStrokeType(strokeType) == 2;
        // Checking the query against the table first keeps the widget comparison from passing when
        // both are wrong alike.
        EXPECT_EQ(fillMixed, c.fillMixed);
        EXPECT_EQ(strokeMixed, c.strokeMixed);
        // A common type is itself the list index, so fill type 1 expects entry 1. Mixed has an
        // entry of its own, 4 in the fill list and 3 in the outline list.
        EXPECT_EQ(fills->currentIndex(), fillMixed ? 4 : fillType);
        EXPECT_EQ(strokes->currentIndex(), strokeMixed ? 3 : strokeType);
        double common = 0;
        const bool widthCommon = selection.GetCommonStrokeWidth(common) != 2;
        EXPECT_EQ(widthCommon, c.widthCommon);
        // With mixed widths, such as 2.5 and 6, there is no single number to compare, so the
        // field's text is not checked.
        if (widthCommon)
            EXPECT_NEAR(width->text().toDouble(), common, 1e-9) << width->text().toStdString();

        // The summary the section was filled from answers as each query.
        const CQV_MivoSelectionSummary summary(selection);
        // The lambdas all have different types, so std::function gives them one type that fits a
        // table. They capture by reference and are called only inside the loop, while summary and
        // selection are alive.
        for (const auto& [what, ours, theirs] :
             std::vector<std::tuple<const char*, std::function<int(double&)>, std::function<int(double&)>>>{
                 {"fill opacity", [&](double& v) { return summary.GetCommonFillAlpha(v); },
                  [&](double& v) { return selection.GetCommonFillAlpha(v); }},
                 {"outline opacity", [&](double& v) { return summary.GetCommonStrokeAlpha(v); },
                  [&](double& v) { return selection.GetCommonStrokeAlpha(v); }},
                 {"outline width", [&](double& v) { return summary.GetCommonStrokeWidth(v); },
                  [&](double& v) { return selection.GetCommonStrokeWidth(v); }},
                 {"miter limit", [&](double& v) { return summary.GetCommonStrokeMiter(v); },
                  [&](double& v) { return selection.GetCommonStrokeMiter(v); }},
                 {"shadow size", [&](double& v) { return summary.GetCommonShadowSize(v); },
                  [&](double& v) { return selection.GetCommonShadowSize(v); }}}) {
            // Both sides start from the same value, so a query that leaves its argument alone must
            // do so on both. If one wrote 2.5 and the other left 7.5, the test would fail even
            // with equal return codes.
            double a = 7.5, b = 7.5;
            EXPECT_EQ(ours(a), theirs(b)) << what;
            EXPECT_EQ(a, b) << what;
        }
        for (const auto& [what, ours, theirs] :
             std::vector<std::tuple<const char*, std::function<int(int32_t&)>, std::function<int(int32_t&)>>>{
                 {"fill", [&](int32_t& v) { return summary.GetCommonFillType(v); },
                  [&](int32_t& v) { return selection.GetCommonFillType(v); }},
                 {"outline", [&](int32_t& v) { return summary.GetCommonStrokeType(v); },
                  [&](int32_t& v) { return selection.GetCommonStrokeType(v); }},
                 {"cap", [&](int32_t& v) { return summary.GetCommonStrokeCap(v); },
                  [&](int32_t& v) { return selection.GetCommonStrokeCap(v); }},
                 {"join", [&](int32_t& v) { return summary.GetCommonStrokeJoin(v); },
                  [&](int32_t& v) { return selection.GetCommonStrokeJoin(v); }},
                 {"style", [&](int32_t& v) { return summary.GetCommonStyle(v); },
                  [&](int32_t& v) { return selection.GetCommonStyle(v); }}}) {
            // The same check for whole numbers, with 9 as the shared starting value.
            int32_t a = 9, b = 9;
            EXPECT_EQ(ours(a), theirs(b)) << what;
            EXPECT_EQ(a, b) << what;
        }
        CQV_Color ourFill, theirFill, ourStroke, theirStroke;
        EXPECT_EQ(summary.GetCommonFillColor(ourFill), selection.GetCommonFillColor(theirFill));
        EXPECT_TRUE(ourFill == theirFill);
        EXPECT_EQ(summary.GetCommonStrokeColor(ourStroke), selection.GetCommonStrokeColor(theirStroke));
        EXPECT_TRUE(ourStroke == theirStroke);
        // The line style has no output argument; the returned value is the whole answer.
        EXPECT_EQ(summary.GetCommonLineStyle(), selection.GetCommonLineStyle());
    }
}

}  // namespace main_window_appearance_summary
