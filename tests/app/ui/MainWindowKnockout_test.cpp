// Effects > Knockout... in the real main window: the top-most selected object is cut
// out of the one behind it, with the gap typed around it; OK (with or without Update)
// replaces both by one "<Knockout>" group of the back and front pieces as one undo step,
// which shapely finds to be the square less the circle and the circle's part over the
// square. One object selected offers nothing; Cancel changes nothing.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPixmap>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/OutlineLines_p.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestTempDir.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_knockout {

constexpr const char* kWindow = "CQVNS_MivoKnockoutWindowController";

// A 2 inch square and, over its right edge, a circle of 0.75 inch radius; 96 units to the inch.
constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="6in" height="5in" viewBox="0 0 576 480">
  <rect x="96" y="96" width="192" height="192" fill="#3050E0"/>
  <circle cx="288" cy="192" r="72" fill="#E03050"/>
</svg>
)";

class MainWindowKnockout : public mivora_test::MainWindowDesignTest {
protected:
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    int64_t StepsAfterOneMore() const
    {
        return UndoSteps() + (m_pWorkspace->GetCurrentUndoManager()->CanRedo() ? 0 : 1);
    }
    void StartWithSquareAndCircle()
    {
        StartRunningApp();
        const std::string file = m_Files.File("knockout.svg");
        std::ofstream(file) << kSvg;
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, file));
        mivora_test::UnfoldLayerFolders(*m_pWorkspace);
        ASSERT_EQ(Page()->m_Selection.GetCount(), 2);
        ASSERT_EQ(Page()->m_pRoot->m_Children.size(), 2u);
    }
    mivora_test::TempDir m_Files;
};

TEST_F(MainWindowKnockout, OkReplacesTheSelectionByTheCutPiecesAsOneUndoStep)
{
    struct Case {
        const char* name;
        const char* gap;  // typed, in inches; null: the 0 the window opens with
        double inches;
        bool update;
        const char* shown;  // after editing: three decimals
    };
    const Case cases[] = {
        {"no_gap", nullptr, 0, true, "0.000 in"},
        {"gap", "0.1", 0.1, false, "0.100 in"},
        {"narrower", "-0.05", -0.05, false, "-0.050 in"},
    };
    StartWithSquareAndCircle();
    std::ostringstream outlines;
    mivora_test::WriteOutlineLines(outlines, "square", Page()->m_pRoot->m_Children[0]);
    mivora_test::WriteOutlineLines(outlines, "circle", Page()->m_pRoot->m_Children[1]);
    std::ostringstream check;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Offered("mOKn"));
        const std::string design = Design(true);
        const int64_t steps = StepsAfterOneMore();
        std::string title, opening, edited;
        bool previewed = false;
        WindowSteps ok;
        ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
            title = w->windowTitle().toStdString();
            opening = w->findChild<QLineEdit*>("eSpc")->text().toStdString();
            if (c.update) {
                // A preview with another gap first: OK builds with the gap shown.
                mivora_test::TypeInto(w, "eSpc", "0.3");
                mivora_test::ClickShown(w, "bPrv");
                previewed = !m_pWorkspace->GetMatControl()->GetPreviewList(2).empty();
                const char* folder = std::getenv("MIVORA_TEST_SHOTS");
                w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/knockout_window.png"));
                mivora_test::TypeInto(w, "eSpc", "0");
            }
            if (c.gap)
                mivora_test::TypeInto(w, "eSpc", c.gap);
            edited = w->findChild<QLineEdit*>("eSpc")->text().toStdString();
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(PickAndAnswer("mOKn", ok));
        EXPECT_EQ(title, "Knockout");
        EXPECT_EQ(opening, "0.00 in") << "the gap is 0 at every opening";
        EXPECT_EQ(previewed, c.update);
        EXPECT_EQ(edited, c.shown);
        EXPECT_TRUE(m_pWorkspace->GetMatControl()->GetPreviewList(2).empty()) << "the mat's preview is gone";
        EXPECT_EQ(UndoSteps(), steps) << "the deletions and the insertion are one step";
        EXPECT_EQ(UndoWords(), "Undo (FX)");
        ASSERT_EQ(Page()->m_pRoot->m_Children.size(), 1u) << Design(true);
        CQV_MivoObject* result = Page()->m_pRoot->m_Children.front();
        EXPECT_EQ(std::string(result->m_Name.GetString()), "<Knockout>");
        check << "case " << c.name << ' ' << c.inches << '\n' << outlines.str();
        for (CQV_MivoObject* piece : result->m_Children) {
            const std::string name = piece->m_Name.GetString() ? piece->m_Name.GetString() : "";
            EXPECT_TRUE(name == "Back" || name == "Front") << name;
            mivora_test::WriteOutlineLines(check, name == "Front" ? "front" : "back", piece);
        }
        check << "end\n";
        Send("undV");
        EXPECT_EQ(Design(true), design) << "one Undo gives both objects back";
        mivora_test::UnfoldLayerFolders(*m_pWorkspace);
    }
    const int status =
        mivora_test::RunPythonCaseCheck("tests/app/ui/effects/check_knockout.py", m_Files.File("knockout.txt"), check.str());
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << "see the checker's lines above";
    ExpectNoMessages();
}

TEST_F(MainWindowKnockout, OneObjectOffersNothingAndCancelChangesNothing)
{
    StartWithSquareAndCircle();
    const std::string design = Design(true);
    const int64_t steps = UndoSteps();
    WindowSteps cancel;
    cancel.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eSpc", "0.2");
        mivora_test::ClickShown(w, "bPrv");
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mOKn", cancel));
    EXPECT_EQ(Design(true), design);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_TRUE(m_pWorkspace->GetMatControl()->GetPreviewList(2).empty());

    // One object: the item is grey; sent anyway, Update shows nothing and OK changes nothing.
    Select({1});
    m_pWorkspace->OnSelectionEdited(&Page()->m_Selection, 0);
    EXPECT_FALSE(Offered("mOKn"));
    bool previewed = true, stillOpen = false;
    WindowSteps single;
    single.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        mivora_test::ClickShown(w, "bPrv");
        previewed = !m_pWorkspace->GetMatControl()->GetPreviewList(2).empty();
        mivora_test::ClickShown(w, "bOk");
        stillOpen = w->isVisible();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf("mOKn"), single));
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(stillOpen) << "OK with nothing to cut keeps the window open";
    EXPECT_EQ(Design(true), design);
    EXPECT_EQ(UndoSteps(), steps);
    ExpectNoMessages();
}

}  // namespace main_window_knockout
