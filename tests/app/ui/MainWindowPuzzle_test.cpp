// Effects > Puzzle... in the real main window: the window opens from the mat's size
// with whole-inch piece counts, OK inserts the pattern of the settings shown as one
// undo step, and the cut lines polygonized by shapely give columns x rows pieces that
// tile the frame exactly; a changed variance or another Update changes the pattern,
// and a count above 200 is refused in words.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPixmap>
#include <QString>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/OutlineLines_p.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestTempDir.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_puzzle {

// Drives the puzzle window through the menu command mOPz and judges what OK puts on the page. Both
// tests start the program, open a new project and hand PickAndAnswer a WindowSteps whose lambda
// types, presses buttons and copies what it reads into locals for the assertions that follow. The
// inserted puzzle is the page's selection, and the cut lines are read from there. One test gathers
// the lines of its cases into one text for an outside checker; the other compares patterns with
// each other and then has a count refused.
constexpr const char* kWindow = "CQVNS_MivoPuzzleGeneratorWindowController";

class MainWindowPuzzle : public mivora_test::MainWindowDesignTest {
protected:
    int64_t UndoSteps() const { return m_pWorkspace->GetCurrentUndoManager()->GetActionCount(); }
    // A box that is not found gives a marker such as "(no eCol)" instead of a null access, so the
    // comparison that uses it fails and names the box.
    static std::string Text(QWidget* w, const char* name)
    {
        auto* box = w->findChild<QLineEdit*>(name);
        return box ? box->text().toStdString() : std::string("(no ") + name + ")";
    }
    // Reads from the selection, so it has to run after OK and before anything else is selected.
    // The text serves the checker as input and the other test as a value to compare.
    std::string SelectedLines()
    {
        std::ostringstream out;
        for (CQV_MivoObject* o : Page()->m_Selection.m_Objects)
            mivora_test::WriteOutlineLines(out, "cut", o);
        return out.str();
    }
};

TEST_F(MainWindowPuzzle, OkInsertsPiecesThatTileTheFrameAsOneUndoStep)
{
    struct Case {
        const char* name;
        const char* width;
        const char* height;
        const char* radius;
        const char* columns;
        const char* rows;
        const char* variance;
        bool update;  // Update pressed before OK (else OK right after typing)
    };
    // A null leaves the box as the window opened it, so the first case tests the opening values.
    // 3x2 on 6 by 4 inches gives pieces of nominally 2 by 2, and 1x1 is a frame with a single
    // piece.
    const Case cases[] = {
        {"opening", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
        {"3x2", "6", "4", "0", "3", "2", "10", true},
        {"5x4_round", "10", "8", "0.5", "5", "4", "25", false},
        {"7x3_flat", "7", "3", "0", "7", "3", "0", false},
        {"1x1", "2", "2", "0.2", "1", "1", "10", false},
    };
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    double matW = 0, matH = 0;
    Document()->GetOrientedMatSize(&matW, &matH);
    mivora_test::TempDir dir;
    std::ostringstream check;
    // The puzzles pile up on one page, so the undo count is taken afresh for each case and the
    // selection must hold the new puzzle alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t steps = UndoSteps();
        std::string title, width, columns, rows;
        WindowSteps ok;
        ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
            // These are read before the typing below, so they are the opening values in every
            // case.
            title = w->windowTitle().toStdString();
            width = Text(w, "ePzw");
            columns = Text(w, "eCol");
            rows = Text(w, "eRow");
            for (const auto& [box, text] : {std::pair<const char*, const char*>{"ePzw", c.width}, {"ePzh", c.height},
                                            {"ePzr", c.radius}, {"eCol", c.columns}, {"eRow", c.rows},
                                            {"eVar", c.variance}})
                if (text)
                    mivora_test::TypeInto(w, box, text);
            if (c.update)
                mivora_test::ClickShown(w, "bUpd");
            // c refers into the array, so comparing addresses picks its third entry, 5x4_round,
            // for the screenshot.
            if (&c == &cases[2]) {
                mivora_test::ClickShown(w, "bUpd");
                const char* folder = std::getenv("MIVORA_TEST_SHOTS");
                w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/puzzle_window.png"));
            }
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(PickAndAnswer("mOPz", ok));
        EXPECT_EQ(title, "Puzzle");
        // Five characters hold a two-digit width with two decimals: a mat of 12 inches gives
        // "12.00".
        EXPECT_EQ(width.substr(0, 5), std::to_string(int(matW)) + ".00") << "the mat's width, in inches";
        EXPECT_EQ(columns, std::to_string(int(matW)));
        EXPECT_EQ(rows, std::to_string(int(matW)));
        EXPECT_EQ(UndoSteps(), steps + 1);
        ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
        CQV_MivoObject* puzzle = Page()->m_Selection.GetAt(0);
        const double w = c.width ? std::atof(c.width) : matW, h = c.height ? std::atof(c.height) : matH;
        EXPECT_NEAR(puzzle->GetWidth(), w, 1e-6);
        EXPECT_NEAR(puzzle->GetHeight(), h, 1e-6);
        // A block for the checker: "case 3x2 3 2", the cut lines, then "end". The counts read from
        // the window stand in for those the opening case leaves null.
        check << "case " << c.name << ' ' << (c.columns ? c.columns : columns) << ' ' << (c.rows ? c.rows : rows)
              << '\n'
              << SelectedLines() << "end\n";
    }
    const int status =
        mivora_test::RunPythonCaseCheck("tests/app/ui/effects/check_puzzle_pieces.py", dir.File("puzzle.txt"), check.str());
    // The skip leaves the test here, after the window, size and undo checks of the cases have run.
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << "see the checker's lines above";
    ExpectNoMessages();
}

TEST_F(MainWindowPuzzle, VarianceAndUpdateChangeThePatternAndTooManyPiecesAreRefused)
{
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    // The same settings twice, then with another variance: three patterns, all different.
    std::vector<std::string> patterns;
    for (const char* variance : {"10", "10", "40"}) {
        WindowSteps ok;
        ok.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
            mivora_test::TypeInto(w, "ePzw", "4");
            mivora_test::TypeInto(w, "ePzh", "4");
            mivora_test::TypeInto(w, "eCol", "4");
            mivora_test::TypeInto(w, "eRow", "4");
            mivora_test::TypeInto(w, "eVar", variance);
            mivora_test::ClickShown(w, "bOk");
        });
        ASSERT_TRUE(PickAndAnswer("mOPz", ok));
        patterns.push_back(SelectedLines());
    }
    // Both patterns come from a variance of 10, so the typed values cannot account for the
    // difference.
    EXPECT_NE(patterns[0], patterns[1]);
    EXPECT_NE(patterns[1], patterns[2]);
    ExpectNoMessages();

    const std::string design = Design(true);
    const int64_t steps = UndoSteps();
    bool stillOpen = false;
    WindowSteps refuse;
    refuse.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eCol", "201");
        mivora_test::ClickShown(w, "bOk");
        // Read between OK and Cancel: it shows whether the refusal left the window up, and Cancel
        // then ends it.
        stillOpen = w->isVisible();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mOPz", refuse));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(m_Boxes.GetShown().size(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Value Out of Range");
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("from 1 to 200"), std::string::npos);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(Design(true), design);
}

}  // namespace main_window_puzzle
